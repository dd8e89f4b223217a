/*
 * Pins the channel arithmetic of two picture operations. reduce3x3 turns each whole 3x3 block into
 * one pixel and truncates the mean, while crossFade mixes two pictures by a percentage and rounds
 * to nearest, halves to even. Both can write into a picture the caller passes in, and input they
 * cannot use gives a null picture.
 */
#include "platform/gui/ImageOps.h"

#include <gtest/gtest.h>

using namespace znannia;

TEST(Reduce3x3, EachChannelIsTheBlockSumDividedByNine) {
    // A 6x3 picture: the left block holds 0..8 in red, 255 in green and a single 8 in blue;
    // the right block is uniform.
    Image24 big(6, 3, Rgb(10, 20, 30));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            big.setPixel(x, y, Rgb(y * 3 + x, 255, x == 2 && y == 2 ? 8 : 0));
    // Red adds up to 36 and gives 4. Green adds up to 2295, far beyond a byte, and must still come
    // back as 255.
    const Image24 small = reduce3x3(big);
    ASSERT_EQ(small.size(), QSize(2, 1));
    EXPECT_EQ(small.pixel(0, 0), Rgb(36 / 9, 255, 0)); // blue 8 / 9 truncates to 0
    EXPECT_EQ(small.pixel(1, 0), Rgb(10, 20, 30));
}

TEST(Reduce3x3, TruncatesPerChannelWithoutCarryBetweenChannels) {
    Image24 big(3, 3, Rgb(255, 0, 255));
    // Divided by 9 these are 254.9, 0.1 and 254.4. A remainder spilling from one channel into the
    // next would change the neighbour's value.
    big.setPixel(1, 1, Rgb(254, 1, 250)); // sums 2294, 1, 2290
    EXPECT_EQ(reduce3x3(big).pixel(0, 0), Rgb(254, 0, 254));
}

TEST(Reduce3x3, PartialBlocksAreIgnoredAndTinyPicturesGiveNothing) {
    Image24 big(7, 5, kWhite);
    big.setPixel(6, 0, kBlack); // in the seventh column: outside every whole block
    big.setPixel(0, 4, kBlack); // in the fifth row likewise
    // 7 / 3 and 5 / 3 leave 2 by 1 whole blocks.
    const Image24 small = reduce3x3(big);
    ASSERT_EQ(small.size(), QSize(2, 1));
    EXPECT_EQ(small.pixel(0, 0), kWhite);
    EXPECT_EQ(small.pixel(1, 0), kWhite);
    EXPECT_TRUE(reduce3x3(Image24(2, 9)).isNull());
    EXPECT_TRUE(reduce3x3(Image24()).isNull());
}

TEST(Reduce3x3, ReusesTheOutputPicture) {
    const Image24 big(9, 6, Rgb(1, 2, 3));
    Image24 out(3, 2, kBlack);
    out.setTransparent(true);
    const Image24::Pixel* before = out.scanline(0);
    reduce3x3(big, out);
    // The output already has the right size, 9 / 3 by 6 / 3, so its buffer is written in place.
    // Only the transparent mark is reset.
    EXPECT_EQ(out.scanline(0), before);
    EXPECT_EQ(out.pixel(2, 1), Rgb(1, 2, 3));
    EXPECT_FALSE(out.transparent());
}

TEST(CrossFade, RoundsEachChannelToNearestWithHalvesToEven) {
    struct Case {
        int from, to, percent, expected;
    };
    const Case cases[] = {
        {0, 255, 0, 0},      {0, 255, 100, 255}, {0, 255, 50, 128}, // 127.5 -> 128 (even)
        {0, 1, 50, 0},                                              // 0.5 -> 0 (even)
        {2, 3, 50, 2},                                              // 2.5 -> 2
        {3, 4, 50, 4},                                              // 3.5 -> 4
        {0, 255, 1, 3},                                             // 2.55 -> 3
        {200, 100, 33, 167},                                        // 167.0
        {10, 20, -5, 10},    {10, 20, 500, 20},                     // clamped
    };
    for (const Case& c : cases) {
        Image24 out;
        // The result is from + (to - from) * percent / 100, as in 200 - 100 * 33 / 100 = 167. The
        // output starts null and is given its size by the call.
        crossFade(Image24(1, 1, Rgb(c.from, 0, 0)), Image24(1, 1, Rgb(c.to, 0, 0)), c.percent, out);
        EXPECT_EQ(out.pixel(0, 0).r, c.expected) << c.from << " " << c.to << " " << c.percent;
    }
    // Channels fade on their own: (10, 200, 0) to (30, 100, 255) at 25 %.
    Image24 out;
    crossFade(Image24(2, 1, Rgb(10, 200, 0)), Image24(2, 1, Rgb(30, 100, 255)), 25, out);
    // Red is 10 + 5, green 200 - 25 and blue 63.75, rounded to 64.
    EXPECT_EQ(out.pixel(1, 0), Rgb(15, 175, 64));
}

TEST(CrossFade, MismatchedSizesGiveNothing) {
    // The output starts as a real 4x4 picture, so a null one afterwards shows that it was cleared
    // and not just left alone.
    Image24 out(4, 4);
    crossFade(Image24(2, 2), Image24(3, 2), 50, out);
    EXPECT_TRUE(out.isNull());
}

TEST(CrossFade, AKeyColourNeverBlends) {
    // Three pixels: key in the new picture, key only in the old one, key in neither.
    const Rgb key(255, 128, 255);
    Image24 from(3, 1, Rgb(100, 100, 100));
    Image24 to(3, 1, Rgb(0, 0, 0));
    from.setPixel(1, 0, key);
    to.setPixel(0, 0, key);
    Image24 out;
    crossFade(from, to, 50, out, key);
    EXPECT_EQ(out.pixel(0, 0), key);
    // Where only the old picture has the key, the new pixel is taken whole, even halfway through
    // the fade. Mixing would leave a tinted fringe of about (128, 64, 128).
    EXPECT_EQ(out.pixel(1, 0), Rgb(0, 0, 0));
    EXPECT_EQ(out.pixel(2, 0), Rgb(50, 50, 50));
}
