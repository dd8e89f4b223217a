#include "CompletionFormat.h"

#include "run/formats/Judging.h"

#include <algorithm>

namespace znannia::completion {

namespace {

constexpr char kNoOption = '_';

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

int gapCount(const TaskRecord& task) {
    return std::clamp(task.gapCount, 0, kMaxCompletionGaps);
}

/// The letter of gap g's option whose text is `text`, '_' when none is.
char optionLetter(const TaskRecord& task, int g, const std::string& text) {
    if (text.empty()) return kNoOption;
    const int options = std::clamp(task.gapOptionCount, 0, kMaxGapOptions);
    for (int j = 1; j <= options; ++j) {
        if (task.variants[at(j)][at(g)] == text) return static_cast<char>(task.variantLetters[at(j)][at(g)]);
    }
    return kNoOption;
}

} // namespace

void hint(Session& s, HintShow& hint) {
    const TaskRecord& task = s.current();
    for (int g = 1; g <= gapCount(task); ++g)
        hint.entryTexts[at(g)] = task.keyTexts[at(g)];
    s.run.windowFlags[1] = true;
}

void judge(Session& s, Verdict& verdict) {
    TaskRecord& task = s.current();
    const int gaps = gapCount(task);
    for (int g = 1; g <= gaps; ++g)
        task.answerRecord += optionLetter(task, g, task.rightItems[at(g)]);
    verdict.lockGapLists = s.settings.delayAfterTask;
    for (int g = 1; g <= gaps; ++g) {
        offerPoints(s, verdict, 1);
        const std::string& text = task.rightItems[at(g)];
        const bool right = !text.empty() && text == task.keyTexts[at(g)];
        const ItemOutcome outcome = right ? ItemOutcome::Right : ItemOutcome::Wrong;
        if (showJudged(s, verdict, ItemKind::Entry, g, outcome) == Shade::ShownEntry)
            verdict.entries[at(g)].text = task.keyTexts[at(g)];
        if (!right) loseOne(s, verdict, false);
    }
}

} // namespace znannia::completion
