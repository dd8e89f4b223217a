#pragma once
// The authoring side of the task file: builds test.txt from tasks given in their plain, composed
// form (the right option, the accepted answers as text, the correct order, matching pairs,
// restoration gaps, completion options). It computes everything the file hides — check suffixes,
// answer lines, key lines and shifted stored answers — so that LoadTestFile reads the same tasks
// back. All texts are cp1251 bytes. No text may hold CR, LF or the end-of-file byte 26; in accepted
// answers and completion options "_" stands for a space (the reader turns every "_" into one).
#include "config/InstallSettings.h"
#include "content/TaskTable.h"
#include "platform/Random.h"

#include <string>
#include <vector>

namespace znannia {

struct ComposedGap {
    std::vector<std::string> options; // the options offered in this gap, in file order
    int correct = 1;                  // 1-based index of the right option
};

struct RestorationGap {
    int cell = 1;      // 1..90
    char symbol = ' '; // the symbol that belongs in the gap
    int raise = 0;     // 0 normal, 1 lowered, 2 raised
};

/// One task as its author thinks of it.
struct ComposedTask {
    TaskFormat format = TaskFormat::SingleChoice;
    std::string question;

    // SingleChoice, MultipleChoice, MultipleChoiceCounted: the options in file order and the
    // 1-based indices of the right ones (exactly one for SingleChoice).
    // Sequence: the items in their correct order. Matching: the left items.
    // DirectEntry: the field captions.
    std::vector<std::string> options;
    std::vector<int> correct;

    // DirectEntry: the accepted answers of each field (1..13 non-empty answers per field; a space
    // may be written as a space or "_").
    std::vector<std::vector<std::string>> accepted;

    // Matching: the right item matching each left item (same count as options), and the extra
    // item that matches nothing ("--" when there is none).
    std::vector<std::string> matches;
    std::string extraRightItem = "--";

    // Restoration.
    int baseCount = 0;
    std::string cells;      // up to 90 characters, row by row, 15 a row (padded with spaces)
    std::string raiseCodes; // up to 90 digits '0', '1', '2' (padded with '0')
    bool closingUp = false; // the erase symbol deletes its cell (written as a byte other than '+')
    std::vector<RestorationGap> restorationGaps;
    std::string palette; // up to 18 symbols, "_" for an empty key (padded with "_")

    // Completion: the text with one gap mark (byte 0x8B) per gap, its gaps (every gap offers the
    // same number of options), and the count kept in itemCount.
    std::string gappedText;
    std::vector<ComposedGap> gaps;
    int completionItemCount = 1;
};

struct ComposeResult {
    bool ok = false;
    std::string bytes; // the content of test.txt
    std::string error; // why the tasks cannot be written (UTF-8), naming the task
    int errorTask = 0; // 1-based task number the error is about, 0 for the whole test
};

/// Writes the task file for a title and up to 50 tasks. Key lines are drawn from `random`,
/// avoiding key bytes that would put 26, CR or LF into a stored line or into the key line; the
/// file order of sequence items and matching right items is drawn from it too, so the file does
/// not show them in their correct order. Refuses (ok false, nothing written) every task that the
/// reader would refuse or that breaks the limits of the formats.
ComposeResult composeTestFile(const std::string& title, const std::vector<ComposedTask>& tasks,
                              const InstallSettings& install, Random& random);

} // namespace znannia
