#include "RestorationGrid.h"

#include "content/typeset/RenderTaskText.h"
#include "platform/Rounding.h"
#include "platform/gui/Painter.h"

#include <array>

namespace znannia {
namespace {

constexpr int kBodyCells = kRestorationCells; // positions 1..90
constexpr std::size_t kRaiseDigits = 90;      // positions 91..180
constexpr std::size_t kFirstGapGroup = 181;   // position 182, 0-based
constexpr int kGapCellOffset = 40;            // a gap's cell number is stored plus 40
constexpr int kCellPitchX = 25;
constexpr int kCellPitchY = 47;
constexpr int kCellLeft = 5;
constexpr int kCellTop = 24;
constexpr int kNormalSize = 24;
constexpr int kScriptSize = 18;
constexpr int kLoweredDrop = 13;
constexpr int kRaisedLift = 3;
constexpr int kScriptRight = 2;
constexpr int kPunctuationLeft = 5;
constexpr int kGapBoxWidth = 24;
constexpr int kGapBoxHeight = 40;
constexpr int kGapLoweredDrop = 7;
constexpr int kGapRaisedLift = 10;
constexpr int kFrameWidth = 2;
constexpr int kFrameCorner = 30;
constexpr unsigned char kEllipsis = 0x85;
constexpr unsigned char kEraseSymbol = 187;
constexpr unsigned char kEraseRecorded = 0xAB; // "«", how the answer record keeps an erase
constexpr Rgb kCellColour = kNavy;
constexpr Rgb kCellHighlight = kAqua;
constexpr Rgb kGapColour = kBlue;

struct GlyphRow {
    unsigned char body;
    CellGlyph glyph;
};

constexpr std::array<GlyphRow, 13> kCellGlyphs = {{
    {0x60, {kTextFamily, 0xB4, 0}},
    {0x7B, {kSymbolFamily, 0xBB, -5}},
    {0x7D, {kSymbolFamily, 0xB1, -5}},
    {0x7E, {kTextFamily, 0xA5, 0}},
    {0x95, {kSymbolFamily, 0xA5, -6}},
    {0xA1, {kSymbolFamily, 0xA3, -5}},
    {0xA2, {kSymbolFamily, 0xB3, -5}},
    {0xA4, {kSymbolFamily, 0x61, -6}},
    {0xA6, {kSymbolFamily, 0xB9, -5}},
    {0xB0, {kSymbolFamily, 0x70, -6}},
    {0xB6, {kSymbolFamily, 0x62, -3}},
    {0xB7, {kTextFamily, 0xB7, -3}},
    {0xBB, {kSymbolFamily, 0xAC, 0}},
}};

constexpr std::array<GlyphRow, 12> kSymbolGlyphs = {{
    {96, {kTextFamily, 180, 0}},
    {126, {kTextFamily, 165, 0}},
    {149, {kSymbolFamily, 165, 0}},
    {161, {kSymbolFamily, 163, 0}},
    {162, {kSymbolFamily, 179, 0}},
    {164, {kSymbolFamily, 97, 0}},
    {166, {kSymbolFamily, 185, 0}},
    {172, {kSymbolFamily, 172, 0}},
    {176, {kSymbolFamily, 98, 0}},
    {182, {kSymbolFamily, 112, 0}},
    {183, {kTextFamily, 183, 0}},
    {kEraseSymbol, {kSymbolFamily, 172, 0}},
}};

bool isPunctuation(unsigned char c) {
    return c == '.' || c == ',' || c == ':' || c == ';' || c == '!';
}

CellRaise raiseOf(unsigned char digit) {
    if (digit == '1') return CellRaise::Lowered;
    if (digit == '2') return CellRaise::Raised;
    return CellRaise::Normal;
}

int scaled(int designValue, double s) {
    return nearest(designValue * s);
}

void drawGlyph(Painter& painter, const CellGlyph& glyph, QPoint at, int size, bool bold, Rgb colour) {
    FontSpec fontSpec;
    fontSpec.family = glyph.family;
    fontSpec.size = size;
    fontSpec.bold = bold;
    fontSpec.colour = colour;
    painter.setFont(fontSpec);
    const char code = static_cast<char>(glyph.code);
    painter.drawText(at, std::string_view(&code, 1));
}

} // namespace

CellGlyph restorationCellGlyph(unsigned char bodyCode) {
    for (const GlyphRow& row : kCellGlyphs)
        if (row.body == bodyCode) return row.glyph;
    return {kTextFamily, bodyCode, 0};
}

CellGlyph restorationSymbolGlyph(unsigned char symbolCode) {
    if (symbolCode == kEraseRecorded) symbolCode = kEraseSymbol;
    if (symbolCode == ' ') return {kTextFamily, '_', 0};
    for (const GlyphRow& row : kSymbolGlyphs)
        if (row.body == symbolCode) return row.glyph;
    return {kTextFamily, symbolCode, 0};
}

QPoint restorationCellOrigin(int cell, double scaleMin) {
    const int column = (cell - 1) % kGridColumns;
    const int row = (cell - 1) / kGridColumns;
    return {scaled(column * kCellPitchX + kCellLeft, scaleMin),
            scaled(row * kCellPitchY + kCellTop, scaleMin)};
}

RestorationGridOutcome DrawRestorationGrid(const SlotBackdrop& backdrop,
                                           const RestorationGridRequest& request) {
    RestorationGridOutcome outcome;
    outcome.image = Image24(request.answerArea);
    Image24& image = outcome.image;
    const double s = request.scaleMin;
    const QRect window = request.textWindow;
    {
        Painter painter(image);
        if (backdrop.window)
            painter.copyRect(image.rect(), *backdrop.window, QRect(request.areaOnWindow, request.answerArea));
    }
    const TaskRecord empty;
    const TaskRecord& task = request.task ? *request.task : empty;

    bool cells = true;
    if (const auto path = pictureNamedBy(task.options[1], request.testFolder)) {
        std::string why;
        const Image24 picture = Image24::load(*path, &why);
        if (picture.isNull()) {
            outcome.error = path->filename().string() + ": " + why;
        } else {
            Painter painter(image);
            painter.copyRect(window, picture, picture.rect());
            cells = false;
        }
    }

    if (cells) {
        const std::string& body = task.options[2];
        {
            Painter painter(image);
            if (backdrop.answer)
                painter.copyRect(window, *backdrop.answer, QRect(QPoint(0, 0), window.size()));
        }
        const Image24 clean = image; // what a gap box is cleared to
        Painter painter(image);
        const int normalSize = scaled(kNormalSize, s);
        const int scriptSize = scaled(kScriptSize, s);
        const int cellCount = std::min<int>(kBodyCells, static_cast<int>(body.size()));
        for (int c = 1; c <= cellCount; ++c) {
            const auto code = static_cast<unsigned char>(body[static_cast<std::size_t>(c - 1)]);
            if (code == ' ') continue;
            const std::size_t digitAt = kRaiseDigits + static_cast<std::size_t>(c - 1);
            const CellRaise raise = digitAt < body.size() ? raiseOf(static_cast<unsigned char>(body[digitAt]))
                                                          : CellRaise::Normal;
            const CellGlyph glyph = restorationCellGlyph(code);
            QPoint at = restorationCellOrigin(c, s) + QPoint(window.left(), 0);
            int size = normalSize;
            if (raise == CellRaise::Normal) {
                at.ry() += scaled(glyph.shift, s);
                if (isPunctuation(code)) at.rx() -= scaled(kPunctuationLeft, s);
            } else {
                size = scriptSize;
                at.rx() += scaled(kScriptRight, s);
                at.ry() += raise == CellRaise::Lowered ? scaled(glyph.shift + kLoweredDrop, s)
                                                       : scaled(glyph.shift - kRaisedLift, s);
            }
            if (!backdrop.answer) drawGlyph(painter, glyph, at - QPoint(1, 1), size, true, kCellHighlight);
            drawGlyph(painter, glyph, at, size, true, kCellColour);
        }

        // The gaps: cleared boxes with an ellipsis, or in review the symbol the pupil gave.
        int gap = 0;
        for (std::size_t g = kFirstGapGroup; g < body.size(); g += 3) {
            const int cell = static_cast<unsigned char>(body[g]) - kGapCellOffset;
            const CellRaise raise =
                g + 2 < body.size() ? raiseOf(static_cast<unsigned char>(body[g + 2])) : CellRaise::Normal;
            ++gap;
            if (cell < 1 || cell > kBodyCells) continue;
            const QPoint origin = restorationCellOrigin(cell, s) + QPoint(window.left(), 0);
            const QRect box(origin, QSize(scaled(kGapBoxWidth, s), scaled(kGapBoxHeight, s)));
            painter.copyRect(box, clean, box);
            QPoint at = origin;
            if (raise == CellRaise::Lowered) at.ry() += scaled(kGapLoweredDrop, s);
            if (raise == CellRaise::Raised) at.ry() -= scaled(kGapRaisedLift, s);
            if (request.enteredSymbols) {
                const std::string_view entered = *request.enteredSymbols;
                const auto index = static_cast<std::size_t>(gap - 1);
                if (index < entered.size())
                    drawGlyph(painter, restorationSymbolGlyph(static_cast<unsigned char>(entered[index])), at,
                              normalSize, true, kGapColour);
            } else {
                drawGlyph(painter, {kTextFamily, kEllipsis, 0}, at, normalSize, false, kGapColour);
            }
        }
    }

    Painter painter(image);
    painter.setNoBrush();
    painter.setPen(request.frameColour, kFrameWidth);
    painter.drawRoundRect(window, kFrameCorner, kFrameCorner);
    return outcome;
}

} // namespace znannia
