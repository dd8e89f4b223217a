#pragma once
// The in-memory form of a test: its title and up to 50 tasks in fixed slots. All texts are cp1251
// bytes as they stand in the task file. Positions, windows, items and gaps count from 1; index 0
// of every 1-based array is unused.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace znannia {

/// Task format codes, stored as one raw byte at the start of a record's format line.
enum class TaskFormat : std::int32_t {
    SingleChoice = 0,
    MultipleChoice = 1,
    DirectEntry = 2,
    Sequence = 3,
    Matching = 4,
    Restoration = 5,
    MultipleChoiceCounted = 6,
    Completion = 7,
};

inline constexpr int kMaxTasks = 50;  // tasks read from a task file
inline constexpr int kTaskSlots = 60; // slots 0..60; slot 0 is scratch for moving records
inline constexpr int kTextSlots = 13; // options, items, gaps per task (1..13)
inline constexpr int kMaxChoiceOptions = 7;
inline constexpr int kMaxEntryFields = 3;
inline constexpr int kMaxCompletionGaps = 10;
inline constexpr int kMaxGapOptions = 12;
inline constexpr unsigned char kCompletionGapMark = 0x8B; // "‹": a gap in a completion text
inline constexpr int kRestorationCells = 90;
inline constexpr int kGridColumns = 15; // the restoration grid: 6 rows of 15 cells
inline constexpr int kGridRows = 6;
inline constexpr int kPaletteKeys = 18;

// The body of a restoration task, by 1-based byte position: the 90 cells row by row, one raise
// digit per cell ('0' normal, '1' lowered, '2' raised), the closing-up flag, then one group per
// gap of three bytes: the cell number plus 40, the symbol that belongs there, its raise digit.
inline constexpr std::size_t kRestorationRaiseStart = 91;
inline constexpr std::size_t kRestorationClosingFlag = 181;
inline constexpr std::size_t kRestorationGapsStart = 182;
inline constexpr std::size_t kRestorationGapBytes = 3;
inline constexpr int kRestorationCellOffset = 40;
inline constexpr char kNoClosingUpMark = '+'; // any other flag byte lets the erase symbol close up

template <class T> using Slots13 = std::array<T, kTextSlots + 1>;

/// One task of the table (and, during a run, the values that travel with it when records are
/// permuted: `servedOrder` and `answerRecord`). A new field must also be cleared by
/// clearTaskSlots (content/TestFile.cpp) and kept by the run journal (run/RunJournal.cpp).
struct TaskRecord {
    TaskFormat format = TaskFormat::SingleChoice; // 0 in an empty slot
    std::string question;
    std::int32_t itemCount = 0;
    std::int32_t points = 0;
    std::int32_t correctCount = 1;
    Slots13<std::string> options;
    Slots13<std::uint8_t> optionLetters{};
    Slots13<std::string> rightItems;
    Slots13<std::uint8_t> rightLetters{};
    Slots13<std::string> keyTexts;
    Slots13<Slots13<std::string>> variants; // [field or option][variant or gap]
    std::array<std::int32_t, kMaxEntryFields + 1> variantCounts{};
    Slots13<Slots13<std::uint8_t>> variantLetters{}; // completion: [option][gap]
    std::int32_t gapCount = 1;
    std::int32_t gapOptionCount = 1;
    bool noExtraRightItem = false;

    // Run values that move with the record.
    std::int32_t servedOrder = 0; // composed number of the task held in this slot
    std::string answerRecord;     // what the pupil answered, built by evaluation

    friend bool operator==(const TaskRecord&, const TaskRecord&) = default;
};

/// The task table: slots 0..60, one owner for the program's life.
struct TaskTable {
    std::string title; // TestTitle: the first line of the task file
    std::array<TaskRecord, kTaskSlots + 1> slots;

    TaskRecord& operator[](int slot) { return slots[static_cast<std::size_t>(slot)]; }
    const TaskRecord& operator[](int slot) const { return slots[static_cast<std::size_t>(slot)]; }

    friend bool operator==(const TaskTable&, const TaskTable&) = default;
};

/// The caption the run shows for a task of this format ("Множинний вибір-" + count for the
/// counted form), in cp1251.
std::string formatCaption(const TaskRecord& task);

} // namespace znannia
