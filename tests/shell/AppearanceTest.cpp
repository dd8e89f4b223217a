// Applying the appearance settings: every scheme and background, the fallbacks of backgrounds
// without a picture, and what the window background, its pieces and the buttons then hold.
#include "ShellTestSupport.h"
#include "platform_gui/PixelChecks.h"

#include "platform/gui/Painter.h"
#include "shell/Appearance.h"
#include "shell/PictureLibrary.h"
#include "shell/TitlePicture.h"

#include <gtest/gtest.h>

#include <memory>

namespace znannia {
namespace {

using test::anyPixel;
using test::cp;

// Drives the appearance code through a real start-up and then reads back pixels, sizes and flags.
// Start-up takes its settings from an appearance file in a test folder; later changes go straight
// into the model's decor and take effect only when ApplyDecor or a narrower builder is called.
// Expected pixels come from the sprites themselves, from arithmetic on the coordinates, or from
// pictures written into the folder. The fixture owns both folder and model, so the references the
// tests take stay valid until start is called again, which replaces the model.
class AppearanceTest : public testing::Test {
  protected:
    AppearanceTest() : m_folder("appearance") {}

    // Starts a model on a screen with the appearance file written by `edit`.
    MainModel& start(int width, int height, const std::function<void(DecorSettings&)>& edit = {}) {
        // Windowed mode is set before the edit runs, so a test can still override it. The default
        // edit is an empty std::function, and calling that would throw, hence the check.
        m_folder.writeDecor([&](DecorSettings& d) {
            d.fullScreen = false;
            if (edit) edit(d);
        });
        m_model = std::make_unique<MainModel>();
        // The generator is pinned before StartUp, because start-up already builds pictures and may
        // draw from it; pinning afterwards would leave those draws unrepeatable.
        m_model->session.random.pin(11);
        StartUp(*m_model, test::inputsFor(m_folder.path(), width, height));
        return *m_model;
    }

    // Declared before the model, so it is destroyed after it: the folder outlives the model that
    // was started from it.
    test::ProgramFolder m_folder;
    std::unique_ptr<MainModel> m_model;
};

TEST_F(AppearanceTest, EverySchemeApplies) {
    struct Case {
        ColourScheme scheme;
        Rgb windowColour;
    };
    // The window colour expected for each scheme. Clear is the one row whose scheme is expected to
    // have no texture.
    const Case cases[] = {
        {ColourScheme::Fir, {192, 220, 200}},    {ColourScheme::Pumpkin, {240, 216, 96}},
        {ColourScheme::Sea, {160, 192, 255}},    {ColourScheme::Pink, {240, 192, 240}},
        {ColourScheme::Rain, {200, 200, 160}},   {ColourScheme::Slate, {176, 240, 255}},
        {ColourScheme::Spring, {248, 240, 220}}, {ColourScheme::Clear, {200, 192, 176}},
    };
    MainModel& m = start(1024, 768);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.scheme));
        // Only the setting changes here; the pictures and colours in the appearance still belong
        // to the previous scheme until ApplyDecor has run.
        m.decor.diagramScheme = c.scheme;
        ApplyDecor(m);
        const WindowAppearance& a = m.appearance;
        EXPECT_EQ(a.scheme, c.scheme);
        EXPECT_EQ(a.windowColour, c.windowColour);
        EXPECT_EQ(a.schemeTextured, c.scheme != ColourScheme::Clear);
        // The sizes do not depend on the scheme: a 1024 x 768 screen in windowed mode gives the
        // 800 x 600 window, and the canvases follow its layout.
        EXPECT_EQ(a.clockCanvas.size(), QSize(300, 300));
        EXPECT_EQ(a.diagramCanvas.size(), QSize(681, 495));
        EXPECT_EQ(a.diagramCentre.size(), QSize(45, 45));
        EXPECT_EQ(a.topBarPicture.size(), QSize(800, 24));
        // The top bar keeps its 3-pixel frame-colour line along the bottom.
        EXPECT_EQ(a.topBarPicture.pixel(400, 23), kFrameColour);
        // Row 21 is the uppermost row of that line: a bar 24 high leaves rows 21, 22 and 23 for
        // it.
        EXPECT_EQ(a.topBarPicture.pixel(400, 21), kFrameColour);
        if (a.schemeTextured) {
            // The scheme's pattern fills the canvas: not one flat colour.
            EXPECT_NE(a.diagramCanvas.pixel(10, 10), a.diagramCanvas.pixel(600, 480));
        }
    }
}

TEST_F(AppearanceTest, ProgramBackgroundsAndTheirFallbacks) {
    // "Накат" with an empty Decor/Fon1: the 80 x 65 tile repeats over the window.
    MainModel& m = start(1024, 768);
    const Image24 tile = CutSprite(m.pictures, Sprite::RollerTile);
    // The modulo arithmetic below is written for exactly this tile size, so a different size must
    // stop the test here.
    ASSERT_EQ(tile.size(), QSize(80, 65));
    const Image24& bg = m.appearance.windowBackground;
    ASSERT_EQ(bg.size(), QSize(800, 600));
    // The points fall in different repeats of the tile. For example (333, 444) must show tile
    // pixel (13, 54), since 333 - 4 x 80 = 13 and 444 - 6 x 65 = 54. This holds only if tiling
    // starts at the window's top left corner.
    for (const QPoint at : {QPoint(30, 300), QPoint(250, 100), QPoint(333, 444)})
        EXPECT_EQ(bg.pixel(at.x(), at.y()), tile.pixel(at.x() % 80, at.y() % 65));

    // An unknown name without a picture becomes "Градієнт": the scheme's gradient, top colour first.
    m.decor.programBackground = BackgroundChoice(cp("Шпалери"));
    m.decor.diagramScheme = ColourScheme::Sea;
    ApplyDecor(m);
    // The fallback is written back into the settings, not just used for drawing, so the decor
    // afterwards names the background that is really shown.
    EXPECT_EQ(m.decor.programBackground, BackgroundChoice(BuiltInBackground::Gradient));
    EXPECT_EQ(m.decor.programBackground.name(), cp("Градієнт"));
    // Row 30 of 600: each channel A - 30 (A - B) / 600, truncated.
    EXPECT_EQ(m.appearance.windowBackground.pixel(300, 30), Rgb(70, 132, 255));

    // A wide picture in Decor/Fon1 is stretched over the window, a narrow one tiled.
    QImage wide(1024, 768, QImage::Format_RGB32);
    // Left half red, right half blue. Stretched from 1024 to 800 columns the seam moves from 512
    // to 400, so the samples at 200 and 600 read source columns 256 and 768, well clear of any
    // blending at the seam.
    wide.fill(QColor(200, 0, 0));
    for (int y = 0; y < 768; ++y)
        for (int x = 512; x < 1024; ++x)
            wide.setPixel(x, y, qRgb(0, 0, 200));
    // The file is written after start-up and must still be found, so picture names have to be
    // looked up when the settings are applied. The setting carries the name without its extension.
    m_folder.writePicture("Fon1", "Море.bmp", wide);
    m.decor.programBackground = BackgroundChoice(cp("море")); // letter case does not matter
    ApplyDecor(m);
    EXPECT_EQ(m.appearance.windowBackground.pixel(200, 300), Rgb(200, 0, 0));
    EXPECT_EQ(m.appearance.windowBackground.pixel(600, 120), Rgb(0, 0, 200));

    // Each pixel encodes its own position, red as 2x and green as 2y, so one sample tells which
    // source pixel landed there. The largest value is 198, which fits a channel.
    QImage small(100, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            small.setPixel(x, y, qRgb(x * 2, y * 2, 50));
    m_folder.writePicture("Fon1", "Клітинка.bmp", small);
    m.decor.programBackground = BackgroundChoice(cp("Клітинка"));
    ApplyDecor(m);
    // 237 and 311 leave 37 and 11 after whole tiles of 100, hence red 74 and green 22.
    EXPECT_EQ(m.appearance.windowBackground.pixel(237, 311), Rgb(74, 22, 50));
}

TEST_F(AppearanceTest, SeeThroughBackgroundWaitsForTheFirstPaint) {
    // The choice has to be in the file before start-up, since it is start-up that decides whether
    // to defer the painting.
    MainModel& m = start(1024, 768, [](DecorSettings& d) {
        d.programBackground = BackgroundChoice(BuiltInBackground::Clear);
    });
    EXPECT_TRUE(m.shell.deferredStart);
    EXPECT_TRUE(m.appearance.windowBackground.isNull());
    // The deferral covers more than the background: the button pictures and the controls showing
    // them are missing too, so nothing may rely on them before DeferredFirstPaint.
    EXPECT_TRUE(m.appearance.buttons.okIdle.isNull());
    EXPECT_TRUE(m.controls[WindowControl::OkButton].isNull());

    DeferredFirstPaint(m);
    EXPECT_FALSE(m.shell.deferredStart);
    // An assertion that stops the test, because the next check reads a pixel and needs a picture
    // to read from.
    ASSERT_FALSE(m.appearance.windowBackground.isNull());
    // The window shows the desktop under it.
    EXPECT_EQ(m.appearance.windowBackground.pixel(300, 300), test::kDesktopColour);
    EXPECT_FALSE(m.controls[WindowControl::OkButton].isNull());
}

TEST_F(AppearanceTest, QuestionAndAnswerBackgrounds) {
    MainModel& m = start(1024, 768);
    const WindowAppearance& a = m.appearance;
    const Image24 parchment = CutSprite(m.pictures, Sprite::ParchmentTile);
    ASSERT_EQ(a.questionBackground.size(), QSize(352, 192));
    // The parchment tile is 85 x 65, so this point shows tile pixel (15, 5), counted from the
    // question area's own corner and not from the window's.
    EXPECT_EQ(a.questionBackground.pixel(100, 70), parchment.pixel(100 % 85, 70 % 65));
    ASSERT_EQ(a.answerBackground.size(), QSize(385, 500));
    EXPECT_TRUE(a.answerBackgroundOn);
    EXPECT_EQ(a.answerTileWidth, 85);
    // The saved copy must match the background just built.
    EXPECT_EQ(a.savedQuestionBackground.pixel(100, 70), a.questionBackground.pixel(100, 70));

    // Unknown names: the question window shows the window background, the answer area nothing.
    m.decor.questionBackground = BackgroundChoice(cp("Мармур"));
    m.decor.answerBackground = BackgroundChoice(cp("Градієнт")); // a program background only
    // Called directly, without ApplyDecor: this step alone resolves both names, corrects the
    // settings and rebuilds the two areas.
    BuildQuestionAndAnswerBackgrounds(m);
    EXPECT_EQ(m.decor.questionBackground, BackgroundChoice(BuiltInBackground::Clear));
    EXPECT_EQ(m.decor.answerBackground, BackgroundChoice(BuiltInBackground::Clear));
    EXPECT_FALSE(m.appearance.answerBackgroundOn);
    // With a see-through choice the question area takes its pixels from the window piece kept for
    // that place, so it blends with what surrounds it.
    EXPECT_EQ(m.appearance.questionBackground.pixel(100, 70),
              m.appearance.pieces.questionWindow.pixel(100, 70));

    // A Decor/Fon2 picture is tiled.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    m_folder.writePicture("Fon2", "Зелений.BMP", picture);
    m.decor.answerBackground = BackgroundChoice(cp("Зелений"));
    BuildQuestionAndAnswerBackgrounds(m);
    EXPECT_TRUE(m.appearance.answerBackgroundOn);
    EXPECT_EQ(m.appearance.answerTileWidth, 40);
    // The point lies far outside the 40 x 30 picture, so only repetition can have coloured it. The
    // picture is one flat colour, so the phase of the tiling does not matter here.
    EXPECT_EQ(m.appearance.answerBackground.pixel(300, 400), Rgb(10, 200, 30));
}

TEST_F(AppearanceTest, EffectsAndTheQuestionWindowFrame) {
    MainModel& m = start(1024, 768, [](DecorSettings& d) {
        // The checks for a missing frame below work only on a background that has no frame-colour
        // pixels of its own along the strip.
        d.programBackground = BackgroundChoice(BuiltInBackground::Gradient);
        d.diagramScheme = ColourScheme::Pumpkin;
    });
    const Box q = m.layout.questionWindow;
    // A strip 4 pixels wide on the window's left side, starting 60 rows down so that it misses the
    // top corner. Finding one pixel of the frame colour in it counts as a frame.
    const QRect leftEdge(q.left, q.top + 60, 4, 60);
    EXPECT_TRUE(anyPixel(m.appearance.windowBackground, leftEdge, kFrameColour));

    // A see-through question background with an effect that reveals in place: no frame.
    for (int e = 0; e < kTransitionEffects; ++e) {
        // The cast relies on the effects being numbered from 0 without gaps, up to
        // kTransitionEffects.
        const auto effect = TransitionEffect(e);
        SCOPED_TRACE(e);
        const bool inPlace = effect == TransitionEffect::Appear || effect == TransitionEffect::Blinds ||
                             effect == TransitionEffect::Dissolve;
        // Set again on each pass, because the previous pass ended with the parchment background.
        m.decor.questionBackground = BackgroundChoice(BuiltInBackground::Clear);
        m.decor.transitionEffect = effect;
        ApplyDecor(m);
        // The frame is part of the window background picture, so it comes and goes only when
        // ApplyDecor rebuilds that picture.
        EXPECT_EQ(anyPixel(m.appearance.windowBackground, leftEdge, kFrameColour), !inPlace);
        EXPECT_EQ(m.decor.transitionEffect, effect);
        m.decor.questionBackground = BackgroundChoice(BuiltInBackground::Parchment);
        ApplyDecor(m);
        // Over parchment the frame is expected for every effect, including the three that reveal
        // in place. It also shows that a frame left out once is drawn again.
        EXPECT_TRUE(anyPixel(m.appearance.windowBackground, leftEdge, kFrameColour));
    }
}

TEST_F(AppearanceTest, ClockTint) {
    struct Case {
        bool background, colour;
        ColourScheme scheme;
        int tint;
    };
    // The rows fit one rule: the tint is 250 when the clock colour is off and there is either no
    // clock background or the Clear scheme, and 0 otherwise. So Pumpkin with a background and no
    // colour gives 0, while Clear with the same flags gives 250.
    const Case cases[] = {
        {true, true, ColourScheme::Fir, 0},      {true, false, ColourScheme::Clear, 250},
        {true, false, ColourScheme::Pumpkin, 0}, {false, true, ColourScheme::Fir, 0},
        {false, false, ColourScheme::Fir, 250},  {false, false, ColourScheme::Clear, 250},
    };
    MainModel& m = start(1024, 768);
    for (const Case& c : cases) {
        m.decor.clockBackground = c.background;
        m.decor.clockColour = c.colour;
        m.decor.diagramScheme = c.scheme;
        ApplyDecor(m);
        EXPECT_EQ(m.appearance.clockTint, c.tint) << int(c.scheme) << c.background << c.colour;
    }
}

TEST_F(AppearanceTest, TextColoursFromThePalette) {
    MainModel& m = start(1024, 768);
    // The flag picks the target: true sets the question text, false the answer text, and each call
    // leaves the other colour to its own checks.
    SetTextColour(m, 6, true);
    EXPECT_EQ(m.appearance.questionTextColour, Rgb(255, 255, 128));
    SetTextColour(m, 3, false);
    EXPECT_EQ(m.appearance.answerTextColour, Rgb(160, 200, 255));
    // Indexes 9 and -1 must both give black. Each call replaces a light colour set above, so the
    // black cannot be a leftover.
    SetTextColour(m, 9, true);
    EXPECT_EQ(m.appearance.questionTextColour, Rgb(0, 0, 0));
    SetTextColour(m, -1, false);
    EXPECT_EQ(m.appearance.answerTextColour, Rgb(0, 0, 0));
}

TEST_F(AppearanceTest, DesignSizeWindowGetsItsBandAndFramesButNoBottomBar) {
    MainModel& m = start(1024, 768, [](DecorSettings& d) {
        d.programBackground = BackgroundChoice(BuiltInBackground::Gradient);
    });
    const Image24& bg = m.appearance.windowBackground;
    EXPECT_EQ(bg.pixel(400, 595), kFrameColour);
    // Row 585 lies above the band and row 595 inside it, which brackets the band's top edge.
    EXPECT_NE(bg.pixel(400, 585), kFrameColour);
    EXPECT_EQ(bg.pixel(2, 588), kFrameColour); // the band's top corners are rounded inward
    EXPECT_NE(bg.pixel(15, 588), kFrameColour);
    EXPECT_EQ(bg.pixel(0, 300), kFrameColour); // the line along the left edge
    EXPECT_FALSE(m.appearance.bottomBarShown);
    // The flag and the control must agree: with no bar shown, its control holds no picture.
    EXPECT_TRUE(m.controls[WindowControl::BottomBar].isNull());

    // The hatched frames around the clock and the diagram, under the (still empty) boxes.
    const Box c = m.layout.clock;
    // The search area starts 20 pixels inside the clock's box, so what it finds belongs to the
    // box's interior and not to its outer edge.
    EXPECT_TRUE(anyPixel(bg, QRect(c.left + 20, c.top + 20, 60, 60), kFrameColour));
    EXPECT_TRUE(m.controls[WindowControl::Clock].isNull());
    EXPECT_TRUE(m.controls[WindowControl::Diagram].isNull());
}

TEST_F(AppearanceTest, ScaledWindowShowsTheBottomBarWithItsGreeting) {
    // Started by hand with full screen on, so the window takes the whole 1366 x 768 screen instead
    // of the design size.
    m_folder.writeDecor([](DecorSettings& d) { d.fullScreen = true; });
    auto m = std::make_unique<MainModel>();
    StartUp(*m, test::inputsFor(m_folder.path(), 1366, 768));
    EXPECT_TRUE(m->appearance.bottomBarShown);
    const Image24& bar = m->controls[WindowControl::BottomBar];
    // Stops the test on a wrong size, because the scan below reads columns up to 1365.
    ASSERT_EQ(bar.size(), QSize(1366, 26));
    // Rows 0 and 2 are the ends of a 3-pixel line along the top of the bar, which is why the
    // search for the greeting starts at row 3.
    EXPECT_EQ(bar.pixel(100, 0), kFrameColour);
    EXPECT_EQ(bar.pixel(100, 2), kFrameColour);
    // The greeting's dark blue stands in the right part of the bar.
    bool greeting = false;
    for (int y = 3; y < bar.height() && !greeting; ++y)
        for (int x = 1366 / 2; x < 1366 && !greeting; ++x) {
            const Rgb p = bar.pixel(x, y);
            // A range and not an exact colour, since smoothed letter edges mix with the bar. One
            // matching pixel is enough, and both loops stop on it.
            greeting = p.b > 100 && p.r < 60 && p.g < 60;
        }
    EXPECT_TRUE(greeting);
    // The window is 1366 x 768 and the band of a design-size window is not drawn.
    EXPECT_EQ(m->appearance.windowBackground.size(), QSize(1366, 768));
}

TEST_F(AppearanceTest, ButtonsShowTheirLooksAndFlags) {
    MainModel& m = start(1024, 768);
    const ButtonPictures& b = m.appearance.buttons;
    EXPECT_EQ(b.okIdle.size(), QSize(76, 59));
    EXPECT_EQ(b.skipArmed.size(), QSize(40, 20));
    // The pictures only draw: the flags are the run's.
    const RunState before = m.session.run;
    ShowOkButton(m, true);
    // The sample points are near the middle of each button, (38, 30) of 76 x 59 and (20, 10) of 40
    // x 20, away from the borders.
    EXPECT_EQ(m.controls[WindowControl::OkButton].pixel(38, 30), b.okArmed.pixel(38, 30));
    ShowOkIdle(m);
    EXPECT_EQ(m.controls[WindowControl::OkButton].pixel(38, 30), b.okIdle.pixel(38, 30));
    // Asks for the look opposite to the current flag, so a call that also changed the flag would
    // be caught below. If skip was armed, the not-armed picture is expected.
    ShowSkipButton(m, !before.skipArmed);
    EXPECT_EQ(m.controls[WindowControl::SkipButton].pixel(20, 10),
              (before.skipArmed ? b.skipNotArmed : b.skipArmed).pixel(20, 10));
    EXPECT_EQ(m.session.run.okArmed, before.okArmed);
    EXPECT_EQ(m.session.run.skipArmed, before.skipArmed);
    // The three OK looks differ from each other.
    EXPECT_NE(b.okIdle.qimage(), b.okArmed.qimage());
    EXPECT_NE(b.okArmed.qimage(), b.okNotArmed.qimage());

    BlankClockAndDiagram(m);
    // Start-up leaves both controls empty, so the pictures read here come from the blanking call.
    EXPECT_EQ(m.controls[WindowControl::Clock].size(), QSize(100, 100));
    EXPECT_EQ(m.controls[WindowControl::Diagram].pixel(5, 5), m.appearance.pieces.diagramClean.pixel(5, 5));
}

TEST_F(AppearanceTest, DropDownBackground) {
    MainModel& m = start(1024, 768, [](DecorSettings& d) { d.diagramScheme = ColourScheme::Clear; });
    const Image24 plain = BuildDropDownBackground(m, 120, 200);
    // Without a texture the middle of the list is the plain window colour, and column 1 belongs to
    // its frame.
    EXPECT_EQ(plain.pixel(60, 100), m.appearance.windowColour);
    EXPECT_EQ(plain.pixel(1, 50), kFrameColour);
    m.decor.diagramScheme = ColourScheme::Sea;
    ApplyDecor(m);
    const Image24 sea = BuildDropDownBackground(m, 120, 200);
    // Red is left unchecked; only the green and blue channels are compared.
    EXPECT_EQ(sea.pixel(60, 100).g, 192); // menu pattern 1
    EXPECT_EQ(sea.pixel(60, 100).b, 255);
}

TEST_F(AppearanceTest, StartCardPicturesShowTheStartUpSchemeAndScaleWhenFirstShown) {
    MainModel& m = start(1024, 768, [](DecorSettings& d) { d.diagramScheme = ColourScheme::Spring; });
    // The first frame does not show them: start-up leaves them to be built.
    EXPECT_FALSE(m.startCard.built());
    // Unlike the start card pictures, the key face is already there after start-up.
    EXPECT_EQ(m.keyFace.size(), QSize(60, 40));
    // A scheme chosen after the start shows in them only after the next start.
    m.decor.diagramScheme = ColourScheme::Clear;
    // The first request builds the pictures, from the scheme remembered at start-up. The size
    // shows which one was used: 519 x 390 here for Spring, against 477 x 480 for Clear below.
    EXPECT_EQ(m.startCard.schemeTexture(m.pictures).size(), QSize(519, 390));
    EXPECT_TRUE(m.startCard.built());
    EXPECT_EQ(m.startCard.emblem(m.pictures).size(), QSize(330, 270));
    EXPECT_TRUE(m.startCard.emblem(m.pictures).transparent());
    // Handing over the new scheme and scale stands in for the next start; changing the decor
    // setting alone did not reach the card.
    m.startCard.prepare(ColourScheme::Clear, m.scale());
    BuildSchemeTexture(m);
    EXPECT_TRUE(m.startCard.built());
    EXPECT_EQ(m.startCard.schemeTexture(m.pictures).size(), QSize(477, 480));
    // The emblem keeps its size whichever scheme the card was prepared with.
    EXPECT_EQ(m.startCard.emblem(m.pictures).size(), QSize(330, 270));
}

} // namespace
} // namespace znannia

namespace znannia {
namespace {

TEST_F(AppearanceTest, StillTitleStandsOnTheTitlePanel) {
    MainModel& m = start(1024, 768, [](DecorSettings& d) { d.diagramScheme = ColourScheme::Sea; });
    EXPECT_EQ(TitleArchColour(m), Rgb(240, 240, 255));
    const Image24& panel = m.controls[WindowControl::TitlePanel];
    ASSERT_EQ(panel.size(), QSize(370, 140));
    // The control must differ from the clean panel piece, which shows that the title was drawn on
    // a copy and the piece itself stayed without letters.
    EXPECT_NE(panel.qimage(), m.appearance.pieces.titlePanel.qimage());
    m.decor.diagramScheme = ColourScheme::Pumpkin;
    ApplyDecor(m);
    EXPECT_EQ(TitleArchColour(m), Rgb(255, 255, 160));
    // Each kind is the panel's size; the waves move the letters.
    const Image24 wave1 = BuildTitlePicture(m, TitleKind::Wave1);
    // Both waves are built from the same model state, so the difference between them can come only
    // from the kind.
    const Image24 wave2 = BuildTitlePicture(m, TitleKind::Wave2);
    EXPECT_EQ(wave1.size(), QSize(370, 140));
    EXPECT_NE(wave1.qimage(), wave2.qimage());
}

} // namespace
} // namespace znannia
