#include "platform/gui/Image24.h"
#include "platform/gui/MediaSoundPlayer.h"
#include "platform/gui/SoundPlayer.h"

#include "GuiTestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace znannia;

namespace {

std::filesystem::path scratch(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "znannia_image24_test";
    std::filesystem::create_directories(folder);
    return folder / name;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(Image24, RowsArePixelWordsAndTheKeyIsTheBottomLeftPixel) {
    Image24 image(5, 3, kAqua);
    EXPECT_EQ(image.pitch() % 4, 0);
    EXPECT_GE(image.pitch(), 5 * 4);
    image.scanline(2)[0] = Rgb(1, 2, 3).pixel();
    EXPECT_EQ(image.transparentColour(), Rgb(1, 2, 3));
    EXPECT_EQ(image.pixel(4, 1), kAqua);
    EXPECT_TRUE(Image24(0, 5).isNull());
    EXPECT_EQ(Image24().transparentColour(), kBlack);
}

TEST(Image24, CopyFillsWhatLiesOutsideWithWhiteAndKeepsTheMarks) {
    Image24 image(2, 2, kNavy);
    image.setTransparent(true);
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

TEST(Image24, PasteCarriesEdgeCoverageAndMakesTheRestSolid) {
    Image24 sprite(2, 1, kBlue);
    QImage mask(2, 1, QImage::Format_Alpha8);
    mask.scanLine(0)[0] = 0;
    mask.scanLine(0)[1] = 90;
    ASSERT_TRUE(sprite.setEdgeCoverage(mask));
    EXPECT_FALSE(sprite.setEdgeCoverage(QImage(3, 3, QImage::Format_Alpha8)));
    Image24 picture(4, 1, kWhite);
    picture.paste(QPoint(3, 0), sprite); // half of it falls outside
    picture.paste(QPoint(0, 0), Image24(1, 1, kRed));
    EXPECT_EQ(picture.pixel(3, 0), kBlue);
    EXPECT_EQ(picture.pixel(0, 0), kRed);
    ASSERT_FALSE(picture.edgeCoverage().isNull());
    EXPECT_EQ(picture.edgeCoverage().constScanLine(0)[3], 0);
    EXPECT_EQ(picture.edgeCoverage().constScanLine(0)[0], 255);
    EXPECT_EQ(picture.copy(QRect(3, 0, 1, 1)).edgeCoverage().constScanLine(0)[0], 0);
}

TEST(Image24, LoadsBmpPicturesAndReportsBadFiles) {
    test::guiApp();
    QImage bmp(3, 2, QImage::Format_RGB888);
    bmp.fill(QColor(10, 20, 30));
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
    writeBytes(cut, bytes.substr(0, 20));
    writeBytes(junk, "not a picture at all");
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
        error.clear();
        EXPECT_TRUE(Image24::load(c.path, &error).isNull()) << c.path;
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.path << ": " << error;
    }
    std::filesystem::remove(pipe);
}

TEST(Image24, AlphaIsDroppedNotBlended) {
    QImage argb(1, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(200, 100, 50, 10));
    EXPECT_EQ(Image24::fromQImage(argb).pixel(0, 0), Rgb(200, 100, 50));
}

TEST(SoundPlayer, RefusesMissingFilesAndPlaysNothingWithoutThem) {
    test::guiApp();
    for (const std::unique_ptr<SoundPlayer>& player :
         {createSoundPlayer(), std::unique_ptr<SoundPlayer>(new MediaSoundPlayer)}) {
        EXPECT_FALSE(player->open(scratch("no such sound.wav")));
        player->play();
        EXPECT_FALSE(player->isPlaying());
        player->stop();
    }
    writeBytes(scratch("start.wav"), "RIFF");
    EXPECT_TRUE(createSoundPlayer()->open(scratch("start.wav")));
}
