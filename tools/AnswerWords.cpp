/*
 * Turns a pupil's answer into UTF-8 words for display. There are two sources: answerWords works
 * from a stored run, which carries the texts of its own task, while answerRecordWords decodes a
 * compact record of letters against a task passed beside it. Both collect one part per option,
 * field, item or gap and join them, with arrows where order or pairing matters and semicolons or
 * blanks elsewhere. A place left empty shows as a dash, so the position of the other parts stays
 * readable.
 */
#include "AnswerWords.h"

#include "SourceText.h"

#include "platform/Cp1251.h"

#include <algorithm>
#include <vector>

namespace znannia::tool {
namespace {

constexpr const char* kNothingGiven = "—";
constexpr char kNoChoice = '_'; // a gap or field the pupil left empty
constexpr char kFieldSeparator = '|';

std::string words(const std::string& cp1251) {
    return readableText(cp1251);
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? separator : "") + parts[i];
    return out;
}

} // namespace

// An unanswered task gives an empty string, whereas an answered choice task with nothing marked
// gives a dash, so callers can tell the two apart.
std::string answerWords(const StoredTaskAnswer& a) {
    if (!a.answered) return {};
    std::vector<std::string> parts;
    switch (a.format) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted:
        // The marks run parallel to the options; testing both lengths keeps a shorter list of
        // marks from being read past its end.
        for (std::size_t k = 0; k < a.options.size() && k < a.marked.size(); ++k)
            if (a.marked[k]) parts.push_back(words(a.options[k]));
        return parts.empty() ? kNothingGiven : joined(parts, "; ");
    case TaskFormat::DirectEntry:
        for (std::size_t k = 0; k < a.given.size(); ++k) {
            const std::string typed = a.given[k].empty() ? kNothingGiven : cp1251ToUtf8(a.given[k]);
            // One field is its answer; several are told apart by their captions.
            parts.push_back(
                a.given.size() == 1 || k >= a.options.size() ? typed : words(a.options[k]) + ": " + typed);
        }
        return joined(parts, "; ");
    case TaskFormat::Sequence:
        for (const std::string& item : a.given)
            parts.push_back(words(item));
        return joined(parts, " → ");
    case TaskFormat::Matching:
        // The loop runs over the left items, not over the answers, so a left item without a
        // partner still appears, with a dash after the arrow.
        for (std::size_t k = 0; k < a.options.size(); ++k) {
            const std::string chosen =
                k < a.given.size() && !a.given[k].empty() ? words(a.given[k]) : kNothingGiven;
            parts.push_back(words(a.options[k]) + " → " + chosen);
        }
        return joined(parts, "; ");
    case TaskFormat::Restoration:
        for (const std::string& symbol : a.given)
            parts.push_back(symbol.empty() ? kNothingGiven : readableCellSymbol(symbol[0]));
        return joined(parts, " ");
    case TaskFormat::Completion:
        for (const std::string& choice : a.given)
            parts.push_back(choice.empty() ? kNothingGiven : words(choice));
        return joined(parts, "; ");
    }
    return {};
}

std::string answerRecordWords(const TaskRecord& task, const std::string& record) {
    if (record.empty()) return {};
    // The count comes from the task record, so it is clamped before it bounds the loops over the
    // fixed slots, which are read from index 1.
    const int n = std::clamp(task.itemCount, 0, kTextSlots);
    // Finds the option by the letter stored for it, not by its position. A letter that matches no
    // option is shown as it is, so the answer does not vanish.
    const auto optionWithLetter = [&](char letter) -> std::string {
        for (int j = 1; j <= n; ++j)
            if (task.optionLetters[static_cast<std::size_t>(j)] == static_cast<std::uint8_t>(letter))
                return words(task.options[static_cast<std::size_t>(j)]);
        return std::string(1, letter);
    };
    std::vector<std::string> parts;
    switch (task.format) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted:
        for (char letter : record)
            parts.push_back(optionWithLetter(letter));
        return joined(parts, "; ");
    case TaskFormat::DirectEntry: {
        std::size_t start = 0;
        // An empty last field still counts: for "12||_" the starts are 0, 3 and 4, giving "12", a
        // dash and a dash, and the next start, 6, lies past the size 5 and ends the loop.
        for (int f = 1; start <= record.size(); ++f) {
            const std::size_t bar = std::min(record.find(kFieldSeparator, start), record.size());
            const std::string typed = record.substr(start, bar - start);
            const std::string shown =
                typed.empty() || typed == std::string(1, kNoChoice) ? kNothingGiven : cp1251ToUtf8(typed);
            parts.push_back(n > 1 && f <= n ? words(task.options[static_cast<std::size_t>(f)]) + ": " + shown
                                            : shown);
            start = bar + 1;
        }
        return joined(parts, "; ");
    }
    case TaskFormat::Sequence:
        // The letters run A, B, ... in the right order, which the key texts hold.
        for (char letter : record) {
            // 'A' gives place 1 and 'C' place 3; anything outside 1 to n is shown as the bare
            // letter.
            const int place = letter - 'A' + 1;
            parts.push_back(place >= 1 && place <= n ? words(task.keyTexts[static_cast<std::size_t>(place)])
                                                     : std::string(1, letter));
        }
        return joined(parts, " → ");
    // The right side may hold one item more than the left: an item count of 5 means 4 left items
    // and letters A to E.
    case TaskFormat::Matching: {
        // The right item chosen for each left item that got one, in the order of the left items.
        const int left = std::clamp(task.itemCount - 1, 0, kMaxChoiceOptions);
        for (char letter : record) {
            const int slot = letter - 'A' + 1;
            parts.push_back(slot >= 1 && slot <= left + 1
                                ? words(task.rightItems[static_cast<std::size_t>(slot)])
                                : std::string(1, letter));
        }
        // The record does not say which left item was skipped, so pairs are shown only when there
        // is one letter for each left item; otherwise the right items stand alone.
        if (static_cast<int>(parts.size()) == left) {
            for (int k = 1; k <= left; ++k)
                parts[static_cast<std::size_t>(k - 1)] = words(task.options[static_cast<std::size_t>(k)]) +
                                                         " → " + parts[static_cast<std::size_t>(k - 1)];
        }
        return joined(parts, "; ");
    }
    case TaskFormat::Restoration:
        for (char symbol : record)
            parts.push_back(readableCellSymbol(symbol));
        return joined(parts, " ");
    case TaskFormat::Completion: {
        const int options = std::clamp(task.gapOptionCount, 0, kMaxGapOptions);
        for (std::size_t g = 1; g <= record.size() && g <= static_cast<std::size_t>(kMaxCompletionGaps);
             ++g) {
            const char letter = record[g - 1];
            std::string chosen = kNothingGiven;
            // Options are stored per gap, so the same letter can mean different words in different
            // gaps. A letter unknown in its gap leaves the dash.
            for (int j = 1; j <= options && letter != kNoChoice; ++j)
                if (task.variantLetters[static_cast<std::size_t>(j)][g] == static_cast<std::uint8_t>(letter))
                    chosen = words(task.variants[static_cast<std::size_t>(j)][g]);
            parts.push_back(chosen);
        }
        return joined(parts, "; ");
    }
    }
    return cp1251ToUtf8(record);
}

} // namespace znannia::tool
