// The main window on the offscreen platform: its size and controls, the screen-width check, the
// exit confirmation with its hover pictures, and the only way out.
#include "ShellTestSupport.h"

#include "platform/gui/DesktopShell.h"
#include "shell/BackdropWindow.h"
#include "shell/ExitConfirmation.h"
#include "shell/MainWindow.h"
#include "shell/PictureBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace znannia {
namespace {

using test::cp;

// Each test gets a fresh fixture, so the count of exits starts at zero. The window's options point
// back into the fixture, which is why the tests keep their windows as locals that go before it.
class MainWindowTest : public testing::Test {
  protected:
    MainWindowTest() : m_folder("window") { test::guiApp(); }

    // The settings file is written before the window is constructed, so the window starts with the
    // asked-for `fullScreen` value already on disk.
    std::unique_ptr<MainWindow> open(QSize screen, bool fullScreen) {
        m_screen = screen;
        m_folder.writeDecor([&](DecorSettings& d) { d.fullScreen = fullScreen; });
        MainWindow::Options options;
        options.programFolder = m_folder.path();
        // Reads `m_screen` at every call, so a test can assign a new size later and an open window
        // sees it.
        options.screen = [this] { return m_screen; };
        // Only counts, so the test runs on after an exit and can check how often one was asked
        // for.
        options.endProcess = [this] { ++m_ended; };
        return std::make_unique<MainWindow>(m_desktop, options);
    }

    test::ProgramFolder m_folder;
    DesktopShell m_desktop;
    QSize m_screen;
    int m_ended = 0;
};

TEST_F(MainWindowTest, WindowTakesItsScaledSizeAndShowsItsControls) {
    // Full screen on a 1024 x 768 screen must give a window of just that size.
    auto window = open(QSize(1024, 768), true);
    EXPECT_EQ(window->size(), QSize(1024, 768));
    const QImage frame = window->grab().toImage();
    EXPECT_EQ(frame.size(), QSize(1024, 768));

    // The OK button shows its idle picture at its place.
    const MainModel& m = window->model();
    // Offset (50, 39) is the middle of a 100 x 78 button. The same offset is read in the frame and
    // in the picture, so the button must be drawn unscaled from `okIdle`. Going through QColor
    // drops the alpha, leaving only the colours to compare.
    const Box ok = m.layout.okButton;
    const Image24& idle = m.appearance.buttons.okIdle;
    EXPECT_EQ(QColor(frame.pixel(ok.left + 50, ok.top + 39)).rgb(),
              QColor(idle.qimage().pixel(50, 39)).rgb());

    // The menu captions stand in a row along the top, "Тест" first at 7.
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    // Stays null when no label has the text; the ASSERT lines then leave the test before the
    // pointer is used.
    QLabel* test = nullptr;
    QLabel* exit = nullptr;
    for (QLabel* l : labels) {
        if (l->text() == QStringLiteral("Тест")) test = l;
        if (l->text() == QStringLiteral("Вихід")) exit = l;
    }
    ASSERT_NE(test, nullptr);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(test->x(), 7);
    EXPECT_GT(exit->x(), test->x() + test->width());
    EXPECT_EQ(test->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(exit->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(m_ended, 0);
}

TEST_F(MainWindowTest, ScreenWidthChangeEndsTheProgramAtTheNextPaint) {
    auto window = open(QSize(1024, 768), false);
    window->grab();
    EXPECT_EQ(m_ended, 0);
    // Only the width differs from the size the window started with, 1280 against 1024. `grab()`
    // forces a paint, and that paint must ask for the end once.
    m_screen = QSize(1280, 768);
    window->grab();
    EXPECT_EQ(m_ended, 1);
}

TEST_F(MainWindowTest, AltF4AndCloseRequestsDoNotEndTheProgram) {
    auto window = open(QSize(1024, 768), false);
    window->show();
    QTest::keyClick(window.get(), Qt::Key_F4, Qt::AltModifier);
    // A Qt event starts out accepted, so finding it not accepted afterwards shows that the window
    // refused it.
    QCloseEvent close;
    QCoreApplication::sendEvent(window.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(m_ended, 0);
    window->ExitProgram();
    EXPECT_EQ(m_ended, 1);
    EXPECT_FALSE(m_desktop.kioskActive());
}

TEST_F(MainWindowTest, ExitConfirmationLightsItsAnswersAndStays) {
    auto window = open(QSize(1024, 768), false);
    MainModel& m = window->model();
    // Set by hand so that the later check can show that staying clears the highlight.
    m.captions[MenuCaption::Exit].highlighted = true;
    window->showExitConfirmation();
    ASSERT_TRUE(m.exitConfirmation.showing);
    EXPECT_EQ(m.captions[MenuCaption::Test].colour, CaptionColour::Grey);
    // Not the plain panel any more.
    EXPECT_NE(m.controls[WindowControl::TitlePanel].qimage(), m.appearance.pieces.titlePanel.qimage());

    // Over "Так" its lit picture shows; moving away restores the plain pixels.
    const Image24 before = m.controls[WindowControl::TitlePanel];
    // Hover and click take positions inside the title panel, not in the window. (220, 50) lies
    // over the leaving answer.
    ExitConfirmationHover(m, 220, 50);
    EXPECT_TRUE(m.exitConfirmation.leaveShown);
    EXPECT_NE(m.controls[WindowControl::TitlePanel].qimage(), before.qimage());
    ExitConfirmationHover(m, 10, 10);
    EXPECT_FALSE(m.exitConfirmation.leaveShown);
    EXPECT_EQ(m.controls[WindowControl::TitlePanel].qimage(), before.qimage());

    // The zones are open intervals.
    ExitConfirmationHover(m, 185, 50);
    // The height is the same as in the hit at (220, 50), so x alone decides: 185 is the bound
    // itself and does not count as inside.
    EXPECT_FALSE(m.exitConfirmation.leaveShown);

    // "Ні" takes the confirmation down and makes the captions available again.
    EXPECT_EQ(ExitConfirmationClick(m, 120, 50), ConfirmationAnswer::Stay);
    EXPECT_FALSE(m.exitConfirmation.showing);
    EXPECT_FALSE(m.captions[MenuCaption::Exit].highlighted);
    EXPECT_EQ(m.captions[MenuCaption::Test].colour, CaptionColour::Navy);
    EXPECT_EQ(m.captions[MenuCaption::Settings].colour, CaptionColour::Grey); // skip is armed at idle
    EXPECT_EQ(m.captions[MenuCaption::Results].colour, CaptionColour::Grey);  // no result files
    EXPECT_EQ(m.controls[WindowControl::TitlePanel].qimage(), m.appearance.pieces.titlePanel.qimage());
    EXPECT_EQ(m_ended, 0);
}

TEST_F(MainWindowTest, ExitConfirmationLeaveEndsTheProgram) {
    auto window = open(QSize(1024, 768), false);
    window->showExitConfirmation();
    // The title panel is found by its place in the window. The click is then given in the panel's
    // own coordinates: (220, 50) there is (628, 80) in the window.
    PictureBox* title = nullptr;
    for (PictureBox* box : window->findChildren<PictureBox*>())
        if (box->geometry() == QRect(408, 30, 370, 140)) title = box;
    ASSERT_NE(title, nullptr);
    QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(220, 50));
    EXPECT_EQ(m_ended, 1);
}

TEST_F(MainWindowTest, SeeThroughStartBuildsOnTheFirstPaint) {
    m_screen = QSize(1024, 768);
    // Filled in by hand because `open()` can change only `fullScreen`, and this start needs the
    // clear background too.
    m_folder.writeDecor([](DecorSettings& d) {
        d.fullScreen = false;
        d.programBackground = BackgroundChoice(BuiltInBackground::Clear);
    });
    MainWindow::Options options;
    options.programFolder = m_folder.path();
    options.screen = [this] { return m_screen; };
    options.endProcess = [this] { ++m_ended; };
    MainWindow window(m_desktop, options);
    // The constructor leaves the background unbuilt; the first paint, forced by `grab()`, has to
    // build it and clear `deferredStart`.
    EXPECT_TRUE(window.model().appearance.windowBackground.isNull());
    window.grab();
    EXPECT_FALSE(window.model().shell.deferredStart);
    EXPECT_FALSE(window.model().appearance.windowBackground.isNull());
}

TEST_F(MainWindowTest, BackdropTakesTheFormOfTheSettings) {
    auto window = open(QSize(1024, 768), false);
    BackdropWindow backdrop(window->model());
    backdrop.showBehind(*window);
    EXPECT_EQ(backdrop.geometryInUse().form, BackdropForm::RoundedFrame);
    // Centred across the screen: 100 on the left and 1024 - 100 - 824 = 100 on the right. Above it
    // lie 54 rows and below it 78.
    EXPECT_EQ(backdrop.geometry(), QRect(100, 54, 824, 636));
    const QImage picture = backdrop.grab().toImage();
    // 412 is half of 824, so the point lies mid-way along the top edge, clear of the rounded
    // corners.
    EXPECT_EQ(QColor(picture.pixel(412, 5)), QColor(96, 96, 96));
    backdrop.hide();
}

} // namespace
} // namespace znannia
