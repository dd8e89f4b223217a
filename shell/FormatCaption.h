#pragma once
// The format caption in the upper right corner during a run: the name of the task's format, blue
// with ":додаток" appended when the task has an attachment, maroon otherwise; the blue caption
// blinks with navy once a second while the clock runs.
#include "content/TaskTable.h"
#include "content/TestPackage.h"
#include "platform/Rgb.h"

#include <filesystem>
#include <string>

namespace znannia {

inline constexpr Rgb kFormatCaptionPlain{128, 0, 0};
inline constexpr Rgb kFormatCaptionAttached{0, 0, 255};
inline constexpr Rgb kFormatCaptionBlink{0, 0, 128};
inline constexpr int kFormatCaptionSize = 13; // points, times ScaleMin

/// The format's name (UTF-8); the counted form ends with the number of right options.
std::string formatCaptionText(const TaskRecord& task);

/// Whether the test folder holds an attachment of composed task n (see FindAttachment).
bool taskHasAttachment(const std::filesystem::path& testFolder, int n);

/// The caption for a presented task.
TestSetCaption formatCaption(const TaskRecord& task, bool attached, double scaleMin);

/// The blink of a caption with an attachment notice: blue turns navy and navy blue; any other
/// colour stays.
Rgb blinkedCaptionColour(Rgb colour);

/// Whether a caption of this colour offers an attachment (blue, or navy in the blink).
bool offersAttachment(Rgb colour);

} // namespace znannia
