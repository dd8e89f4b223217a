#include "Evaluation.h"

#include "run/AnswerInput.h"
#include "run/ModeRules.h"
#include "run/RunFlow.h"
#include "run/ServingOrder.h"
#include "run/TypedAnswer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace znannia {

namespace {

constexpr std::uint8_t kMarkedCode = '1';
constexpr std::uint8_t kUnmarkedCode = '0';
constexpr std::uint8_t kMatchingCodeBase = 13; // 13 + the chosen right item; 13 alone: none
constexpr char kEmptyLine = '_';
constexpr char kLineSeparator = '|';
constexpr int kJudgedVariants = 10;

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

int windowCount(const TaskRecord& task) {
    return std::clamp(task.itemCount, 0, kTextSlots);
}

const ModeRules& rulesOf(const Session& s) {
    return modeRules(s.mode());
}

/// One point lost at position k.
void loseOne(RunState& run, Verdict& verdict, int k, bool wrongPick) {
    run.errorTotal += 1;
    run.errorPoints[at(k)] += 1;
    if (wrongPick) run.wrongPicks[at(k)] += 1;
    verdict.errorsAdded += 1;
}

void offer(RunState& run, Verdict& verdict, int points) {
    run.attemptedPoints += points;
    verdict.attemptedAdded += points;
}

/// Hint: the correct window is shown and the run holds.
void showCorrectWindow(Session& s, Verdict& verdict, int i) {
    const TaskRecord& task = s.current();
    if (!windowIsRight(task, i)) return;
    verdict.windows[at(i)].shade = Shade::ShownWindow;
    if (!s.run.windowRight[at(i)]) s.run.windowFlags[at(i)] = true;
}

/// A window of a multiple-choice task; `missedRightCounts`: a right window left unmarked
/// counts and is lost (MultipleChoice), or adds nothing (MultipleChoiceCounted).
int judgeMarkedWindow(Session& s, Verdict& verdict, int i, bool marked, bool missedRightCounts) {
    RunState& run = s.run;
    const TaskRecord& task = s.current();
    const ModeRules& rules = rulesOf(s);
    const bool right = windowIsRight(task, i);
    run.windowFlags[at(i)] = false;
    if (marked && right && colourRight(rules, task.format)) {
        run.windowRight[at(i)] = true;
        verdict.windows[at(i)].shade = Shade::RightWindow;
    }
    if (marked && !right) {
        if (rules.wrongColoured) verdict.windows[at(i)].shade = Shade::WrongPick;
        loseOne(run, verdict, run.position, true);
    }
    if (!marked && right) {
        if (missedRightCounts) loseOne(run, verdict, run.position, true);
        if (rules.showCorrectAndHold) {
            showCorrectWindow(s, verdict, i);
            run.holdForOk = true;
        }
    }
    return marked || (right && missedRightCounts) ? 1 : 0;
}

/// A typed line or a completion gap: coloured by the mode; a wrong one in Hint shows the
/// correct text and holds the run.
void judgeEntry(Session& s, Verdict& verdict, int j, bool right, const std::string& correct) {
    const ModeRules& rules = rulesOf(s);
    ItemShow& show = verdict.entries[at(j)];
    if (right) {
        if (colourRight(rules, s.current().format)) show.shade = Shade::RightEntry;
        return;
    }
    if (rules.showCorrectAndHold) {
        show.shade = Shade::ShownEntry;
        show.text = correct;
        s.run.holdForOk = true;
    } else if (rules.wrongColoured) {
        show.shade = Shade::WrongEntry;
    }
    loseOne(s.run, verdict, s.run.position, false);
}

void recordChoiceCodes(Session& s, Verdict& verdict) {
    const int k = s.run.position;
    for (int i = 1; i <= windowCount(s.current()); ++i)
        s.run.answerCodes[at(k)][at(i)] = s.run.marks[at(k)][at(i)] ? kMarkedCode : kUnmarkedCode;
}

void judgeSingleChoice(Session& s, Verdict& verdict) {
    offer(s.run, verdict, 1);
    const int k = s.run.position;
    for (int i = 1; i <= windowCount(s.current()); ++i) {
        JudgeWindowSingle(s, verdict, i, s.run.marks[at(k)][at(i)]);
        s.run.windowFlags[at(i)] = false;
    }
    recordChoiceCodes(s, verdict);
}

void judgeMultipleChoice(Session& s, Verdict& verdict, bool counted) {
    RunState& run = s.run;
    const int k = run.position;
    const int before = run.attemptedPoints;
    std::string letters;
    for (int i = 1; i <= windowCount(s.current()); ++i) {
        const bool marked = run.marks[at(k)][at(i)];
        if (marked) letters += static_cast<char>(s.current().optionLetters[at(i)]);
        const int points =
            counted ? JudgeWindowCounted(s, verdict, i, marked) : JudgeWindowMultiple(s, verdict, i, marked);
        offer(run, verdict, points);
    }
    std::sort(letters.begin(), letters.end());
    s.current().answerRecord += letters;
    if (!counted) run.countedPoints[at(k)] = std::max(run.attemptedPoints - before, run.errorPoints[at(k)]);
    recordChoiceCodes(s, verdict);
}

void judgeDirectEntry(Session& s, Verdict& verdict) {
    RunState& run = s.run;
    TaskRecord& task = s.current();
    const int lines = std::clamp(task.itemCount, 0, kMaxEntryFields);
    verdict.entriesReadOnly = true;
    for (int j = 1; j <= lines; ++j) {
        std::string& text = task.rightItems[at(j)];
        text = text.empty() ? std::string(1, kEmptyLine) : NormaliseTypedAnswer(text);
        if (text.empty()) text = std::string(1, kEmptyLine); // a line of spaces only
    }
    for (int j = 1; j <= lines; ++j) {
        const std::string& text = task.rightItems[at(j)];
        offer(run, verdict, 1);
        task.answerRecord += text;
        if (j < lines) task.answerRecord += kLineSeparator;
        const int variants = std::clamp(task.variantCounts[at(j)], 0, kJudgedVariants);
        bool right = false;
        for (int v = 1; v <= variants && !right; ++v)
            right = TypedAnswerMatches(text, task.variants[at(j)][at(v)]);
        right = right && !text.empty();
        judgeEntry(s, verdict, j, right, task.variants[at(j)][1]);
    }
}

void judgeSequence(Session& s, Verdict& verdict) {
    RunState& run = s.run;
    TaskRecord& task = s.current();
    const int k = run.position;
    const int n = windowCount(task);
    for (int i = 1; i <= n; ++i) {
        task.rightItems[at(i)] = task.options[at(i)];
        task.options[at(i)] = task.keyTexts[at(i)];
    }
    verdict.redrawInKeyOrder = rulesOf(s).showCorrectAndHold;
    if (s.sequence.exchanged || run.skipArmed) {
        for (int i = 1; i <= n; ++i)
            JudgeSequenceWindow(s, verdict, i);
    } else {
        run.errorTotal += n;
        run.errorPoints[at(k)] += n;
        verdict.errorsAdded += n;
        run.holdForOk = false;
    }
    offer(run, verdict, n);
    if (run.skipArmed) {
        verdict.next.skip = SkipPicture::NotArmed;
        run.skipArmed = false;
        run.wrongPicks[at(k)] = 0;
    }
}

void judgeMatching(Session& s, Verdict& verdict) {
    RunState& run = s.run;
    TaskRecord& task = s.current();
    const ModeRules& rules = rulesOf(s);
    const int k = run.position;
    const int left = std::clamp(task.itemCount - 1, 0, kMaxChoiceOptions);
    if (rules.holdOnDelay && s.settings.delayAfterTask) verdict.disableLetterArrows = true;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;
    for (int c = 1; c <= left; ++c) {
        offer(run, verdict, 1);
        const int chosen = matchingLetterIndex(s.matching.letters[at(c)]);
        const bool right = chosen >= 1 && task.rightItems[at(chosen)] == task.keyTexts[at(c)];
        pairs.emplace_back(task.optionLetters[at(c)], chosen >= 1 ? task.rightLetters[at(chosen)] : 0);
        run.answerCodes[at(k)][at(c)] = static_cast<std::uint8_t>(kMatchingCodeBase + chosen);
        if (right && colourRight(rules, task.format)) verdict.windows[at(c)].shade = Shade::RightWindow;
        if (!right) {
            if (rules.wrongColoured) verdict.windows[at(c)].shade = Shade::WrongPlace;
            if (rules.showCorrectAndHold) {
                verdict.disableLetterArrows = true;
                for (int r = 1; r <= std::min(task.itemCount, 8); ++r) {
                    if (task.rightItems[at(r)] == task.keyTexts[at(c)]) {
                        verdict.entries[at(c)].text =
                            std::string(1, static_cast<char>(matchingDisplayLetter(r)));
                        verdict.entries[at(c)].shade = Shade::ShownEntry;
                        break;
                    }
                }
                run.holdForOk = true;
            }
            loseOne(run, verdict, k, false);
        }
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](auto a, auto b) { return a.first < b.first; });
    for (const auto& [leftLetter, rightLetter] : pairs) {
        if (rightLetter != 0) task.answerRecord += static_cast<char>(rightLetter);
    }
}

/// The letter of the completion option whose text is `text`, '_' when none is.
char completionLetter(const TaskRecord& task, int g, const std::string& text) {
    if (text.empty()) return kEmptyLine;
    const int options = std::clamp(task.gapOptionCount, 0, kMaxGapOptions);
    for (int j = 1; j <= options; ++j) {
        if (task.variants[at(j)][at(g)] == text) return static_cast<char>(task.variantLetters[at(j)][at(g)]);
    }
    return kEmptyLine;
}

void judgeCompletion(Session& s, Verdict& verdict) {
    RunState& run = s.run;
    TaskRecord& task = s.current();
    const int gaps = std::clamp(task.gapCount, 0, kMaxCompletionGaps);
    for (int g = 1; g <= gaps; ++g)
        task.answerRecord += completionLetter(task, g, task.rightItems[at(g)]);
    verdict.lockGapLists = s.settings.delayAfterTask;
    for (int g = 1; g <= gaps; ++g) {
        offer(run, verdict, 1);
        const std::string& text = task.rightItems[at(g)];
        const bool right = !text.empty() && text == task.keyTexts[at(g)];
        judgeEntry(s, verdict, g, right, task.keyTexts[at(g)]);
    }
}

/// Restoration: the task ends when its last gap is filled, otherwise the pointer moves on.
void evaluateRestoration(Session& s, Verdict& verdict) {
    RunState& run = s.run;
    run.windowFlags[1] = true;
    if (!run.answerComplete) {
        verdict.movePointerTo = s.restoration.currentGap;
        s.restoration.pointer = PointerState::Moving;
        return;
    }
    verdict.next.sounds.push_back("Next");
    run.answerComplete = false;
    run.awaitingOk = false;
    run.okArmed = false;
    verdict.next.ok = OkPicture::Unarmed;
    if (rulesOf(s).skip) {
        run.skipArmed = true;
        verdict.next.skip = SkipPicture::Armed;
    }
    if (!rulesOf(s).wrongEndsAttempt || run.errorTotal == 0) verdict.next.markPetalAnswered = run.position;
    run.position = NextPosition(run, run.position);
    verdict.next.add(ShowNextOrFinish(s, run.position));
}

bool anyWindowFlag(const RunState& run) {
    return std::any_of(run.windowFlags.begin() + 1, run.windowFlags.end(), [](bool f) { return f; });
}

} // namespace

bool windowIsRight(const TaskRecord& task, int i) {
    return !task.keyTexts[at(i)].empty() && task.options[at(i)] == task.keyTexts[at(i)];
}

void JudgeWindowSingle(Session& s, Verdict& verdict, int i, bool marked) {
    TaskRecord& task = s.current();
    const ModeRules& rules = rulesOf(s);
    const bool right = windowIsRight(task, i);
    if (marked) task.answerRecord = std::string(1, static_cast<char>(task.optionLetters[at(i)]));
    if (marked && right && colourRight(rules, task.format)) verdict.windows[at(i)].shade = Shade::RightWindow;
    if (marked && !right) {
        if (rules.wrongColoured) verdict.windows[at(i)].shade = Shade::WrongPick;
        loseOne(s.run, verdict, s.run.position, true);
    }
    if (!marked && right && rules.showCorrectAndHold) {
        showCorrectWindow(s, verdict, i);
        s.run.holdForOk = true;
    }
}

int JudgeWindowMultiple(Session& s, Verdict& verdict, int i, bool marked) {
    return judgeMarkedWindow(s, verdict, i, marked, true);
}

int JudgeWindowCounted(Session& s, Verdict& verdict, int i, bool marked) {
    return judgeMarkedWindow(s, verdict, i, marked, false);
}

void JudgeSequenceWindow(Session& s, Verdict& verdict, int i) {
    RunState& run = s.run;
    TaskRecord& task = s.current();
    const ModeRules& rules = rulesOf(s);
    task.answerRecord += static_cast<char>(task.optionLetters[at(i)]);
    const bool right = task.rightItems[at(i)] == task.keyTexts[at(i)];
    if (right) {
        if (colourRight(rules, task.format)) verdict.windows[at(i)].shade = Shade::RightWindow;
        return;
    }
    if (rules.showCorrectAndHold) {
        verdict.windows[at(i)].shade = Shade::ShownWindow;
        run.holdForOk = true;
    } else if (rules.wrongColoured) {
        verdict.windows[at(i)].shade = Shade::WrongPlace;
    }
    loseOne(run, verdict, run.position, true);
}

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
    run.done[at(k)] = true;
    const ModeRules& rules = rulesOf(s);

    const FormatTraits& traits = formatTraits(task.format);
    if (traits.judgedPerSymbol) {
        evaluateRestoration(s, verdict);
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
        switch (task.format) {
        case TaskFormat::SingleChoice:
            judgeSingleChoice(s, verdict);
            break;
        case TaskFormat::MultipleChoice:
            judgeMultipleChoice(s, verdict, false);
            break;
        case TaskFormat::MultipleChoiceCounted:
            judgeMultipleChoice(s, verdict, true);
            break;
        case TaskFormat::DirectEntry:
            judgeDirectEntry(s, verdict);
            break;
        case TaskFormat::Sequence:
            judgeSequence(s, verdict);
            break;
        case TaskFormat::Matching:
            judgeMatching(s, verdict);
            break;
        case TaskFormat::Completion:
            judgeCompletion(s, verdict);
            break;
        case TaskFormat::Restoration:
            break;
        }
    }
    verdict.answerRecord = task.answerRecord;
    verdict.answerCodes = run.answerCodes[at(k)];
    verdict.holdForOk = run.holdForOk;

    verdict.next.showRunningResult = rules.runningResult == RunningResult::Always;
    if (!rules.wrongEndsAttempt || run.errorTotal == 0) verdict.next.markPetalAnswered = k;
    run.answerComplete = false;
    if (run.holdForOk) {
        run.awaitingOk = true;
        run.okArmed = true;
        verdict.next.ok = OkPicture::Armed;
    } else {
        run.position = NextPosition(run, k);
        verdict.next.add(ShowNextOrFinish(s, run.position));
    }
    return verdict;
}

} // namespace znannia
