#include "Evaluation.h"

#include "run/ModeRules.h"
#include "run/RunFlow.h"
#include "run/ServingOrder.h"
#include "run/formats/Formats.h"

#include <algorithm>

namespace znannia {

namespace {

bool anyWindowFlag(const RunState& run) {
    return std::any_of(run.windowFlags.begin() + 1, run.windowFlags.end(), [](bool f) { return f; });
}

/// The petal of position k turns answered, unless an error ended the attempt.
void markAnswered(const Session& s, Verdict& verdict, int k) {
    if (!modeRules(s.mode()).wrongEndsAttempt || s.run.errorTotal == 0) verdict.next.markPetalAnswered = k;
}

void moveOn(Session& s, Verdict& verdict, int k) {
    s.run.position = NextPosition(s.run, k);
    verdict.next.add(ShowNextOrFinish(s, s.run.position));
}

} // namespace

Verdict EvaluateAnswer(Session& s) {
    Verdict verdict;
    RunState& run = s.run;
    verdict.position = run.position;
    verdict.next.sounds.push_back("Next");
    if (run.walkThrough) {
        verdict.next.add(ShowNextOrFinish(s, run.position));
        return verdict;
    }
    if (!run.running && anyWindowFlag(run)) return verdict;
    const int k = run.position;
    if (k < 1 || k > std::clamp(run.taskCount, 0, kMaxTasks)) return verdict;

    TaskRecord& task = s.current();
    verdict.judged = true;
    verdict.format = task.format;
    run.done[static_cast<std::size_t>(k)] = true;
    const ModeRules& rules = modeRules(s.mode());
    const FormatTraits& traits = formatTraits(task.format);

    if (traits.judgedPerSymbol) {
        judgeFormat(s, verdict);
        if (verdict.movePointerTo == 0) {
            markAnswered(s, verdict, k);
            moveOn(s, verdict, k);
            markJournal(verdict.next, JournalEvent::Answer);
        }
        verdict.answerRecord = s.tasks[k].answerRecord;
        return verdict;
    }

    // Only a mode that offers "=>" can have scored the task by a skip. Elsewhere a raised flag is
    // left from an earlier task (a hinted sequence moves on with it set) and must not cost the
    // pupil the answer.
    if (traits.closed && run.skipArmed && rules.skip) {
        verdict.skipOnly = true;
        run.skipArmed = false;
        verdict.next.skip = SkipPicture::NotArmed;
    } else {
        run.holdForOk = rules.holdOnDelay && s.settings.delayAfterTask;
        judgeFormat(s, verdict);
    }
    verdict.answerRecord = task.answerRecord;
    verdict.answerCodes = run.answerCodes[static_cast<std::size_t>(k)];
    verdict.holdForOk = run.holdForOk;

    verdict.next.showRunningResult = rules.runningResult == RunningResult::Always;
    markAnswered(s, verdict, k);
    run.answerComplete = false;
    if (run.holdForOk) {
        run.awaitingOk = true;
        showOk(run, verdict.next, OkPicture::Armed);
    } else {
        moveOn(s, verdict, k);
    }
    markJournal(verdict.next, verdict.skipOnly ? JournalEvent::Skip : JournalEvent::Answer);
    return verdict;
}

} // namespace znannia
