#pragma once
// How a picture is filled by FillPattern: a vertical gradient from A to B, or one of the
// procedural patterns of the colour schemes in its window or drop-down-menu variant.
#include "platform/Rgb.h"

namespace znannia {

enum class FillVariant { Window, Menu };

/// Pattern numbers of the colour schemes (there is no pattern 6).
enum class Pattern {
    Saw = 1,           // two red ridges across the width over blue, a noisy green
    GradientNoise = 2, // red and green of the gradient, a noisy blue
    GreenNoise = 3,    // full green, noisy red, blue growing downward
    Band = 4,          // red ridge toward the middle row, a bright band there
    Spring = 5,        // red fading to the right, gradient green, blue stripes
    Pink = 7,          // magenta to white and back across the width
};

struct PatternFill {
    Rgb a; // the top colour of a gradient (and the pattern's first colour)
    Rgb b; // the bottom colour
    Pattern pattern = Pattern::Saw;
    bool patterned = false; // false: the plain gradient A to B
    FillVariant variant = FillVariant::Window;

    static constexpr PatternFill gradient(Rgb a, Rgb b) {
        return {a, b, Pattern::Saw, false, FillVariant::Window};
    }
    static constexpr PatternFill window(Pattern p, Rgb a = {}, Rgb b = {}) {
        return {a, b, p, true, FillVariant::Window};
    }
    static constexpr PatternFill menu(Pattern p, Rgb a = {}, Rgb b = {}) {
        return {a, b, p, true, FillVariant::Menu};
    }
};

} // namespace znannia
