#pragma once
// The colours the answer windows give windows, lines, gaps and restoration symbols when the run
// judges or shows an answer. Each colour of the design is named once here; the run's verdicts
// carry the names (`Shade`), the windows look the RGB values up.
#include "platform/Rgb.h"
#include "run/formats/Shade.h"

namespace znannia {

inline constexpr Rgb kRightWindowColour{0, 255, 0};
inline constexpr Rgb kWrongPickColour{255, 100, 255};
inline constexpr Rgb kWrongPlaceColour{255, 128, 80};
inline constexpr Rgb kRightEntryColour{64, 255, 128};
inline constexpr Rgb kWrongEntryColour{255, 144, 64};
inline constexpr Rgb kShownWindowColour{0, 255, 255};
inline constexpr Rgb kShownEntryColour{160, 160, 255};
inline constexpr Rgb kMarkedWindowColour{255, 255, 0}; // a marked or picked window
inline constexpr Rgb kEntryNeutralColour{255, 255, 128};
inline constexpr Rgb kGapListNeutralColour{220, 240, 160};

// Restoration symbols.
inline constexpr Rgb kSymbolGreen{0, 128, 0};
inline constexpr Rgb kSymbolNavy{0, 0, 128};
inline constexpr Rgb kSymbolRed{255, 0, 0};
inline constexpr Rgb kSymbolBlue{0, 0, 255}; // gaps, the hint blink, hinted gaps

/// The colour of a shade (white for none).
constexpr Rgb shadeColour(Shade shade) {
    switch (shade) {
    case Shade::RightWindow:
        return kRightWindowColour;
    case Shade::WrongPick:
        return kWrongPickColour;
    case Shade::WrongPlace:
        return kWrongPlaceColour;
    case Shade::ShownWindow:
        return kShownWindowColour;
    case Shade::RightEntry:
        return kRightEntryColour;
    case Shade::WrongEntry:
        return kWrongEntryColour;
    case Shade::ShownEntry:
        return kShownEntryColour;
    case Shade::Marked:
        return kMarkedWindowColour;
    case Shade::None:
        break;
    }
    return {255, 255, 255};
}

} // namespace znannia
