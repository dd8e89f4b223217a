/*
 * Lets the pupil give letters to left items, then scores them by the text behind each letter. The
 * chosen letters live in s.matching.letters, with 0 for none; ChooseMatchingLetter changes them
 * and judge reads them back through matchingLetterIndex. A right answer is found by comparing
 * rightItems with keyTexts, so it does not depend on the order in which the right list currently
 * stands. Answer codes are written by both skip and judge, in the same 13-based form.
 */
#include "MatchingFormat.h"

#include "run/ModeRules.h"
#include "run/ServingOrder.h"
#include "run/formats/FormatInput.h"
#include "run/formats/Judging.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace znannia {

namespace {

// The bytes are not consecutive: the seventh letter is 0xAA, between 0xC5 and 0xC6. An index
// therefore has to be looked up here and cannot be computed from the byte.
constexpr std::uint8_t kDisplayLetters[kMatchingLetters] = {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xAA, 0xC6};
constexpr std::uint8_t kCodeBase = 13; // answer codes: 13 + the chosen right item; 13 alone: none

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// The left side has one item fewer than itemCount, which bounds the right list in
// matchingKeyLetter: an itemCount of 5 gives 4 left items and 5 right ones.
int leftItems(const TaskRecord& task) {
    return std::clamp(task.itemCount - 1, 0, kMaxChoiceOptions);
}

std::string letterText(std::uint8_t letter) {
    return std::string(1, static_cast<char>(letter));
}

} // namespace

std::uint8_t matchingDisplayLetter(int index) {
    return index >= 1 && index <= kMatchingLetters ? kDisplayLetters[index - 1] : 0;
}

int matchingLetterIndex(std::uint8_t letter) {
    for (int s = 1; s <= kMatchingLetters; ++s) {
        if (kDisplayLetters[s - 1] == letter) return s;
    }
    return 0;
}

// The first right item with the key's text wins if several share it.
std::optional<std::uint8_t> matchingKeyLetter(const TaskRecord& task, int c) {
    for (int r = 1; r <= std::min(task.itemCount, kMatchingLetters); ++r) {
        if (task.rightItems[at(r)] == task.keyTexts[at(c)]) return matchingDisplayLetter(r);
    }
    return std::nullopt;
}

MatchingChange ChooseMatchingLetter(Session& s, int c, std::uint8_t letter) {
    MatchingChange change;
    if (!taskOpen(s, TaskFormat::Matching)) return change;
    const TaskRecord& task = s.current();
    const int left = leftItems(task);
    if (c < 1 || c > left || matchingLetterIndex(letter) == 0) return change;
    RunState& run = s.run;
    auto& letters = s.matching.letters;
    change.accepted = true;
    change.item = c;
    bool taken = false;
    for (int other = 1; other <= left; ++other)
        taken = taken || (other != c && letters[at(other)] == letter);
    // A letter held by another item stays there, and the item being changed loses its own. If item
    // 1 holds 0xC0 and item 2 holds 0xC1, choosing 0xC0 for item 2 leaves item 2 at 0. The answer
    // is then incomplete, so OK has to be disarmed as well.
    if (taken && letters[at(c)] != letter) {
        letters[at(c)] = 0;
        run.marks[at(run.position)][at(c)] = false;
        change.refused = true;
        run.awaitingOk = false;
        run.answerComplete = false;
        armOk(s, change.effects, false);
    } else {
        letters[at(c)] = letter;
        change.letter = letter;
        run.marks[at(run.position)][at(c)] = true;
        armSkip(s, change.effects, false);
        // OK is armed once no left item is at 0; changing a letter afterwards to another free one
        // keeps it armed.
        bool all = left >= 1;
        for (int item = 1; item <= left; ++item)
            all = all && letters[at(item)] != 0;
        if (all) {
            run.awaitingOk = true;
            run.answerComplete = true;
            armOk(s, change.effects, true);
        }
    }
    // An item without a letter maps to index 0, so slot 0 gathers the empty items and is cleared
    // after the loop.
    for (int item = 1; item <= left; ++item)
        change.lettersInUse[at(matchingLetterIndex(letters[at(item)]))] = true;
    change.lettersInUse[0] = false;
    return change;
}

namespace matching {

void skip(Session& s, RunEffects& fx) {
    const int left = leftItems(s.current());
    // The bare base code marks an item as unanswered, the same value judge writes when no letter
    // was chosen.
    for (int c = 1; c <= left; ++c)
        s.run.answerCodes[at(s.run.position)][at(c)] = kCodeBase;
    scoreSkippedTask(s, fx, left);
}

void hint(Session& s, HintShow& hint) {
    TaskRecord& task = s.current();
    hint.disableLetterArrows = true;
    for (int c = 1; c <= leftItems(task); ++c) {
        hint.windowsShown[at(c)] = true;
        if (const auto letter = matchingKeyLetter(task, c)) hint.entryTexts[at(c)] = letterText(*letter);
    }
    shuffleMatchingRightList(task, s.random, false);
}

void judge(Session& s, Verdict& verdict) {
    RunState& run = s.run;
    TaskRecord& task = s.current();
    const int k = run.position;
    if (modeRules(s.mode()).holdOnDelay && s.settings.delayAfterTask) verdict.disableLetterArrows = true;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;
    for (int c = 1; c <= leftItems(task); ++c) {
        offerPoints(s, verdict, 1);
        const int chosen = matchingLetterIndex(s.matching.letters[at(c)]);
        // Comparing texts instead of positions accepts either of two right items with identical
        // text. The check on chosen comes first because index 0 means no letter.
        const bool right = chosen >= 1 && task.rightItems[at(chosen)] == task.keyTexts[at(c)];
        pairs.emplace_back(task.optionLetters[at(c)], chosen >= 1 ? task.rightLetters[at(chosen)] : 0);
        // Choosing the third right item stores 13 + 3 = 16.
        run.answerCodes[at(k)][at(c)] = static_cast<std::uint8_t>(kCodeBase + chosen);
        const ItemOutcome outcome = right ? ItemOutcome::Right : ItemOutcome::Wrong;
        showJudged(s, verdict, ItemKind::Window, c, outcome);
        if (showJudged(s, verdict, ItemKind::Entry, c, outcome) == Shade::ShownEntry) {
            verdict.disableLetterArrows = true;
            if (const auto letter = matchingKeyLetter(task, c))
                verdict.entries[at(c)].text = letterText(*letter);
        }
        if (!right) loseOne(s, verdict, false);
    }
    // Items are judged in display order but recorded by left letter, which makes the record
    // independent of how the left side was arranged. Left letters C, A, B answered with 2, 1 and
    // nothing give "12": the unanswered item adds no character.
    std::stable_sort(pairs.begin(), pairs.end(), [](auto a, auto b) { return a.first < b.first; });
    for (const auto& [leftLetter, rightLetter] : pairs) {
        if (rightLetter != 0) task.answerRecord += static_cast<char>(rightLetter);
    }
}

} // namespace matching
} // namespace znannia
