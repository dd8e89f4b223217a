#pragma once
// Layout of a prepared task text: the fitting loop (largest font size at which the text fits), the
// measuring pass that works from character counts alone, and the drawing pass that places every
// character and line of the constructs. The drawing pass produces a display list in pixels of the
// slot bitmap; painting it is a separate step, so layout needs no canvas and tests can read what
// was placed.
#include "content/typeset/TaskTextMarkup.h"

#include <array>
#include <cstdint>
#include <vector>

namespace znannia {

/// Unit size u of a font size f: three quarters of f. Characters advance by u.
constexpr int unitForFontSize(int fontSize) {
    return fontSize - fontSize / 4;
}

/// The font size that gives unit size u again (callers pass it as the start size of a second
/// render so that several windows share one size).
constexpr int fontSizeForUnit(int unit) {
    return unit + unit / 3;
}

enum class TextFace : std::uint8_t { Text, Symbol };

/// One character: its cell's top-left corner and font. Sizes are font sizes in points at 96 dots
/// per inch, as the layout arithmetic uses them.
struct PlacedGlyph {
    int x = 0;
    int top = 0;
    int size = 0;
    /// Symbol glyphs sit on the baseline of the text face at this size, with `top` as that cell's
    /// top; text glyphs have it equal to `size`.
    int lineSize = 0;
    TextFace face = TextFace::Text;
    unsigned char code = 0; // cp1251 for the text face, the symbol font's code for the symbol face
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct LayoutPoint {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const LayoutPoint&, const LayoutPoint&) = default;
};

/// A straight line or a polyline of up to five points.
struct PlacedStroke {
    std::array<LayoutPoint, 5> points{};
    std::uint8_t count = 2;
    std::uint8_t pen = 1;
};

/// An arc of the ellipse inscribed in the box; angles in degrees, counter-clockwise from three
/// o'clock.
struct PlacedArc {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int startAngle = 0;
    int spanAngle = 0;
    std::uint8_t pen = 1;
};

/// What construct a stroke belongs to, for readers of the layout (tests, review tools).
enum class StrokeRole : std::uint8_t { Bar, ArrowHead, Brace, Root, Integral, Mark, Underline };

/// Where a completion gap marker was drawn and at which unit size (read by the gap lists).
struct GapEntry {
    int top = 0;
    int left = 0;
    int unit = 0;
};
using GapTable = std::array<GapEntry, kMaxCompletionGaps + 1>;

/// The display list of one drawing pass.
struct TextLayout {
    int unit = 0;
    int fontSize = 0;
    int lineCount = 0;
    bool fits = false; // false when even the smallest size overflowed (the layout is then clipped)
    std::vector<PlacedGlyph> glyphs;
    std::vector<PlacedStroke> strokes;
    std::vector<StrokeRole> strokeRoles; // parallel to strokes
    std::vector<PlacedArc> arcs;
    std::vector<StrokeRole> arcRoles; // parallel to arcs
    std::array<bool, kMaxCompletionGaps + 1> gapPlaced{};
    GapTable gaps{};
};

/// The measuring pass at one font size: lines are broken by character counts; false when a word
/// is wider than a line or the lines pass the bottom.
bool measureTaskText(const PreparedText& text, int fontSize, int width, int height);

/// The drawing pass at one font size into `out`; false when it overflows. With `record` off only
/// the verdict is computed. With `clip` on the pass goes on past an overflow and keeps what does
/// not fit (for the last resort of the fitting loop).
bool layoutTaskText(const PreparedText& text, int fontSize, int width, int height, bool boldStyle,
                    TextLayout& out, bool record = true, bool clip = false);

/// The fitting loop: from `startSize` down, the first size at which both passes succeed. A text
/// that fits at no size ends laid out at size 1 with `fits` false.
TextLayout fitTaskText(const PreparedText& text, int width, int height, int startSize, bool boldStyle,
                       bool record = true);

} // namespace znannia
