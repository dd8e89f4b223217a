#pragma once
// How a window, line, item or gap is shown after a judgement or a hint. The run names the shade;
// the answer windows look its colour up (run/ui/RunColours.h).
#include <cstdint>

namespace znannia {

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

/// Whether a shade shows the correct answer (a result the run then holds on screen until OK).
constexpr bool showsCorrectAnswer(Shade shade) {
    return shade == Shade::ShownWindow || shade == Shade::ShownEntry;
}

} // namespace znannia
