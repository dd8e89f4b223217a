#pragma once
// DrawRestorationGrid: the text window of a restoration task — 90 character cells in 6 rows of 15,
// some lowered or raised, with the gaps shown as "…" — or the picture that replaces them, framed,
// over the answer area's background. The caller copies the result to the main window.
#include "config/DecorChoices.h"
#include "content/TaskTable.h"

#include "content/typeset/SlotBackdrop.h"
#include "platform/gui/Image24.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace znannia {

/// Raise code of a cell or gap: the digit in the task's body.
enum class CellRaise { Normal = 0, Lowered = 1, Raised = 2 };

/// How a body or symbol code is drawn: the family, the code drawn in it and a vertical shift in
/// points before scaling (negative is up).
struct CellGlyph {
    const char* family;
    unsigned char code;
    int shift;
};

/// The special drawing of the grid's cell characters (a code outside the table is itself in
/// "Courier New").
CellGlyph restorationCellGlyph(unsigned char bodyCode);

/// The glyph of a symbol given in a gap or on a palette key (the erase symbol shows "←").
CellGlyph restorationSymbolGlyph(unsigned char symbolCode);

/// Top-left of cell 1..90's character: x from the text window's left, y from the answer area's
/// top, scaled by the smaller screen scale.
QPoint restorationCellOrigin(int cell, double scaleMin);

struct RestorationGridRequest {
    const TaskRecord* task = nullptr; // `options`[1]: picture name or empty; `options`[2]: body
    std::filesystem::path testFolder;
    QSize answerArea;      // the answer area's size
    QPoint areaOnWindow;   // the answer area's place on the window background
    QRect textWindow;      // the restoration text window inside the answer area
    double scaleMin = 1.0; // the smaller screen scale
    Rgb frameColour = kFrameColour;
    /// While a finished run is reviewed: the symbols the pupil entered, gap by gap (`answerRecord`).
    std::optional<std::string_view> enteredSymbols;
};

struct RestorationGridOutcome {
    Image24 image;     // of the answer area's size
    std::string error; // UTF-8: why the task's picture could not be drawn (the cells are drawn then)
};

RestorationGridOutcome DrawRestorationGrid(const SlotBackdrop& backdrop,
                                           const RestorationGridRequest& request);

} // namespace znannia
