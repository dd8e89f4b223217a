#include "DropDownMenu.h"

#include "platform/Cp1251.h"
#include "platform/gui/Fonts.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cmath>

namespace znannia {

namespace {

constexpr int kBaseFontSize = 10;
constexpr double kHeightFactor = 1.7; // the window reaches 1.7 label heights below the last label
// The separator: a line of underscores, cut off by the window's right edge.
constexpr const char* kSeparatorText = "______________________________________________";

constexpr const char* kEntryFamily = "Arial Narrow";

QSize extentOf(const DropDownMenu& menu, const std::string& text) {
    return fonts::unicodeTextExtent(FontSpec{.family = kEntryFamily, .size = menu.fontSize},
                                    QString::fromStdString(text));
}

void showLabel(DropDownLabel& label, std::string text, int left, int top) {
    label.text = std::move(text);
    label.note.clear();
    label.left = left;
    label.top = top;
    label.shown = true;
}

int heightBelow(const DropDownMenu& menu, int n) {
    const DropDownLabel& label = menu[n];
    return label.top + static_cast<int>(std::lround(kHeightFactor * extentOf(menu, label.text).height()));
}

// The separator and the three command entries under the names, whose last top is `last`; then the
// window's size.
void placeResultsCommands(DropDownMenu& menu, int last, bool nextPage, int count, const ScaleFactors& s) {
    const int left = s.sm(6);
    showLabel(menu[kSeparatorLabel], kSeparatorText, left, last + s.sm(10));
    showLabel(menu[kClearLabel], kClearEntry, left, last + s.sm(30));
    showLabel(menu[kMonitoringLabel], kMonitoringEntry, left, last + s.sm(10) + s.sm(40));
    DropDownLabel& next = menu[kNextPageLabel];
    next.text = kNextPageEntry;
    next.left = left;
    next.top = last + s.sm(10) + s.sm(60);
    next.shown = nextPage;
    int width = s.sm(10) + extentOf(menu, kMonitoringEntry).width() + menu.fontSize;
    // The names with their pupils, as wide as they are; a later page never narrows the window.
    for (int n = 1; n <= kResultsPageSize; ++n) {
        const DropDownLabel& label = menu[n];
        if (label.shown && !label.text.empty())
            width = std::max(width, label.left + dropDownLabelBox(menu, n).width + menu.fontSize);
    }
    menu.window.width = std::max(width, menu.window.width);
    // With exactly 15 names the window keeps the room of the next-page entry it does not show.
    menu.window.height = heightBelow(menu, count > kResultsPageSize - 1 ? kNextPageLabel : kMonitoringLabel);
}

// Fills the name labels 1..15 from the names at firstName + 1 onward (prefixes count from 1);
// labels past the last name are emptied in place. Returns the top of the last label that is
// still placed (0 when none is).
int fillResultNames(DropDownMenu& menu, const ResultFileCount& results, const StoredRunPupils& pupils,
                    int firstName, const ScaleFactors& s) {
    int last = 0;
    for (int i = 0; i < kResultsPageSize; ++i) {
        DropDownLabel& label = menu[i + 1];
        const int n = firstName + i + 1;
        if (n <= results.count && n <= kMaxCountedResults) {
            showLabel(label, results.prefixes[static_cast<std::size_t>(n)], s.sm(10), s.sm(i * 20 + 5));
            label.note = cp1251ToUtf8(pupils[static_cast<std::size_t>(n)]);
            last = label.top;
        } else {
            label.text.clear();
            label.note.clear();
            if (label.shown) last = label.top;
        }
    }
    return last;
}

} // namespace

QFont dropDownFont(int points) {
    return fonts::toQFont(kEntryFamily, points);
}

int dropDownNoteOffset(const DropDownMenu& menu, int n) {
    return extentOf(menu, menu[n].text).width() + menu.fontSize;
}

Box dropDownLabelBox(const DropDownMenu& menu, int n) {
    const DropDownLabel& label = menu[n];
    const QSize extent = extentOf(menu, label.text);
    const int width = label.note.empty() ? extent.width()
                                         : dropDownNoteOffset(menu, n) + extentOf(menu, label.note).width();
    return {label.left, label.top, width, extent.height()};
}

int dropDownLabelAt(const DropDownMenu& menu, int x, int y) {
    for (int n = 1; n <= kDropDownLabels; ++n) {
        const DropDownLabel& label = menu[n];
        if (!label.shown || !label.enabled || n == kSeparatorLabel || label.text.empty()) continue;
        if (dropDownLabelBox(menu, n).contains(x, y)) return n;
    }
    return 0;
}

void ResetDropDown(DropDownMenu& menu, Rgb windowColour, const ScaleFactors& scale) {
    menu.colour = windowColour;
    menu.fontSize = scale.sm(kBaseFontSize);
    for (DropDownLabel& label : menu.labels) {
        label.shown = false;
        label.lit = false;
        label.enabled = true;
    }
    menu.shown = false;
    menu.list = DropDownList::None;
}

void FillTestList(DropDownMenu& menu, const std::array<std::string, kListedTests + 1>& tests,
                  const ScaleFactors& s, Point origin) {
    menu.window.left = origin.x;
    menu.window.top = origin.y;
    const int left = s.sm(5);
    int last = 0;
    int width = 0;
    for (int i = 0; i < kListEntries; ++i) {
        const std::string& name = tests[static_cast<std::size_t>(i)];
        if (name.empty()) continue;
        DropDownLabel& label = menu[i + 1];
        showLabel(label, name, left, s.sm(5) + i * s.sm(20));
        last = label.top;
        width = std::max(width, extentOf(menu, name).width() + left + menu.fontSize);
    }
    showLabel(menu[kSeparatorLabel], kSeparatorText, left, last + s.sm(10));
    showLabel(menu[kHelpLabel], kHelpEntry, left, last + s.sm(30));
    // "Довідка" counts too, so that a set without tests still shows its entry whole.
    width = std::max(width, extentOf(menu, kHelpEntry).width() + left + menu.fontSize);
    menu.window.width = width;
    menu.window.height = heightBelow(menu, kHelpLabel);
    menu.list = DropDownList::Tests;
    menu.shown = true;
}

void FillResultsList(DropDownMenu& menu, const ResultFileCount& results, const StoredRunPupils& pupils,
                     bool monitoringFile, const ScaleFactors& s, Point origin) {
    menu.window.left = origin.x;
    menu.window.top = origin.y;
    menu.window.width = 0;
    const int last = fillResultNames(menu, results, pupils, 0, s);
    menu[kMonitoringLabel].enabled = monitoringFile;
    placeResultsCommands(menu, last, results.count > kResultsPageSize, results.count, s);
    menu.list = DropDownList::Results;
    menu.shown = true;
}

bool ShowResultsPage(DropDownMenu& menu, const ResultFileCount& results, const StoredRunPupils& pupils,
                     int firstName, const ScaleFactors& s) {
    const int last = fillResultNames(menu, results, pupils, firstName, s);
    const bool more = results.count > firstName + kResultsPageSize;
    placeResultsCommands(menu, last, more, results.count, s);
    return more;
}

bool LightDropDownLabel(DropDownMenu& menu, int n) {
    bool changed = false;
    for (int i = 1; i <= kDropDownLabels; ++i) {
        const bool lit = i == n;
        if (menu[i].lit != lit) changed = true;
        menu[i].lit = lit;
    }
    return changed;
}

} // namespace znannia
