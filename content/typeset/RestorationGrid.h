#pragma once
// DrawRestorationGrid: the text window of a restoration task — 90 character cells in 6 rows of 15,
// some lowered or raised, with the gaps shown as "…" — or the picture that replaces them, framed,
// over the answer area's background. The caller copies the result to the main window.
//
// What the grid shows is a RestorationGridContent (the cells' characters, their raise codes and
// how every gap looks), so that a task being answered, whose gaps fill and whose rows close up,
// is painted again piece by piece with PaintRestorationCells over the clean picture the grid was
// drawn on.
#include "config/DecorChoices.h"
#include "content/TaskTable.h"

#include "content/typeset/SlotBackdrop.h"
#include "platform/gui/Image24.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

/// Raise code of a cell or gap: the digit in the task's body.
enum class CellRaise { Normal = 0, Lowered = 1, Raised = 2 };

/// The raise code of a body digit ('1' lowered, '2' raised, anything else normal).
CellRaise cellRaiseOf(unsigned char digit);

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

/// Where the grid lies in the answer area.
struct RestorationGridPlace {
    QRect textWindow;         // the restoration text window inside the answer area
    double scaleMin = 1.0;    // the smaller screen scale
    bool shadow = true;       // no answer background picture: an aqua copy under every character
    bool overPicture = false; // the task's picture replaced the cells: only gaps showing a symbol are drawn
};

/// What one gap shows.
enum class GapShows {
    Ellipsis, // "…" in blue: not filled yet
    Symbol,   // a symbol in a colour
    Nothing,  // its box only (over a picture, or a gap the walk-through has no symbol for)
};

struct RestorationGapLook {
    int cell = 1; // 1..90
    CellRaise raise = CellRaise::Normal;
    GapShows shows = GapShows::Ellipsis;
    unsigned char symbol = 0; // GapShows::Symbol: the symbol code (the palette's)
    Rgb colour = kBlue;
    bool bold = false;
    bool hook = false; // a small red hook under the gap (an erase given where it does not belong)
};

/// What the grid shows: the characters of the 90 cells (body codes; 0 or a space draws nothing)
/// with their raise codes, and the gaps, each drawn over its cleared box instead of its cell.
struct RestorationGridContent {
    std::array<unsigned char, kRestorationCells + 1> cells{}; // 1..90
    std::array<CellRaise, kRestorationCells + 1> raise{};     // 1..90
    std::vector<RestorationGapLook> gaps;
};

/// The content of a task's body: its cells, and its gaps as ellipses — or, while a finished run
/// is reviewed, each gap with the symbol entered there (`entered`, gap by gap) in blue bold; a gap
/// without one (skipped, or past the end of `entered`) shows its ellipsis.
RestorationGridContent restorationGridContent(std::string_view body,
                                              std::optional<std::string_view> entered = std::nullopt);

/// The box a gap cell is cleared to (24 x 40 at the cell's origin, scaled).
QRect restorationGapBox(const RestorationGridPlace& place, int cell);

/// Where cell 1..90's character may put ink: its glyph box with the room that raised, lowered
/// and punctuation characters take around it.
QRect restorationCellReach(const RestorationGridPlace& place, int cell);

/// The band of grid row `row` (0..5) from column `fromColumn` to the text window's right edge:
/// the whole height its characters may take, raised and lowered ones included.
QRect restorationRowBand(const RestorationGridPlace& place, int row, int fromColumn = 0);

/// Paints `area` of `image` again: `clean` under it, then every cell and gap that reaches into
/// it, clipped to it. `clean` is the grid's picture without characters (RestorationGridOutcome).
void PaintRestorationCells(Image24& image, const Image24& clean, const RestorationGridPlace& place,
                           const RestorationGridContent& content, const QRect& area);

struct RestorationGridRequest {
    const TaskRecord* task = nullptr; // `options`[1]: picture name or empty; `options`[2]: body
    std::filesystem::path testFolder;
    QSize answerArea;      // the answer area's size
    QPoint areaOnWindow;   // the answer area's place on the window background
    QRect textWindow;      // the restoration text window inside the answer area
    double scaleMin = 1.0; // the smaller screen scale
    Rgb frameColour = kFrameColour;
    /// While a finished run is reviewed: the symbols the pupil entered, gap by gap.
    std::optional<std::string_view> enteredSymbols;
    /// Draw this instead of the task's own content (a task being answered).
    const RestorationGridContent* content = nullptr;
};

struct RestorationGridOutcome {
    Image24 image; // of the answer area's size
    Image24 clean; // the same without the characters and gaps: what a repaint starts from
    RestorationGridPlace place;
    std::string error; // UTF-8: why the task's picture could not be drawn (the cells are drawn then)
};

RestorationGridOutcome DrawRestorationGrid(const SlotBackdrop& backdrop,
                                           const RestorationGridRequest& request);

} // namespace znannia
