#pragma once
// The walk-through step of every format family in one table: after a run, or in a stored run
// under review, each step shows the task served at that position with the answers the pupil gave
// (the marked choice windows, the final order, the chosen letters, the typed lines, the chosen
// gap options, the restored symbols). The window that hosts a family's inputs puts its entry point
// into the family's row; a family without a row shows its question over a plain answer area.
#include "content/TaskTable.h"
#include "run/formats/FormatTraits.h"

#include <array>
#include <cstdint>
#include <functional>

namespace znannia {

/// What one walk-through step shows.
struct WalkThroughStep {
    int step = 0;                                       // the served position shown (1..tasks reached)
    int slot = 0;                                       // the slot of the task table holding its task
    const TaskRecord* task = nullptr;                   // that slot's task, as the run or the file left it
    const Slots13<std::uint8_t>* answerCodes = nullptr; // the answer codes of that slot
    bool storedRun = false;                             // read back from a result file (not the live run)
};

/// A family's walk-through entry point.
using FormatWalkThrough = std::function<void(const WalkThroughStep&)>;

inline constexpr int kFormatFamilies = static_cast<int>(FormatFamily::Restoration) + 1;

class FormatWalkThroughs {
  public:
    /// The family's row.
    void set(FormatFamily family, FormatWalkThrough show) { m_rows[index(family)] = std::move(show); }

    /// Shows the step by the row of its task's family; false when the family has none.
    bool show(const WalkThroughStep& step) const {
        if (!step.task) return false;
        const FormatWalkThrough& row = m_rows[index(familyOf(step.task->format))];
        if (!row) return false;
        row(step);
        return true;
    }

  private:
    static std::size_t index(FormatFamily family) { return static_cast<std::size_t>(family); }
    std::array<FormatWalkThrough, kFormatFamilies> m_rows;
};

} // namespace znannia
