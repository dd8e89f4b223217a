#pragma once
// ThreeTimesCanvas: a picture drawn at three times the size of its box and shown reduced. The
// drawing canvas starts white, and white is its transparent colour: what is shown is the canvas
// laid over the box's background (also at three times the size), each 3 x 3 block of that
// composition averaged per channel into one pixel of the box. The petal diagram and the pupil
// banner are drawn this way; the clock face uses the same three-times background.
#include "platform/gui/Image24.h"

#include <QRect>
#include <QSize>

namespace znannia {

class ThreeTimesCanvas {
  public:
    /// Sizes everything for a box of `box` pixels: a white canvas, a white background.
    void resize(QSize box);
    QSize boxSize() const { return m_shown.size(); }

    /// The box's background: its piece of the window background (box-sized, stretched to three
    /// times), or, when given, a picture already at three times the size laid over it (the
    /// colour scheme's pattern). The canvas keeps its drawing.
    void setBackground(const Image24& piece, const Image24* pattern3x = nullptr);

    /// The drawing at three times the box size; white shows the background.
    Image24& canvas() { return m_canvas; }
    const Image24& canvas() const { return m_canvas; }
    /// Fills the canvas with white.
    void clear();

    /// A box's background at three times its size into `out` (sized already): the piece stretched,
    /// then the pattern, when given, over it. A pattern that covers `out` whole and is drawn as it
    /// stands becomes `out` itself, sharing its pixels instead of copying them.
    static void layBackground(Image24& out, const Image24& piece, const Image24* pattern3x);

    /// Composes the canvas over the background and reduces it into the shown picture.
    void refresh();
    /// The same for the box pixels in `area` only: the rest of the shown picture stays as it is.
    void refresh(const QRect& area);

    /// What the box shows (box-sized). Callers may draw on it directly for effects that do not
    /// belong to the canvas (the turning mode sign); the next refresh replaces it.
    const Image24& shown() const { return m_shown; }
    Image24& shown() { return m_shown; }
    /// The background alone, reduced to the box size.
    const Image24& plainBackground() const { return m_backgroundShown; }

  private:
    Image24 m_canvas;     // 3x, white = transparent
    Image24 m_background; // 3x, shared with the pattern; null while the piece alone is the background
    // The box-sized piece whose every pixel is a 3 x 3 block of the background (no pattern over
    // it): the background is read from it, not kept three times larger.
    Image24 m_piece;
    Image24 m_backgroundShown; // box size: m_background reduced
    Image24 m_shown;           // box size
};

} // namespace znannia
