/*
 * Runs a task whose windows are put in order by exchanges, from its presentation to its verdict.
 * prepare copies the starting order into rightItems, ClickSequenceWindow exchanges two windows per
 * pair of clicks and measures the result against that copy, and judge finally replaces the copy
 * with the pupil's order. A half-made exchange waits in s.sequence between clicks, so prepare has
 * to come before the first click and judge after the last.
 */
#include "SequenceFormat.h"

#include "run/ModeRules.h"
#include "run/formats/FormatInput.h"
#include "run/formats/Judging.h"

#include <algorithm>

namespace znannia {

namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

int windowCount(const TaskRecord& task) {
    return std::clamp(task.itemCount, 0, kTextSlots);
}

} // namespace

InputChange ClickSequenceWindow(Session& s, int i) {
    InputChange change;
    if (!inputOpen(s, TaskFormat::Sequence)) return change;
    TaskRecord& task = s.current();
    const int n = std::clamp(task.itemCount, 0, kMaxChoiceOptions);
    if (i < 1 || i > n) return change;
    RunState& run = s.run;
    const int k = run.position;
    SequencePick& pick = s.sequence;
    change.accepted = true;
    change.window = i;
    // The first click of a pair only sets the text and letter aside; the task's order stays as it
    // was until the second.
    if (pick.window == 0) {
        pick.window = i;
        pick.text = task.options[at(i)];
        pick.letter = task.optionLetters[at(i)];
        run.marks[at(k)][at(i)] = true;
        change.marked = true;
        const bool skipRule = modeRules(s.mode()).skip;
        if (run.answerComplete) {
            run.awaitingOk = true;
            armOk(s, change.effects, true);
            if (skipRule) armSkip(s, change.effects, false);
        } else if (skipRule) {
            armSkip(s, change.effects, true);
        }
        run.answerComplete = false;
        return change;
    }
    // With window 2 picked and 5 clicked, 2 takes the text of 5, and 5 gets the text held in pick.
    // Clicking the picked window again writes its own text back, so the order stays and exchanged
    // is not set.
    const int b = pick.window;
    task.options[at(b)] = task.options[at(i)];
    task.optionLetters[at(b)] = task.optionLetters[at(i)];
    task.options[at(i)] = pick.text;
    task.optionLetters[at(i)] = pick.letter;
    if (b != i) pick.exchanged = true;
    pick.window = 0;
    pick.text.clear();
    pick.letter = 0;
    run.answerComplete = true;
    run.marks[at(k)][at(i)] = false;
    run.marks[at(k)][at(b)] = false;
    change.redrawWindows = true;
    change.exchangedWith = b;
    // rightItems still holds the starting order here: exchanging 2 and 5 and then exchanging them
    // back makes done false again, while exchanged stays true.
    bool differs = false;
    for (int w = 1; w <= n; ++w)
        differs = differs || task.options[at(w)] != task.rightItems[at(w)];
    run.done[at(k)] = differs;
    return change;
}

namespace sequence {

void prepare(Session& s, RunEffects& fx) {
    TaskRecord& task = s.current();
    for (int i = 1; i <= windowCount(task); ++i)
        task.rightItems[at(i)] = task.options[at(i)];
    s.run.skipArmed = true;
    fx.skip = modeRules(s.mode()).sequenceSkipIdle ? SkipPicture::Idle : SkipPicture::Armed;
}

void skip(Session&, RunEffects& fx) {
    fx.startAnswerTimer = true;
}

void hint(Session& s, HintShow& hint) {
    hint.sequenceInKeyOrder = true;
    for (int i = 1; i <= windowCount(s.current()); ++i)
        hint.windowsShown[at(i)] = true;
    s.run.windowFlags[1] = true;
}

void judge(Session& s, Verdict& verdict) {
    RunState& run = s.run;
    TaskRecord& task = s.current();
    const int k = run.position;
    const int n = windowCount(task);
    for (int i = 1; i <= n; ++i) {
        // The pupil's text has to be saved before the key text overwrites it; the comparison below
        // reads it from rightItems.
        task.rightItems[at(i)] = task.options[at(i)];
        task.options[at(i)] = task.keyTexts[at(i)];
    }
    verdict.redrawInKeyOrder = modeRules(s.mode()).showCorrectAndHold;
    if (s.sequence.exchanged || run.skipArmed) {
        for (int i = 1; i <= n; ++i) {
            task.answerRecord += static_cast<char>(task.optionLetters[at(i)]);
            const bool right = task.rightItems[at(i)] == task.keyTexts[at(i)];
            showJudged(s, verdict, ItemKind::Window, i, right ? ItemOutcome::Right : ItemOutcome::Wrong);
            if (!right) loseOne(s, verdict, true);
        }
    } else {
        // No window is compared here: all n count as errors at once, and answerRecord gets no
        // letters.
        run.errorTotal += n;
        run.errorPoints[at(k)] += n;
        verdict.errorsAdded += n;
        run.holdForOk = false;
    }
    offerPoints(s, verdict, n);
    if (run.skipArmed) {
        verdict.next.skip = SkipPicture::NotArmed;
        run.skipArmed = false;
        run.wrongPicks[at(k)] = 0;
    }
}

} // namespace sequence
} // namespace znannia
