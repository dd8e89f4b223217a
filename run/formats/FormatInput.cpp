#include "FormatInput.h"

#include <algorithm>

namespace znannia {

bool taskOpen(const Session& s, TaskFormat format) {
    const RunState& run = s.run;
    return s.answerAreaEnabled && !run.walkThrough && run.position >= 1 &&
           run.position <= std::min(run.taskCount, kMaxTasks) && s.current().format == format;
}

bool inputOpen(const Session& s, TaskFormat format) {
    return s.run.elapsedSeconds != 0 && taskOpen(s, format);
}

void armOk(Session& s, RunEffects& fx, bool armed) {
    showOk(s.run, fx, armed ? OkPicture::Armed : OkPicture::Unarmed);
}

void armSkip(Session& s, RunEffects& fx, bool armed) {
    s.run.skipArmed = armed;
    fx.skip = armed ? SkipPicture::Armed : SkipPicture::NotArmed;
}

void openAnswer(Session& s, RunEffects& fx, bool complete) {
    s.run.answerComplete = complete;
    s.run.awaitingOk = complete;
    armOk(s, fx, complete);
}

void scoreSkippedTask(Session& s, RunEffects& fx, int points) {
    RunState& run = s.run;
    run.attemptedPoints += points;
    run.errorTotal += points;
    run.errorPoints[static_cast<std::size_t>(run.position)] = points;
    run.skipArmed = true;
    fx.startAnswerTimer = true;
}

} // namespace znannia
