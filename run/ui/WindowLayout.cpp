/*
 * Works out where a task's answer windows stand. LayoutTaskWindows picks the window count or a
 * special placement by format and leaves the plain stacks to LayoutWindows, which scales a row of
 * design values. answerWindowCount gives the matching number of windows, so both must treat a
 * format alike.
 */
#include "WindowLayout.h"

#include <algorithm>
#include <array>

namespace znannia {
namespace {

// The row at index 0 is a filler that lets the window count serve as the index. The step less the
// height is the gap: four windows are 120 high and 130 apart, ending at 30 + 3 * 130 + 120 = 540.
struct Row {
    int top, height, step; // design base
};

// By the number of windows 1..7.
constexpr std::array<Row, 8> kRows = {{
    {0, 0, 0},
    {95, 250, 230},
    {65, 170, 230},
    {30, 140, 175},
    {30, 120, 130},
    {30, 103, 101},
    {25, 87, 85},
    {25, 75, 73},
}};

constexpr int kLeft = 30;
constexpr int kRightMargin = 40;
constexpr int kCompletionTop = 35;
constexpr int kCompletionHeight = 330;
constexpr int kCompletionTallHeight = 500;
constexpr int kRestorationSide = 385; // the grid window's width, and the width it is centred in
constexpr int kRestorationTop = 25;
constexpr int kRestorationHeight = 310;

} // namespace

WindowLayout LayoutWindows(int n, const AnswerGeometry& g, const WindowLayout& previous) {
    // Checked before the table is read, so a count outside the range cannot index past it.
    if (n < 1 || n > kMaxChoiceOptions) return previous;
    const Row& row = kRows[static_cast<std::size_t>(n)];
    WindowLayout l;
    l.left = g.sx(kLeft);
    l.width = g.area.width() - l.left - g.sx(kRightMargin);
    l.top = g.sy(row.top);
    l.height = g.sy(row.height);
    l.step = g.sy(row.step);
    return l;
}

WindowLayout LayoutTaskWindows(const TaskRecord& task, const AnswerGeometry& g,
                               const WindowLayout& previous) {
    switch (task.format) {
    case TaskFormat::Completion: {
        // Takes left and width from the one-window row; top and height are replaced below.
        WindowLayout l = LayoutWindows(1, g, previous);
        l.top = g.sy(kCompletionTop);
        // A text of 249 bytes gets height 330, one of 250 gets 500, before scaling.
        const bool tall = static_cast<int>(task.options[1].size()) >= kCompletionTallText;
        l.height = g.sy(tall ? kCompletionTallHeight : kCompletionHeight);
        return l;
    }
    case TaskFormat::Restoration: {
        // The step stays as it was, which does not matter for a single window: window 1 adds 0 *
        // step.
        WindowLayout l = previous;
        l.width = g.sm(kRestorationSide);
        l.top = g.sy(kRestorationTop);
        l.height = g.sm(kRestorationHeight);
        // Stays at 0 when the window is wider than the span it is centred in.
        l.left = std::max(0, divTrunc(g.sx(kRestorationSide) - l.width, 2));
        return l;
    }
    case TaskFormat::Matching:
        return LayoutWindows(task.itemCount - 1, g, previous);
    default:
        return LayoutWindows(task.itemCount, g, previous);
    }
}

int answerWindowCount(const TaskRecord& task) {
    switch (task.format) {
    case TaskFormat::Completion:
    case TaskFormat::Restoration:
        return 1;
    case TaskFormat::Matching:
        // One item gives 0 windows here, while LayoutWindows keeps the previous layout for that
        // count.
        return std::clamp(task.itemCount - 1, 0, kMaxChoiceOptions);
    default:
        return std::clamp(task.itemCount, 0, kMaxChoiceOptions);
    }
}

} // namespace znannia
