/*
 * Turns a task's palette into numbered key rectangles and paints them. layOutSymbolKeyboard builds
 * the layout once; keyAt and keyFor then turn a point or a typed code into a key number, which the
 * drawing functions take to show that key pressed. Key numbers are positions in the layout's key
 * list plus one, with 0 for no key, so the order in which keys are added must stay the same
 * between layout, lookup and drawing.
 */
#include "SymbolKeyboard.h"

#include "content/typeset/RestorationGrid.h"
#include "content/typeset/TaskTextPainter.h"
#include "platform/gui/Painter.h"

#include <algorithm>
#include <array>

namespace znannia {
namespace {

// Design base, times the smaller scale.
constexpr int kKeyPitch = 45;
// Five less than the pitch, which leaves the gap between neighbouring keys.
constexpr int kKeySize = 40;
constexpr int kKeysLeft = 15;
constexpr int kKeysTop = 11;
constexpr double kNarrowMargin = 0.6; // keys without the special ones: (w + 0.6) keys wide
// The special keys take 60 at the right end; the keyboard is 100 wider than its palette columns,
// so that they stand 10 clear of the last column and 20 from the edge.
constexpr int kSpecialWidth = 100;
constexpr int kSpecialLeftOfRight = 80;
constexpr int kSpecialRightOfRight = 20;
constexpr int kSpaceTop = 10, kSpaceBottom = 45;
constexpr int kEraseTop = 90, kEraseBottom = 125;
/// The panel's height for rows of keys: the keys with the same margin below as above.
constexpr int panelHeight(int rows) {
    // The last row has no gap after it, hence the subtraction: one row gives 11 + 45 - 5 + 11 =
    // 62, three rows give 152.
    return kKeysTop + rows * kKeyPitch - (kKeyPitch - kKeySize) + kKeysTop;
}
constexpr int kPanelCorner = 16;
constexpr int kKeyboardTop = 60; // below the text window, vertical scale
constexpr int kLabelSize = 22;
constexpr int kKeyFaceTile = 40; // the key face is tiled with a picture of this size

// Marks a palette position without a key. The position still counts, so the symbols after it keep
// their own column and row.
constexpr char kEmptyPosition = '_';
constexpr Rgb kLabelColour = kNavy;
constexpr Rgb kPlainKeyColour{224, 224, 224};
constexpr Rgb kPressedTint{170, 170, 210};
constexpr Rgb kKeyEdge{96, 96, 96};

// Halfway to white in each channel: (200, 192, 176) becomes (227, 223, 215).
Rgb lighter(Rgb c) {
    return Rgb((c.r + 255) / 2, (c.g + 255) / 2, (c.b + 255) / 2);
}

// The two special keys take their label from their kind, so their symbol field plays no part in
// it.
CellGlyph labelOf(const SymbolKey& key) {
    switch (key.kind) {
    case SymbolKeyKind::Space:
        return restorationSymbolGlyph(' ');
    case SymbolKeyKind::Erase:
        return restorationSymbolGlyph(kEraseSymbol);
    case SymbolKeyKind::Palette:
        break;
    }
    return restorationSymbolGlyph(key.symbol);
}

// Paints the face over the whole rectangle first, so drawing a key again also removes an earlier
// pressed tint and label.
void drawKey(Painter& painter, const SymbolKey& key, const SymbolKeyboardLook& look, double scaleMin,
             bool pressed) {
    const QRect r = key.rect;
    if (look.keyFace && !look.keyFace->isNull()) {
        // One tile of the face stretched over the key: tiles side by side would show their seam
        // across a key larger than one.
        const QRect tile(0, 0, std::min(kKeyFaceTile, look.keyFace->width()),
                         std::min(kKeyFaceTile, look.keyFace->height()));
        painter.copyRect(r, *look.keyFace, tile);
    } else {
        painter.fillRect(r, kPlainKeyColour);
    }
    // The tint is combined with the face already painted, so it must follow the face and precede
    // the edge and label, which keep their colours.
    if (pressed) painter.andImage(r.topLeft(), Image24(r.size(), kPressedTint));
    painter.setNoBrush();
    painter.setPen(kKeyEdge, 1);
    painter.drawRectangle(r);

    const CellGlyph glyph = labelOf(key);
    FontSpec font;
    font.family = glyph.family;
    font.size = nearest(kLabelSize * scaleMin);
    font.bold = true;
    font.colour = kLabelColour;
    painter.setFont(font);
    const char code = static_cast<char>(glyph.code);
    // The view points at the local byte and has no terminating zero, so it must not outlive this
    // call.
    const std::string_view text(&code, 1);
    const QSize extent = painter.textExtent(text);
    painter.drawText(
        QPoint(r.left() + (r.width() - extent.width()) / 2, r.top() + (r.height() - extent.height()) / 2),
        text);
}

} // namespace

// A point in the gap between two keys belongs to neither and gives 0.
int SymbolKeyboardLayout::keyAt(QPoint at) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].rect.contains(at)) return static_cast<int>(i) + 1;
    return 0;
}

// Symbols are compared byte for byte, so upper and lower case are different keys. Backspace is
// looked up as the erase symbol.
int SymbolKeyboardLayout::keyFor(std::uint8_t typed) const {
    const bool erase = typed == kBackspaceCode;
    // The space and erase keys first: a palette key may hold the erase symbol too.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const SymbolKey& k = keys[i];
        if ((typed == ' ' && k.kind == SymbolKeyKind::Space) || (erase && k.kind == SymbolKeyKind::Erase))
            return static_cast<int>(i) + 1;
    }
    // Without special keys, a space or erase symbol held by the palette itself is found here.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const SymbolKey& k = keys[i];
        if (k.kind == SymbolKeyKind::Palette && k.symbol == (erase ? kEraseSymbol : typed))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

SymbolKeyboardLayout layOutSymbolKeyboard(std::string_view palette, bool specialKeys, const AnswerGeometry& g,
                                          int textWindowHeight) {
    SymbolKeyboardLayout layout;
    int columns = 0;
    int rows = specialKeys ? kPaletteRows : 1;      // the erase key stands as low as the third row
    std::vector<std::pair<int, std::uint8_t>> used; // palette position 0..17 and its symbol
    // Positions run row by row, six to a row: position 8 is column 2 of row 1, counted from 0.
    // Symbols after the eighteenth are ignored. Columns and rows grow to the furthest position in
    // use, so empty positions at the end take no room.
    for (int p = 0; p < kPaletteColumns * kPaletteRows && p < static_cast<int>(palette.size()); ++p) {
        const auto symbol = static_cast<std::uint8_t>(palette[static_cast<std::size_t>(p)]);
        if (symbol == kEmptyPosition) continue;
        columns = std::max(columns, p % kPaletteColumns + 1);
        rows = std::max(rows, p / kPaletteColumns + 1);
        used.emplace_back(p, symbol);
    }
    // Before scaling, six columns take 6 * 45 + 100 = 370 with the special keys and 6.6 * 45 = 297
    // without them.
    const int width =
        specialKeys ? g.sm(columns * kKeyPitch + kSpecialWidth) : g.sm((columns + kNarrowMargin) * kKeyPitch);
    const int left = divTrunc(g.area.width() - width, 2);
    const int top = g.sy(kKeyboardTop) + textWindowHeight;
    layout.panel = QRect(left, top, width, g.sm(panelHeight(rows)));
    const int size = g.sm(kKeySize);
    for (const auto& [p, symbol] : used) {
        const int column = p % kPaletteColumns, row = p / kPaletteColumns;
        // Each offset is scaled as a whole, 15 + 2 * 45 = 105 for column 2, so rounding does not
        // add up from key to key.
        layout.keys.push_back({SymbolKeyKind::Palette, symbol,
                               QRect(left + g.sm(kKeysLeft + column * kKeyPitch),
                                     top + g.sm(kKeysTop + row * kKeyPitch), size, size)});
    }
    if (specialKeys) {
        const int right = left + width;
        const int x1 = right - g.sm(kSpecialLeftOfRight), x2 = right - g.sm(kSpecialRightOfRight);
        // A QRect made from two points includes both, hence the - 1: at scale 1 the space key is
        // 60 wide and 35 high. The space key is added before the erase key, after the palette
        // keys.
        layout.keys.push_back(
            {SymbolKeyKind::Space, ' ',
             QRect(QPoint(x1, top + g.sm(kSpaceTop)), QPoint(x2 - 1, top + g.sm(kSpaceBottom) - 1))});
        layout.keys.push_back(
            {SymbolKeyKind::Erase, kEraseSymbol,
             QRect(QPoint(x1, top + g.sm(kEraseTop)), QPoint(x2 - 1, top + g.sm(kEraseBottom) - 1))});
    }
    return layout;
}

// The panel goes first because the keys lie on it. A pressed value of 0 matches no key, as numbers
// start at 1.
void DrawSymbolKeyboard(Image24& canvas, const SymbolKeyboardLayout& layout, const SymbolKeyboardLook& look,
                        double scaleMin, int pressed) {
    Painter painter(canvas);
    if (look.framedPanel && !layout.panel.isEmpty()) {
        const std::array<GradientStop, 2> ramp = {GradientStop{0, lighter(look.panelColour)},
                                                  GradientStop{1, look.panelColour}};
        painter.setAntialiasing(true);
        painter.setLinearGradient(layout.panel.topLeft(), layout.panel.bottomLeft(), ramp);
        painter.setPen(look.frameColour, std::max(1, nearest(2 * scaleMin)));
        const int corner = nearest(kPanelCorner * scaleMin);
        painter.drawRoundRect(layout.panel, corner, corner);
        // Switched off again so that the straight key edges are drawn without smoothing.
        painter.setAntialiasing(false);
    }
    for (std::size_t i = 0; i < layout.keys.size(); ++i)
        drawKey(painter, layout.keys[i], look, scaleMin, static_cast<int>(i) + 1 == pressed);
}

void DrawSymbolKey(Image24& canvas, const SymbolKeyboardLayout& layout, const SymbolKeyboardLook& look,
                   double scaleMin, int key, bool pressed) {
    // Key 0, which the lookups return for no key, and numbers past the end draw nothing.
    if (key < 1 || key > static_cast<int>(layout.keys.size())) return;
    Painter painter(canvas);
    drawKey(painter, layout.keys[static_cast<std::size_t>(key - 1)], look, scaleMin, pressed);
}

} // namespace znannia
