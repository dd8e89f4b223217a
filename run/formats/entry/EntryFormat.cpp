/*
 * Holds the lines of a typed-answer task in the current record's rightItems from presentation to
 * judging. prepare empties those slots, TypeEntryText overwrites one while the task is open, and
 * judge tidies them in place before scoring. Every loop and check takes its bound from
 * entryFieldCount, so a slot outside the shown lines is never touched.
 */
#include "EntryFormat.h"

#include "run/formats/FormatInput.h"
#include "run/formats/Judging.h"
#include "run/formats/entry/TypedAnswer.h"

#include <algorithm>

namespace znannia {

namespace {

constexpr char kEmptyLine = '_';
constexpr char kLineSeparator = '|';
constexpr int kJudgedVariants = 10;

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

int entryFieldCount(const TaskRecord& task) {
    // A stored count outside the range is cut to it, so a negative itemCount gives no lines and
    // the loops over fields do nothing.
    return std::clamp(task.itemCount, 0, kMaxEntryFields);
}

bool TypeEntryText(Session& s, int field, std::string_view text) {
    if (!taskOpen(s, TaskFormat::DirectEntry)) return false;
    if (field < 1 || field > entryFieldCount(s.current())) return false;
    // The whole line is replaced, not appended to, so the caller passes the full field text after
    // each change.
    s.current().rightItems[at(field)] = std::string(text);
    return true;
}

namespace entry {

void prepare(Session& s, RunEffects&) {
    TaskRecord& task = s.current();
    for (int j = 1; j <= entryFieldCount(task); ++j)
        task.rightItems[at(j)].clear();
}

void hint(Session& s, HintShow& hint) {
    const TaskRecord& task = s.current();
    for (int j = 1; j <= entryFieldCount(task); ++j)
        hint.entryTexts[at(j)] = task.variants[at(j)][1];
    s.run.windowFlags[1] = true;
}

void judge(Session& s, Verdict& verdict) {
    TaskRecord& task = s.current();
    const int lines = entryFieldCount(task);
    verdict.entriesReadOnly = true;
    // Tidying comes first because the answer record, the matching and the display below all read
    // the tidied text. Two spaces become an empty string in NormaliseTypedAnswer and then "_".
    for (int j = 1; j <= lines; ++j) {
        std::string& text = task.rightItems[at(j)];
        text = text.empty() ? std::string(1, kEmptyLine) : NormaliseTypedAnswer(text);
        if (text.empty()) text = std::string(1, kEmptyLine); // a line of spaces only
    }
    for (int j = 1; j <= lines; ++j) {
        const std::string& text = task.rightItems[at(j)];
        offerPoints(s, verdict, 1);
        task.answerRecord += text;
        if (j < lines) task.answerRecord += kLineSeparator;
        // At most the first ten accepted answers are compared, whatever count the task stores; a
        // count of 0 makes the line wrong.
        const int variants = std::clamp(task.variantCounts[at(j)], 0, kJudgedVariants);
        bool right = false;
        for (int v = 1; v <= variants && !right; ++v)
            right = TypedAnswerMatches(text, task.variants[at(j)][at(v)]);
        right = right && !text.empty();
        const ItemOutcome outcome = right ? ItemOutcome::Right : ItemOutcome::Wrong;
        // The line shows what was judged (tidied, "_" when empty), or the correct answer.
        const bool corrected = showJudged(s, verdict, ItemKind::Entry, j, outcome) == Shade::ShownEntry;
        verdict.entries[at(j)].text = corrected ? task.variants[at(j)][1] : text;
        if (!right) loseOne(s, verdict, false);
    }
}

} // namespace entry
} // namespace znannia
