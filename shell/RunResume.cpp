/*
 * Turns an interrupted run into an offer to put before the user, and restores that run in the
 * window when it is to go on. The text and password helpers only read the found run.
 * ResumeInWindow changes the shared model in a fixed sequence: it opens the test, makes the
 * journaled run the session's, continues the journal, then redraws the controls from the session.
 * A test that does not open ends the sequence before ResumeRun is reached; a journal that cannot
 * be continued does not end it.
 */
#include "RunResume.h"

#include "platform/Cp1251.h"
#include "results/ui/FlowerDiagram.h"
#include "shell/Appearance.h"
#include "shell/CaptionRules.h"
#include "shell/MainModel.h"
#include "shell/RunController.h"
#include "shell/TestOpening.h"

#include <ctime>

namespace znannia {

namespace {

constexpr int kSecondsPerMinute = 60;

std::string two(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

/// "5 хв 12 с".
std::string durationText(int seconds) {
    // Negative times count as zero. Under a minute the minutes are left out, so 45 gives "45 с",
    // while 120 gives "2 хв 0 с".
    seconds = std::max(0, seconds);
    const int minutes = seconds / kSecondsPerMinute;
    const int rest = seconds % kSecondsPerMinute;
    if (minutes == 0) return std::to_string(rest) + " с";
    return std::to_string(minutes) + " хв " + std::to_string(rest) + " с";
}

/// "21.12.2026 о 09:42", local time.
std::string wallText(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A time that cannot be converted gives an empty string, so its fact appears without a value.
    if (!::localtime_r(&t, &local)) return {};
    // tm_mon counts from 0 and tm_year from 1900, so 11 and 126 come out as 12 and 2026.
    return two(local.tm_mday) + "." + two(local.tm_mon + 1) + "." + std::to_string(local.tm_year + 1900) +
           " о " + two(local.tm_hour) + ":" + two(local.tm_min);
}

} // namespace

ResumeOfferText resumeOfferText(const InterruptedRun& found, bool passwordNeeded) {
    const JournaledRun& j = found.replay.run;
    const RunState& run = j.run;
    ResumeOfferText text;
    const std::string test = "«" + found.testName + "»";
    text.headline = j.finished() ? "Тест " + test + " завершено, але результат ще не записано"
                                 : "Роботу з тестом " + test + " перервано";
    std::string pupil = cp1251ToUtf8(run.pupilName);
    // The class is added after this fallback, so a run with a class but no name still shows it.
    if (pupil.empty()) pupil = "без реєстрації";
    if (!run.pupilClass.empty()) pupil += ", клас " + cp1251ToUtf8(run.pupilClass);
    text.facts = {
        {"Учень:", pupil},
        {"Набір тестів:", found.testSet},
        {"Режим:", std::string(workModeName(j.settings.mode()))},
        {"Виконано завдань:", std::to_string(j.tasksDone()) + " з " + std::to_string(run.taskCount)},
        {"Час роботи:",
         durationText(run.elapsedSeconds) + " із " + std::to_string(j.settings.timeLimit) + " хв"},
        {"Перервано:", wallText(j.lastWall)},
        {"Файл результату:", cp1251ToUtf8(j.resultName)},
    };
    text.choices.push_back(j.finished()
                               ? "«Продовжити» — знову з'явиться кінець тесту; клацніть знак режиму, щоб "
                                 "записати результат."
                               : "«Продовжити» — учень працюватиме далі з того завдання, на якому "
                                 "зупинився: його відповіді, підказки й час збережено.");
    text.choices.push_back(passwordNeeded
                               ? "«Відкинути» — прогін не буде ні продовжено, ні записано; для цього "
                                 "потрібен пароль учителя."
                               : "«Відкинути» — прогін не буде ні продовжено, ні записано.");
    return text;
}

bool discardPasswordMatches(const InterruptedRun& found, const std::string& typed) {
    const auto value = parseWholeInt(typed);
    // The comparison is between numbers, not texts, and empty input is refused whatever the parser
    // returns for it.
    return value && !typed.empty() && *value == found.replay.run.settings.password;
}

ResumeOffer makeResumeOffer(const InterruptedRun& found, bool atOpening, const InstallSettings& install) {
    ResumeOffer offer;
    // The offer keeps a pointer and the password check a reference, so `found` must outlive the
    // offer and its copies.
    offer.run = &found;
    offer.atOpening = atOpening;
    offer.passwordNeeded = !install.pupilDiscardsRun;
    offer.passwordAccepted = [&found](const std::string& typed) {
        return discardPasswordMatches(found, typed);
    };
    return offer;
}

bool ResumeInWindow(MainModel& m, RunController& runner, const InterruptedRun& found,
                    const ResumeClock& clock, std::string* problem) {
    Session& s = m.session;
    runner.closeFinishedRun();
    // OpenTestInWindow is given only the test's name, so the set is chosen first.
    s.package.currentSet = found.testSet;
    const OpenTestEffects opened = OpenTestInWindow(m, found.testName);
    if (!opened.loaded) {
        if (problem)
            *problem =
                "Тест «" + found.testName + "» не відкривається" +
                (opened.loadMessage.empty() ? std::string(".") : ": " + cp1251ToUtf8(opened.loadMessage));
        return false;
    }
    RunEffects fx = ResumeRun(s, found.replay.run, clock);
    m.result = ResultState{};
    // Continue runs even when the caller passes no `problem`. Its failure still lets the function
    // return true, so `problem` can hold a warning after a successful resume.
    if (FileOutcome kept = runner.journal().Continue(found.journal, found.replay); !kept && problem)
        *problem = "Журнал прогону не вдалося продовжити (" + kept.error +
                   "). Тест триває, але після нового збою його не можна буде продовжити.";

    // The captions and buttons of a run under way.
    SetCaptionColour(m, {MenuCaption::Design}, CaptionColour::Grey);
    m.shell.skipButtonShown =
        s.settings.guessProbability != static_cast<std::int32_t>(GuessProbability::None);
    m.notify(WindowControl::SkipButton);
    ShowOkIdle(m);
    ShowSkipIdle(m);

    // The window as the run left it: the title, the pupil's banner, the clock's face, the petals.
    if (!m.menu.openedTitle.isNull()) {
        ShowOnControl(m, WindowControl::TitlePanel, m.menu.openedTitle);
        m.menu.openedTitle = Image24();
    }
    ShowOnControl(m, WindowControl::AnswerArea, m.appearance.pieces.answerArea);
    RunPictures& r = m.runPictures;
    if (s.run.pupilName.empty()) {
        ShowOnControl(m, WindowControl::InfoStrip, m.appearance.pieces.infoStrip);
    } else {
        r.banner.Draw(s.run.pupilName);
        ShowOnControl(m, WindowControl::InfoStrip, r.banner.picture());
    }
    r.clock.setTimeLimit(s.settings.timeLimit);
    r.clock.rebuildFace(s.run.elapsedSeconds);
    ShowOnControl(m, WindowControl::Clock, r.clock.DrawClock(s.run.elapsedSeconds, false));
    RedrawFlower(m, 0, true, s.run.creditAttempt);
    // Replaces whatever ResumeRun put there, so it has to precede applyEffects: attempt 1 gives
    // false, attempt 2 gives true.
    fx.showCreditAttempt = s.run.creditAttempt >= 2;
    runner.applyEffects(fx);
    {
        // The batch lives only in this block, so it has ended before the picture is shown below.
        // Tasks count from 1, and the clamp keeps the index within kMaxTasks; a negative count
        // marks no petal.
        FlowerDiagram::RefreshBatch batch(r.diagram);
        const int n = std::clamp(s.run.taskCount, 0, kMaxTasks);
        for (int k = 1; k <= n; ++k)
            if (s.run.done[static_cast<std::size_t>(k)]) r.diagram.MarkPetal(k, kPetalAnsweredColour);
        r.diagram.DrawResultName(s.resultName, s.settings.sorting, true);
    }
    ShowOnControl(m, WindowControl::Diagram, r.diagram.picture());
    m.notifyCaptions();
    return true;
}

} // namespace znannia
