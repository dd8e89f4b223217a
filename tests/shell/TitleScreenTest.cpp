// The title screen in the real main window, its Timer9 played by hand: the step table read back
// from the title panel's and the answer area's pixels (the logo zooming in, the arch typed and
// shown whole, the logo waving, the start card fading in while the window is busy and then
// shimmering), the captions the animation makes available, the interval and the loop of the
// last steps, and the stops — the Test list, the design command, the appearance applied again —
// that release every picture built so far. The pictures drawn large only where something is
// drawn are the same as drawn large whole.
#include "ShellTestSupport.h"
#include "TitleTestSupport.h"

#include "config/ClassLists.h"
#include "platform/gui/DesktopShell.h"
#include "shell/Appearance.h"
#include "shell/DropDownMenu.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/MenuWindow.h"
#include "shell/PictureBox.h"
#include "shell/RunController.h"
#include "shell/StartCard.h"
#include "shell/TitleAnimation.h"
#include "shell/TitlePicture.h"
#include "shell/TitleScreen.h"

#include <QCursor>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace znannia {
namespace {

namespace fs = std::filesystem;
using test::cp;

constexpr Rgb kTyped{80, 200, 224};
constexpr Rgb kArchYellow{255, 255, 160};
constexpr Rgb kArchBlue{240, 240, 255};
constexpr const char* kSet = "Демо-набір";

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

int countNear(const Image24& picture, const QRect& area, Rgb colour, int tolerance) {
    int n = 0;
    const QRect a = area & picture.rect();
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            n += near(picture.pixel(x, y), colour, tolerance) ? 1 : 0;
    return n;
}

// The box around the pixels where two pictures of one size differ (empty when they do not).
QRect differenceBox(const Image24& a, const Image24& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// Where the six logo letters stand on the panel at 1/divisor of their size (the panel's pixels).
QRect lettersBox(const MainModel& m, int divisor) {
    const ScaleFactors& s = m.scale();
    const int w = s.sx(22) / divisor * 3, h = s.sy(30) / divisor * 3;
    const int width = m.layout.titlePanel.width * 3, height = m.layout.titlePanel.height * 3;
    const int left = width / 2 - (w + w / 4) * 3, right = width / 2 + (w + w / 4) * 2 + w;
    const int top = 5 * height / 8;
    return QRect(QPoint(left / 3, top / 3), QPoint((right + 2) / 3 - 1, (top + h + 2) / 3 - 1));
}

class TitleScreenTest : public testing::Test {
  protected:
    TitleScreenTest()
        : m_folder("title-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name())) {
        test::guiApp();
        fs::create_directories(m_folder.path() / "Base_M");
        fs::copy(fs::path(ZNANNIA_BINARY_DIR) / "demo-base" / "Base_M" / kSet,
                 m_folder.path() / "Base_M" / kSet, fs::copy_options::recursive);
    }

    /// The window on a full screen of `screen`, the appearance file changed by `edit`; the first
    /// transition has ended, so the title waits for its first tick.
    void start(QSize screen = QSize(1024, 768), const std::function<void(DecorSettings&)>& edit = {}) {
        m_folder.writeDecor([&](DecorSettings& d) {
            d.testSet = cp(kSet);
            d.fullScreen = true;
            if (edit) edit(d);
        });
        MainWindow::Options options;
        options.programFolder = m_folder.path();
        options.screen = [screen] { return screen; };
        options.endProcess = [this] { ++m_ended; };
        options.showMessage = [this](const QString& text) { m_messages.push_back(text.toStdString()); };
        options.manualRunTimers = true;
        options.clock = &m_clock;
        options.titleTicks = &m_ticks;
        options.titleFadeMs = 0;
        QCursor::setPos(QPoint(screen.width() - 2, screen.height() - 2));
        m_window = std::make_unique<MainWindow>(m_desktop, options);
        m_window->model().session.random.pin(5);
        m_window->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(model().shell.titleStep, kTitleArmed);
        m_window->run().settle();
        ASSERT_TRUE(m_ticks.active());
    }

    MainModel& model() { return m_window->model(); }
    int step() { return model().shell.titleStep; }

    /// Ticks until the step `number` has been done.
    void playThrough(int number) {
        for (int tick = 0; tick < 2 * kTitleLastStep; ++tick) {
            const int doing = step();
            ASSERT_TRUE(m_ticks.active()) << "stopped before step " << doing;
            m_ticks.advance(m_ticks.intervalMs());
            if (doing == number) return;
        }
        FAIL() << "step " << number << " never came";
    }

    PictureBox& box(WindowControl c) {
        const QRect place = toQRect(controlBox(model().layout, c));
        for (PictureBox* p : m_window->findChildren<PictureBox*>())
            if (p->geometry() == place) return *p;
        ADD_FAILURE() << "no box";
        return *m_window->findChildren<PictureBox*>().front();
    }
    /// What a control shows, read back from the window.
    Image24 shown(WindowControl c) {
        QCoreApplication::processEvents();
        return Image24::fromQImage(box(c).grab().toImage());
    }

    QLabel& caption(MenuCaption c) {
        const QString text = QString::fromStdString(model().captions[c].text);
        for (QLabel* l : m_window->findChildren<QLabel*>())
            if (l->text() == text && l->y() < model().layout.topBar.height) return *l;
        ADD_FAILURE() << "no caption";
        return *m_window->findChildren<QLabel*>().front();
    }
    void click(MenuCaption c) {
        QTest::mouseMove(&caption(c), QPoint(3, 3));
        QTest::mouseClick(&caption(c), Qt::LeftButton, {}, QPoint(3, 3));
    }

    /// Every picture of the animation is released.
    void expectReleased() {
        const TitleState& t = model().title;
        for (const TitleFrame& f : t.zoomFrames)
            EXPECT_TRUE(f.isNull());
        EXPECT_TRUE(t.lettersOnly.isNull());
        EXPECT_TRUE(t.finalPicture.isNull());
        EXPECT_TRUE(t.wave1.isNull());
        EXPECT_TRUE(t.wave2.isNull());
        EXPECT_TRUE(t.cardA.isNull());
        EXPECT_TRUE(t.cardB.isNull());
        EXPECT_TRUE(t.cardBase.isNull());
        EXPECT_TRUE(t.cardLettering.layer.empty());
        EXPECT_TRUE(t.arch.empty());
        EXPECT_FALSE(t.running);
        EXPECT_FALSE(m_ticks.active());
        EXPECT_EQ(step(), kTitleStopped);
    }

    test::ProgramFolder m_folder;
    DesktopShell m_desktop;
    FixedClock m_clock{LocalTime{2026, 9, 1, 8, 30, 0}};
    ManualTickSource m_ticks; // Timer9, outliving the window
    std::unique_ptr<MainWindow> m_window;
    int m_ended = 0;
    std::vector<std::string> m_messages;
};

struct Screen {
    QSize size;
    ColourScheme scheme;
};

class TitleStepTable : public TitleScreenTest, public testing::WithParamInterface<Screen> {};

TEST_P(TitleStepTable, TheLogoZoomsInTheArchIsTypedAndShownWholeAndTheLogoWaves) {
    const Screen screen = GetParam();
    start(screen.size, [&](DecorSettings& d) { d.diagramScheme = screen.scheme; });
    MainModel& m = model();
    const Image24& piece = m.appearance.pieces.titlePanel;
    const bool blue = screen.scheme == ColourScheme::Sea || screen.scheme == ColourScheme::Fir;
    const Rgb archColour = blue ? kArchBlue : kArchYellow;
    // The arch alone: the panel above the letters.
    const QRect archArea(0, 0, piece.width(), lettersBox(m, 1).top() - 2);

    // The first screen shows the smallest zoom frame; steps 6 to 14 show frames 1 to 9, the
    // letters hanging from one line and growing to their size.
    for (int frame = 0; frame <= 9; ++frame) {
        if (frame > 0) playThrough(5 + frame);
        const int divisor = 10 - std::max(frame, 1);
        const QRect drawn = differenceBox(shown(WindowControl::TitlePanel), piece);
        const QRect letters = lettersBox(m, divisor);
        EXPECT_TRUE(letters.adjusted(-1, -1, 1, 1).contains(drawn)) << "frame " << frame;
        EXPECT_GE(drawn.width() * 2, letters.width()) << "frame " << frame;
        EXPECT_GE(drawn.height() * 2, letters.height()) << "frame " << frame;
    }
    EXPECT_EQ(shown(WindowControl::TitlePanel).qimage(), zoomFrame(m, 9).picture.qimage());

    // The typewriter: more and more characters of the arch in its own colour, never the arch's.
    int typed = 0;
    for (const int number : {19, 25, 32, 39}) {
        playThrough(number);
        const Image24 panel = shown(WindowControl::TitlePanel);
        const int now = countNear(panel, QRect(QPoint(0, 0), panel.size()), kTyped, 12);
        EXPECT_GT(now, typed) << "step " << number;
        EXPECT_EQ(countNear(panel, archArea, archColour, 12), 0) << "step " << number;
        typed = now;
    }
    // Step 40: the whole arch in the arch colour, no typed character left.
    playThrough(40);
    const Image24 whole = shown(WindowControl::TitlePanel);
    EXPECT_GT(countNear(whole, archArea, archColour, 12), 50);
    EXPECT_EQ(countNear(whole, QRect(QPoint(0, 0), whole.size()), kTyped, 12), 0);

    // The waving: the two wave pictures by turns; they differ only where the letters are.
    playThrough(50);
    const Image24 wave1 = shown(WindowControl::TitlePanel);
    playThrough(51);
    const Image24 wave2 = shown(WindowControl::TitlePanel);
    EXPECT_EQ(wave1.qimage(), m.title.wave1.picture.qimage());
    EXPECT_EQ(wave2.qimage(), m.title.wave2.picture.qimage());
    const QRect moved = differenceBox(wave1, wave2);
    EXPECT_FALSE(moved.isEmpty());
    const int drop = m.scale().sy(4);
    EXPECT_TRUE(lettersBox(m, 1).adjusted(-1, -drop, 1, drop).contains(moved));
    EXPECT_GT(countNear(wave1, archArea, archColour, 12), 50);
    playThrough(52);
    EXPECT_EQ(shown(WindowControl::TitlePanel).qimage(), wave1.qimage());
}

INSTANTIATE_TEST_SUITE_P(Screens, TitleStepTable,
                         testing::Values(Screen{{800, 600}, ColourScheme::Pumpkin},
                                         Screen{{1920, 1080}, ColourScheme::Sea},
                                         Screen{{1280, 1024}, ColourScheme::Fir}));

TEST_F(TitleScreenTest, TheStartCardFadesInWhileTheWindowIsBusyAndThenShimmers) {
    start(QSize(1024, 768), [](DecorSettings& d) { d.transitionEffect = TransitionEffect::Tear; });
    MainModel& m = model();
    const QRect card = startCardRect(m);
    const Image24& piece = m.appearance.pieces.answerArea;
    playThrough(2);
    EXPECT_EQ(shown(WindowControl::AnswerArea).qimage(), piece.qimage());

    // During the cross-fade the window is busy: the exit command does nothing, and the card is on
    // its way in from the background.
    bool busy = false, exitIgnored = false;
    Rgb early;
    const QPoint centre = card.center();
    QTimer::singleShot(0, m_window.get(), [&] {
        busy = m.uiBusy();
        early = m.controls[WindowControl::AnswerArea].pixel(centre.x(), centre.y());
        click(MenuCaption::Exit);
        exitIgnored = m_ended == 0;
    });
    playThrough(3);
    EXPECT_TRUE(busy);
    EXPECT_TRUE(exitIgnored);
    EXPECT_TRUE(near(early, piece.pixel(centre.x(), centre.y()), 6));
    EXPECT_FALSE(m.uiBusy());
    EXPECT_TRUE(m_ticks.active());

    // Then the card itself stands at (25, 100) of the answer area, its panel lighter than the
    // background; the rest of the area shows its piece.
    const Image24 area = shown(WindowControl::AnswerArea);
    EXPECT_EQ(card.topLeft(), QPoint(m.scale().sx(25), m.scale().sy(100)));
    EXPECT_EQ(area.copy(card).qimage(), m.title.cardA.picture.qimage());
    const Rgb inside = area.pixel(centre.x(), centre.y()), under = piece.pixel(centre.x(), centre.y());
    EXPECT_GT(inside.r + inside.g + inside.b, under.r + under.g + under.b + 30);
    EXPECT_TRUE(card.contains(differenceBox(area, piece)));

    // From step 50 the two renderings by turns: they differ only in their sparkles.
    playThrough(50);
    const Image24 a = shown(WindowControl::AnswerArea).copy(card);
    playThrough(51);
    const Image24 b = shown(WindowControl::AnswerArea).copy(card);
    EXPECT_EQ(a.qimage(), m.title.cardA.picture.qimage());
    EXPECT_EQ(b.qimage(), m.title.cardB.picture.qimage());
    const QRegion sparkles = m.title.cardA.sparkles | m.title.cardB.sparkles;
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++apart;
                ASSERT_TRUE(sparkles.contains(QPoint(x, y))) << x << "," << y;
            }
    EXPECT_GT(apart, 20);
}

TEST_F(TitleScreenTest, TheCrossFadeEndsEarlyWhenTheProgramEnds) {
    start(QSize(800, 600), [](DecorSettings& d) { d.transitionEffect = TransitionEffect::Dissolve; });
    playThrough(2);
    QTimer::singleShot(0, m_window.get(), [&] { m_window->ExitProgram(); });
    playThrough(3);
    EXPECT_EQ(m_ended, 1);
    EXPECT_FALSE(model().uiBusy());
    EXPECT_FALSE(m_ticks.active());
    // Not the card: the fade stopped on its way.
    const QRect card = startCardRect(model());
    EXPECT_NE(model().controls[WindowControl::AnswerArea].copy(card).qimage(),
              model().title.cardA.picture.qimage());
}

TEST_F(TitleScreenTest, WithTheEffectsThatShowAtOnceTheCardIsShownWithoutAFade) {
    for (const TransitionEffect effect : {TransitionEffect::None, TransitionEffect::Appear}) {
        start(QSize(800, 600), [&](DecorSettings& d) { d.transitionEffect = effect; });
        playThrough(2);
        bool busy = false;
        QTimer::singleShot(0, m_window.get(), [&] { busy = model().uiBusy(); });
        playThrough(3);
        QCoreApplication::processEvents();
        EXPECT_FALSE(busy);
        const QRect card = startCardRect(model());
        EXPECT_EQ(shown(WindowControl::AnswerArea).copy(card).qimage(), model().title.cardA.picture.qimage());
        m_window.reset();
    }
}

TEST_F(TitleScreenTest, TheMenuComesAtStep47TheIntervalLengthensAtStep49AndTheWavingGoesRound) {
    start();
    playThrough(46);
    EXPECT_EQ(model().captions[MenuCaption::Test].colour, CaptionColour::Grey);
    EXPECT_EQ(model().captions[MenuCaption::Design].colour, CaptionColour::Grey);
    // Grey captions are not armed by the pointer, and a click on them does nothing.
    click(MenuCaption::Test);
    EXPECT_EQ(model().captions[MenuCaption::Test].colour, CaptionColour::Grey);
    EXPECT_FALSE(m_window->menu().dropDownWindow().isVisible());

    playThrough(47);
    EXPECT_EQ(model().captions[MenuCaption::Test].colour, CaptionColour::Navy);
    EXPECT_EQ(model().captions[MenuCaption::Design].colour, CaptionColour::Navy);
    EXPECT_EQ(model().captions[MenuCaption::Settings].colour, CaptionColour::Grey);
    EXPECT_EQ(model().captions[MenuCaption::Results].colour, CaptionColour::Grey);

    EXPECT_EQ(m_ticks.intervalMs(), kTitleIntervalMs);
    playThrough(49);
    EXPECT_EQ(m_ticks.intervalMs(), kTitleLateIntervalMs);
    playThrough(57);
    EXPECT_EQ(step(), kTitleFirstWave);
}

TEST_F(TitleScreenTest, TheClassListsAreReadAtStep1) {
    const ClassList list{7, cp("Б"), "", {cp("Петренко Іван"), cp("Яна")}};
    ASSERT_TRUE(WriteClassLists(classListsPath(m_folder.path()), {list}));
    start();
    EXPECT_TRUE(model().shell.classLists.empty());
    playThrough(1);
    ASSERT_EQ(model().shell.classLists.size(), 1u);
    EXPECT_EQ(model().shell.classLists.front().names.size(), 2u);
    EXPECT_TRUE(m_messages.empty());
    m_window.reset();

    // A damaged file is reported once, at that step, and leaves no lists.
    std::ofstream(classListsPath(m_folder.path()), std::ios::binary) << std::string(57, '\x7f');
    start();
    EXPECT_TRUE(m_messages.empty());
    playThrough(1);
    EXPECT_EQ(m_messages, std::vector<std::string>{kClassListFileError});
    EXPECT_TRUE(model().shell.classLists.empty());
    ASSERT_TRUE(test::playTitleToMenus(model(), m_ticks));
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_F(TitleScreenTest, WithoutTestsOnlyTheDesignBecomesAvailable) {
    fs::remove_all(m_folder.path() / "Base_M");
    start();
    ASSERT_TRUE(test::playTitleToMenus(model(), m_ticks));
    EXPECT_EQ(model().captions[MenuCaption::Test].colour, CaptionColour::Grey);
    EXPECT_EQ(model().captions[MenuCaption::Design].colour, CaptionColour::Navy);
}

TEST_F(TitleScreenTest, StoppingAtAnyStepReleasesEveryPictureAndLeavesTheScreenAsItWas) {
    for (const int last : {1, 3, 4, 10, 15, 16, 30, 42, 45, 53}) {
        start(QSize(800, 600));
        playThrough(last);
        const Image24 panel = shown(WindowControl::TitlePanel);
        const Image24 area = model().controls[WindowControl::AnswerArea];
        m_window->title().stop();
        SCOPED_TRACE(last);
        expectReleased();
        m_ticks.advance(2000);
        EXPECT_EQ(step(), kTitleStopped);
        EXPECT_EQ(shown(WindowControl::TitlePanel).qimage(), panel.qimage());
        EXPECT_EQ(model().controls[WindowControl::AnswerArea].qimage(), area.qimage());
        // A stopped title does not start again at the end of a transition.
        m_window->title().transitionEnded();
        EXPECT_FALSE(m_ticks.active());
        m_window.reset();
    }
}

TEST_F(TitleScreenTest, TheTestListStopsTheTitleAndOpeningATestShowsItsTitle) {
    start();
    playThrough(52);
    click(MenuCaption::Test);
    MenuWindow& list = m_window->menu().dropDownWindow();
    ASSERT_TRUE(list.isVisible());
    expectReleased();
    const Image24 waving = shown(WindowControl::TitlePanel);

    const DropDownMenu& menu = model().menu.dropDown;
    int entry = 0;
    for (int n = 1; n <= kDropDownLabels; ++n)
        if (menu[n].shown && menu[n].text == "Хімія") entry = n;
    ASSERT_NE(entry, 0);
    const Box b = dropDownLabelBox(menu, entry);
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(b.left + 3, b.top + 3));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model().session.testLoaded && !m_window->menu().openFollowUpArmed(); }));
    m_ticks.advance(3000);
    EXPECT_EQ(step(), kTitleStopped);
    // The test's title takes the panel, and the start card goes from the answer area.
    EXPECT_NE(shown(WindowControl::TitlePanel).qimage(), waving.qimage());
    EXPECT_EQ(shown(WindowControl::AnswerArea).qimage(), model().appearance.pieces.answerArea.qimage());
    EXPECT_EQ(model().captions[MenuCaption::Design].colour, CaptionColour::Grey);
}

TEST_F(TitleScreenTest, TheDesignCommandStopsTheTitleAndTheDesignAppliedAgainShowsTheStillTitle) {
    start();
    playThrough(48);
    click(MenuCaption::Design);
    expectReleased();

    // The design dialog's acceptance arms the dispatcher, which applies the design again.
    QTest::mouseMove(&caption(MenuCaption::Design), QPoint(3, 3));
    ASSERT_EQ(model().captions[MenuCaption::Design].colour, CaptionColour::Blue);
    m_window->menu().Dispatch();
    EXPECT_EQ(step(), kTitleStopped);
    EXPECT_EQ(shown(WindowControl::TitlePanel).qimage(),
              BuildTitlePicture(model(), TitleKind::Title).qimage());
    EXPECT_EQ(model().controls[WindowControl::AnswerArea].qimage(),
              model().appearance.pieces.answerArea.qimage());
    EXPECT_EQ(model().captions[MenuCaption::Test].colour, CaptionColour::Navy);
}

TEST_F(TitleScreenTest, ApplyingTheAppearanceWhileTheTitleRunsStopsIt) {
    start(QSize(800, 600));
    playThrough(30);
    ApplyDecor(model());
    EXPECT_EQ(step(), kTitleStopped);
    EXPECT_FALSE(model().title.running);
    EXPECT_EQ(shown(WindowControl::TitlePanel).qimage(), model().title.still.picture.qimage());
    EXPECT_EQ(model().captions[MenuCaption::Test].colour, CaptionColour::Navy);
    // Its timer's next tick finds it stopped and stops itself.
    m_ticks.advance(kTitleIntervalMs);
    EXPECT_FALSE(m_ticks.active());
    EXPECT_EQ(step(), kTitleStopped);
}

// The pictures drawn three times larger only where something is drawn, against the same drawn on
// the whole enlarged picture.
TEST(TitlePictures, DrawnWhereTheyDrawTheyAreWhatTheWholeDrawingGives) {
    test::ProgramFolder folder("title-pictures");
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        folder.writeDecor([](DecorSettings& d) { d.fullScreen = true; });
        MainModel m;
        m.session.random.pin(3);
        StartUp(m, test::inputsFor(folder.path(), screen.width(), screen.height()));
        const Image24& piece = m.appearance.pieces.titlePanel;
        for (const TitleKind kind : {TitleKind::Title, TitleKind::Wave1, TitleKind::Wave2,
                                     TitleKind::LettersOnly, TitleKind::Final}) {
            Image24 bands = piece.copy(piece.rect()), whole = piece.copy(piece.rect());
            const SupersampledLayer layer = titleLayer(m, kind);
            layer.drawOver(bands);
            layer.drawOverWhole(whole);
            EXPECT_EQ(bands.qimage(), whole.qimage()) << static_cast<int>(kind);
        }
        const LocalTime today{2026, 9, 1};
        for (const StartCardLayer& part :
             {startCardLettering(m, today), startCardSparkles(m, m.session.random)}) {
            Image24 bands = plainStartCard(m), whole = plainStartCard(m);
            ASSERT_EQ(bands.size(), startCardRect(m).size());
            part.layer.drawOver(bands);
            part.layer.drawOverWhole(whole);
            EXPECT_EQ(bands.qimage(), whole.qimage());
        }
    }
}

} // namespace
} // namespace znannia
