// The start-up sequence: folders in the current program folder, the settings read, the window
// mode, the flags of a fresh start.
#include "ShellTestSupport.h"

#include "shell/StartUp.h"

#include <gtest/gtest.h>

#include <memory>

namespace znannia {
namespace {

using test::cp;
namespace fs = std::filesystem;

TEST(StartUpTest, PreparesTheProgramFolderItIsGiven) {
    test::ProgramFolder folder("startup-folders");
    fs::create_directories(folder.path() / "decor"); // an existing folder in another case is reused
    const fs::path config = folder.path() / "decor" / "config_M.ini";
    { std::ofstream(config) << "x"; }
    fs::permissions(config, fs::perms::owner_read | fs::perms::group_read);

    MainModel m;
    StartUp(m, test::inputsFor(folder.path(), 1024, 768));
    EXPECT_EQ(m.programFolder(), folder.path());
    EXPECT_TRUE(fs::is_directory(folder.path() / "decor" / "Fon1"));
    EXPECT_TRUE(fs::is_directory(folder.path() / "decor" / "Fon2"));
    EXPECT_FALSE(fs::exists(folder.path() / "Decor"));
    EXPECT_NE(fs::status(config).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST(StartUpTest, FreshStartWithoutAppearanceFile) {
    test::ProgramFolder folder("startup-fresh");
    MainModel m;
    StartUp(m, test::inputsFor(folder.path(), 1024, 768));
    // Full screen is on by default: 1024 x 768 scales by 1.28.
    EXPECT_TRUE(m.geometry.fullScreen);
    EXPECT_DOUBLE_EQ(m.scale().min, 1.28);
    EXPECT_EQ(m.layout.okButton.width, 100);
    EXPECT_TRUE(m.shell.fullScreenAtStartup);
    EXPECT_TRUE(m.decor.programBackground.is(BuiltInBackground::Roller));
    EXPECT_EQ(m.decor.diagramScheme, ColourScheme::Pumpkin);
    EXPECT_EQ(m.decor.pointerSpeed, 1);
    EXPECT_FALSE(m.decor.proportional);
    // The last test set of Base_M is current; its tests are listed; the caption names it.
    EXPECT_EQ(m.session.package.currentSet, "Хімія");
    EXPECT_EQ(m.testSetCaption.text, "Хімія");
    EXPECT_EQ(m.testSetCaption.fontSize, 17); // 13 x 1.28 = 16.64
    EXPECT_FALSE(m.session.package.testOpen());
    EXPECT_TRUE(m.session.run.skipArmed);
    EXPECT_GE(m.session.monitoringLetter, 'A');
    EXPECT_LE(m.session.monitoringLetter, 'V');
    EXPECT_EQ(m.shell.titleStep, 1);
    EXPECT_FALSE(m.uiBusy());
    EXPECT_TRUE(m.shell.wingdingsAvailable);
    EXPECT_EQ(m.shell.desktopSnapshot.size(), QSize(kSnapshotWidth, kSnapshotHeight));
    EXPECT_EQ(m.keyboard->lastRequested(), KeyboardLayouts::kUkrainian);
    // The first screen is built: the buttons show their idle look.
    EXPECT_EQ(m.controls[WindowControl::OkButton].size(), QSize(100, 78));
    EXPECT_FALSE(m.controls[WindowControl::SkipButton].isNull());
}

TEST(StartUpTest, AppearanceFileDecidesTheWindowMode) {
    test::ProgramFolder folder("startup-mode");
    folder.writeDecor([](DecorSettings& d) {
        d.fullScreen = false;
        d.diagramScheme = ColourScheme::Fir;
    });
    MainModel m;
    StartUp(m, test::inputsFor(folder.path(), 1024, 768));
    EXPECT_FALSE(m.geometry.fullScreen);
    EXPECT_EQ(m.geometry.window, (Box{112, 84, 800, 600}));
    EXPECT_EQ(m.appearance.scheme, ColourScheme::Fir);
    EXPECT_FALSE(m.shell.fullScreenAtStartup);

    // An 800-wide screen is always full screen.
    MainModel small;
    StartUp(small, test::inputsFor(folder.path(), 800, 600));
    EXPECT_TRUE(small.geometry.fullScreen);
    EXPECT_TRUE(small.appearance.bottomBarShown);
}

TEST(StartUpTest, EmptyTestBaseShowsNoTests) {
    test::ProgramFolder folder("startup-empty");
    fs::remove_all(folder.path() / "Base_M");
    MainModel m;
    StartUp(m, test::inputsFor(folder.path(), 1024, 768));
    EXPECT_EQ(m.session.package.currentSet, "Нема тестів");
    EXPECT_EQ(m.testSetCaption.text, "Нема тестів");
}

TEST(StartUpTest, WingdingsMissingIsNoticed) {
    test::ProgramFolder folder("startup-fonts");
    StartupInputs in = test::inputsFor(folder.path(), 1024, 768);
    in.installedFonts = {"Arial", "wingdings"}; // the comparison is exact
    MainModel m;
    StartUp(m, std::move(in));
    EXPECT_FALSE(m.shell.wingdingsAvailable);
}

} // namespace
} // namespace znannia
