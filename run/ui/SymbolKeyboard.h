#pragma once
// The symbol keyboard of a restoration task, under its text window: one key for every position of
// the task's palette that holds a symbol (18 positions in 3 rows of 6), and, when some gap expects
// a space or the erase symbol, a space key and an erase key at its right end. The layout is worked
// out once per task; drawing paints the keys (the key face of the appearance, a pressed key
// darkened) and, with the framed look, a panel behind them.
#include "config/DecorChoices.h"
#include "platform/gui/Image24.h"
#include "run/formats/restoration/RestorationFormat.h"
#include "run/ui/AnswerGeometry.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <string_view>
#include <vector>

namespace znannia {

inline constexpr int kPaletteColumns = 6;
inline constexpr int kPaletteRows = 3;

struct SymbolKey {
    SymbolKeyKind kind = SymbolKeyKind::Palette;
    std::uint8_t symbol = 0; // a palette key's symbol
    QRect rect;              // in the answer area
};

struct SymbolKeyboardLayout {
    QRect panel;                 // in the answer area
    std::vector<SymbolKey> keys; // palette keys in palette order, then the space and the erase key

    /// The key under a point (1-based index into `keys`), 0 when none is.
    int keyAt(QPoint at) const;
    /// The key that gives a symbol as typed (a palette key, the space or the erase key), 0 when
    /// none does.
    int keyFor(std::uint8_t typed) const;
};

/// DrawSymbolKeyboard's layout: centred in the answer area, `textWindowHeight` plus 60 (design
/// base, vertical scale) below its top.
SymbolKeyboardLayout layOutSymbolKeyboard(std::string_view palette, bool specialKeys,
                                          const AnswerGeometry& geometry, int textWindowHeight);

struct SymbolKeyboardLook {
    const Image24* keyFace = nullptr; // the key face picture; plain keys when null
    bool framedPanel = false;         // a panel behind the keys
    Rgb panelColour{200, 192, 176};   // the colour scheme's window colour
    Rgb frameColour = kFrameColour;
};

/// Draws the keys (key `pressed`, 1-based, darkened; 0 none) over what the canvas shows.
void DrawSymbolKeyboard(Image24& canvas, const SymbolKeyboardLayout& layout, const SymbolKeyboardLook& look,
                        double scaleMin, int pressed = 0);

/// Draws one key again, pressed or not (a key covers its rectangle).
void DrawSymbolKey(Image24& canvas, const SymbolKeyboardLayout& layout, const SymbolKeyboardLook& look,
                   double scaleMin, int key, bool pressed);

} // namespace znannia
