#pragma once
// The colours a run gives answer windows, lines, gaps and restoration symbols when it judges or
// shows an answer. Each colour of the design is named once here; verdicts carry the names
// (`Shade`), the windows look the RGB values up.
#include "platform/Rgb.h"

#include <cstdint>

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

// Petals the run refills.
inline constexpr Rgb kPetalNotReachedColour{176, 176, 255};
inline constexpr Rgb kPetalTimeWarningColour{150, 150, 250};

/// How a window, line, item or gap is shown after a judgement or a hint.
enum class Shade : std::uint8_t {
    None,        // unchanged
    RightWindow, // tint
    WrongPick,   // tint
    WrongPlace,  // tint
    ShownWindow, // tint: the correct window shown
    RightEntry,  // background
    WrongEntry,  // background
    ShownEntry,  // background: the correct text shown
    Marked,      // tint: the pupil's mark or pick
};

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
