// Task attachments on disk: which file a task's attachment is, where a picture fits into the
// window's boxes, and where the window stands in each state.
#include "ContentTestSupport.h"

#include "content/Attachment.h"

#include <gtest/gtest.h>

namespace znannia {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

void touch(const fs::path& path) {
    std::ofstream(path) << "x";
}

TEST(Attachment, ThePictureWinsThenTheTextThenTheLines) {
    TempFolder folder("attachment-find");
    const fs::path f = folder.path();
    struct Case {
        std::vector<const char*> files;
        AttachmentKind kind;
        const char* name;
    };
    const Case cases[] = {
        {{}, AttachmentKind::None, ""},
        {{"D7.rtf"}, AttachmentKind::PlainLines, "D7.rtf"},
        {{"D7.rtf", "D7.txt"}, AttachmentKind::MarkupText, "D7.txt"},
        {{"D7.rtf", "D7.txt", "D7.bmp"}, AttachmentKind::Picture, "D7.bmp"},
        {{"D7.txt", "d7.PNG"}, AttachmentKind::Picture, "d7.PNG"}, // names ignore case
        {{"D7.jpeg"}, AttachmentKind::Picture, "D7.jpeg"},
        {{"D17.bmp", "D70.txt", "D7.gif"}, AttachmentKind::None, ""}, // other tasks, other formats
    };
    for (const Case& c : cases) {
        for (const auto& e : fs::directory_iterator(f))
            fs::remove_all(e.path());
        for (const char* name : c.files)
            touch(f / name);
        const AttachmentFile found = FindAttachment(f, 7);
        EXPECT_EQ(found.kind, c.kind) << c.name;
        EXPECT_EQ(found.name, c.name);
    }
    EXPECT_EQ(FindAttachment(f, 0).kind, AttachmentKind::None);
    EXPECT_EQ(FindAttachment({}, 7).kind, AttachmentKind::None);
}

TEST(Attachment, OnlyPlainFilesOfTheTestFolderCount) {
    TempFolder folder("attachment-inside");
    const fs::path test = folder.path() / "test";
    fs::create_directories(test);
    touch(folder.path() / "secret.txt");
    // A folder of the name, and links that lead out of the test folder, are no attachments.
    fs::create_directory(test / "D1.bmp");
    fs::create_symlink(folder.path() / "secret.txt", test / "D2.txt");
    fs::create_symlink("../secret.txt", test / "D3.rtf");
    // A link to a file of the test folder itself is one.
    touch(test / "picture.png");
    fs::create_symlink("picture.png", test / "D4.png");
    EXPECT_EQ(FindAttachment(test, 1).kind, AttachmentKind::None);
    EXPECT_EQ(FindAttachment(test, 2).kind, AttachmentKind::None);
    EXPECT_EQ(FindAttachment(test, 3).kind, AttachmentKind::None);
    EXPECT_EQ(FindAttachment(test, 4).kind, AttachmentKind::Picture);
}

TEST(Attachment, TextLinesAreReadUpToTheLimit) {
    TempFolder folder("attachment-lines");
    testsupport::writeFile(folder / "D1.rtf", "first\r\nsecond\nthird");
    EXPECT_EQ(ReadAttachmentLines(folder / "D1.rtf"), (std::vector<std::string>{"first", "second", "third"}));
    testsupport::writeFile(folder / "D2.rtf", std::string(kAttachmentTextLimit + 1, 'x'));
    EXPECT_EQ(ReadAttachmentLines(folder / "D2.rtf"), std::nullopt);
    EXPECT_EQ(ReadAttachmentLines(folder / "D3.rtf"), std::nullopt);
}

TEST(Attachment, PicturesFitIntoTheirBoxes) {
    struct Case {
        int w, h, boxW, boxH;
        PicturePlacement at;
    };
    const Case cases[] = {
        {300, 600, 265, 340, {47, 0, 170, 340}}, // portrait, full height
        {300, 330, 265, 340, {0, 22, 265, 296}}, // nearly square portrait: as wide as the box
        {400, 200, 265, 220, {0, 44, 265, 132}}, // landscape, full width (132.5 to the even 132)
        {300, 300, 265, 220, {22, 0, 220, 220}}, // square counts as landscape: as high as the box
        {400, 200, 398, 340, {0, 70, 398, 199}}, // the enlarged box
        {0, 200, 265, 220, {0, 0, 0, 0}},        // nothing to draw
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPicture(c.w, c.h, c.boxW, c.boxH), c.at) << c.w << " x " << c.h << " in " << c.boxW;
}

TEST(Attachment, TheWindowStandsBesideTheTask) {
    const ScaleFactors design{};
    using S = AttachmentSize;
    EXPECT_EQ(attachmentGeometry(S::Normal, false, design), (AttachmentGeometry{525, 140, 265, 220}));
    EXPECT_EQ(attachmentGeometry(S::Normal, true, design), (AttachmentGeometry{525, 20, 265, 340}));
    EXPECT_EQ(attachmentGeometry(S::Enlarged, false, design), (AttachmentGeometry{400, 20, 398, 340}));
    EXPECT_EQ(attachmentGeometry(S::Enlarged, true, design), (AttachmentGeometry{400, 20, 398, 520}));
    // 1920 x 1080: x values by 2.4, y values by 1.8.
    const ScaleFactors wide{2.4, 1.8, 1.8};
    EXPECT_EQ(attachmentGeometry(S::Enlarged, true, wide), (AttachmentGeometry{960, 36, 954, 936}));
}

} // namespace
} // namespace znannia
