#include "CompletionFormat.h"

#include "run/formats/FormatInput.h"
#include "run/formats/Judging.h"

#include <algorithm>

namespace znannia {

namespace {

constexpr char kNoOption = '_';

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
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

int completionGapCount(const TaskRecord& task) {
    return std::clamp(task.gapCount, 0, kMaxCompletionGaps);
}

GapChoices FillGapList(const TaskRecord& task, int g) {
    GapChoices choices;
    if (g < 1 || g > kMaxCompletionGaps) return choices;
    for (int j = 1; j <= kMaxGapOptions; ++j) {
        const std::string& option = task.variants[at(j)][at(g)];
        if (option.size() > choices.longest.size()) choices.longest = option;
        if (!option.empty()) choices.options.push_back(option);
    }
    return choices;
}

bool everyGapChosen(const TaskRecord& task) {
    // Only the gaps the text marks get a list.
    const auto markers =
        std::count(task.options[1].begin(), task.options[1].end(), static_cast<char>(kCompletionGapMark));
    const int gaps = std::min(completionGapCount(task), static_cast<int>(markers));
    for (int g = 1; g <= gaps; ++g) {
        if (task.rightItems[at(g)].empty() && !FillGapList(task, g).options.empty()) return false;
    }
    return true;
}

InputChange ChooseGapOption(Session& s, int g, std::string_view option) {
    InputChange change;
    if (!taskOpen(s, TaskFormat::Completion)) return change;
    TaskRecord& task = s.current();
    if (g < 1 || g > completionGapCount(task) || option.empty()) return change;
    task.rightItems[at(g)] = std::string(option);
    change.accepted = true;
    change.window = g;
    if (!s.run.answerComplete && everyGapChosen(task)) openAnswer(s, change.effects, true);
    return change;
}

namespace completion {

void prepare(Session& s, RunEffects& fx) {
    if (everyGapChosen(s.current())) openAnswer(s, fx, true);
}

void hint(Session& s, HintShow& hint) {
    const TaskRecord& task = s.current();
    for (int g = 1; g <= completionGapCount(task); ++g)
        hint.entryTexts[at(g)] = task.keyTexts[at(g)];
    s.run.windowFlags[1] = true;
}

void judge(Session& s, Verdict& verdict) {
    TaskRecord& task = s.current();
    const int gaps = completionGapCount(task);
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

} // namespace completion
} // namespace znannia
