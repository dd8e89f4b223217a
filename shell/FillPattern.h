#pragma once
// FillPattern: fills a whole picture with a vertical gradient or one of the procedural patterns of
// the colour schemes. Every channel is computed in integer arithmetic (division truncating toward
// zero) and stored as its low 8 bits, so negative and large values wrap: that wrapping is what
// draws the ridges and bands. The noisy channels draw from the program's random generator.
#include "platform/Random.h"
#include "platform/gui/Image24.h"
#include "shell/PatternFill.h"

namespace znannia {

/// Fills every pixel of `canvas` (column x, row y from 0; W x H its size):
/// - not patterned: each channel runs from A at the top to B at the bottom (c = A - y(A - B) / H);
/// - patterned, window variant: 1 saw ridges of red over blue with noisy green; 2 the gradient's
///   red and green with noisy blue; 3 noisy red, full green, blue growing downward; 4 a red ridge
///   peaking in a bright band at the middle row, noisy green, full blue; 5 red fading to the
///   right, gradient green, blue stripes; 7 magenta to white to magenta across the width;
/// - patterned, menu variant: 1 with green 192, 4 with a lighter noisy green, 5 fading across the
///   width with bright blue stripes; the others as the window variant.
void FillPattern(Image24& canvas, Rgb a, Rgb b, Pattern pattern, bool patterned, FillVariant variant,
                 Random& random);

inline void FillPattern(Image24& canvas, const PatternFill& fill, Random& random) {
    FillPattern(canvas, fill.a, fill.b, fill.pattern, fill.patterned, fill.variant, random);
}

} // namespace znannia
