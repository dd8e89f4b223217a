// The glyph cache makes the masks a render needs together, one picture per font with every
// character clipped to a cell of its own: the result must be what masks made one at a time give.
#include "content/typeset/GlyphCache.h"

#include "TypesetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace znannia;
using namespace znannia::testsupport;

namespace {

// A background of many colours, so that every blended shade shows.
Image24 background() {
    Image24 image(1100, 900);
    for (int y = 0; y < image.height(); ++y) {
        Image24::Pixel* row = image.scanline(y);
        for (int x = 0; x < image.width(); ++x)
            row[x] = Rgb(x * 7, y * 3, (x + y) * 5).pixel();
    }
    return image;
}

struct Case {
    const char* family;
    int size;
    bool bold;
    bool italic;
    bool underline;
};

// Small and large sizes (the largest take several pictures, and Qt draws them as outlines),
// overhanging italics and underlines that reach past their cells, and the symbol font.
constexpr Case kCases[] = {
    {"Courier New", 6, false, false, false}, {"Courier New", 16, false, true, false},
    {"Courier New", 16, true, false, true},  {"Courier New", 27, true, true, true},
    {"Symbol", 11, false, false, false},     {"Symbol", 35, false, false, true},
    {"Courier New", 150, false, true, true},
};

} // namespace

TEST(GlyphCache, CharactersMadeTogetherBlendAsEachMadeAlone) {
    guiApp();
    for (const Case& c : kCases) {
        const FontSpec font{.family = c.family,
                            .size = c.size,
                            .bold = c.bold,
                            .italic = c.italic,
                            .underline = c.underline,
                            .colour = Rgb(20, 60, 160)};
        // Every code once, on a grid tighter than the characters, so that they overlap.
        std::vector<GlyphCache::Placed> glyphs;
        const int step = std::max(4, c.size);
        for (int code = 0; code < 256; ++code)
            glyphs.push_back(
                {0, static_cast<unsigned char>(code), QPoint(code % 16 * step - 5, code / 16 * step - 5)});
        GlyphCache together;
        GlyphCache alone;
        Image24 drawnTogether = background();
        Image24 drawnAlone = background();
        together.draw(drawnTogether, std::span<const FontSpec>(&font, 1), glyphs);
        for (const GlyphCache::Placed& g : glyphs)
            alone.draw(drawnAlone, font, g.code, g.at);
        EXPECT_TRUE(samePixels(drawnTogether, drawnAlone)) << c.family << " " << c.size;
        EXPECT_FALSE(samePixels(drawnTogether, background())) << c.family << " " << c.size;

        // Drawn again from the masks now cached, in another colour.
        FontSpec red = font;
        red.colour = kRed;
        together.draw(drawnTogether, std::span<const FontSpec>(&red, 1), glyphs);
        for (const GlyphCache::Placed& g : glyphs)
            alone.draw(drawnAlone, red, g.code, g.at);
        EXPECT_TRUE(samePixels(drawnTogether, drawnAlone)) << c.family << " " << c.size << " again";
    }
}

TEST(GlyphCache, InkBlendsIntoTheBackgroundByTheCoverageOfItsMask) {
    guiApp();
    // Black on white shows a character's coverage a: 255 - ((255 a - 127) / 255), that is 256 - a
    // where it is partly covered (white where a is 0 or 1), black where it is covered whole.
    const FontSpec black{.family = "Courier New", .size = 28, .italic = true, .underline = true};
    const std::string codes = "Wg@&%\xC6\xF9"; // and "Жщ" in cp1251
    GlyphCache glyphs;
    Image24 onWhite(static_cast<int>(codes.size()) * 40, 60, kWhite);
    FontSpec ink = black;
    ink.colour = Rgb(30, 200, 90);
    Image24 drawn = background();
    const Image24 before = background();
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const QPoint at(static_cast<int>(k) * 40 + 4, 4);
        glyphs.draw(onWhite, black, static_cast<unsigned char>(codes[k]), at);
        glyphs.draw(drawn, ink, static_cast<unsigned char>(codes[k]), at);
    }
    int partly = 0;
    for (int y = 0; y < onWhite.height(); ++y)
        for (int x = 0; x < onWhite.width(); ++x) {
            const Rgb shade = onWhite.pixel(x, y);
            ASSERT_TRUE(shade.r == shade.g && shade.g == shade.b && shade.r != 1) << x << "," << y;
            const Rgb p = before.pixel(x, y);
            const auto blended = [&](int a) {
                const auto channel = [a](int from, int to) { return from + ((to - from) * a + 127) / 255; };
                return a == 255 ? ink.colour
                                : Rgb(channel(p.r, ink.colour.r), channel(p.g, ink.colour.g),
                                      channel(p.b, ink.colour.b));
            };
            if (shade.r == 255) {
                ASSERT_TRUE(drawn.pixel(x, y) == p || drawn.pixel(x, y) == blended(1)) << x << "," << y;
                continue;
            }
            const int a = shade.r == 0 ? 255 : 256 - shade.r;
            ASSERT_EQ(drawn.pixel(x, y), blended(a)) << x << "," << y << " coverage " << a;
            partly += a != 255;
        }
    EXPECT_GT(partly, 100);
}
