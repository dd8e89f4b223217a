// znannia-title-review PROGRAM_FOLDER OUT_FOLDER: screenshots of the title screen in the real main
// window at chosen steps of its animation — the first screen, the start card half faded in, the
// logo zooming, the arch being typed and shown whole, the two phases of the waving — at 800 x 600
// and 1920 x 1080 in full screen, so that they can be looked at. Its Timer9 is played by hand and
// the random generator and the date are fixed, so the shots are the same on every run.
#include "ReviewSupport.h"

#include "platform/Clock.h"
#include "platform/TickSource.h"
#include "platform/gui/DesktopShell.h"
#include "shell/MainWindow.h"
#include "shell/RunController.h"
#include "shell/TitleScreen.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace znannia;

namespace {

namespace fs = std::filesystem;

// The steps after which a shot is taken (0: the first screen, before the first step).
constexpr int kShotSteps[] = {0, 6, 10, 14, 22, 39, 40, 50, 51};
constexpr int kHalfFaded = 50; // the cross-fade frame shot between steps 3 and 4

bool save(MainWindow& window, const fs::path& file) {
    QCoreApplication::processEvents();
    if (!window.grab().toImage().save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

int shoot(const fs::path& programFolder, const fs::path& out, QSize screen) {
    DesktopShell desktop;
    const FixedClock clock(LocalTime{2026, 9, 1, 8, 30, 0});
    ManualTickSource title;
    MainWindow::Options options = review::shotWindowOptions(programFolder, screen);
    options.manualRunTimers = true;
    options.clock = &clock;
    options.titleTicks = &title;
    options.titleFadeMs = 0;
    MainWindow window(desktop, options);
    MainModel& m = window.model();
    m.session.random.pin(1); // the same sparkles on every run
    window.show();
    window.run().settle(); // the first transition, whose end starts the title
    const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    const auto name = [&](const std::string& what) { return out / (size + "-" + what + ".png"); };
    int failures = 0;
    for (const int last : kShotSteps) {
        while (m.shell.titleStep <= last && title.active()) {
            title.advance(title.intervalMs());
            // The start card half way in, as the cross-fade shows it.
            if (m.shell.titleStep == 4 && !m.title.cardA.isNull()) {
                const Image24 card = m.controls[WindowControl::AnswerArea];
                StartCardFade fade(m);
                fade.frame(kHalfFaded);
                failures += save(window, name("step03-fading")) ? 0 : 1;
                m.controls[WindowControl::AnswerArea] = card;
                m.notify(WindowControl::AnswerArea);
            }
        }
        char step[16];
        std::snprintf(step, sizeof step, "step%02d", last);
        failures += save(window, name(step)) ? 0 : 1;
    }
    return failures;
}

} // namespace

int main(int argc, char** argv) {
    return review::runFullScreenShots(argc, argv, "znannia-title-review", shoot);
}
