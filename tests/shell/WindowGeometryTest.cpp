// Scale factors, window and backdrop placement and the control layout for the screens a school
// meets, from an 800 x 600 netbook to a wide monitor.
#include "shell/WindowGeometry.h"
#include "shell/BackdropGeometry.h"
#include "shell/MainLayout.h"

#include <gtest/gtest.h>

namespace znannia {
namespace {

struct GeometryCase {
    int screenW, screenH;
    bool fullScreen, proportional;
    bool expectFullScreen;
    double scaleX, scaleY, scaleMin;
    Box window;
};

class WindowGeometryTest : public testing::TestWithParam<GeometryCase> {};

TEST_P(WindowGeometryTest, PlacesAndScalesTheWindow) {
    const GeometryCase& c = GetParam();
    const WindowGeometry g = ComputeWindowGeometry(c.screenW, c.screenH, c.fullScreen, c.proportional);
    EXPECT_EQ(g.fullScreen, c.expectFullScreen);
    EXPECT_DOUBLE_EQ(g.scale.x, c.scaleX);
    EXPECT_DOUBLE_EQ(g.scale.y, c.scaleY);
    EXPECT_DOUBLE_EQ(g.scale.min, c.scaleMin);
    EXPECT_EQ(g.window, c.window);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowGeometryTest,
    testing::Values(
        // screen      full   prop   -> full  scaleX        scaleY         scaleMin  window
        GeometryCase{1024, 768, true, false, true, 1.28, 1.28, 1.28, {0, 0, 1024, 768}},
        GeometryCase{1366, 768, true, true, true, 1.28, 1.28, 1.28, {171, 0, 1024, 768}},
        GeometryCase{1280, 1024, true, true, true, 1.6, 1.6, 1.6, {0, 0, 1280, 960}},
        GeometryCase{1280, 1024, true, false, true, 1.6, 1024.0 / 600, 1.6, {0, 0, 1280, 1024}},
        GeometryCase{800, 600, false, false, true, 1.0, 1.0, 1.0, {0, 0, 800, 600}},
        GeometryCase{1024, 768, false, false, false, 1.0, 1.0, 1.0, {112, 84, 800, 600}},
        GeometryCase{1920, 1080, true, false, true, 2.4, 1.8, 1.8, {0, 0, 1920, 1080}},
        // Window mode on a screen smaller than the design: the offsets go negative as they come.
        GeometryCase{640, 480, false, false, false, 1.0, 1.0, 1.0, {-80, -60, 800, 600}},
        // Proportional is ignored in window mode.
        GeometryCase{1920, 1080, false, true, false, 1.0, 1.0, 1.0, {560, 240, 800, 600}}));

TEST(BackdropGeometryTest, TakesTheFormOfTheSettings) {
    // 1366 x 768, proportional: the wallpaper with lines just outside the 1024-wide window.
    const WindowGeometry wide = ComputeWindowGeometry(1366, 768, true, true);
    const BackdropGeometry lines = ComputeBackdropGeometry(1366, 768, wide.window, true, false);
    EXPECT_EQ(lines.form, BackdropForm::Wallpaper);
    EXPECT_EQ(lines.window, (Box{0, 0, 1366, 768}));
    EXPECT_EQ(lines.leftLineX, 170);
    EXPECT_EQ(lines.rightLineX, 1196);

    // 1024 x 768 in window mode: the grey rounded frame around the centred window.
    const WindowGeometry framed = ComputeWindowGeometry(1024, 768, false, false);
    const BackdropGeometry frame = ComputeBackdropGeometry(1024, 768, framed.window, false, false);
    EXPECT_EQ(frame.form, BackdropForm::RoundedFrame);
    EXPECT_EQ(frame.window, (Box{100, 54, 824, 636}));

    // 800 wide without the proportional setting: nothing to show.
    EXPECT_EQ(ComputeBackdropGeometry(800, 600, {0, 0, 800, 600}, false, false).form, BackdropForm::Hidden);

    // The design dialog locked the desktop: the whole screen, an orange frame around the window.
    const BackdropGeometry locked = ComputeBackdropGeometry(1024, 768, framed.window, false, true);
    EXPECT_EQ(locked.form, BackdropForm::LockedDesktop);
    EXPECT_EQ(locked.window, (Box{0, 0, 1024, 768}));
    EXPECT_EQ(locked.frame, (Box{92, 54, 840, 640}));
}

TEST(MainLayoutTest, DesignSizeKeepsTheDesignBoxes) {
    const MainLayout l = ComputeMainLayout(ScaleFactors{}, 800, 600);
    EXPECT_EQ(l.topBar, kDesignTopBar);
    EXPECT_EQ(l.bottomBar, kDesignBottomBar);
    EXPECT_EQ(l.answerArea, kDesignAnswerArea);
    EXPECT_EQ(l.questionWindow, kDesignQuestionWindow);
    EXPECT_EQ(l.clock, kDesignClock);
    // The OK button stays 76 x 59, centred under the clock, halfway to the question window.
    EXPECT_EQ(l.okButton, (Box{436, 308, 76, 59}));
    EXPECT_EQ(l.skipButton, (Box{454, 172, 40, 20}));
    EXPECT_EQ(l.okPrompt, (Point{517, 308}));
    EXPECT_EQ(l.menuFont, 12);
}

TEST(MainLayoutTest, OkButtonSnapsToItsPictures) {
    struct Case {
        double scaleMin;
        int width, height;
    };
    const Case cases[] = {
        {1.0, 76, 59},   {1.2, 91, 71},   {1.25, 95, 78}, // the height snaps before the width
        {1.26, 100, 78}, {1.28, 100, 78}, {1.6, 100, 78}, {2.4, 100, 78},
    };
    for (const Case& c : cases) {
        const ScaleFactors s{c.scaleMin, c.scaleMin, c.scaleMin};
        const Box ok = OkButtonSize(s);
        EXPECT_EQ(ok.width, c.width) << c.scaleMin;
        EXPECT_EQ(ok.height, c.height) << c.scaleMin;
    }
}

TEST(MainLayoutTest, FullScreen1024HasFullSizeButtons) {
    const WindowGeometry g = ComputeWindowGeometry(1024, 768, true, false);
    const MainLayout l = ComputeMainLayout(g.scale, g.window.width, g.window.height);
    EXPECT_EQ(l.okButton.width, 100);
    EXPECT_EQ(l.okButton.height, 78);
    EXPECT_EQ(l.skipButton.width, 64);
    EXPECT_EQ(l.skipButton.height, 27);
    EXPECT_EQ(l.clock, (Box{543, 257, 128, 128}));
    EXPECT_EQ(l.questionWindow, (Box{541, 479, 451, 246}));
    EXPECT_EQ(l.bottomBar, (Box{0, 742, 1024, 26}));
    EXPECT_EQ(l.menuFont, 15);
    EXPECT_EQ(l.answerNumberFont, 26);
}

TEST(MainLayoutTest, UnevenScalesScaleEachAxisAndFontsByTheSmaller) {
    const WindowGeometry g = ComputeWindowGeometry(1280, 1024, true, false);
    const MainLayout l = ComputeMainLayout(g.scale, g.window.width, g.window.height);
    EXPECT_EQ(l.answerArea, (Box{24, 43, 616, 930})); // 25 x 1.7066 = 42.67, 545 x 1.7066 = 930.1
    EXPECT_EQ(l.bottomBar, (Box{0, 990, 1280, 34}));
    EXPECT_EQ(l.passwordBox, (Box{1053, 283, 96, 34})); // width and height by ScaleMin
    EXPECT_EQ(l.menuFont, 19);                          // 12 x 1.6 = 19.2
    EXPECT_EQ(l.testSetFont, 21);                       // 13 x 1.6 = 20.8
}

TEST(MainLayoutTest, MenuCaptionsFollowEachOther) {
    const std::array<int, kMenuCaptions> widths{40, 90, 85, 100, 50, 10};
    const auto lefts = MenuCaptionLefts(widths, ScaleFactors{1.6, 1.7, 1.6});
    // "Тест" keeps 7; gaps of 32 (20 x 1.6) and 29 before "?" (18 x 1.6 = 28.8).
    EXPECT_EQ(lefts, (std::array<int, kMenuCaptions>{7, 79, 201, 318, 450, 529}));
}

} // namespace
} // namespace znannia
