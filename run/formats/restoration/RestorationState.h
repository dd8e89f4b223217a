#pragma once
// The restoration task being answered: its text grid (which closing-up may change), its gaps in
// order, and where the pointer stands. Built from the task record when the task is presented;
// nothing here survives the task.
#include "content/TaskTable.h"

#include <array>
#include <cstdint>
#include <string>

namespace znannia {

inline constexpr int kMaxRestorationGaps = 90;
inline constexpr std::uint8_t kEraseSymbol = 187; // "»" in the palette: deletes its cell
inline constexpr std::uint8_t kBackspaceCode = 8; // the erase key, judged as kEraseSymbol
inline constexpr std::uint8_t kSkipSymbol = 152;  // judged at a gap that is skipped
inline constexpr std::uint8_t kEmptyCell = 0;     // a cell freed by closing up: background
inline constexpr int kHintBlinkCounts = 21;
inline constexpr int kMaxSlowness = 3;

/// One gap of the grid: the cell it stands in (1..90, moved left by closing-up), the symbol
/// that belongs there and its raise code (0 normal, 1 lowered, 2 raised).
struct GridGap {
    int cell = 1;
    std::uint8_t symbol = ' ';
    int raise = 0;
};

/// Where the pointer is between symbols.
enum class PointerState {
    Moving,  // between gaps: symbols are judged but not counted
    AtRest,  // waiting for the symbol of the current gap
    Stopped, // a wrong symbol stopped it (Hint: blinking the hint; Credit: ends the task)
};

struct RestorationState {
    std::array<std::uint8_t, kRestorationCells + 1> cells{}; // 1..90
    std::array<int, kRestorationCells + 1> raise{};          // 1..90
    bool closingUp = false;
    std::array<GridGap, kMaxRestorationGaps + 1> gaps{}; // 1..gapTotal
    int gapTotal = 0;
    std::string palette; // 18 positions, '_' empty

    int currentGap = 0; // 1..gapTotal while answering; 0 before the pointer starts
    PointerState pointer = PointerState::Moving;
    bool justHinted = false; // the hint blinked at this gap: the next symbols are not counted
    int blinkCount = 0;      // 0 when no blink runs, else 1..21
    int slowness = 1;        // 0 jumps, 3 slowest
};

/// The row (0..5) and column (0..14) of a cell 1..90.
inline int cellRow(int cell) {
    return (cell - 1) / kGridColumns;
}
inline int cellColumn(int cell) {
    return (cell - 1) % kGridColumns;
}

} // namespace znannia
