/*
 * Brings a stored run back into the main window in two stages. First the file is read into the
 * session and what the previous run left on the window is cleared; then a repeating 1 ms timer
 * redraws the window piece by piece, one piece a tick. The first tick prepares m_display and the
 * later ones read it, so the ticks depend on their order. Giving the password starts the same
 * redisplay again with the chart asked for, and a click on a petal becomes run effects that the
 * run controller carries out.
 */
#include "ResultReview.h"

#include "platform/Cp1251.h"
#include "results/ResultWriter.h"
#include "results/ui/ResultDisplays.h"
#include "run/ModeRules.h"
#include "shell/Appearance.h"
#include "shell/MainModel.h"
#include "shell/RunController.h"
#include "shell/SoundCues.h"
#include "shell/TestOpening.h"

namespace znannia {

namespace {

constexpr int kRedisplayInterval = 1; // ms
// Ticks 1 to 5 have a case of their own in redisplayTick; the sixth falls to its default branch,
// which disarms the timer and may open the chart.
constexpr int kRedisplaySteps = 6;

} // namespace

// The timer reads m_options and not the moved-from parameter. That works because the class
// declares m_options before m_redisplay, so it is initialized first; keep that order.
ResultReview::ResultReview(MainModel& model, RunController& run, Options options, QObject* parent)
    : QObject(parent), m_model(model), m_run(run), m_options(std::move(options)),
      m_redisplay(kRedisplayInterval, RunTimer::Shots::Repeating, m_options.manualTimers,
                  [this] { redisplayTick(); }) {}

void ResultReview::report(const std::string& utf8) {
    if (m_options.showMessage) m_options.showMessage(utf8);
}

void ResultReview::ResultsCommand(const std::string& name) {
    MainModel& m = m_model;
    Session& s = m.session;
    m_redisplay.disarm();
    // Taken before the run's state is replaced. The first redisplay tick uses it to lower both OK
    // flags and draw the button unarmed.
    m_wasAwaitingOk = s.run.awaitingOk || s.run.okArmed;
    // What the question window shows of a finished run (a live one, or a stored one stepped
    // through) goes: its idle picture comes back.
    const bool runOnShow = s.resultsOnShow || m.result.storedRunShown || s.run.walkThrough;
    m_run.closeFinishedRun();
    m_run.card().hide();
    const std::string reopened = ReopenResultsFolder(m);
    if (!reopened.empty()) report(cp1251ToUtf8(reopened));

    // The list shows names in UTF-8 while the reader takes CP1251. A status other than Read does
    // not end the command: it is reported below and the redisplay still follows.
    const StoredRunRead read = ReadResultFile(s, m.result, utf8ToCp1251(name));
    m.shell.resultsUnlocked = false;
    // "=>" waits for the password on a run that asks for it.
    m.shell.skipButtonShown = !resultRules(s.mode()).reviewLocked;
    m.notify(WindowControl::SkipButton);
    m.testSetCaption = testSetCaption(s.package.currentSet, m.scale().min);
    m.notifyCaptions();
    m_run.answers().present(Presentation{});
    if (runOnShow) m_run.startIdleTransition();
    if (read.status != StoredRunStatus::Read) report(cp1251ToUtf8(storedRunMessage(read)));
    RedisplayStoredRun();
}

// Starts again from the first step even when a redisplay is under way, and replaces its chart
// request with the new one.
void ResultReview::RedisplayStoredRun(bool thenChart) {
    m_step = 0;
    m_chartAfter = thenChart;
    m_redisplay.arm();
}

void ResultReview::redisplayTick() {
    MainModel& m = m_model;
    Session& s = m.session;
    RunPictures& r = m.runPictures;
    ++m_step;
    switch (m_step) {
    case 1:
        m_display = PrepareStoredRunDisplay(s, m.result);
        if (m_wasAwaitingOk) {
            s.run.awaitingOk = false;
            s.run.okArmed = false;
            ShowOkButton(m, false);
        }
        m_wasAwaitingOk = false;
        break;
    case 2:
        m.shell.skipButtonShown = m_display.skipShown;
        m.notify(WindowControl::SkipButton);
        if (m_display.skipActive)
            ShowSkipButton(m, true);
        else
            ShowSkipIdle(m);
        break;
    case 3:
        drawStoredRun();
        PlayCue(m, m_display.gradeSound);
        break;
    case 4:
        ShowOnControl(m, WindowControl::Diagram, r.diagram.picture());
        break;
    case 5:
        r.clock.setTimeLimit(s.settings.timeLimit);
        r.clock.rebuildFace(m_display.elapsedSeconds);
        ShowOnControl(m, WindowControl::Clock, r.clock.DrawClock(m_display.elapsedSeconds, false));
        // "=>" now steps through the run (where its mode has the walk-through).
        s.run.skipArmed = true;
        break;
    default:
        m_redisplay.disarm();
        // The request is cleared before the chart opens, so it is used once.
        if (m_step >= kRedisplaySteps && m_chartAfter) {
            m_chartAfter = false;
            if (m_options.showRunChart) m_options.showRunChart();
        }
        break;
    }
}

void ResultReview::drawStoredRun() {
    MainModel& m = m_model;
    const Session& s = m.session;
    const RunState& run = s.run;
    const StoredRunDisplay& d = m_display;
    RunPictures& r = m.runPictures;
    FlowerDiagram& flower = r.diagram;
    // Lives until the function returns, the early return included. The finished diagram reaches
    // its control only on the next tick, case 4.
    FlowerDiagram::RefreshBatch batch(flower);
    flower.DrawFlower(d.taskCount, d.reachedPetals, false);
    r.banner.Draw(run.pupilName);
    ShowOnControl(m, WindowControl::InfoStrip, r.banner.picture());
    flower.DrawResultName(m.result.shownName, m.result.shuffled, true);
    flower.DrawModeSign(d.mode, run.hintsUsed);
    // A run read back without a task (a file that could not be opened) has nothing to show.
    if (d.taskCount < 1) return;
    // A negative error total is shown as 0 lost points.
    if (d.runningResult)
        ShowRunningResult(flower, run.attemptedPoints, std::max(0, run.errorTotal), s.settings.showPercent,
                          r.diagramTextStep);
    if (d.creditCentre)
        DrawCreditCentre(flower, d.creditCentre->attempts, d.creditCentre->lastAttemptFinished);
    if (d.creditBest)
        ShowCreditBest(flower, run.creditBest, d.totalPoints, s.settings.showPercent, r.diagramTextStep);
    FinalGradeView view;
    view.gradeShown = d.gradeShown;
    view.grade = run.grade;
    view.gradingScale = s.settings.gradingScale;
    view.mode = d.mode;
    ShowFinalGrade(flower, view);
}

void ResultReview::Unlocked() {
    MainModel& m = m_model;
    Session& s = m.session;
    // The prompt stood on the banner: the pupil's name comes back, and "=>" with it.
    m.runPictures.banner.Draw(s.run.pupilName);
    ShowOnControl(m, WindowControl::InfoStrip, m.runPictures.banner.picture());
    if (m.result.storedRunShown) {
        m.runPictures.diagram.DrawResultName(m.result.shownName, m.result.shuffled, true);
        ShowOnControl(m, WindowControl::Diagram, m.runPictures.diagram.picture());
    }
    m.shell.skipButtonShown = true;
    m.notify(WindowControl::SkipButton);
    if (m.result.storedRunShown && UnlockStoredRun(s)) {
        RedisplayStoredRun(true);
        return;
    }
    if (m_options.showRunChart) m_options.showRunChart();
}

// A redisplay still in progress counts as busy, as do a running presentation and a busy window;
// the jump rules get that flag and may return nothing.
void ResultReview::petalPressed(int n) {
    MainModel& m = m_model;
    const bool busy = m.uiBusy() || m_run.presenting() || m_redisplay.armed();
    const std::optional<StoredRunJump> jump = JumpInStoredRun(m.session, m.result, n, busy);
    if (!jump) return;
    {
        // The inner scope ends this batch before applyEffects, which may open its own on the same
        // diagram.
        FlowerDiagram::RefreshBatch batch(m.runPictures.diagram);
        for (int k = 1; k <= jump->reachedPetals; ++k)
            m.runPictures.diagram.MarkPetal(k, kPetalAnsweredColour);
    }
    m_run.applyEffects(jump->effects);
}

void ResultReview::cancel() {
    m_redisplay.disarm();
    m_chartAfter = false;
}

// Ends by itself: the sixth tick disarms the timer, after which fire() has nothing to run.
int ResultReview::settle() {
    int fired = 0;
    while (m_redisplay.fire())
        ++fired;
    return fired;
}

} // namespace znannia
