/*
 * Turns a pupil's clicks and letter choices into changes of the session, and reports to the caller
 * what to redraw. Each of the three input functions first checks that the open task takes this
 * input and that the window or item exists; if not, it returns an untouched change and leaves the
 * session alone. Otherwise it updates the marks, the option order or the letters, and with them
 * the flags that tell whether the answer is complete and whether OK and skip are armed. Nothing is
 * drawn here. Windows, items and letters are numbered from 1, and 0 means none.
 */
#include "AnswerInput.h"

#include "run/ModeRules.h"

#include <algorithm>

namespace znannia {

namespace {

constexpr std::uint8_t kDisplayLetters[kMatchingLetters] = {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xAA, 0xC6};

// Only converts the type; the index has to be checked before.
std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

/// The task at the current position takes the pupil's input. A run whose clock has passed the
/// limit is no longer running, but its open task can still be answered: that answer is what leads
/// to the time-out message.
bool taskOpen(const Session& s, TaskFormat format) {
    const RunState& run = s.run;
    // The position is checked before s.current() is asked for the task, so the order of these
    // conditions matters.
    return s.answerAreaEnabled && !run.walkThrough && run.position >= 1 &&
           run.position <= std::min(run.taskCount, kMaxTasks) && s.current().format == format;
}

/// Clicks on the answer windows count from the clock's first second on.
bool inputOpen(const Session& s, TaskFormat format) {
    return s.run.elapsedSeconds != 0 && taskOpen(s, format);
}

// Changes the flag and the picture together, so that what the button shows agrees with what the
// run accepts.
void setOk(Session& s, RunEffects& fx, bool armed) {
    s.run.okArmed = armed;
    fx.ok = armed ? OkPicture::Armed : OkPicture::Unarmed;
}

void setSkip(Session& s, RunEffects& fx, bool armed) {
    s.run.skipArmed = armed;
    fx.skip = armed ? SkipPicture::Armed : SkipPicture::NotArmed;
}

} // namespace

std::uint8_t matchingDisplayLetter(int index) {
    return index >= 1 && index <= kMatchingLetters ? kDisplayLetters[index - 1] : 0;
}

// The reverse of matchingDisplayLetter(). An unknown letter gives 0, which callers use both as
// "not valid" and as "no letter chosen".
int matchingLetterIndex(std::uint8_t letter) {
    for (int s = 1; s <= kMatchingLetters; ++s) {
        if (kDisplayLetters[s - 1] == letter) return s;
    }
    return 0;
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
    // Element 0 of the marks is unused, so the count begins one further on.
    const int before =
        static_cast<int>(std::count(marks.begin() + 1, marks.begin() + 1 + kMaxChoiceOptions, true));
    change.accepted = true;
    change.window = i;
    if (marks[at(i)]) {
        marks[at(i)] = false;
    } else {
        // A click on a marked window clears it; a new mark needs room. With correctCount 2 and two
        // marks set, a third window stays unmarked until one of them is cleared. Such a click is
        // still accepted, with `marked` false.
        const bool allowed = limit == MarkLimit::One            ? before == 0
                             : limit == MarkLimit::CorrectCount ? before < task.correctCount
                                                                : true;
        if (allowed) marks[at(i)] = true;
    }
    change.marked = marks[at(i)];
    const int c =
        static_cast<int>(std::count(marks.begin() + 1, marks.begin() + 1 + kMaxChoiceOptions, true));
    // With the CorrectCount limit exactly that many marks are needed; otherwise one is enough.
    const bool ready = limit == MarkLimit::CorrectCount ? c == task.correctCount : c >= 1;
    run.answerComplete = ready && c >= 1;
    run.awaitingOk = ready;
    setOk(s, change.effects, ready);
    if (modeRules(s.mode()).skip) setSkip(s, change.effects, !run.answerComplete);
    return change;
}

// Works in pairs of clicks: the first picks a window, the second exchanges its option with the
// picked one.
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
    if (pick.window == 0) {
        pick.window = i;
        pick.text = task.options[at(i)];
        pick.letter = task.optionLetters[at(i)];
        run.marks[at(k)][at(i)] = true;
        change.marked = true;
        const bool skipRule = modeRules(s.mode()).skip;
        // The exchange below sets answerComplete but does not arm OK; the next pick finds the flag
        // set, arms OK here and then clears the flag.
        if (run.answerComplete) {
            run.awaitingOk = true;
            setOk(s, change.effects, true);
            if (skipRule) setSkip(s, change.effects, false);
        } else if (skipRule) {
            setSkip(s, change.effects, true);
        }
        run.answerComplete = false;
        return change;
    }
    const int b = pick.window;
    // The picked option was saved at the first click, so it may be overwritten. Picking 1 and then
    // 3 turns A B C into C B A. A second click on the same window puts its own option back and
    // does not count as an exchange.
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
    // Texts are compared, not letters, so exchanging two options with equal text makes no
    // difference here.
    bool differs = false;
    for (int w = 1; w <= n; ++w)
        differs = differs || task.options[at(w)] != task.rightItems[at(w)];
    run.done[at(k)] = differs;
    return change;
}

MatchingChange ChooseMatchingLetter(Session& s, int c, std::uint8_t letter) {
    MatchingChange change;
    // Unlike the clicks above, this does not wait for the clock's first second.
    if (!taskOpen(s, TaskFormat::Matching)) return change;
    const TaskRecord& task = s.current();
    const int left = std::clamp(task.itemCount - 1, 0, kMaxChoiceOptions);
    if (c < 1 || c > left || matchingLetterIndex(letter) == 0) return change;
    RunState& run = s.run;
    auto& letters = s.matching.letters;
    change.accepted = true;
    change.item = c;
    bool taken = false;
    for (int other = 1; other <= left; ++other)
        taken = taken || (other != c && letters[at(other)] == letter);
    // A letter held by another item is refused, and item c also loses the letter it had, so the
    // answer is incomplete again and OK is disarmed.
    if (taken && letters[at(c)] != letter) {
        letters[at(c)] = 0;
        run.marks[at(run.position)][at(c)] = false;
        change.refused = true;
        run.awaitingOk = false;
        run.answerComplete = false;
        setOk(s, change.effects, false);
    } else {
        letters[at(c)] = letter;
        change.letter = letter;
        run.marks[at(run.position)][at(c)] = true;
        setSkip(s, change.effects, false);
        // With no left items the answer must not count as complete, which an empty loop would
        // otherwise make it.
        bool all = left >= 1;
        for (int item = 1; item <= left; ++item)
            all = all && letters[at(item)] != 0;
        if (all) {
            run.awaitingOk = true;
            run.answerComplete = true;
            setOk(s, change.effects, true);
        }
    }
    for (int item = 1; item <= left; ++item)
        change.lettersInUse[at(matchingLetterIndex(letters[at(item)]))] = true;
    // Items without a letter were entered under index 0, which stands for no letter, so that entry
    // is cleared.
    change.lettersInUse[0] = false;
    return change;
}

} // namespace znannia
