/*
 * Decodes a restoration task's packed text into cells and gaps and paints them as a grid over a
 * prepared background. DrawRestorationGrid builds that background with its frame, saves it as the
 * clean copy and then has the cells and gaps painted on top. Later changes need only
 * PaintRestorationCells with a smaller area: it restores the area from the clean copy and redraws
 * whatever reaches into it. That works only while the image, the clean copy and the place come
 * from the same draw, since they share one set of coordinates.
 */
#include "RestorationGrid.h"

#include "content/typeset/RenderTaskText.h"
#include "platform/Rounding.h"
#include "platform/gui/Painter.h"

#include <algorithm>
#include <array>

namespace znannia {
namespace {

constexpr int kBodyCells = kRestorationCells; // positions 1..90
constexpr std::size_t kRaiseDigits = 90;      // positions 91..180
// The raise digits end at index 179 and the gap groups begin at 181; the byte between them is not
// read here.
constexpr std::size_t kFirstGapGroup = 181;   // position 182, 0-based
constexpr int kGapCellOffset = 40;            // a gap's cell number is stored plus 40
// The cell, glyph, gap box and hook measures are in design pixels and go through scaled(); the
// frame's width and corner further down are used as they are.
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
constexpr int kHookTop = 33;
constexpr Rgb kHookColour = kRed;
constexpr unsigned char kSkippedSymbol = 152; // judged at a skipped gap: nothing was entered there
constexpr int kFrameWidth = 2;
constexpr int kFrameCorner = 30;
constexpr unsigned char kEllipsis = 0x85;
constexpr unsigned char kEraseSymbol = 187;
constexpr unsigned char kEraseRecorded = 0xAB; // "«", how the answer record keeps an erase
constexpr Rgb kCellColour = kNavy;
constexpr Rgb kCellHighlight = kAqua;
constexpr Rgb kGapColour = kBlue;

// `body` is the code looked up: a body character in the first table, an entered symbol in the
// second. The glyph gives the family and code to draw instead, and a vertical shift in design
// pixels, negative upwards.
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

int scaled(int designValue, double s) {
    return nearest(designValue * s);
}

// The glyph's shift is not applied here: a caller that wants it must already have added it to
// `at`.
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

// Only the window's left edge is added. Rows are measured from the top of the image, not from the
// top of the window.
QPoint cellAt(const RestorationGridPlace& place, int cell) {
    return restorationCellOrigin(cell, place.scaleMin) + QPoint(place.textWindow.left(), 0);
}

/// From a raised character's top down to the gap box's bottom, which lowered characters and the
/// hook reach too; a punctuation mark stands a little left of its cell, a raised or lowered one
/// a little right.
QRect cellReach(const RestorationGridPlace& place, int cell) {
    // At scale 1 the reach is 32 x 50 and starts 5 left of and 10 above the cell. Rows are 47
    // apart, so the reaches of neighbouring rows overlap by 3 pixels, and repainting one row also
    // redraws the cells of the rows beside it.
    const double s = place.scaleMin;
    return QRect(cellAt(place, cell) - QPoint(scaled(kPunctuationLeft, s), scaled(kGapRaisedLift, s)),
                 QSize(scaled(kCellPitchX + kPunctuationLeft + kScriptRight, s),
                       scaled(kGapBoxHeight + kGapRaisedLift, s)));
}

void paintCell(Painter& painter, const RestorationGridPlace& place, int cell, unsigned char code,
               CellRaise raise) {
    const double s = place.scaleMin;
    const CellGlyph glyph = restorationCellGlyph(code);
    QPoint at = cellAt(place, cell);
    int size = scaled(kNormalSize, s);
    if (raise == CellRaise::Normal) {
        at.ry() += scaled(glyph.shift, s);
        if (isPunctuation(code)) at.rx() -= scaled(kPunctuationLeft, s);
    } else {
        // The glyph's own shift still counts in a small character: code 0x7B, with shift -5,
        // stands -5 + 13 = 8 design pixels down when lowered and 5 + 3 = 8 up when raised.
        size = scaled(kScriptSize, s);
        at.rx() += scaled(kScriptRight, s);
        at.ry() += raise == CellRaise::Lowered ? scaled(glyph.shift + kLoweredDrop, s)
                                               : scaled(glyph.shift - kRaisedLift, s);
    }
    // The highlight goes first, one unscaled pixel up and left, so that the character covers all
    // but its edge.
    if (place.shadow) drawGlyph(painter, glyph, at - QPoint(1, 1), size, true, kCellHighlight);
    drawGlyph(painter, glyph, at, size, true, kCellColour);
}

void paintGap(Painter& painter, const Image24& clean, const RestorationGridPlace& place,
              const RestorationGapLook& gap) {
    const double s = place.scaleMin;
    const QRect box = restorationGapBox(place, gap.cell);
    // The gap's own body character is not painted, but neighbouring characters may have spilled
    // into the box; this removes them before the gap is drawn.
    painter.copyRect(box, clean, box);
    QPoint at = box.topLeft();
    switch (gap.shows) {
    case GapShows::Ellipsis:
        // The ellipsis keeps the normal size whatever its raise, and so has offsets of its own,
        // unlike the smaller symbols below.
        if (gap.raise == CellRaise::Lowered) at.ry() += scaled(kGapLoweredDrop, s);
        if (gap.raise == CellRaise::Raised) at.ry() -= scaled(kGapRaisedLift, s);
        drawGlyph(painter, {kTextFamily, kEllipsis, 0}, at, scaled(kNormalSize, s), false, kGapColour);
        break;
    case GapShows::Symbol: {
        // A symbol stands where a character of its raise stands in the cells around it: a lowered
        // or raised one smaller, as the index or exponent it restores.
        int size = scaled(kNormalSize, s);
        if (gap.raise != CellRaise::Normal) {
            size = scaled(kScriptSize, s);
            at.rx() += scaled(kScriptRight, s);
            at.ry() += gap.raise == CellRaise::Lowered ? scaled(kLoweredDrop, s) : -scaled(kRaisedLift, s);
        }
        drawGlyph(painter, restorationSymbolGlyph(gap.symbol), at, size, gap.bold, gap.colour);
        break;
    }
    case GapShows::Nothing:
        break;
    }
    // The hook does not depend on what the gap shows and is drawn last, over any symbol. At scale
    // 1 it runs from (4, 33) down to (8, 38) and up to (21, 31) within the box; its pen stays at
    // least one pixel wide at small scales.
    if (gap.hook) {
        const QPoint o = box.topLeft();
        const std::array<QPoint, 3> hook = {o + QPoint(scaled(4, s), scaled(kHookTop, s)),
                                            o + QPoint(scaled(8, s), scaled(kGapBoxHeight - 2, s)),
                                            o + QPoint(scaled(kGapBoxWidth - 3, s), scaled(kHookTop - 2, s))};
        painter.setPen(kHookColour, std::max(1, scaled(2, s)));
        painter.drawPolyline(hook);
    }
}

} // namespace

// The digits are characters, not numbers. Anything but '1' and '2' means normal, so an unexpected
// byte in the body cannot fail.
CellRaise cellRaiseOf(unsigned char digit) {
    if (digit == '1') return CellRaise::Lowered;
    if (digit == '2') return CellRaise::Raised;
    return CellRaise::Normal;
}

RestorationGridContent restorationGridContent(std::string_view body,
                                              std::optional<std::string_view> entered) {
    RestorationGridContent content;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(body[i]); };
    // Cells are indexed from 1, as gaps refer to them. A body shorter than the grid fills only the
    // cells it has characters for.
    const int cellCount = std::min<int>(kBodyCells, static_cast<int>(body.size()));
    for (int c = 1; c <= cellCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        content.cells[i] = byte(i - 1);
        // Cell 1 has its digit at index 90 and cell 90 at index 179; a body that ends earlier
        // leaves the remaining cells normal.
        const std::size_t digitAt = kRaiseDigits + i - 1;
        content.raise[i] = digitAt < body.size() ? cellRaiseOf(byte(digitAt)) : CellRaise::Normal;
    }
    std::size_t gap = 0;
    // Each gap takes three bytes: the cell number plus 40, one byte not used here, and the raise
    // digit. A first byte of 52 with a third of '1' is a lowered gap in cell 12.
    for (std::size_t g = kFirstGapGroup; g < body.size(); g += 3, ++gap) {
        const int cell = byte(g) - kGapCellOffset;
        // The loop header still advances `gap` for a group dropped here, so the entered symbols
        // stay matched to their groups: entered[1] belongs to the second group even when the first
        // is dropped.
        if (cell < 1 || cell > kBodyCells) continue;
        RestorationGapLook look;
        look.cell = cell;
        look.raise = g + 2 < body.size() ? cellRaiseOf(byte(g + 2)) : CellRaise::Normal;
        // A gap without an entered symbol, or with the skipped mark, keeps the look it was created
        // with.
        if (entered && gap < entered->size() &&
            static_cast<unsigned char>((*entered)[gap]) != kSkippedSymbol) {
            look.shows = GapShows::Symbol;
            look.symbol = static_cast<unsigned char>((*entered)[gap]);
            look.bold = true;
        }
        content.gaps.push_back(look);
    }
    return content;
}

// PaintRestorationCells tests cells against this same rectangle, so using it as the area repaints
// the cell together with any neighbours overlapping it.
QRect restorationCellReach(const RestorationGridPlace& place, int cell) {
    return cellReach(place, cell);
}

QRect restorationGapBox(const RestorationGridPlace& place, int cell) {
    return QRect(cellAt(place, cell),
                 QSize(scaled(kGapBoxWidth, place.scaleMin), scaled(kGapBoxHeight, place.scaleMin)));
}

// Row and column count from 0 and are clamped into the grid, while cells count from 1: row 0,
// column 3 is cell 4. From column 0 the band starts at the window's left edge, otherwise at the
// reach of its first cell; it always runs to the window's right edge.
QRect restorationRowBand(const RestorationGridPlace& place, int row, int fromColumn) {
    const int column = std::clamp(fromColumn, 0, kGridColumns - 1);
    const QRect reach = cellReach(place, std::clamp(row, 0, kGridRows - 1) * kGridColumns + column + 1);
    const int left = column == 0 ? place.textWindow.left() : reach.left();
    return QRect(QPoint(left, reach.top()), QPoint(place.textWindow.right(), reach.bottom()));
}

void PaintRestorationCells(Image24& image, const Image24& clean, const RestorationGridPlace& place,
                           const RestorationGridContent& content, const QRect& area) {
    const QRect clip = area.intersected(image.rect());
    if (clip.isEmpty()) return;
    Painter painter(image);
    // Everything in the clip is restored first, so what was drawn there before does not show under
    // the new characters.
    painter.copyRect(clip, clean, clip);
    painter.setClipRect(clip);
    std::array<bool, kBodyCells + 1> gapCell{};
    // A gap replaces the body character of its cell. The range is checked here as well because the
    // content may come from a caller, not only from restorationGridContent.
    for (const RestorationGapLook& gap : content.gaps)
        if (gap.cell >= 1 && gap.cell <= kBodyCells) gapCell[static_cast<std::size_t>(gap.cell)] = true;
    if (!place.overPicture) {
        for (int c = 1; c <= kBodyCells; ++c) {
            const auto i = static_cast<std::size_t>(c);
            const unsigned char code = content.cells[i];
            if (code == 0 || code == ' ' || gapCell[i] || !cellReach(place, c).intersects(clip)) continue;
            paintCell(painter, place, c, code, content.raise[i]);
        }
    }
    // Gaps must follow the characters, as each one clears its box of what they left there.
    for (const RestorationGapLook& gap : content.gaps) {
        if (gap.cell < 1 || gap.cell > kBodyCells) continue;
        // Over a picture the cells' characters are not drawn, and a gap without a symbol or hook
        // is left alone, so that the picture shows there unchanged.
        if (place.overPicture && gap.shows != GapShows::Symbol && !gap.hook) continue;
        if (!cellReach(place, gap.cell).intersects(clip)) continue;
        paintGap(painter, clean, place, gap);
    }
}

// Codes missing from the table are drawn as themselves in the text family, without a shift.
CellGlyph restorationCellGlyph(unsigned char bodyCode) {
    for (const GlyphRow& row : kCellGlyphs)
        if (row.body == bodyCode) return row.glyph;
    return {kTextFamily, bodyCode, 0};
}

CellGlyph restorationSymbolGlyph(unsigned char symbolCode) {
    // The recorded erase is converted before the lookup, so 0xAB and 187 find the same table row
    // and look alike. An entered space becomes an underscore, as it would otherwise be invisible.
    if (symbolCode == kEraseRecorded) symbolCode = kEraseSymbol;
    if (symbolCode == ' ') return {kTextFamily, '_', 0};
    for (const GlyphRow& row : kSymbolGlyphs)
        if (row.body == symbolCode) return row.glyph;
    return {kTextFamily, symbolCode, 0};
}

QPoint restorationCellOrigin(int cell, double scaleMin) {
    const int column = (cell - 1) % kGridColumns;
    const int row = (cell - 1) / kGridColumns;
    // The sum is scaled as a whole, so rounding errors do not build up along a row. At scale 1.25
    // column 4 starts at 105 * 1.25 = 131; adding up rounded steps of 31 and a margin of 6 would
    // give 130.
    return {scaled(column * kCellPitchX + kCellLeft, scaleMin),
            scaled(row * kCellPitchY + kCellTop, scaleMin)};
}

RestorationGridOutcome DrawRestorationGrid(const SlotBackdrop& backdrop,
                                           const RestorationGridRequest& request) {
    RestorationGridOutcome outcome;
    outcome.image = Image24(request.answerArea);
    Image24& image = outcome.image;
    const QRect window = request.textWindow;
    RestorationGridPlace& place = outcome.place;
    place.textWindow = window;
    place.scaleMin = request.scaleMin;
    // Characters get their highlight only when there is no answer background picture.
    place.shadow = !backdrop.answer;
    {
        Painter painter(image);
        if (backdrop.window)
            painter.copyRect(image.rect(), *backdrop.window, QRect(request.areaOnWindow, request.answerArea));
    }
    const TaskRecord empty;
    const TaskRecord& task = request.task ? *request.task : empty;

    // The task may name a picture that takes the place of the grid's text. Only a picture that
    // loads sets `overPicture`; after a failure the error is reported and the grid is drawn in the
    // ordinary way.
    if (const auto path = pictureNamedBy(task.options[1], request.testFolder)) {
        std::string why;
        const Image24 picture = Image24::load(*path, &why);
        if (picture.isNull()) {
            outcome.error = path->filename().string() + ": " + why;
        } else {
            Painter painter(image);
            painter.copyRect(window, picture, picture.rect());
            place.overPicture = true;
        }
    }
    // Unlike a task picture, the answer background is not stretched: its top-left corner is copied
    // at the window's size.
    if (!place.overPicture && backdrop.answer) {
        Painter painter(image);
        painter.copyRect(window, *backdrop.answer, QRect(QPoint(0, 0), window.size()));
    }
    {
        // The frame is drawn before the clean copy is taken, so partial repaints restore it along
        // with the background.
        Painter painter(image);
        painter.setNoBrush();
        painter.setPen(request.frameColour, kFrameWidth);
        painter.drawRoundRect(window, kFrameCorner, kFrameCorner);
    }
    // This must come before any cell is painted, or old characters would return with every
    // repaint.
    outcome.clean = image;
    // The task's own content is used only when the request brings none.
    const RestorationGridContent own = restorationGridContent(task.options[2], request.enteredSymbols);
    PaintRestorationCells(image, outcome.clean, place, request.content ? *request.content : own,
                          image.rect());
    return outcome;
}

} // namespace znannia
