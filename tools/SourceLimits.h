#pragma once
// What the test source format allows beyond the task file's own limits (content/TaskTable.h),
// and the marker bytes the source tools write: shared by the parser, the decompiler and the
// import, so that what one writes the other takes.
#include "config/SettingsRanges.h"
#include "content/TaskTable.h"

#include <cstddef>
#include <string_view>

namespace znannia::tool {

inline constexpr int kMaxAcceptedAnswers = 10;        // evaluation compares the first 10 accepted answers
inline constexpr std::size_t kEntryFieldChars = 26;   // a pupil's entry field holds at most 26 characters
inline constexpr int kMaxWeight = kWeightRange.high;  // the settings dialog takes two digits per weight
inline constexpr int kMaxLinkGroup = kMaxLinkedTasks; // the serving order keeps no more tasks together
inline constexpr int kPasswordDigits = 5;
inline constexpr int kKeyRows = 3; // the restoration keyboard: 3 rows of 6 keys
inline constexpr int kKeysPerRow = 6;
inline constexpr int kMaxBaseCount = 99;

inline constexpr char kLineBreakMark = '\xB6'; // a forced line break of the typesetter
inline constexpr char kGapMark = '\x8B';       // a completion gap
inline constexpr char kEmptyKey = '_';         // a restoration key left empty
inline constexpr char kEraseSymbol = '\xBB';   // a restoration gap whose cell is to be erased

/// The section header of a task format in a source ("single", "matching", ...).
std::string_view sourceSectionName(TaskFormat format);

} // namespace znannia::tool
