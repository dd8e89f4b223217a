#pragma once
// The drop-down window of the main menu, as the model holds it: 24 labels, of which Label1 to
// Label20 hold list entries (Label16, Label17 and Label18 double as the Results commands "Очистка ",
// "Моніторинг" and the next-page entry), Label21 is "Довідка" and Label24 a separator line. The
// Test list and the Results list fill and place them here; the menu window only shows them.
#include "content/TestPackage.h"
#include "platform/Rgb.h"
#include "platform/Scaling.h"
#include "results/ResultReview.h"
#include "shell/Box.h"
#include "shell/MainLayout.h"

#include <QFont>

#include <array>
#include <string>

namespace znannia {

inline constexpr int kDropDownLabels = 24;
inline constexpr int kListEntries = 20;     // Label1..Label20
inline constexpr int kResultsPageSize = 15; // result names per page of the Results list
inline constexpr int kClearLabel = 16;
inline constexpr int kMonitoringLabel = 17;
inline constexpr int kNextPageLabel = 18;
inline constexpr int kHelpLabel = 21;
inline constexpr int kSeparatorLabel = 24;

inline constexpr Rgb kEntryNavy{0, 0, 128};
inline constexpr Rgb kEntryLit{255, 255, 0}; // the entry under the pointer
inline constexpr Rgb kEntryDisabled{128, 128, 128};
inline constexpr Rgb kEntryNote{72, 72, 112}; // the pupil's name beside a result file's name

/// The texts of the command entries (UTF-8), spaces included.
inline constexpr const char* kClearEntry = "Очистка ";
inline constexpr const char* kMonitoringEntry = "Моніторинг";
inline constexpr const char* kNextPageEntry = "      ---->";
inline constexpr const char* kHelpEntry = "Довідка";

struct DropDownLabel {
    std::string text; // UTF-8
    std::string note; // UTF-8, drawn after the text (a result file's pupil); not part of the entry
    int left = 0;
    int top = 0;
    bool shown = false;
    bool enabled = true;
    bool lit = false; // yellow: the pointer is over it
};

/// Which list the window shows (the dispatcher does not read it: it decides by the captions).
enum class DropDownList { None, Tests, Results };

struct DropDownMenu {
    std::array<DropDownLabel, kDropDownLabels + 1> labels{}; // 1..24; 0 unused
    Box window;                                              // screen coordinates
    int fontSize = 10;                                       // points
    Rgb colour{200, 192, 176};
    bool shown = false;
    DropDownList list = DropDownList::None;

    DropDownLabel& operator[](int n) { return labels[static_cast<std::size_t>(n)]; }
    const DropDownLabel& operator[](int n) const { return labels[static_cast<std::size_t>(n)]; }
};

/// The entries' font: "Arial Narrow" of the menu's size.
QFont dropDownFont(int points);

/// The label's box in the window (its text's extent at the menu's font, with its note).
Box dropDownLabelBox(const DropDownMenu& menu, int n);

/// Where a label's note starts, from the label's left edge.
int dropDownNoteOffset(const DropDownMenu& menu, int n);

/// The shown, enabled label under a point of the window (0 for none; the separator never counts).
int dropDownLabelAt(const DropDownMenu& menu, int x, int y);

/// Resets the window: its colour, every label hidden, navy, of font 10 x ScaleMin; hidden.
void ResetDropDown(DropDownMenu& menu, Rgb windowColour, const ScaleFactors& scale);

/// Fills the Test list from the tests of the current set and places the window at `origin`
/// (screen coordinates).
void FillTestList(DropDownMenu& menu, const std::array<std::string, kListedTests + 1>& tests,
                  const ScaleFactors& scale, Point origin);

/// Fills the first page of the Results list from the names of the open test's result files, each
/// with its pupil's name beside it, and places the window at `origin`; "Моніторинг" is enabled
/// when the test has a monitoring file.
void FillResultsList(DropDownMenu& menu, const ResultFileCount& results, const StoredRunPupils& pupils,
                     bool monitoringFile, const ScaleFactors& scale, Point origin);

/// The next page of the Results list: the names from `firstName` (0-based) on; the labels past the
/// last name are emptied and keep their place. True when a name follows this page.
bool ShowResultsPage(DropDownMenu& menu, const ResultFileCount& results, const StoredRunPupils& pupils,
                     int firstName, const ScaleFactors& scale);

/// The pointer over label n: it turns yellow, all others navy. Returns whether anything changed.
bool LightDropDownLabel(DropDownMenu& menu, int n);

} // namespace znannia
