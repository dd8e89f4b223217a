#pragma once
// The title animation in the window tests: Timer9 is a manual tick source, so that a test plays
// the title's steps at once instead of waiting five seconds for the menu.
#include "platform/TickSource.h"
#include "shell/MainModel.h"
#include "shell/TitleScreen.h"

namespace znannia::test {

/// Plays the title on its manual Timer9 up to the step that makes "Тест" and "Оформлення"
/// available (the window should be given no time for the start card's cross-fade). The title
/// must have started, that is the question window's first transition must have ended. False when
/// the title does not get there.
inline bool playTitleToMenus(const MainModel& model, ManualTickSource& ticks) {
    for (int tick = 0; tick <= kTitleLastStep && model.shell.titleStep <= kTitleMenusStep; ++tick) {
        if (!ticks.active()) return false;
        ticks.advance(ticks.intervalMs());
    }
    return model.shell.titleStep > kTitleMenusStep;
}

} // namespace znannia::test
