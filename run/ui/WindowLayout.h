#pragma once
// The stacked answer windows of a task: where window 1 starts, how tall each window is and how far
// apart they are, recomputed for every task from the number of windows. Values are pixels inside
// the answer area.
#include "content/TaskTable.h"
#include "run/ui/AnswerGeometry.h"

#include <QRect>

namespace znannia {

inline constexpr int kCompletionTallText =
    250; // characters from which a completion text gets the tall window

struct WindowLayout {
    int left = 0;
    int width = 0;
    int top = 0;    // top of window 1
    int height = 0; // of one window
    int step = 0;   // from the top of one window to the top of the next

    /// Window i (1-based) inside the answer area.
    QRect window(int i) const { return QRect(left, top + (i - 1) * step, width, height); }
    friend bool operator==(const WindowLayout&, const WindowLayout&) = default;
};

/// The layout of n stacked windows (1..7); other values of n leave `previous` as it was.
WindowLayout LayoutWindows(int n, const AnswerGeometry& geometry, const WindowLayout& previous = {});

/// The layout a task's format asks for: n windows for the choice formats, DirectEntry and
/// Sequence, n - 1 left items for Matching, one window holding the whole text for Completion
/// (taller for long texts) and the centred grid window of Restoration.
WindowLayout LayoutTaskWindows(const TaskRecord& task, const AnswerGeometry& geometry,
                               const WindowLayout& previous = {});

/// How many answer windows a task shows (Matching: its left items; Completion and Restoration:
/// one), at most seven.
int answerWindowCount(const TaskRecord& task);

} // namespace znannia
