#pragma once
// RenderTaskText: the typesetter every window uses for test text. It draws a task text with its
// markup into a render slot at the largest font size at which it fits (or only measures it), over
// the slot's background, and returns the unit size u it used, so that callers can give all the
// options of a task the same size.
#include "content/typeset/TaskTextLayout.h"

#include "content/typeset/RenderSlots.h"
#include "content/typeset/SlotBackdrop.h"
#include "content/typeset/TaskTextPainter.h"

#include <QPoint>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace znannia {

/// Start font sizes of the callers.
inline constexpr int kTextStartSize = 64;   // questions and options
inline constexpr int kTitleStartSize = 192; // the triple-size title

/// What the typesetter keeps between calls: the slot bitmaps, the gap table of the last gapped
/// text drawn and the completion gap lists' texts and in-use marks. One owner, the main window.
struct TypesetState {
    RenderSlots bitmaps;
    GapTable gapTable{};
    GapLists gapLists;
    GlyphCache glyphs;
};

struct TaskTextRequest {
    std::string_view text; // cp1251 with markup, or the name of a picture in the test folder
    std::filesystem::path testFolder;
    int width = 0;
    int height = 0;
    bool boldStyle = false; // the appearance setting "Стиль питання" or "Стиль відповідей"
    bool draw = true; // off: measure only, and release the slot's bitmap
    int slot = slot::kQuestion;
    Rgb colour = kBlack;
    int startSize = kTextStartSize;
    /// Option rows of the task (for the see-through background of slots 3..9) and whether it is a
    /// completion task, whose single row starts higher.
    int rowCount = 1;
    bool completion = false;
    /// Other slots drawn see-through: where the bitmap lies on the window background.
    std::optional<QPoint> backgroundOrigin;
};

struct TaskTextOutcome {
    int unit = 0;      // u of the size used; 0 when a picture stands instead of the text
    bool fits = true;  // false when the text did not fit even at the smallest size
    std::string error; // UTF-8: why a picture named by the text could not be drawn
};

/// Renders (or measures) a task text into its slot; see the header comment.
TaskTextOutcome RenderTaskText(TypesetState& state, const SlotBackdrop& backdrop,
                               const TaskTextRequest& request);

/// The picture a text names instead of being text: test folder + text, when the text is a plain
/// file name and such a file exists. Names with folder parts are never taken as pictures.
std::optional<std::filesystem::path> pictureNamedBy(std::string_view text,
                                                    const std::filesystem::path& testFolder);

/// Paints the background of a slot's bitmap (see RenderTaskText).
void paintSlotBackground(Image24& image, const SlotBackdrop& backdrop, const TaskTextRequest& request);

} // namespace znannia
