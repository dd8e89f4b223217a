/*
 * Tests pictures held in memory: Image24's pixel rows, copies, edge coverage and loading, and
 * PackedPicture, which must give back the same pixels as the Image24 it was made from. Whole
 * copies share one buffer until one side is drawn on, so several tests change one picture and then
 * look at the other. The last test covers what sound players do with files they cannot find. Tests
 * that use Qt's painter, load files or open players create the application object first, and files
 * go to one scratch folder.
 */
#include "platform/gui/Image24.h"
#include "platform/gui/MediaSoundPlayer.h"
#include "platform/gui/PackedPicture.h"
#include "platform/gui/Painter.h"
#include "platform/gui/SoundPlayer.h"

#include "GuiTestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace znannia;

namespace {

// Creates the folder but not the file. The folder outlives the run, so a test may meet files left
// by an earlier one.
std::filesystem::path scratch(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "znannia_image24_test";
    std::filesystem::create_directories(folder);
    return folder / name;
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next line reads it.
void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(Image24, RowsArePixelWordsAndTheKeyIsTheBottomLeftPixel) {
    Image24 image(5, 3, kAqua);
    // The pitch is in bytes: four for each pixel, so a row of 5 takes at least 20.
    EXPECT_EQ(image.pitch() % 4, 0);
    EXPECT_GE(image.pitch(), 5 * 4);
    // Row 2 is the last of three, so its first word is the bottom left pixel, which serves as the
    // transparent colour.
    image.scanline(2)[0] = Rgb(1, 2, 3).pixel();
    EXPECT_EQ(image.transparentColour(), Rgb(1, 2, 3));
    EXPECT_EQ(image.pixel(4, 1), kAqua);
    EXPECT_TRUE(Image24(0, 5).isNull());
    // A null picture has no bottom left pixel; black is the answer then.
    EXPECT_EQ(Image24().transparentColour(), kBlack);
}

TEST(Image24, CopyFillsWhatLiesOutsideWithWhiteAndKeepsTheMarks) {
    Image24 image(2, 2, kNavy);
    image.setTransparent(true);
    // The area covers columns 1 to 3 and rows -1 to 0. Only pixel (1, 0) of the source lies in it
    // and lands at (0, 1); the other five are filled with white.
    const Image24 part = image.copy(QRect(1, -1, 3, 2));
    ASSERT_EQ(part.size(), QSize(3, 2));
    EXPECT_TRUE(part.transparent());
    EXPECT_EQ(part.pixel(0, 0), kWhite);
    EXPECT_EQ(part.pixel(0, 1), kNavy);
    EXPECT_EQ(part.pixel(1, 1), kWhite);
    // Copies are independent pictures.
    Image24 copy = image;
    copy.setPixel(0, 0, kRed);
    EXPECT_EQ(image.pixel(0, 0), kNavy);
}

TEST(Image24, AWholeCopySharesItsPixelsUntilEitherIsDrawnOn) {
    test::guiApp();
    Image24 image(4, 3, kNavy);
    image.setTransparent(true);
    Image24 whole = image.copy(image.rect());
    EXPECT_TRUE(whole.transparent());
    // Equal addresses prove that no pixels were copied. constBits matters here, because
    // QImage::bits would itself split the shared buffer.
    EXPECT_EQ(whole.qimage().constBits(), image.qimage().constBits());
    // Each way of drawing leaves the other picture as it was.
    whole.setPixel(1, 1, kRed);
    EXPECT_EQ(image.pixel(1, 1), kNavy);
    Image24 second = image.copy(image.rect());
    {
        // This time the original is drawn on, so the split has to work from either side. The block
        // ends the Painter before the pixels are read.
        Painter p(image);
        p.fillRect(QRect(0, 0, 2, 2), kYellow);
    }
    EXPECT_EQ(second.pixel(0, 0), kNavy);
    EXPECT_EQ(image.pixel(0, 0), kYellow);
    Image24 third = second.copy(second.rect());
    third.fill(kAqua);
    EXPECT_EQ(second.pixel(3, 2), kNavy);
    Image24 fourth = second.copy(second.rect());
    {
        Painter p(fourth); // through Qt's own painter
        p.setPen(kBlue, 1);
        p.drawLine(QPoint(0, 2), QPoint(3, 2));
    }
    EXPECT_EQ(fourth.pixel(2, 2), kBlue);
    EXPECT_EQ(second.pixel(2, 2), kNavy);
}

TEST(PackedPicture, GivesBackItsPixelsExactlyInPartsAndClipped) {
    Image24 image(7, 5, kWhite);
    // Red follows the column and green the row, so a pixel put in the wrong place cannot match.
    // The largest values, 6 * 37 = 222 and 4 * 51 = 204, still fit a byte.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y, Rgb(x * 37, y * 51, (x * y * 13) % 256));
    const PackedPicture packed(image);
    ASSERT_EQ(packed.size(), image.size());
    const Image24 whole = packed.copy(packed.rect());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(whole.scanline(y)[x], image.scanline(y)[x]) << x << "," << y;
    // A part reaching outside: white there, as Image24::copy gives it.
    const QRect area(5, -1, 4, 3);
    // Columns 5 to 8 and rows -1 to 1 are asked for. The picture has only columns 5 and 6 and rows
    // 0 and 1 of these; they land in columns 0 and 1, rows 1 and 2.
    const Image24 part = packed.copy(area);
    const Image24 expected = image.copy(area);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            EXPECT_EQ(part.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
    // Drawn into a smaller picture at an offset: only what falls inside it, the rest untouched.
    Image24 target(3, 3, kRed);
    // Source pixel (x, y) goes to (x - 5, y + 1), so (5, 0) lands at (0, 1) and (6, 1) at (1, 2).
    // Row 0 and column 2 of the target get nothing and stay red.
    packed.drawInto(target, QPoint(-5, 1));
    EXPECT_EQ(target.pixel(0, 0), kRed);
    EXPECT_EQ(target.pixel(0, 1), image.pixel(5, 0));
    EXPECT_EQ(target.pixel(1, 2), image.pixel(6, 1));
    EXPECT_EQ(target.pixel(2, 2), kRed);
    EXPECT_TRUE(PackedPicture(Image24()).isNull());
    // A null packed picture still gives a copy of the asked size, all white.
    EXPECT_EQ(PackedPicture().copy(QRect(0, 0, 2, 2)).pixel(1, 1), kWhite);
}

TEST(Image24, PasteCarriesEdgeCoverageAndMakesTheRestSolid) {
    Image24 sprite(2, 1, kBlue);
    QImage mask(2, 1, QImage::Format_Alpha8);
    mask.scanLine(0)[0] = 0;
    mask.scanLine(0)[1] = 90;
    ASSERT_TRUE(sprite.setEdgeCoverage(mask));
    // A mask of another size is refused and the earlier one stays in force, as the coverage 0
    // found after pasting shows.
    EXPECT_FALSE(sprite.setEdgeCoverage(QImage(3, 3, QImage::Format_Alpha8)));
    Image24 picture(4, 1, kWhite);
    // Only the sprite's column 0, with coverage 0, lands inside. Its blue is copied all the same:
    // paste carries colour and coverage over side by side and blends nothing.
    picture.paste(QPoint(3, 0), sprite); // half of it falls outside
    picture.paste(QPoint(0, 0), Image24(1, 1, kRed));
    EXPECT_EQ(picture.pixel(3, 0), kBlue);
    EXPECT_EQ(picture.pixel(0, 0), kRed);
    ASSERT_FALSE(picture.edgeCoverage().isNull());
    EXPECT_EQ(picture.edgeCoverage().constScanLine(0)[3], 0);
    // The red picture has no coverage of its own, so its pixel counts as fully covered, 255.
    EXPECT_EQ(picture.edgeCoverage().constScanLine(0)[0], 255);
    EXPECT_EQ(picture.copy(QRect(3, 0, 1, 1)).edgeCoverage().constScanLine(0)[0], 0);
}

TEST(Image24, LoadsBmpPicturesAndReportsBadFiles) {
    test::guiApp();
    QImage bmp(3, 2, QImage::Format_RGB888);
    bmp.fill(QColor(10, 20, 30));
    // The odd pixel sits in the last column of the bottom row. BMP stores rows from the bottom up
    // and pads them to four bytes, so a flipped or shifted row would show here.
    bmp.setPixelColor(2, 1, QColor(200, 100, 50));
    const std::filesystem::path good = scratch("good.bmp");
    ASSERT_TRUE(bmp.save(QString::fromStdString(good.string()), "BMP"));
    std::string error;
    const Image24 loaded = Image24::load(good, &error);
    ASSERT_EQ(loaded.size(), QSize(3, 2));
    EXPECT_EQ(loaded.pixel(0, 0), Rgb(10, 20, 30));
    EXPECT_EQ(loaded.pixel(2, 1), Rgb(200, 100, 50));

    // A file cut short, a file that is no picture at all, a missing one and a named pipe (which
    // must not block): a null picture and the program's own reason, in Ukrainian.
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::filesystem::path cut = scratch("cut.bmp"), junk = scratch("junk.bmp"),
                                pipe = scratch("pipe.bmp");
    // 20 bytes end inside the BMP headers, before any pixel.
    writeBytes(cut, bytes.substr(0, 20));
    writeBytes(junk, "not a picture at all");
    // mkfifo fails if the name exists, as it would after a run that stopped before the removal at
    // the end.
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const struct {
        std::filesystem::path path;
        const char* reason;
    } cases[] = {
        {cut, "не вдалося прочитати малюнок"},
        {junk, "не вдалося прочитати малюнок"},
        {scratch("missing.bmp"), "файл не відкривається"},
        {pipe, "це не файл малюнка"},
    };
    for (const auto& c : cases) {
        // Cleared so that the reason left by the case before cannot pass for this one.
        error.clear();
        EXPECT_TRUE(Image24::load(c.path, &error).isNull()) << c.path;
        // rfind from position 0 tests the beginning only; the message may go on after the reason.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.path << ": " << error;
    }
    std::filesystem::remove(pipe);
}

TEST(Image24, AlphaIsDroppedNotBlended) {
    QImage argb(1, 1, QImage::Format_ARGB32);
    // With an alpha of 10, blending or premultiplying would change the channels almost beyond
    // recognition; they must come through as they are.
    argb.setPixel(0, 0, qRgba(200, 100, 50, 10));
    EXPECT_EQ(Image24::fromQImage(argb).pixel(0, 0), Rgb(200, 100, 50));
}

TEST(SoundPlayer, RefusesMissingFilesAndPlaysNothingWithoutThem) {
    test::guiApp();
    // Elements of an initializer list are const and a unique_ptr cannot be copied, so the loop
    // takes them by reference.
    for (const std::unique_ptr<SoundPlayer>& player :
         {createSoundPlayer(), std::unique_ptr<SoundPlayer>(new MediaSoundPlayer)}) {
        EXPECT_FALSE(player->open(scratch("no such sound.wav")));
        player->play();
        EXPECT_FALSE(player->isPlaying());
        player->stop();
    }
    writeBytes(scratch("start.wav"), "RIFF");
    // Four bytes are no playable sound, yet open succeeds: true from it does not promise that the
    // contents can be decoded.
    EXPECT_TRUE(createSoundPlayer()->open(scratch("start.wav")));
}
