// The teacher's kiosk warning in the real window: the pre-flight runs once before full-screen mode
// takes the keyboard, and its findings are shown at the OK that starts the first run, once.
#include "RunWindowSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace znannia::runwin {
namespace {

using kiosk::FindingLevel;
using kiosk::KioskFinding;

int countContaining(const std::vector<std::string>& messages, const std::string& piece) {
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const std::string& m) {
        return m.find(piece) != std::string::npos;
    }));
}

TEST(KioskWarningWindow, TheTeacherIsWarnedOnceBeforeTheFirstRunInFullScreenMode) {
    struct Case {
        const char* name;
        bool fullScreen;
        const char* installIni; // nullptr: no install.ini
        int checks;             // pre-flights run
        int warnings;           // warnings shown over two runs
    };
    const Case cases[] = {
        {"full screen", true, nullptr, 1, 1},
        {"switched off in install.ini", true, "[install]\r\nkioskWarning=0\r\n", 0, 0},
        {"window mode", false, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        RunFolder folder("kiosk");
        folder.writeDecor([&](DecorSettings& d) { d.fullScreen = c.fullScreen; });
        if (c.installIni) std::ofstream(folder.path() / "Decor" / "install.ini") << c.installIni;
        folder.addTest("Тренінг", {single("Два плюс два?", {"три", "чотири"}, 2)},
                       settingsFor(WorkMode::Training));
        int checks = 0;
        RunWindow w(folder, QSize(1024, 768), RunWindow::Timers::Manual, [&](MainWindow::Options& o) {
            o.kioskCheck = [&] {
                ++checks;
                return std::vector<KioskFinding>{
                    {FindingLevel::Open, "Клавіатуру вже захопила інша програма.", "Закрийте її."}};
            };
        });
        w.window->showAtStart(nullptr);
        EXPECT_EQ(checks, c.checks) << c.name;
        w.openTest("Тренінг");
        EXPECT_TRUE(w.messages.empty()) << c.name; // nothing before the OK that starts the run

        w.registerPupil();
        ASSERT_EQ(w.state().position, 1) << c.name; // the run starts all the same
        EXPECT_EQ(countContaining(w.messages, "Клавіатуру вже захопила інша програма."), c.warnings)
            << c.name;
        if (c.warnings) {
            EXPECT_NE(w.messages.front().find("Що змінити: Закрийте її."), std::string::npos);
        }

        // The next run of the same start: no second warning.
        w.clickWindow(w.windowWith("чотири"));
        w.ok();
        w.finishAtTheSign();
        w.openTest("Тренінг");
        w.registerPupil();
        EXPECT_EQ(countContaining(w.messages, "Клавіатуру"), c.warnings) << c.name;
        w.window->ExitProgram();
    }
}

} // namespace
} // namespace znannia::runwin
