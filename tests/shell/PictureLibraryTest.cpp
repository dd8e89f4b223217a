/*
 * Checks the program's built-in pictures and the sprites and logo letters cut from them. One list
 * is filled once for the whole suite, and the tests cut what they need out of it. The rectangles
 * are compared with a fixed table, then the cut pixels are examined for key colour, seams, fringes
 * and edges. Bad indexes and sizes must give null images. The last test draws everything onto PNG
 * sheets to be looked at and checks only that they can be saved.
 */
#include "shell/PictureLibrary.h"

#include "platform/gui/Fonts.h"
#include "platform/gui/Painter.h"

#include "platform_gui/GuiTestApp.h"
#include "platform_gui/PixelChecks.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace znannia;

namespace {

class PictureLibraryTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. The application object comes first because
    // Qt's fonts need it.
    static void SetUpTestSuite() {
        test::guiApp();
        fonts::registerApplicationFonts();
        GetPicturesList(s_list);
    }
    static PictureList s_list;
};
// Constructed before main, when no application object exists yet, so it is filled only in the
// suite's set-up.
PictureList PictureLibraryTest::s_list;

constexpr Sprite kAllSprites[] = {
    Sprite::OkArmed,        Sprite::OkNotArmed,  Sprite::ExitPanel,    Sprite::ParchmentTile,
    Sprite::RollerTile,     Sprite::SkipArmed,   Sprite::SkipNotArmed, Sprite::SkipIdle,
    Sprite::SpringTexture,  Sprite::OkIdle,      Sprite::KeyFaceRow,   Sprite::StartCardEmblem,
    Sprite::SeaTexture,     Sprite::PinkTexture, Sprite::FirTexture,   Sprite::RainTexture,
    Sprite::PumpkinTexture,
};
// Stops the build when a sprite is added to the enumeration but not to the list. It compares
// counts only, so each sprite must be listed once.
static_assert(std::size(kAllSprites) == kSpriteCount);

} // namespace

TEST_F(PictureLibraryTest, HoldsSevenPicturesOfTheFixedSize) {
    ASSERT_EQ(s_list.count(), PictureList::kPictureCount);
    for (int i = 0; i < s_list.count(); ++i)
        EXPECT_EQ(s_list.picture(i).size(), QSize(320, 160)) << i;
    // Valid indexes run from 0 to 6; one step outside at either end gives a null image.
    EXPECT_TRUE(s_list.picture(7).isNull());
    EXPECT_TRUE(s_list.picture(-1).isNull());
}

TEST_F(PictureLibraryTest, SpritesLieAtTheirRectangles) {
    struct Case {
        Sprite sprite;
        SpriteRect rect;
    };
    // The fields are picture index, left, top, width, height and whether the key colour is
    // transparent. OkNotArmed, for example, takes columns 0 to 99 and rows 80 to 157 of picture 0,
    // below OkArmed in rows 0 to 77.
    const Case cases[] = {
        {Sprite::OkArmed, {0, 0, 0, 100, 78, true}},
        {Sprite::OkNotArmed, {0, 0, 80, 100, 78, true}},
        {Sprite::ExitPanel, {0, 131, 0, 190, 95, true}},
        {Sprite::ParchmentTile, {0, 131, 95, 85, 65, false}},
        {Sprite::RollerTile, {0, 218, 95, 80, 65, false}},
        {Sprite::SkipArmed, {1, 90, 0, 55, 33, true}},
        {Sprite::SkipNotArmed, {1, 90, 34, 55, 33, true}},
        {Sprite::SkipIdle, {1, 90, 68, 55, 33, true}},
        {Sprite::SpringTexture, {1, 147, 1, 173, 130, false}},
        {Sprite::OkIdle, {2, 160, 0, 100, 78, true}},
        {Sprite::KeyFaceRow, {2, 160, 86, 75, 75, false}},
        {Sprite::StartCardEmblem, {2, 0, 0, 159, 150, true}},
        {Sprite::SeaTexture, {4, 0, 0, 157, 160, false}},
        {Sprite::PinkTexture, {4, 181, 0, 139, 140, false}},
        {Sprite::FirTexture, {5, 161, 0, 159, 160, false}},
        {Sprite::RainTexture, {5, 0, 0, 160, 160, false}},
        {Sprite::PumpkinTexture, {6, 0, 0, 318, 160, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spriteRect(c.sprite), c.rect) << int(c.sprite);
    // Letters are 32 wide and start every 41 columns, at 0, 41, 82 and so on, leaving 9 columns
    // between them. The two styles differ only in their top row, 10 or 68.
    for (int j = 0; j < kLogoLetterCount; ++j) {
        EXPECT_EQ(logoLetterRect(LogoStyle::First, j), (SpriteRect{3, 41 * j, 10, 32, 48, false})) << j;
        EXPECT_EQ(logoLetterRect(LogoStyle::Second, j), (SpriteRect{3, 41 * j, 68, 32, 48, false})) << j;
    }
}

TEST_F(PictureLibraryTest, EverySpriteIsDrawnWhereItsRectangleSays) {
    for (const Sprite sprite : kAllSprites) {
        const SpriteRect r = spriteRect(sprite);
        const Image24 cut = CutSprite(s_list, sprite);
        ASSERT_EQ(cut.size(), QSize(r.width, r.height)) << int(sprite);
        EXPECT_EQ(cut.transparent(), r.transparent) << int(sprite);
        // The key is the image's bottom-left pixel, so comparing it with pixel (0, 0) below also
        // shows that two corners agree.
        const Rgb key = cut.transparentColour();
        const int keyPixels = test::countPixels(cut, cut.rect(), key);
        if (r.transparent) {
            // A shape on a key background: the key around it, plenty of picture inside.
            EXPECT_EQ(key, cut.pixel(0, 0)) << int(sprite);
            EXPECT_GT(keyPixels, 0) << int(sprite);
            // For a 100 x 78 button the key may cover fewer than 3900 of the 7800 pixels.
            EXPECT_LT(keyPixels, r.width * r.height / 2) << int(sprite);
            EXPECT_NE(cut.pixel(r.width / 2, r.height / 2), key) << int(sprite);
        } else {
            // Opaque pictures: filled all over, no trace of the key colour.
            EXPECT_EQ(test::countPixels(cut, cut.rect(), Rgb(38, 42, 59)), 0) << int(sprite);
        }
    }
    for (const LogoStyle style : {LogoStyle::First, LogoStyle::Second})
        for (int j = 0; j < kLogoLetterCount; ++j) {
            // Letters are cut as opaque, yet their key colour can still be read and used to tell
            // ink from ground.
            const Image24 letter = CutLogoLetter(s_list, style, j);
            ASSERT_EQ(letter.size(), QSize(32, 48));
            EXPECT_FALSE(letter.transparent());
            const Rgb key = letter.transparentColour();
            EXPECT_EQ(letter.pixel(31, 0), key); // the letter stands on the key colour
            // All 32 * 48 = 1536 pixels less those of the key; more than 300 must remain, so an
            // empty or nearly empty cut fails.
            const int ink = 32 * 48 - test::countPixels(letter, letter.rect(), key);
            EXPECT_GT(ink, 300) << j;
        }
}

TEST_F(PictureLibraryTest, TilesRepeatWithoutSeams) {
    for (const Sprite sprite : {Sprite::ParchmentTile, Sprite::RollerTile}) {
        const Image24 tile = CutSprite(s_list, sprite);
        // Across the seam the colour steps no more than it does inside the tile.
        auto step = [](Rgb a, Rgb b) {
            // The sum of the three channel differences: (10, 20, 30) to (12, 19, 30) is 2 + 1 + 0
            // = 3.
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        };
        int worstInside = 0, worstSeam = 0;
        for (int y = 0; y < tile.height(); ++y) {
            for (int x = 1; x < tile.width(); ++x)
                worstInside = std::max(worstInside, step(tile.pixel(x - 1, y), tile.pixel(x, y)));
            // When the tile repeats, its last column stands beside its first, so these two pixels
            // become neighbours. The loop below does the same for the last and first rows.
            worstSeam = std::max(worstSeam, step(tile.pixel(tile.width() - 1, y), tile.pixel(0, y)));
        }
        for (int x = 0; x < tile.width(); ++x)
            worstSeam = std::max(worstSeam, step(tile.pixel(x, tile.height() - 1), tile.pixel(x, 0)));
        EXPECT_LE(worstSeam, worstInside) << int(sprite);
    }
}

TEST_F(PictureLibraryTest, StretchedFacesLeaveNoKeyColouredFringe) {
    const Rgb backgrounds[] = {kWhite, Rgb(240, 216, 96), Rgb(30, 30, 30)};
    for (const Sprite sprite :
         {Sprite::OkArmed, Sprite::SkipArmed, Sprite::ExitPanel, Sprite::StartCardEmblem})
        for (const Rgb background : backgrounds)
            for (const double scale : {0.76, 1.0, 1.6, 2.4}) {
                const Image24 cut = CutSprite(s_list, sprite);
                // The conversion cuts off the fraction: a 55 x 33 sprite at 0.76 becomes 41 x 25.
                const QSize size(int(cut.width() * scale), int(cut.height() * scale));
                Image24 target(size, background);
                // The temporary painter is gone at the end of this statement, before the pixels
                // are read.
                Painter(target).drawImage(target.rect(), cut);
                // None of the backgrounds may equal a sprite's key colour, or the count would find
                // the background itself.
                EXPECT_EQ(test::countPixels(target, target.rect(), cut.transparentColour()), 0)
                    << int(sprite) << " " << scale;
                EXPECT_EQ(target.pixel(0, 0), background); // the corner stays clear
            }
}

TEST_F(PictureLibraryTest, CutPictureEdgesAndBadArguments) {
    // A rectangle reaching one pixel past the picture repeats the picture's edge.
    const Image24 exitPanel = CutSprite(s_list, Sprite::ExitPanel);
    // The panel starts at column 131 and is 190 wide, so its column 189 would be column 320 of a
    // picture that ends at 319. It repeats column 188 instead.
    for (int y = 0; y < exitPanel.height(); ++y)
        EXPECT_EQ(exitPanel.pixel(189, y), exitPanel.pixel(188, y)) << y;
    // The row starts at 86 and is 75 high, so its row 74 falls on 160, one past the last picture
    // row, 159.
    const Image24 keyRow = CutSprite(s_list, Sprite::KeyFaceRow);
    for (int x = 0; x < keyRow.width(); ++x)
        EXPECT_EQ(keyRow.pixel(x, 74), keyRow.pixel(x, 73)) << x;
    // The key face is the same across its width, so it tiles to any key size.
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ(keyRow.pixel(0, y), keyRow.pixel(39, y)) << y;
    // Here the picture index follows the size, unlike in SpriteRect. Index 7 is past the last
    // picture, and the next call has a width of zero.
    EXPECT_TRUE(CutPicture(s_list, 0, 0, 10, 10, 7, false).isNull());
    EXPECT_TRUE(CutPicture(s_list, 0, 0, 0, 10, 0, false).isNull());
    EXPECT_TRUE(CutLogoLetter(s_list, LogoStyle::First, 6).isNull());
    PictureList empty;
    EXPECT_TRUE(CutSprite(empty, Sprite::OkIdle).isNull());
}

// Renders the pictures and every sprite at the scales the program uses into
// <build>/pictures/ for a look.
TEST_F(PictureLibraryTest, WritesTheReviewSheet) {
    const std::filesystem::path folder = std::filesystem::path(ZNANNIA_BINARY_DIR) / "pictures";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < s_list.count(); ++i)
        ASSERT_TRUE(s_list.picture(i).savePng(folder / ("picture" + std::to_string(i) + ".png")));

    const double scales[] = {0.76, 1.28, 2.4};
    const Rgb backgrounds[] = {Rgb(222, 214, 197), Rgb(240, 216, 96), Rgb(160, 192, 255), Rgb(60, 60, 70)};
    Image24 sheet(1500, 1300, Rgb(250, 250, 250));
    Painter p(sheet);
    int y = 10, page = 1;
    for (const Sprite sprite : kAllSprites) {
        const Image24 cut = CutSprite(s_list, sprite);
        int x = 10, rowHeight = 0;
        for (const double scale : scales) {
            const QSize size(int(cut.width() * scale), int(cut.height() * scale));
            for (const Rgb background : backgrounds) {
                // Leaves only the loop over backgrounds; the next scale is still tried from the
                // same x.
                if (x + size.width() > sheet.width()) break;
                p.fillRect(QRect(QPoint(x, y), size), background);
                p.drawImage(QRect(QPoint(x, y), size), cut);
                x += size.width() + 6;
                // An opaque sprite hides its background completely, so one copy at each scale is
                // enough.
                if (!cut.transparent()) break;
            }
            rowHeight = std::max(rowHeight, size.height());
        }
        y += rowHeight + 8;
        // The tallest sprites are 160 high, 384 at scale 2.4, so 400 free rows always hold the
        // next row. The logo and tiles after the loop need 360 rows below y and fit as well.
        if (y > sheet.height() - 400) {
            ASSERT_TRUE(sheet.savePng(folder / ("sheet" + std::to_string(page++) + ".png")));
            sheet.fill(Rgb(250, 250, 250));
            y = 10;
        }
    }
    // The logo, both styles, as the title screen enlarges them.
    int x = 10;
    for (const LogoStyle style : {LogoStyle::First, LogoStyle::Second})
        for (int j = 0; j < kLogoLetterCount; ++j) {
            Image24 letter = CutLogoLetter(s_list, style, j);
            // The cut is opaque; without this the letter's key colour would cover the ground
            // painted beneath it.
            letter.setTransparent(true);
            p.fillRect(QRect(x, y, 66, 90), Rgb(222, 214, 197));
            p.drawImage(QRect(x, y, 66, 90), letter);
            x += 72;
        }
    // The tiles laid out as a window background.
    const Image24 roller = CutSprite(s_list, Sprite::RollerTile),
                  parchment = CutSprite(s_list, Sprite::ParchmentTile);
    // The steps equal the tile sizes, 80 x 65 and 85 x 65, so the copies touch and a seam would be
    // visible.
    for (int ty = 0; ty < 4; ++ty)
        for (int tx = 0; tx < 6; ++tx) {
            p.drawImage(QPoint(10 + tx * 80, y + 100 + ty * 65), roller);
            p.drawImage(QPoint(520 + tx * 85, y + 100 + ty * 65), parchment);
        }
    // Saves the last page, which the loop above leaves unsaved; `page` already holds its number.
    ASSERT_TRUE(sheet.savePng(folder / ("sheet" + std::to_string(page) + ".png")));
}
