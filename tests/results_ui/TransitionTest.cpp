// The transition effects of the question window: how many ticks each takes, what it ends on,
// where its old picture comes from, the corner frame, the blocking cross-fade and the idle
// picture.
#include "content/ContentTestSupport.h"
#include "platform_gui/GuiTestApp.h"

#include "platform/gui/Painter.h"
#include "results/ui/IdlePicture.h"
#include "results/ui/QuestionTransition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace znannia {
namespace {

constexpr Rgb kOld{20, 40, 60};
constexpr Rgb kNew{200, 180, 160};
constexpr ScaleFactors kDesign{};
constexpr ScaleFactors kWide{2.4, 1.8, 1.8};

QSize questionWindow(const ScaleFactors& s) {
    return QSize(s.sx(352), s.sy(192));
}

// Runs a transition from a plain old picture to a plain new one; returns the ticks it took.
int ticksOf(TransitionEffect effect, const ScaleFactors& scale, Image24* end = nullptr) {
    test::guiApp();
    Random random;
    random.pin(3);
    QuestionTransition t;
    t.setSettings({effect, scale, {}});
    FadeHooks hooks;
    hooks.durationMs = 0;
    t.setFadeHooks(hooks);
    Image24 area(questionWindow(scale), kOld);
    t.StartTransition(area, Image24(area.size(), kNew), random);
    int ticks = 1;
    while (t.TransitionStep(area))
        ++ticks;
    EXPECT_FALSE(t.transitionActive());
    EXPECT_FALSE(t.TransitionStep(area));
    if (end) *end = area;
    return ticks;
}

TEST(QuestionTransition, TicksOfEveryEffect) {
    struct Case {
        TransitionEffect effect;
        int design, wide; // 352 x 192 and 845 x 346
    };
    const Case cases[] = {
        {TransitionEffect::None, 15, 15},
        {TransitionEffect::Dissolve, 29, 29}, // 22 cells a tick: 28 full ticks and 14 cells
        {TransitionEffect::Blinds, 26, 61},   // 352 div 14 = 25 steps, the end on the next tick
        {TransitionEffect::Tear, 17, 32},     // until y >= H - 30, 10 a tick
        {TransitionEffect::DriveIn, 32, 81},  // until x >= W - 35
        {TransitionEffect::Fall, 17, 32},
        {TransitionEffect::Appear, 17, 31}, // y >= 100 x vertical factor and x >= W / 2
        {TransitionEffect::FadeIn, 1, 1},   // one blocking tick
    };
    for (const Case& c : cases) {
        Image24 end;
        EXPECT_EQ(ticksOf(c.effect, kDesign, &end), c.design) << int(c.effect);
        EXPECT_EQ(end.pixel(end.width() / 2, end.height() / 2), kNew);
        EXPECT_EQ(end.pixel(0, 0), kQuestionCornerColour); // the corner frame came with it
        EXPECT_EQ(ticksOf(c.effect, kWide), c.wide) << int(c.effect);
    }
}

// A picture whose every point differs from its neighbours, so that a shift shows.
Image24 patterned(QSize size, int seed) {
    Image24 picture(size, kWhite);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, Rgb{std::uint8_t((x + seed) % 256), std::uint8_t((y * 3 + seed) % 256),
                                       std::uint8_t((x + y + seed) % 200)});
    return picture;
}

TEST(QuestionTransition, EveryStepChangesOnlyWhatItReportsAndDrawsWhatAWholeRedrawWould) {
    test::guiApp();
    for (const ScaleFactors& scale : {kDesign, kWide})
        for (int e = 0; e < kTransitionEffects; ++e) {
            const auto effect = TransitionEffect(e);
            if (effect == TransitionEffect::FadeIn) continue;
            const QSize size = questionWindow(scale);
            // Two runs of one transition: the second one's picture is touched before every step,
            // which makes the step redraw it whole.
            Random randomA, randomB;
            randomA.pin(7);
            randomB.pin(7);
            QuestionTransition a, b;
            a.setSettings({effect, scale, {}});
            b.setSettings({effect, scale, {}});
            Image24 areaA = patterned(size, 0), areaB = areaA;
            const Image24 next = patterned(size, 90);
            a.StartTransition(areaA, next, randomA);
            b.StartTransition(areaB, next, randomB);
            for (int tick = 1;; ++tick) {
                const Image24 before = areaA.copy(areaA.rect());
                (void)areaB.scanline(0);
                const bool goesOn = a.TransitionStep(areaA);
                ASSERT_EQ(b.TransitionStep(areaB), goesOn);
                ASSERT_TRUE(areaA.qimage() == areaB.qimage()) << e << " tick " << tick;
                const QRegion unchanged = QRegion(areaA.rect()) - a.changedArea();
                for (const QRect& r : unchanged)
                    ASSERT_TRUE(areaA.copy(r).qimage() == before.copy(r).qimage()) << e << " tick " << tick;
                if (!goesOn) break;
            }
            EXPECT_TRUE(areaA.qimage() == a.newPicture().qimage()) << e;
        }
}

// One transition at the design size, from a window showing the old colour.
class TransitionRun : public testing::Test {
  protected:
    void SetUp() override {
        test::guiApp();
        m_random.pin(5);
        m_area = Image24(questionWindow(kDesign), kOld);
    }
    void start(TransitionEffect effect, Rgb to = kNew) {
        m_transition.setSettings({effect, kDesign, {}});
        m_transition.StartTransition(m_area, Image24(m_area.size(), to), m_random);
    }
    bool step() { return m_transition.TransitionStep(m_area); }
    Rgb at(int x, int y) const { return m_area.pixel(x, y); }

    Random m_random;
    QuestionTransition m_transition;
    Image24 m_area;
};

TEST_F(TransitionRun, DissolveCopiesTwentyTwoCellsATick) {
    start(TransitionEffect::Dissolve);
    // Cell centres inside the window: 32 columns and 17 rows of the 35 x 18 (the rest lie past the
    // window's edge).
    auto newCells = [&] {
        int n = 0;
        for (int row = 0; row < QuestionTransition::kDissolveRows; ++row)
            for (int col = 0; col < QuestionTransition::kDissolveColumns; ++col) {
                const QPoint p(col * 11 + 5, row * 11 + 5);
                if (m_area.rect().contains(p) && at(p.x(), p.y()) != kOld) ++n;
            }
        return n;
    };
    ASSERT_TRUE(step());
    const int first = newCells();
    EXPECT_LE(first, 22);
    EXPECT_GE(first, 18);
    for (int i = 2; i <= 28; ++i)
        ASSERT_TRUE(step());
    EXPECT_LT(newCells(), 32 * 17);
    EXPECT_FALSE(step());
    EXPECT_EQ(newCells(), 32 * 17);
}

TEST_F(TransitionRun, SlidingEffectsTakeThePreviousPictureAsTheOldOne) {
    start(TransitionEffect::Tear);
    while (step()) {
    }
    EXPECT_EQ(m_transition.storedBackground().pixel(0, 0), kNew); // stored without its frame
    // The window meanwhile shows something else (a typed answer, a repaint): the peeling picture
    // is still the one the last transition brought.
    m_area.fill(kOld);
    start(TransitionEffect::Tear, kBlue);
    ASSERT_TRUE(step());
    EXPECT_EQ(at(m_area.width() / 2, m_area.height() / 2), kNew);
    // "Поява" starts from what the window shows.
    m_area.fill(kOld);
    start(TransitionEffect::Appear);
    ASSERT_TRUE(step());
    EXPECT_EQ(at(5, m_area.height() / 2), kOld);
}

TEST_F(TransitionRun, TearingPictureShowsItsFoldOnceItHasMoved) {
    start(TransitionEffect::Tear);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(step()); // x = 30 on the fourth tick
    // The folded corner of the piece at (30, 30): the corner triangle shows the new picture.
    EXPECT_EQ(at(33, 33), kNew);
    EXPECT_EQ(at(30 + 25, 30 + 25), Rgb(236, 236, 236)); // the flap
    EXPECT_EQ(at(150, 100), kOld);
}

TEST(CornerFrame, CornersOutlineAndSeeThroughOutline) {
    test::guiApp();
    const QSize size(352, 192);
    CornerFrameStyle style;
    Image24 picture(size, kNew);
    LayCornerFrame(picture, BuildCornerFrame(size, style, TransitionEffect::Tear));
    EXPECT_EQ(picture.pixel(0, 0), kQuestionCornerColour);
    EXPECT_EQ(picture.pixel(0, 191), kQuestionCornerColour); // the key of the window's picture
    EXPECT_EQ(picture.pixel(1, 96), style.frameColour);
    EXPECT_EQ(picture.pixel(176, 96), kNew);

    style.seeThroughQuestion = true;
    Image24 seeThrough(size, kNew);
    LayCornerFrame(seeThrough, BuildCornerFrame(size, style, TransitionEffect::Dissolve));
    EXPECT_EQ(seeThrough.pixel(1, 96), kNew); // a white outline lets the picture show
    style.plainWindowStyle = true;
    Image24 plain(size, kNew);
    LayCornerFrame(plain, BuildCornerFrame(size, style, TransitionEffect::Tear));
    EXPECT_EQ(plain.pixel(0, 0), style.windowColour);
    EXPECT_EQ(plain.pixel(1, 96), style.frameColour);
}

TEST_F(TransitionRun, FadeIsBlockingNinetyNineFramesWithInputBlocked) {
    std::vector<bool> busy;
    int frames = 0;
    Rgb middle;
    FadeHooks hooks;
    hooks.durationMs = 0;
    hooks.setBusy = [&](bool on) { busy.push_back(on); };
    hooks.showFrame = [&](const Image24& shown) {
        EXPECT_TRUE(m_transition.inputBlocked());
        // A window event during the fade cannot start another transition.
        EXPECT_FALSE(m_transition.StartTransition(m_area, Image24(m_area.size(), kBlue), m_random));
        if (++frames == 51) middle = shown.pixel(176, 96); // frame 50 after the old picture
    };
    m_transition.setFadeHooks(hooks);
    start(TransitionEffect::FadeIn);
    EXPECT_FALSE(m_transition.inputBlocked());
    EXPECT_FALSE(step());
    EXPECT_EQ(frames, 1 + QuestionTransition::kFadeFrames + 1); // old, the 99 blends, new
    EXPECT_EQ(middle, Rgb(110, 110, 110));                      // halfway, rounded to even
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_FALSE(m_transition.inputBlocked());
    EXPECT_FALSE(m_transition.transitionActive());
    EXPECT_EQ(at(176, 96), kNew);
}

TEST_F(TransitionRun, FadeStopsWhenTheProgramCloses) {
    int frames = 0;
    FadeHooks hooks;
    hooks.durationMs = 0;
    hooks.showFrame = [&](const Image24&) { ++frames; };
    hooks.closing = [&] { return frames >= 10; };
    m_transition.setFadeHooks(hooks);
    start(TransitionEffect::FadeIn);
    EXPECT_FALSE(step());
    EXPECT_EQ(frames, 11);
    EXPECT_FALSE(m_transition.inputBlocked());
    EXPECT_EQ(at(176, 96), kNew);
}

TEST(IdlePicture, SourcesAndLooks) {
    struct Case {
        bool test, set, first;
        IdleSource source;
    };
    const Case cases[] = {
        {true, true, false, IdleSource::TestAnnouncement}, {false, true, true, IdleSource::SetAnnouncement},
        {false, false, true, IdleSource::Hatched},         {false, true, false, IdleSource::Empty},
        {false, false, false, IdleSource::Empty},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseIdleSource(c.test, c.set, c.first), c.source);

    test::guiApp();
    const Image24 piece(352, 192, kOld);
    const Rgb frame{96, 96, 96};
    const Image24 announcement(40, 20, kNew);
    const Image24 shown = BuildIdlePicture(IdleSource::TestAnnouncement, announcement, piece, frame);
    EXPECT_EQ(shown.size(), piece.size());
    EXPECT_EQ(shown.pixel(176, 96), kNew);
    EXPECT_EQ(shown.pixel(1, 96), frame);
    const Image24 hatched = BuildIdlePicture(IdleSource::Hatched, Image24(), piece, frame);
    int hatch = 0;
    for (int x = 100; x < 200; ++x)
        hatch += hatched.pixel(x, 96) == frame;
    EXPECT_GT(hatch, 5);
    EXPECT_EQ(hatched.pixel(0, 0), kOld);
    const Image24 empty = BuildIdlePicture(IdleSource::Empty, Image24(), piece, frame);
    EXPECT_EQ(empty.pixel(176, 96), kOld);
    EXPECT_EQ(empty.pixel(1, 96), kOld);
}

TEST(IdlePicture, AnnouncementFileIsFoundIgnoringCase) {
    test::guiApp();
    const testsupport::TempFolder scratch("anons");
    const std::filesystem::path& folder = scratch.path();
    std::string error;
    EXPECT_TRUE(LoadAnnouncement(folder, &error).isNull());
    EXPECT_TRUE(error.empty());
    ASSERT_TRUE(Image24(8, 4, kNew).savePng(folder / "anons.bmp")); // any format the loader reads
    const Image24 found = LoadAnnouncement(folder, &error);
    ASSERT_FALSE(found.isNull());
    EXPECT_EQ(found.pixel(3, 2), kNew);
    { std::ofstream(folder / "anons.bmp", std::ios::binary | std::ios::trunc) << "BM broken"; }
    EXPECT_TRUE(LoadAnnouncement(folder, &error).isNull());
    EXPECT_EQ(error.rfind("anons.bmp: не вдалося прочитати малюнок", 0), 0u) << error; // which file, and why
}

} // namespace
} // namespace znannia
