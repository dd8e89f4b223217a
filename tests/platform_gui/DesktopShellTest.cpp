#include "platform/gui/DesktopShell.h"

#include "GuiTestApp.h"
#include "XKeyboardProbe.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using namespace znannia;

TEST(DesktopShell, KioskModeIsUndoneByRestore) {
    test::guiApp();
    QWidget window;
    window.resize(800, 600);
    window.show();
    const Qt::WindowFlags before = window.windowFlags();
    const QRect placed = window.geometry();
    DesktopShell shell;
    shell.enterKiosk(window);
    EXPECT_TRUE(shell.kioskActive());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.isFullScreen());
    shell.restore();
    EXPECT_FALSE(shell.kioskActive());
    EXPECT_EQ(window.windowFlags(), before);
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_EQ(window.geometry(), placed);
    shell.restore(); // a second restore does nothing
    EXPECT_EQ(window.windowFlags(), before);
}

TEST(DesktopShell, DesktopCopyHasTheAskedSizeAndPicturesReachTheClipboard) {
    test::guiApp();
    DesktopShell shell;
    EXPECT_FALSE(shell.screenSize().isEmpty());
    const Image24 desktop = shell.captureDesktop(QSize(784, 653));
    EXPECT_EQ(desktop.size(), QSize(784, 653));
    Image24 picture(3, 2, kNavy);
    shell.copyToClipboard(picture);
    const QImage pasted = QGuiApplication::clipboard()->image();
    ASSERT_EQ(pasted.size(), QSize(3, 2));
    EXPECT_EQ(QColor(pasted.pixel(2, 1)), QColor(0, 0, 128));
}

// Every ending a process can catch restores the desktop before the program quits: the
// interrupt and termination requests, a hang-up (the terminal or the session closed) and quit.
TEST(DesktopShell, TerminationSignalsRestoreTheDesktopAndQuit) {
    QApplication& app = test::guiApp();
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        QWidget window;
        window.show();
        DesktopShell shell;
        ASSERT_TRUE(shell.installSignalHandlers());
        DesktopShell second;
        EXPECT_FALSE(second.installSignalHandlers()); // one holder at a time
        shell.enterKiosk(window);
        int received = 0;
        QObject::connect(&shell, &DesktopShell::terminationRequested, [&](int number) {
            received = number;
            EXPECT_FALSE(shell.kioskActive());
        });
        QTimer::singleShot(0, [signalNumber] { std::raise(signalNumber); });
        QTimer::singleShot(5000, [&] { app.exit(-1); }); // a safety net, not a timing check
        EXPECT_EQ(app.exec(), 128 + signalNumber);
        EXPECT_EQ(received, signalNumber);
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
}

TEST(DesktopShell, KioskKeepsTheKeyboardAfterAPopupList) {
    QApplication& app = test::guiApp();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display: QT_QPA_PLATFORM=xcb DISPLAY=...";
    auto pumpUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            app.processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(5);
        }
        return done();
    };
    QWidget window;
    QComboBox list(&window);
    list.addItems({QStringLiteral("А"), QStringLiteral("Б")});
    window.show();
    DesktopShell shell;
    shell.enterKiosk(window);
    ASSERT_TRUE(pumpUntil(test::keyboardGrabbedElsewhere));
    // A drop-down list (the registration card's class, a matching letter) grabs the keyboard
    // while it is open and lets it go when it closes: kiosk mode takes it back.
    list.showPopup();
    pumpUntil([&] { return list.view()->isVisible(); });
    list.hidePopup();
    EXPECT_TRUE(pumpUntil(test::keyboardGrabbedElsewhere));
    shell.restore();
    EXPECT_TRUE(pumpUntil([] { return !test::keyboardGrabbedElsewhere(); }));
}
