// znannia-settings-review PROGRAM_FOLDER OUT_FOLDER: screenshots of the settings dialog
// "Установки" over the real main window, as the menu opens it for a demo test, at 800 x 600 and at
// 1920 x 1080 in full screen: each of its four tabs, the weights being edited, a password being
// changed, and the interval grid refused with "Помилка!".
#include "config/DecorSettings.h"
#include "content/TestPackage.h"
#include "platform/Cp1251.h"
#include "platform/gui/DesktopShell.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/Fonts.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/SettingsCommand.h"
#include "shell/TestOpening.h"

#include <QApplication>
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
    MainWindow::Options options;
    options.programFolder = programFolder;
    options.screen = [screen] { return screen; };
    options.endProcess = [] {};
    options.showMessage = [](const QString& text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    };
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: znannia-settings-review PROGRAM_FOLDER OUT_FOLDER\n");
        return 2;
    }
    display::useOffscreenPlatform(); // it draws into files, with or without a display
    QApplication app(argc, argv);
    fonts::registerApplicationFonts();
    const fs::path out = fs::absolute(argv[2]);
    fs::create_directories(out);
    // A copy of the program folder that asks for full screen, so that 1920 x 1080 shows the
    // dialog at the screen's scale; nothing is written into the original.
    const fs::path folder = out / "program";
    fs::remove_all(folder);
    fs::copy(fs::absolute(argv[1]), folder, fs::copy_options::recursive);
    DecorSettings decor = startupDecorSettings(InstallSettings{}, utf8ToCp1251(FindDefaultTestSet(folder)));
    ReadDecorSettings(folder / "Decor" / "decorM.ini", decor, true);
    decor.fullScreen = true;
    WriteDecorSettings(folder / "Decor" / "decorM.ini", decor);
    int failures = 0;
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)})
        failures += shoot(folder, out, screen);
    fs::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
