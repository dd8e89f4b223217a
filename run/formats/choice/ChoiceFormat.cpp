#include "ChoiceFormat.h"

#include "run/ModeRules.h"
#include "run/formats/FormatInput.h"
#include "run/formats/Judging.h"

#include <algorithm>

namespace znannia {

namespace {

constexpr std::uint8_t kMarkedCode = '1';
constexpr std::uint8_t kUnmarkedCode = '0';

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

int windowCount(const TaskRecord& task) {
    return std::clamp(task.itemCount, 0, kTextSlots);
}

int marksOn(const Slots13<bool>& marks) {
    return static_cast<int>(std::count(marks.begin() + 1, marks.begin() + 1 + kMaxChoiceOptions, true));
}

/// Window i of the current task judged: its outcome shown, a missed right window shown as the
/// correct one (its flag raised unless it was judged right before). Returns the outcome.
ItemOutcome judgeWindow(Session& s, Verdict& verdict, int i, bool marked) {
    const bool right = windowIsRight(s.current(), i);
    const ItemOutcome outcome = marked ? (right ? ItemOutcome::Right : ItemOutcome::Wrong)
                                       : (right ? ItemOutcome::Missed : ItemOutcome::Unjudged);
    const Shade shade = showJudged(s, verdict, ItemKind::Window, i, outcome);
    if (shade == Shade::ShownWindow && !s.run.windowRight[at(i)]) s.run.windowFlags[at(i)] = true;
    if (outcome == ItemOutcome::Wrong) loseOne(s, verdict, true);
    return outcome;
}

void judgeSingle(Session& s, Verdict& verdict) {
    TaskRecord& task = s.current();
    offerPoints(s, verdict, 1);
    const int k = s.run.position;
    for (int i = 1; i <= windowCount(task); ++i) {
        const bool marked = s.run.marks[at(k)][at(i)];
        if (marked) task.answerRecord = std::string(1, static_cast<char>(task.optionLetters[at(i)]));
        judgeWindow(s, verdict, i, marked);
        s.run.windowFlags[at(i)] = false;
    }
}

/// Every marked window counts; with `missedRightLost` a right window left unmarked counts too and
/// is lost.
void judgeMultiple(Session& s, Verdict& verdict, bool missedRightLost) {
    RunState& run = s.run;
    TaskRecord& task = s.current();
    const int k = run.position;
    const int before = run.attemptedPoints;
    std::string letters;
    for (int i = 1; i <= windowCount(task); ++i) {
        const bool marked = run.marks[at(k)][at(i)];
        if (marked) letters += static_cast<char>(task.optionLetters[at(i)]);
        run.windowFlags[at(i)] = false;
        const ItemOutcome outcome = judgeWindow(s, verdict, i, marked);
        if (outcome == ItemOutcome::Right && verdict.windows[at(i)].shade == Shade::RightWindow)
            run.windowRight[at(i)] = true;
        const bool lostMissed = outcome == ItemOutcome::Missed && missedRightLost;
        if (lostMissed) loseOne(s, verdict, true);
        offerPoints(s, verdict, marked || lostMissed ? 1 : 0);
    }
    std::sort(letters.begin(), letters.end());
    task.answerRecord += letters;
    if (missedRightLost)
        run.countedPoints[at(k)] = std::max(run.attemptedPoints - before, run.errorPoints[at(k)]);
}

} // namespace

bool windowIsRight(const TaskRecord& task, int i) {
    return !task.keyTexts[at(i)].empty() && task.options[at(i)] == task.keyTexts[at(i)];
}

InputChange ClickChoiceWindow(Session& s, int i) {
    InputChange change;
    const TaskRecord& task = s.current();
    const MarkLimit limit = formatTraits(task.format).marks;
    if (limit == MarkLimit::None || !inputOpen(s, task.format)) return change;
    const int n = std::clamp(task.itemCount, 0, kMaxChoiceOptions);
    if (i < 1 || i > n) return change;
    RunState& run = s.run;
    auto& marks = run.marks[at(run.position)];
    const int before = marksOn(marks);
    change.accepted = true;
    change.window = i;
    if (marks[at(i)]) {
        marks[at(i)] = false;
    } else {
        const bool allowed = limit == MarkLimit::One            ? before == 0
                             : limit == MarkLimit::CorrectCount ? before < task.correctCount
                                                                : true;
        if (allowed) marks[at(i)] = true;
    }
    change.marked = marks[at(i)];
    const int c = marksOn(marks);
    const bool ready = limit == MarkLimit::CorrectCount ? c == task.correctCount : c >= 1;
    run.answerComplete = ready && c >= 1;
    run.awaitingOk = ready;
    armOk(s, change.effects, ready);
    if (modeRules(s.mode()).skip) armSkip(s, change.effects, !run.answerComplete);
    return change;
}

namespace choice {

void skip(Session& s, RunEffects& fx) {
    const TaskRecord& task = s.current();
    scoreSkippedTask(s, fx, formatTraits(task.format).marks == MarkLimit::One ? 1 : task.points);
}

void hint(Session& s, HintShow& hint) {
    const TaskRecord& task = s.current();
    for (int i = 1; i <= windowCount(task); ++i) {
        if (!windowIsRight(task, i)) continue;
        hint.windowsShown[at(i)] = true;
        if (!s.run.windowRight[at(i)]) s.run.windowFlags[at(i)] = true;
    }
}

void judge(Session& s, Verdict& verdict) {
    const FormatTraits& traits = formatTraits(s.current().format);
    if (traits.marks == MarkLimit::One)
        judgeSingle(s, verdict);
    else
        judgeMultiple(s, verdict, traits.missedRightLost);
    const int k = s.run.position;
    for (int i = 1; i <= windowCount(s.current()); ++i)
        s.run.answerCodes[at(k)][at(i)] = s.run.marks[at(k)][at(i)] ? kMarkedCode : kUnmarkedCode;
}

} // namespace choice
} // namespace znannia
