// The ranges every fill keeps, pixel by pixel, on sizes even and odd, small and wide.
#include "shell/FillPattern.h"
#include "platform/Random.h"
#include "platform/gui/Image24.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace znannia {
namespace {

// Checks every pixel of a fill against what its pattern allows at that place.
using PixelRule = std::function<void(int x, int y, int w, int h, Rgb pixel)>;

// Runs one fill over four picture sizes and hands each pixel to a rule, which recomputes what the
// pattern allows there. Exact channels are compared with integer formulas that truncate in a fixed
// order, noisy ones with a range. Each size gets a fresh generator pinned to the same number, so a
// failure repeats. A fatal assertion inside a rule leaves only that rule call, so the loops go on
// to the next pixel.
void expectEveryPixel(PatternFill fill, const PixelRule& rule) {
    for (const QSize size : {QSize(8, 6), QSize(37, 23), QSize(100, 100), QSize(681, 60)}) {
        // Starts white so that a skipped pixel stands out wherever the rule does not allow white.
        Image24 picture(size.width(), size.height(), kWhite);
        Random random;
        random.pin(7);
        FillPattern(picture, fill, random);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                rule(x, y, picture.width(), picture.height(), picture.pixel(x, y));
    }
}

int wrap(int v) {
    // Keeps the low eight bits, as storing into a byte channel does: -153 becomes 103 and 256
    // becomes 0.
    return v & 0xFF;
}

constexpr Rgb kA{255, 128, 0};
constexpr Rgb kB{255, 255, 128};

TEST(FillPatternTest, GradientRunsFromTheTopColourDown) {
    expectEveryPixel(
        PatternFill::gradient({200, 220, 200}, {64, 240, 128}), [](int x, int y, int w, int h, Rgb p) {
            // Multiplies before dividing: at row 50 of 100 red is 200 - 68 = 132. The last row
            // stops short of the bottom colour, with 200 - 134 = 66 and not 64.
            ASSERT_EQ(p, Rgb(200 - y * 136 / h, 220 + y * 20 / h, 200 - y * 72 / h)) << x << "," << y;
        });
    // The first row is the top colour itself.
    Image24 picture(10, 10);
    Random random;
    FillPattern(picture, PatternFill::gradient({1, 2, 3}, {250, 250, 250}), random);
    EXPECT_EQ(picture.pixel(5, 0), Rgb(1, 2, 3));
}

TEST(FillPatternTest, WindowPatternsStayInTheirRanges) {
    expectEveryPixel(PatternFill::window(Pattern::Saw), [](int x, int y, int w, int h, Rgb p) {
        const int r = x * 512 / w;
        // Two teeth across the width. At width 100 red climbs to 128 at x = 25, reads 123 at x =
        // 26, falls to 0 at x = 50 and then repeats.
        const bool rising = x <= w / 4 || (x > w / 2 && x <= 3 * w / 4);
        ASSERT_EQ(p.r, wrap(rising ? r : -r)) << x;
        ASSERT_GE(p.g, 100);
        ASSERT_LE(p.g, 159);
        ASSERT_EQ(p.b, 255);
    });
    expectEveryPixel(PatternFill::window(Pattern::GradientNoise, kA, kB),
                     [](int x, int y, int w, int h, Rgb p) {
                         ASSERT_EQ(p.r, 255);
                         // Only green runs between the two colours here, from 128 towards 255;
                         // blue is noise and ignores them.
                         ASSERT_EQ(p.g, 128 - y * (128 - 255) / h);
                         ASSERT_LE(p.b, 59);
                     });
    expectEveryPixel(PatternFill::window(Pattern::GreenNoise), [](int x, int y, int w, int h, Rgb p) {
        ASSERT_LE(p.r, 254);
        ASSERT_EQ(p.g, 255);
        // Divides by the longer side, so a wide picture barely gains blue: the last row of 681 x
        // 60 reaches only 22.
        ASSERT_EQ(p.b, y * 255 / std::max(w, h));
    });
    expectEveryPixel(PatternFill::window(Pattern::Band), [](int x, int y, int w, int h, Rgb p) {
        const int ridge = 2 * y <= h ? y * 510 / h : -(y * 510 / h);
        // Rows near the middle are full red, 46 to 54 at height 100; at height 6 that covers every
        // row. Below the middle the negative ridge wraps, so row 80 gives -408, which is 104.
        ASSERT_EQ(p.r, std::abs(2 * y - h) < 10 ? 255 : wrap(ridge)) << y;
        ASSERT_GE(p.g, 160); // random(0..94) - 96 wraps to 160..254
        ASSERT_LE(p.g, 254);
        ASSERT_EQ(p.b, 255);
    });
    expectEveryPixel(PatternFill::window(Pattern::Spring, {255, 160, 200}, {200, 255, 160}),
                     [](int x, int y, int w, int h, Rgb p) {
                         ASSERT_EQ(p.r, 255 - x * 255 / w);
                         ASSERT_EQ(p.g, 160 - y * (160 - 255) / h);
                         // Blue is 0 through row 3, jumps to 255 at row 4 where -1 wraps, then
                         // drops by one every four rows.
                         ASSERT_EQ(p.b, y > 2 ? wrap(-(y / 4)) : 0) << y;
                     });
    expectEveryPixel(PatternFill::window(Pattern::Pink), [](int x, int y, int w, int h, Rgb p) {
        ASSERT_EQ(p.r, 255);
        ASSERT_EQ(p.b, 255);
        // Only even widths have an exact middle column, so this check does nothing at 37 and 681.
        if (2 * x == w) {
            ASSERT_EQ(p.g, 255);
        }
        if (2 * x < w) {
            ASSERT_EQ(p.g, x * 510 / w) << x;
        }
        // The middle half never dips to black.
        if (4 * x > w && 4 * x < 3 * w) {
            ASSERT_GE(p.g, 4) << x;
        }
    });
}

TEST(FillPatternTest, MenuPatternsStayInTheirRanges) {
    expectEveryPixel(PatternFill::menu(Pattern::Saw), [](int x, int y, int w, int h, Rgb p) {
        ASSERT_EQ(p.g, 192);
        ASSERT_EQ(p.b, 255);
    });
    expectEveryPixel(PatternFill::menu(Pattern::Band), [](int x, int y, int w, int h, Rgb p) {
        ASSERT_GE(p.g, 200); // random(0..19) - 56 wraps to 200..219
        ASSERT_LE(p.g, 219);
        ASSERT_EQ(p.b, 255);
    });
    expectEveryPixel(PatternFill::menu(Pattern::Spring, {200, 255, 128}, {0, 255, 128}),
                     [](int x, int y, int w, int h, Rgb p) {
                         // Red moves with x but is divided by the height, so wide pictures wrap
                         // several times: at x = 300 and height 60 it is 200 - 1000 = -800, which
                         // is 224.
                         ASSERT_EQ(p.r, wrap(200 - x * 200 / h)) << x << "," << y;
                         ASSERT_EQ(p.g, 255);
                         // Multiplying by 255 modulo 256 counts down: rows 3 to 5 give 255, rows 6
                         // to 8 give 254.
                         ASSERT_EQ(p.b, y > 2 ? wrap((y / 3) * 255) : 0);
                     });
}

TEST(FillPatternTest, NoisyChannelsVary) {
    // A noise channel that came out constant would show as a flat colour.
    Image24 picture(64, 64);
    Random random;
    FillPattern(picture, PatternFill::window(Pattern::GreenNoise), random);
    // Starting from the opposite extremes lets the first pixel set both bounds.
    int lowest = 255, highest = 0;
    for (int x = 0; x < 64; ++x) {
        lowest = std::min<int>(lowest, picture.pixel(x, 10).r);
        highest = std::max<int>(highest, picture.pixel(x, 10).r);
    }
    // A loose bound on 64 values that may lie between 0 and 254, because the generator is not
    // pinned here.
    EXPECT_GT(highest - lowest, 100);
}

TEST(FillPatternTest, EmptyPictureIsLeftAlone) {
    Image24 none;
    Random random;
    FillPattern(none, PatternFill::window(Pattern::Saw), random); // no crash, nothing to fill
    EXPECT_TRUE(none.isNull());
}

} // namespace
} // namespace znannia
