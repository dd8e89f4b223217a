#pragma once
// The answer windows in the answer-area picture: DrawWindows measures every window text with the
// typesetter, draws all of them at the smallest size found (the common size) over their
// backgrounds, outlines them and remembers the rectangles for hit testing. Marks tint a window yellow over a
// saved copy of its picture, so that removing the mark restores it exactly; judged windows are tinted in
// their verdict colour; Sequence tasks get their position numbers beside the windows.
#include "content/typeset/RenderTaskText.h"

#include "run/ui/AnswerGeometry.h"
#include "run/ui/AnswerLook.h"
#include "run/ui/WindowLayout.h"

#include <QPoint>
#include <QRect>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace znannia {

inline constexpr Rgb kSequenceNumberColour{0, 128, 128}; // teal
inline constexpr int kSequenceNumberSize = 24;
inline constexpr int kSequenceNumbersShown = 3; // "1" to "3" stand even beside fewer windows
inline constexpr int kAnswerNumberLeft = 16;    // the numbers' left edge on the main window (design base)
inline constexpr int kTintCorner = 30;          // corner of the tint's rounded rectangle

class AnswerWindows {
  public:
    /// Draws into `canvas` (the answer-area picture the main window shows) with the typesetter
    /// state the main window owns; both outlive this object.
    AnswerWindows(Image24& canvas, TypesetState& typeset);

    void setGeometry(const AnswerGeometry& geometry) { m_geometry = geometry; }
    void setLook(const AnswerLook& look) { m_look = look; }
    const AnswerGeometry& geometry() const { return m_geometry; }

    /// The answer area's plain look (its background piece); the windows are forgotten.
    void clear();

    /// LayoutWindows for the task's format; the windows drawn next use it.
    const WindowLayout& layOut(const TaskRecord& task);
    const WindowLayout& layout() const { return m_layout; }

    /// Draws windows 1..n with texts[1..n] at their common size (see the header comment).
    /// Returns the messages (UTF-8) of window pictures that could not be read.
    std::vector<std::string> DrawWindows(const Slots13<std::string>& texts, int n,
                                         const std::filesystem::path& testFolder);

    /// The common text size of the windows last drawn (the typesetter's unit u).
    int commonUnit() const { return m_commonUnit; }
    int windowCount() const { return m_count; }
    /// Window i's rectangle in the answer area (empty outside 1..windowCount()).
    QRect windowRect(int i) const;
    /// The window under a point of the answer area (where two overlap, the one drawn last), 0 when
    /// none is.
    int windowAt(QPoint at) const;

    /// Marks window i (tinted yellow over a saved copy of its picture) or removes the mark
    /// (the saved picture is drawn back).
    void setMarked(int i, bool marked);
    bool marked(int i) const;

    /// Tints window i in a colour: a rounded rectangle in that colour, outlined in the frame
    /// colour, AND-combined with the window's picture. A marked window loses its mark first.
    void tint(int i, Rgb colour);

    /// The position numbers "1".."n" (at least "1".."3") at the left of the windows.
    void drawSequenceNumbers(int n);

  private:
    Image24& m_canvas;
    TypesetState& m_typeset;
    AnswerGeometry m_geometry;
    AnswerLook m_look;
    WindowLayout m_layout;
    int m_count = 0;
    int m_commonUnit = 0;
    std::array<Image24, kMaxChoiceOptions + 1> m_saved; // pictures under the marks, by window
};

/// A picture of the given size holding the tint shape: white outside a rounded rectangle filled
/// with `colour` and outlined in `frame`.
Image24 tintPicture(QSize size, Rgb colour, Rgb frame);

} // namespace znannia
