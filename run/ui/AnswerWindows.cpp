#include "AnswerWindows.h"

#include "platform/gui/Painter.h"

#include <algorithm>

namespace znannia {
namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

/// The start size at which the typesetter draws the unit u again (a font size f has u = f - f/4).
int startSizeFor(int unit) {
    return std::max(1, unit + unit / 3);
}

} // namespace

Image24 tintPicture(QSize size, Rgb colour, Rgb frame) {
    Image24 picture(size, kWhite);
    Painter painter(picture);
    painter.setPen(frame, 1);
    painter.setBrush(colour);
    painter.drawRoundRect(picture.rect(), kTintCorner, kTintCorner);
    return picture;
}

AnswerWindows::AnswerWindows(Image24& canvas, TypesetState& typeset) : m_canvas(canvas), m_typeset(typeset) {}

SlotBackdrop AnswerWindows::backdrop() const {
    SlotBackdrop b;
    b.answer = m_look.answerBackground;
    b.window = m_look.windowBackground;
    b.scaleX = m_geometry.scaleX;
    b.scaleY = m_geometry.scaleY;
    b.colourScheme = m_look.colourScheme;
    return b;
}

void AnswerWindows::clear() {
    const QSize size = m_geometry.area.size();
    if (m_look.areaPiece && !m_look.areaPiece->isNull()) {
        m_canvas = m_look.areaPiece->copy(QRect(QPoint(0, 0), size));
    } else {
        m_canvas = Image24(size, kWhite);
    }
    m_count = 0;
    for (Image24& saved : m_saved)
        saved = Image24();
}

const WindowLayout& AnswerWindows::layOut(const TaskRecord& task) {
    m_layout = LayoutTaskWindows(task, m_geometry, m_layout);
    return m_layout;
}

std::vector<std::string> AnswerWindows::DrawWindows(const Slots13<std::string>& texts, int n,
                                                    const std::filesystem::path& testFolder) {
    std::vector<std::string> errors;
    n = std::clamp(n, 0, kMaxChoiceOptions);
    if (m_canvas.size() != m_geometry.area.size()) clear();
    for (Image24& saved : m_saved)
        saved = Image24();
    m_count = n;
    if (n == 0 || m_layout.width <= 0 || m_layout.height <= 0) return errors;

    const SlotBackdrop back = backdrop();
    auto request = [&](int i, bool draw, int startSize) {
        TaskTextRequest r;
        r.text = texts[at(i)];
        r.testFolder = testFolder;
        r.width = m_layout.width;
        r.height = m_layout.height;
        r.boldStyle = m_look.answerBold;
        r.draw = draw;
        r.slot = slot::kFirstOption + i - 1;
        r.colour = m_look.answerTextColour;
        r.startSize = startSize;
        r.rowCount = n;
        r.backgroundOrigin = m_geometry.area.topLeft() + windowRect(i).topLeft();
        return r;
    };

    int unit = 0;
    for (int i = 1; i <= n; ++i) {
        const int u = RenderTaskText(m_typeset, back, request(i, false, kTextStartSize)).unit;
        unit = i == 1 ? u : std::min(unit, u);
    }
    m_commonUnit = unit;

    Painter painter(m_canvas);
    for (int i = 1; i <= n; ++i) {
        const TaskTextOutcome outcome = RenderTaskText(m_typeset, back, request(i, true, startSizeFor(unit)));
        if (!outcome.error.empty()) errors.push_back(outcome.error);
        const Image24& picture = m_typeset.bitmaps.image(slot::kFirstOption + i - 1);
        painter.copyRect(windowRect(i), picture, picture.rect());
    }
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

bool AnswerWindows::marked(int i) const {
    return i >= 1 && i <= kMaxChoiceOptions && !m_saved[at(i)].isNull();
}

void AnswerWindows::setMarked(int i, bool on) {
    const QRect r = windowRect(i);
    if (r.isEmpty() || marked(i) == on) return;
    Painter painter(m_canvas);
    if (on) {
        m_saved[at(i)] = m_canvas.copy(r);
        painter.andImage(r.topLeft(), tintPicture(r.size(), kYellow, m_look.frameColour));
    } else {
        painter.copyRect(r, m_saved[at(i)], m_saved[at(i)].rect());
        m_saved[at(i)] = Image24();
    }
}

void AnswerWindows::tint(int i, Rgb colour) {
    const QRect r = windowRect(i);
    if (r.isEmpty()) return;
    setMarked(i, false);
    Painter painter(m_canvas);
    painter.andImage(r.topLeft(), tintPicture(r.size(), colour, m_look.frameColour));
}

void AnswerWindows::drawSequenceNumbers(int n) {
    const int shown = std::clamp(std::max(n, kSequenceNumbersShown), 0, kMaxChoiceOptions);
    Painter painter(m_canvas);
    FontSpec font;
    font.family = "Arial";
    font.size = kSequenceNumberSize;
    font.bold = true;
    font.colour = kSequenceNumberColour;
    painter.setFont(font);
    const int left = m_geometry.sx(kAnswerNumberLeft) - m_geometry.area.left();
    for (int i = 1; i <= shown; ++i) {
        const QString digit = QString::number(i);
        const QSize extent = painter.unicodeTextExtent(digit);
        const QRect row = m_layout.window(i);
        painter.drawUnicodeText(QPoint(left, row.top() + (row.height() - extent.height()) / 2), digit);
    }
}

} // namespace znannia
