/*
 * Moves a test run from its start through the tasks to an end message, the fixed results and back
 * to idle. Operations change the Session in place and hand back effects for the windows to carry
 * out; nothing is drawn here. StartRun, JumpToTask, StopRun and an OK that ends a hold all go
 * through ShowNextOrFinish, which picks the next task or an end message. PrepareTaskPresentation
 * then works on the state left behind: it opens the answer area, arms the buttons or turns a
 * failed Credit attempt into a wait at position 0. ClockTick advances the seconds that the time
 * checks read.
 */
#include "RunFlow.h"

#include "platform/Cp1251.h"
#include "run/ModeRules.h"
#include "run/ServingOrder.h"
#include "run/formats/FormatInput.h"
#include "run/formats/Formats.h"

#include <algorithm>
#include <cstdlib>

namespace znannia {

namespace {

// With a limit of 600 seconds, 597 is the first second at which ShowNextOrFinish ends the run.
constexpr int kTimeUpMargin = 4;      // the last seconds already count as time up
// With a limit of 600, the warning comes on the tick that finds the clock at 591.
constexpr int kTimeWarningBefore = 9; // petals turn pale this many seconds before the end
// With a limit of 600, a jump is still taken at second 589 and refused from 590 on.
constexpr int kLastJumpMargin = 10;   // no petal jumps in the last seconds
constexpr int kMaxFreeHints = 2;

// Makes no range check: a negative position would turn into a huge index, so compare with 1 and
// the task count before calling.
std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// Clamped so that a stored count outside 0..kMaxTasks cannot drive a loop or pass a position check
// beyond the last task.
int taskCount(const Session& s) {
    return std::clamp(s.run.taskCount, 0, kMaxTasks);
}

const ModeRules& rulesOf(const Session& s) {
    return modeRules(s.mode());
}

// Looks from slot 1 on; a flag in slot 0 does not count.
bool anyWindowFlag(const RunState& run) {
    return std::any_of(run.windowFlags.begin() + 1, run.windowFlags.end(), [](bool f) { return f; });
}

void clearWindowFlags(RunState& run) {
    run.windowFlags.fill(false);
    run.windowRight.fill(false);
}

// Holds only what the end messages share. The caller still sets the run flags, the button pictures
// and the journal mark.
RunEffects endMessage(EndReason reason) {
    RunEffects fx;
    fx.sounds.push_back(endSoundName(reason));
    fx.question = QuestionShow{QuestionShow::Kind::EndMessage, 0, reason, endMessageText(reason)};
    fx.formatCaptionShowsSet = true;
    return fx;
}

/// Every task not done loses its points when the time is up (once per run).
void scoreUnansweredTasks(Session& s) {
    RunState& run = s.run;
    for (int i = 1; i <= taskCount(s); ++i) {
        if (run.done[at(i)]) continue;
        const int points = s.tasks[i].points;
        const int already = run.errorPoints[at(i)];
        // Only the part not yet lost is added: a task worth 3 points with 1 already lost adds 2 to
        // both totals and ends with 3 error points.
        run.errorTotal += points - already;
        run.attemptedPoints += points - already;
        run.errorPoints[at(i)] = points;
    }
}

} // namespace

std::string registrationPromptText() {
    return utf8ToCp1251("____Заповніть¶ _реєстраційну¶ ____картку:");
}

std::string endMessageText(EndReason reason) {
    switch (reason) {
    case EndReason::Time:
        return utf8ToCp1251("Час закінчено");
    case EndReason::CreditFailed:
        return utf8ToCp1251("Спроба невдала");
    case EndReason::Interrupted:
        return utf8ToCp1251(" Тест перервано");
    case EndReason::Completed:
        return utf8ToCp1251(" Тест завершено");
    case EndReason::None:
        break;
    }
    return {};
}

std::string endSoundName(EndReason reason) {
    switch (reason) {
    case EndReason::Time:
        return "time";
    case EndReason::CreditFailed:
        return "Return";
    case EndReason::Interrupted:
        return "Break";
    case EndReason::Completed:
        return "test";
    case EndReason::None:
        break;
    }
    return {};
}

// Leaves the totals, the position and the clock alone; StartRun resets those itself.
void clearRunArrays(RunState& run) {
    run.done.fill(false);
    run.errorPoints.fill(0);
    run.wrongPicks.fill(0);
    run.countedPoints.fill(0);
    for (auto& m : run.marks)
        m.fill(false);
    for (auto& c : run.answerCodes)
        c.fill(0);
    clearWindowFlags(run);
}

RunEffects StartRun(Session& s, const TestReloader& reload) {
    RunEffects fx;
    RunState& run = s.run;
    // The card comes before the run: nothing starts in this branch, and StartRun has to be called
    // again once registrationPending is down.
    if (s.settings.personification && run.registrationPending) {
        fx.sounds.push_back("see");
        fx.question = QuestionShow{QuestionShow::Kind::RegistrationPrompt, 0, EndReason::None,
                                   registrationPromptText()};
        run.nameReady = false;
        return fx;
    }
    run.running = true;
    run.timedOut = false;
    run.modeSignActive = true;
    // PrepareTaskPresentation adds one when an attempt fails, so a count of 1 becomes 2 after the
    // first failure and takes the restart branch.
    const bool firstAttempt = run.creditAttempt < 2;
    if (firstAttempt) {
        // Only the first attempt zeroes the clock. Credit restarts go on within the same time
        // limit.
        run.elapsedSeconds = 0;
        run.lastJumpSecond = 0;
        // The clock counts up from 0, so -1 matches no tick and OK is not armed until
        // PrepareTaskPresentation sets a real second.
        run.finishSecond = -1;
        run.clockRunning = true;
        fx.clock = ClockChange::Start;
        run.creditBest = 0;
    } else {
        // A missing reloader counts as success, and the attempt restarts on the tasks already in
        // the session.
        const std::string failure = reload ? reload(s) : std::string();
        if (!failure.empty()) {
            // The test file can no longer be read: the attempt cannot restart.
            run.running = false;
            run.clockRunning = false;
            run.modeSignActive = false;
            s.testLoaded = false;
            fx.clock = ClockChange::Stop;
            fx.loadMessage = failure;
            return fx;
        }
        clearRunArrays(run);
        fx.redrawDiagram = true;
        fx.showCreditAttempt = true;
        // Has to come before the totals are zeroed below. An attempt that stood at 12 points with
        // 2 lost counts as 10.
        run.creditBest = std::max(run.creditBest, run.attemptedPoints - run.errorTotal);
    }
    BuildServingOrder(s);
    run.position = 1;
    run.attemptedPoints = 0;
    // Must be 0 before ShowNextOrFinish runs, or a loss left from the last attempt would end the
    // new Credit attempt at once.
    run.errorTotal = 0;
    run.answerComplete = false;
    run.awaitingOk = false;
    run.holdForOk = false;
    fx.add(ShowNextOrFinish(s, 1));
    // Start and Restart outweigh the Show mark that ShowNextOrFinish has left, so the record is
    // named after the start.
    markJournal(fx, firstAttempt ? JournalEvent::Start : JournalEvent::Restart);
    return fx;
}

// The caller sets run.position first: k selects the task to show, while the opening cue and
// tasksReached are worked out from the position. The order of the checks decides which message
// wins when several apply.
RunEffects ShowNextOrFinish(Session& s, int k) {
    RunState& run = s.run;
    // Flags left from the previous task would make RequestHint refuse a hint on the next one.
    clearWindowFlags(run);
    const int n = taskCount(s);
    const bool attempts = rulesOf(s).wrongEndsAttempt;
    RunEffects fx;
    // An interruption is checked first: its marker must survive a stop in the last seconds.
    if (run.interrupted()) {
        fx = endMessage(EndReason::Interrupted);
        run.modeSignActive = false;
        // PrepareTaskPresentation builds the end screen only for a position above 0.
        run.position = 1;
        run.answerComplete = false;
    } else if (run.elapsedSeconds > s.timeLimitSeconds() - kTimeUpMargin && !run.walkThrough) {
        fx = endMessage(EndReason::Time);
        run.running = false;
        run.awaitingOk = false;
        run.answerComplete = false;
        if (!run.timedOut) {
            run.timedOut = true;
            if (attempts) {
                // The task at the current position was not passed: at position 5 with 3 reached,
                // the figure becomes 4.
                if (run.tasksReached < run.position) run.tasksReached = run.position - 1;
            } else {
                // Jumps can leave gaps in the order, so the done tasks are counted one by one
                // instead of being read off the position.
                run.tasksReached =
                    static_cast<int>(std::count(run.done.begin() + 1, run.done.begin() + 1 + n, true));
                scoreUnansweredTasks(s);
            }
        }
        showOk(run, fx, OkPicture::Finished);
        run.skipArmed = false;
        fx.skip = SkipPicture::NotArmed;
        markJournal(fx, JournalEvent::Finish);
    } else if (attempts && run.errorTotal > 0) {
        // The run stays on here. PrepareTaskPresentation records the failed attempt and leaves the
        // run waiting for the restart.
        fx = endMessage(EndReason::CreditFailed);
        markJournal(fx, JournalEvent::Show);
    } else if (k > n) {
        fx = endMessage(EndReason::Completed);
        showOk(run, fx, OkPicture::Finished);
        run.running = false;
        run.awaitingOk = false;
        // Completion leaves the position one past the last task: with 20 tasks it is 21, which
        // gives 20 reached.
        run.tasksReached = run.position - 1;
        markJournal(fx, JournalEvent::Finish);
    } else {
        if (run.position == 1 && !run.walkThrough) fx.sounds.push_back("Home");
        fx.question = QuestionShow{QuestionShow::Kind::TaskText, k, EndReason::None, {}};
        // Walk-through steps leave no journal mark, since they only look back at a run that is
        // over.
        if (!run.walkThrough) markJournal(fx, JournalEvent::Show);
    }
    return fx;
}

// The kind starts as EndState and the branches below replace it. The card and an open task return
// early; a walk-through step goes on into the code after them, which also raises the end screen.
Presentation PrepareTaskPresentation(Session& s) {
    Presentation p;
    RunEffects& fx = p.effects;
    RunState& run = s.run;
    const ModeRules& rules = rulesOf(s);
    if (run.awaitingOk && !run.okArmed) armOk(s, fx, true);
    if (s.settings.personification && run.registrationPending && !run.awaitingOk && s.testLoaded) {
        p.kind = PresentationKind::RegistrationCard;
        fx.greyRunMenus = true;
        // PressOk needs this flag at position 0 to accept the OK that follows the card. It also
        // stops a second call from presenting the card again.
        run.awaitingOk = true;
        armOk(s, fx, true);
        return p;
    }
    const int n = taskCount(s);
    if (run.walkThrough) {
        p.kind = PresentationKind::WalkThroughStep;
        p.position = run.position;
        p.lastWalkThroughStep = run.position >= run.tasksReached;
        // The flag goes up even on the last step, where only the picture is idle; PressSkip then
        // refuses because the position is no longer below tasksReached.
        run.skipArmed = true;
        fx.skip = p.lastWalkThroughStep ? SkipPicture::Idle : SkipPicture::Armed;
    } else if (run.position >= 1 && run.position <= n && run.running && run.clockRunning &&
               (!rules.wrongEndsAttempt || run.errorTotal == 0)) {
        p.kind = PresentationKind::Task;
        p.position = run.position;
        s.answerAreaEnabled = true;
        fx.highlightPetal = run.position;
        prepareFormat(s, fx);
        if (!run.skipArmed && rules.skip && formatTraits(s.current().format).skippable) {
            run.skipArmed = true;
            fx.skip = SkipPicture::Armed;
        }
        return p;
    }
    // The end state (also after a walk-through step, where the mode sign turns again).
    if (p.kind == PresentationKind::EndState && !(rules.wrongEndsAttempt && run.running)) {
        run.clockRunning = false;
        fx.clock = ClockChange::Stop;
    }
    if (run.position > 0) {
        if (!run.running) {
            s.endAnimationRunning = true;
            p.startEndSignAnimation = true;
        }
        s.endScreenShown = true;
        if (!run.walkThrough) s.answerAreaEnabled = false;
        // ClockTick compares before it adds a second. If the attempt fails at 40, the tick that
        // finds 40 only moves on to 41, and the next one arms OK.
        run.finishSecond = run.elapsedSeconds + 1;
        if (rules.wrongEndsAttempt && run.running && run.errorTotal > 0) {
            // Neither the current position nor the one before it counts as passed: at position 5
            // with fewer reached, the figure becomes 3.
            if (run.tasksReached < run.position) run.tasksReached = run.position - 2;
            // Position 0 with OK awaited is what PressOk takes as a request to start again.
            run.position = 0;
            run.creditAttempt += 1;
            p.creditFailed = true;
            markJournal(fx, JournalEvent::AttemptFailed);
        }
    }
    if (p.kind == PresentationKind::EndState && run.position > n && run.clockRunning) {
        run.skipArmed = false;
        fx.skip = SkipPicture::NotArmed;
    }
    return p;
}

int jumpGapSeconds(TransitionEffect effect) {
    if (effect == TransitionEffect::FadeIn) return 3;
    if (effect == TransitionEffect::Fall || effect == TransitionEffect::DriveIn) return 2;
    return 1;
}

// Checks all its conditions before the first write, so a refused click leaves the session as it
// was.
std::optional<RunEffects> JumpToTask(Session& s, int n, int minJumpGap, bool presenting) {
    RunState& run = s.run;
    const int count = taskCount(s);
    const int p = run.position;
    // A task with even one mark set cannot be left by a jump.
    const bool currentUntouched =
        p >= 1 && p <= count && !run.done[at(p)] &&
        std::none_of(run.marks[at(p)].begin() + 1, run.marks[at(p)].end(), [](bool m) { return m; });
    // lastJumpSecond is 0 at the start, so the gap also holds from the beginning of the run. After
    // a jump at second 50 with a gap of 3, the next is taken from 53.
    const bool allowed = run.clockRunning && s.testLoaded &&
                         std::abs(run.elapsedSeconds - run.lastJumpSecond) >= minJumpGap &&
                         currentUntouched && !presenting && rulesOf(s).freeNavigation &&
                         run.elapsedSeconds < s.timeLimitSeconds() - kLastJumpMargin &&
                         !s.settings.noFreeNavigation && n >= 1 && n <= count && !run.done[at(n)] && n != p;
    if (!allowed) return std::nullopt;
    RunEffects fx;
    fx.refillUnansweredPetals = true;
    run.position = n;
    run.lastJumpSecond = run.elapsedSeconds;
    fx.highlightPetal = n;
    fx.add(ShowNextOrFinish(s, n));
    markJournal(fx, JournalEvent::Jump);
    return fx;
}

RunEffects StopRun(Session& s) {
    RunEffects fx;
    RunState& run = s.run;
    s.answerAreaEnabled = false;
    run.clockRunning = false;
    fx.clock = ClockChange::Stop;
    run.awaitingOk = false;
    run.holdForOk = false;
    s.monitoringLetter = monitoringLetterAfterStop(s.random);
    // This marker has to be set before ShowNextOrFinish is called, so that the interruption
    // message wins over time up and completion.
    run.errorTotal = kInterruptedRun;
    s.testLoaded = false;
    showOk(run, fx, OkPicture::Idle);
    if (rulesOf(s).skip) {
        run.skipArmed = true;
        fx.skip = SkipPicture::Idle;
    }
    fx.add(ShowNextOrFinish(s, run.position));
    // Stop is the weightiest event; on it RunJournal::Record removes the journal instead of adding
    // a step.
    markJournal(fx, JournalEvent::Stop);
    return fx;
}

// The checks up to the increment use the second the tick finds, and the ones after it allow for
// the added second.
ClockTickEffects ClockTick(Session& s) {
    ClockTickEffects e;
    RunState& run = s.run;
    const int limit = s.timeLimitSeconds();
    if (run.elapsedSeconds == run.finishSecond && run.running) {
        run.okArmed = true;
        run.awaitingOk = true;
        e.armOk = true;
    }
    e.greyRunMenus = run.elapsedSeconds == 1;
    // An equality test, so the warning comes on one tick only. The task in hand is left out of it.
    if (run.elapsedSeconds == limit - kTimeWarningBefore) {
        for (int i = 1; i <= taskCount(s); ++i) {
            if (!run.done[at(i)] && i != run.position) e.timeWarningPetals.push_back(i);
        }
    }
    run.elapsedSeconds += 1;
    e.drawSeconds = run.elapsedSeconds;
    // With a limit of 600, the tick that finds 600 still shows the countdown and the one that
    // finds 601 stops the clock.
    if (run.elapsedSeconds - 1 > limit) {
        run.clockRunning = false;
        run.running = false;
        e.stopClock = true;
        e.skip = SkipPicture::Idle;
    } else {
        e.showCountdown = true;
    }
    return e;
}

// OK has three uses: it starts or restarts a run at position 0, sends a complete answer to be
// judged on the answer timer, or ends a hold and moves on.
RunEffects PressOk(Session& s, bool ready, bool presenting) {
    RunEffects fx;
    RunState& run = s.run;
    // A hint on the first task also leaves position 0 with OK awaited: that OK moves on (the
    // hold), it does not start the run again.
    if (run.awaitingOk && run.position == 0 && ready && !presenting && s.testLoaded && !run.holdForOk) {
        // The card is filled in only once the name is long enough.
        if (!run.registrationPending && !run.nameReady) return fx;
        armOk(s, fx, false);
        // Lowered at once, so a second click before the next tick cannot ask for another start.
        run.awaitingOk = false;
        fx.startRunNextTick = true;
        return fx;
    }
    if (run.answerComplete) {
        s.answerAreaEnabled = false;
        run.awaitingOk = false;
        armOk(s, fx, false);
        fx.startAnswerTimer = true;
    }
    if (run.holdForOk) {
        run.windowFlags.fill(false);
        run.awaitingOk = false;
        // If the hold stayed up, the next OK would pass over the new task without an answer.
        run.holdForOk = false;
        armOk(s, fx, false);
        run.position = NextPosition(run, run.position);
        fx.add(ShowNextOrFinish(s, run.position));
    }
    return fx;
}

// While the clock runs, the button skips the task in hand; after the run it opens the next
// walk-through step.
RunEffects PressSkip(Session& s, bool presenting) {
    RunEffects fx;
    RunState& run = s.run;
    if (!run.skipArmed) return fx;
    const ModeRules& rules = rulesOf(s);
    const int n = taskCount(s);
    const int k = run.position;
    if (run.clockRunning && k >= 1 && k <= n && rules.skip) {
        if (!formatTraits(s.current().format).skippable) return fx;
        run.skipArmed = false;
        fx.skip = SkipPicture::NotArmed;
        s.answerAreaEnabled = false;
        skipFormat(s, fx);
        return fx;
    }
    // FinishGradeAnimation leaves position 0, so the first press opens step 1. With 10 tasks
    // reached, the press at 9 opens the last step and a press at 10 does nothing.
    if (!run.clockRunning && k < n && k < run.tasksReached && run.elapsedSeconds > 0 && !run.interrupted() &&
        rules.walkThrough && !presenting) {
        run.walkThrough = true;
        // Stays down until PrepareTaskPresentation raises it again, so a quick second click cannot
        // jump over a step.
        run.skipArmed = false;
        fx.skip = SkipPicture::NotArmed;
        run.position = k + 1;
        fx.highlightPetal = run.position;
        fx.showRunningResult = true;
        fx.startAnswerTimer = true;
    }
    return fx;
}

HintShow RequestHint(Session& s, bool ready, bool presenting) {
    HintShow hint;
    RunState& run = s.run;
    const int n = taskCount(s);
    const int p = run.position;
    // A refused hint changes nothing and is not counted among those used.
    if (!rulesOf(s).freeHints || run.hintsUsed >= kMaxFreeHints || presenting || anyWindowFlag(run) ||
        !ready || !run.running || p < 1 || p > n || run.done[at(p)] || run.holdForOk) {
        return hint;
    }
    TaskRecord& task = s.current();
    if (run.awaitingOk && !formatTraits(task.format).openWhileAwaiting) return hint;
    hint.accepted = true;
    // With this lowered, the OK after the hint only ends the hold and does not send an answer to
    // be judged.
    run.answerComplete = false;
    // Has to come before MoveTaskLater, which can leave position 0, while s.current() is still the
    // hinted task.
    hintFormat(s, hint);
    MoveTaskLater(s);
    run.hintsUsed += 1;
    hint.effects.redrawDiagram = true;
    run.awaitingOk = true;
    armOk(s, hint.effects, true);
    // Tells the OK after a hint on the first task, also at position 0, from an OK that starts the
    // run.
    run.holdForOk = true;
    s.answerAreaEnabled = false;
    markJournal(hint.effects, JournalEvent::Hint);
    return hint;
}

FixResultsEffects FixResults(Session& s) {
    FixResultsEffects e;
    RunState& run = s.run;
    // An interrupted run is refused here, because ShowNextOrFinish has lowered modeSignActive.
    // Both flags cleared below also make a second click do nothing, so the results are fixed once.
    if (!s.endScreenShown || !s.endAnimationRunning || !run.modeSignActive) return e;
    e.accepted = true;
    s.endAnimationRunning = false;
    run.modeSignActive = false;
    if (run.tasksReached < run.position) run.tasksReached = run.position - 1;
    const ModeRules& rules = rulesOf(s);
    if (rules.wrongEndsAttempt) {
        run.creditBest = std::max(run.creditBest, run.attemptedPoints - run.errorTotal);
        // At least one attempt is reported even if the counter still stands at 0.
        e.creditCentre = CreditCentre{std::max(1, run.creditAttempt), run.errorTotal == 0 && !run.timedOut};
    }
    e.showRunningResult = rules.runningResult != RunningResult::Never;
    return e;
}

GradeAnimationEnd FinishGradeAnimation(Session& s) {
    GradeAnimationEnd end;
    RunState& run = s.run;
    // A walk-through begins from here, as PressSkip opens the position after the current one.
    run.position = 0;
    // "=>" now steps through the finished run where the mode offers it.
    if (rulesOf(s).walkThrough) {
        if (!run.interrupted()) run.skipArmed = true;
        if (run.skipArmed) end.effects.skip = SkipPicture::Armed;
    }
    end.sendResult = resultRules(s.mode()).sendsToServer && !run.pupilName.empty();
    return end;
}

} // namespace znannia
