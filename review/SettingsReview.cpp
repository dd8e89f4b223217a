// znannia-settings-review PROGRAM_FOLDER OUT_FOLDER: screenshots of the settings dialog
// "Установки" over the real main window, as the menu opens it for a demo test, at 800 x 600 and at
// 1920 x 1080 in full screen: each of its four tabs, the weights being edited, a password being
// changed, and the interval grid refused with "Помилка!".
#include "ReviewSupport.h"

#include "platform/TickSource.h"
#include "platform/gui/DesktopShell.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/SettingsCommand.h"
#include "shell/TestOpening.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest/QTest>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace znannia;

namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoTest = "Хімія";

void save(MainWindow& window, SettingsDialog& dialog, const fs::path& file) {
    QImage frame = window.grab().toImage();
    {
        QPainter p(&frame);
        p.drawImage(dialog.pos() - window.mapToGlobal(QPoint(0, 0)), dialog.grab().toImage());
    }
    if (!frame.save(QString::fromStdString(file.string())))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    std::printf("%s\n", file.c_str());
}

template <typename T> T& control(SettingsDialog& dialog, const char* name) {
    return *dialog.findChild<T*>(QString::fromUtf8(name));
}

int shoot(const fs::path& programFolder, const fs::path& out, QSize screen) {
    DesktopShell desktop;
    MainWindow::Options options = review::shotWindowOptions(programFolder, screen);
    options.showMessage = [](const QString& text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    };
    // The title animation is held at its first frame: it would draw on the window while the
    // shots are taken.
    ManualTickSource title;
    options.titleTicks = &title;
    MainWindow window(desktop, options);
    MainModel& m = window.model();
    window.resize(m.layout.window.width, m.layout.window.height);
    m.session.random.pin(1);
    if (!OpenTestInWindow(m, kDemoTest).loaded) {
        std::fprintf(stderr, "cannot open the demo test %s\n", kDemoTest);
        return 1;
    }
    SettingsCommand& command = window.menu().settings();
    command.pauseTest();
    command.openDialog();
    SettingsDialog& dialog = command.dialog();
    QTabWidget& tabs = control<QTabWidget>(dialog, "tabs");
    const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    const auto shot = [&](const std::string& name) {
        save(window, dialog, out / (size + "-" + name + ".png"));
    };

    shot("1-settings");
    tabs.setCurrentIndex(static_cast<int>(SettingsTab::Grading));
    shot("2-grading");
    QTest::mouseClick(&control<QPushButton>(dialog, "weightButton"), Qt::LeftButton);
    QTest::keyClicks(&control<QLineEdit>(dialog, "currentPassword"),
                     std::to_string(m.session.settings.password).c_str());
    QTest::keyClicks(&control<QLineEdit>(dialog, "newPassword"), "271");
    shot("2-grading-weights-password");
    tabs.setCurrentIndex(static_cast<int>(SettingsTab::Sorting));
    shot("3-sorting");
    QTest::mouseClick(&control<QPushButton>(dialog, "linkButton"), Qt::LeftButton);
    shot("3-sorting-linking");
    QTest::mouseClick(&control<QPushButton>(dialog, "intervalButton"), Qt::LeftButton);
    control<QSpinBox>(dialog, "intervalCount").setValue(3);
    tabs.setCurrentIndex(static_cast<int>(SettingsTab::Settings));
    shot("1-settings-ok-refused");
    tabs.setCurrentIndex(static_cast<int>(SettingsTab::Sorting));
    shot("3-sorting-error");
    tabs.setCurrentIndex(static_cast<int>(SettingsTab::Help));
    shot("4-help");
    dialog.close();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return review::runFullScreenShots(argc, argv, "znannia-settings-review", shoot);
}
