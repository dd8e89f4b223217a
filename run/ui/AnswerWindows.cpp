/*
 * Paints numbered answer windows into a picture owned by the caller and then changes them in
 * place. The geometry and the layout must be set before DrawWindows, since drawing, hit testing
 * and tinting all take their rectangles from them. DrawWindows fixes the window count, and
 * windowRect answers with an empty rectangle beyond it, which is how marking and tinting ignore
 * windows that are not there. Windows count from 1, so element 0 of the arrays belongs to none.
 */
#include "AnswerWindows.h"

#include "platform/gui/Painter.h"
#include "platform/gui/RoundedCopy.h"
#include "run/ui/CommonSize.h"
#include "run/ui/RunColours.h"

#include <algorithm>

namespace znannia {
namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

// White has every bit set, so ANDing this picture leaves the pixels outside the shape as they were
// (x & 255 = x), while black letters under the tint stay black (0 & x = 0).
Image24 tintPicture(QSize size, Rgb colour, Rgb frame) {
    Image24 picture(size, kWhite);
    Painter painter(picture);
    painter.setPen(frame, 1);
    painter.setBrush(colour);
    painter.drawRoundRect(picture.rect(), kTintCorner, kTintCorner);
    return picture;
}

AnswerWindows::AnswerWindows(Image24& canvas, TypesetState& typeset) : m_canvas(canvas), m_typeset(typeset) {}

void AnswerWindows::clear() {
    const QSize size = m_geometry.area.size();
    if (m_look.areaPiece && !m_look.areaPiece->isNull()) {
        m_canvas = m_look.areaPiece->copy(QRect(QPoint(0, 0), size));
    } else {
        m_canvas = Image24(size, kWhite);
    }
    // With a count of 0 windowRect is empty for every i, so hits, marks and tints do nothing until
    // the next DrawWindows.
    m_count = 0;
    for (Image24& saved : m_saved)
        saved = Image24();
}

const WindowLayout& AnswerWindows::layOut(const TaskRecord& task) {
    // Windows already drawn keep their pixels, but windowRect answers from the new layout at once.
    m_layout = LayoutTaskWindows(task, m_geometry, m_layout);
    return m_layout;
}

std::vector<std::string> AnswerWindows::DrawWindows(const Slots13<std::string>& texts, int n,
                                                    const std::filesystem::path& testFolder) {
    std::vector<std::string> errors;
    n = std::clamp(n, 0, kMaxChoiceOptions);
    // This must come before m_count is set, because clear() resets it to 0. When the size already
    // fits, the windows are drawn over whatever the canvas holds.
    if (m_canvas.size() != m_geometry.area.size()) clear();
    // A picture saved from the earlier windows would otherwise keep marked() true and be painted
    // over the new ones when the mark is removed.
    for (Image24& saved : m_saved)
        saved = Image24();
    // Set before the drawing starts, because both lambdas below call windowRect, which is empty
    // for any i above m_count.
    m_count = n;
    if (n == 0 || m_layout.width <= 0 || m_layout.height <= 0) return errors;

    auto request = [&](int i) {
        TaskTextRequest r;
        r.text = texts[at(i)];
        r.testFolder = testFolder;
        r.width = m_layout.width;
        r.height = m_layout.height;
        r.boldStyle = m_look.answerBold;
        // Windows take consecutive slots: window 1 gets kFirstOption, window 3 gets kFirstOption +
        // 2.
        r.slot = slot::kFirstOption + i - 1;
        r.colour = m_look.answerTextColour;
        r.rowCount = n;
        // The window's corner counts from the area, so both are added: an area at (100, 200) and a
        // window at (10, 20) give (110, 220).
        r.backgroundOrigin = m_geometry.area.topLeft() + windowRect(i).topLeft();
        return r;
    };
    Painter painter(m_canvas);
    auto place = [&](int i, const Image24& picture) {
        // The corners outside the frame keep what lies under the window.
        copyRounded(m_canvas, windowRect(i), picture, kTintCorner, kTintCorner);
        // Each window is outlined like its tint, so that windows standing close stay apart.
        painter.setPen(m_look.frameColour, 1);
        painter.setNoBrush();
        painter.drawRoundRect(windowRect(i), kTintCorner, kTintCorner);
    };
    CommonSizeOutcome drawn =
        RenderAtCommonSize(m_typeset, answerBackdrop(m_look, m_geometry), n, request, place);
    m_commonUnit = drawn.unit;
    errors = std::move(drawn.errors);
    return errors;
}

QRect AnswerWindows::windowRect(int i) const {
    if (i < 1 || i > m_count) return {};
    return m_layout.window(i);
}

int AnswerWindows::windowAt(QPoint p) const {
    // Five to seven windows overlap by a little; the later one is drawn over the earlier.
    for (int i = m_count; i >= 1; --i)
        if (windowRect(i).contains(p)) return i;
    return 0;
}

// The saved picture itself is the flag: a window is marked exactly while its picture is not null.
bool AnswerWindows::marked(int i) const {
    return i >= 1 && i <= kMaxChoiceOptions && !m_saved[at(i)].isNull();
}

void AnswerWindows::setMarked(int i, bool on) {
    const QRect r = windowRect(i);
    // Marking a window twice would save the tinted picture as if it were the plain one, so a call
    // that changes nothing ends here.
    if (r.isEmpty() || marked(i) == on) return;
    Painter painter(m_canvas);
    if (on) {
        // The copy has to be taken before the tint goes on, since an AND cannot be undone.
        m_saved[at(i)] = m_canvas.copy(r);
        painter.andImage(r.topLeft(), tintPicture(r.size(), kMarkedWindowColour, m_look.frameColour));
    } else {
        painter.copyRect(r, m_saved[at(i)], m_saved[at(i)].rect());
        m_saved[at(i)] = Image24();
    }
}

void AnswerWindows::tint(int i, Rgb colour) {
    const QRect r = windowRect(i);
    if (r.isEmpty()) return;
    // Left in place, the mark would mix its yellow into the new colour, and removing it later
    // would wipe the tint. Two calls of tint do mix: (255, 255, 0) and then (0, 255, 255) leave
    // (0, 255, 0).
    setMarked(i, false);
    Painter painter(m_canvas);
    painter.andImage(r.topLeft(), tintPicture(r.size(), colour, m_look.frameColour));
}

void AnswerWindows::drawSequenceNumbers(int n) {
    // n = 0 gives 3 numbers and n = 5 gives 5; the clamp keeps larger values within the windows a
    // layout can have.
    const int shown = std::clamp(std::max(n, kSequenceNumbersShown), 0, kMaxChoiceOptions);
    Painter painter(m_canvas);
    FontSpec font;
    font.family = "Arial";
    font.size = m_geometry.sm(kSequenceNumberSize); // a design-base size, as all the labels' sizes
    font.bold = true;
    font.colour = kSequenceNumberColour;
    painter.setFont(font);
    // sx gives a position on the main window, while the canvas starts at the area's left edge: 20
    // with an area at 15 becomes 5.
    const int left = m_geometry.sx(kAnswerNumberLeft) - m_geometry.area.left();
    for (int i = 1; i <= shown; ++i) {
        const QString digit = QString::number(i);
        const QSize extent = painter.unicodeTextExtent(digit);
        // Read from the layout and not through windowRect, which would be empty for numbers beyond
        // the windows drawn.
        const QRect row = m_layout.window(i);
        painter.drawUnicodeText(QPoint(left, row.top() + (row.height() - extent.height()) / 2), digit);
    }
}

} // namespace znannia
