#pragma once
// PackedPicture: a picture kept at three bytes a pixel, for large pictures that are only read
// back in parts now and then (the desktop as it was at start-up). Its parts come back as Image24
// pictures with exactly the pixels it was made from.
#include "platform/gui/Image24.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace znannia {

class PackedPicture {
  public:
    PackedPicture() = default;
    explicit PackedPicture(const Image24& picture);

    bool isNull() const { return m_pixels.isNull(); }
    QSize size() const { return m_pixels.size(); }
    QRect rect() const { return m_pixels.rect(); }

    /// The pixels of `area`, as Image24::copy gives them: parts outside this picture are white.
    Image24 copy(const QRect& area) const;
    /// Copies the pixels into `target` with this picture's top-left at `at`, as they are;
    /// what falls outside `target` is left out.
    void drawInto(Image24& target, QPoint at) const;

  private:
    QImage m_pixels; // Format_RGB888
};

} // namespace znannia
