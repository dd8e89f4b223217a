#pragma once
// Reading the task file test.txt into the task table. The file holds the test's title and up to
// 50 task records; correct positions are raw byte values, accepted typed answers are stored
// shifted against a key line, and every record's format line carries a check suffix tied to the
// length of its question, so a file is only accepted as the authoring side writes it. Loading
// also mixes the options of choice, sequence and completion tasks with the program's random
// generator, so every load shows a fresh order.
#include "config/InstallSettings.h"
#include "content/TaskTable.h"
#include "platform/DataFile.h"
#include "platform/Random.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace znannia {

/// The largest task file read: 50 tasks of 13 text slots take a small part of it.
inline constexpr std::size_t kMaxTestFileBytes = 16 * kMiB;

/// The message a failed load shows.
enum class LoadMessage {
    None,             // the file was read and accepted
    NoData,           // "Нема даних": the file cannot be opened
    IncompatibleTest, // "Несумісний тест": old layout, failed check, malformed record
};

/// The outcome of LoadTestFile. No state is kept anywhere else: the caller acts on this value.
struct LoadResult {
    /// The number of tasks plus 1 when the file is accepted (1 for a file with a title only);
    /// 0 when it is refused.
    int result = 0;
    LoadMessage message = LoadMessage::None;
    std::string detail; // why it was refused (UTF-8), for the tool and for diagnostics
    int line = 0;       // 1-based line of the file where the fault was found; 0 when none

    bool accepted() const { return result > 0; }
    /// result - 1, never below 0: the number of usable tasks.
    int taskCount() const { return result > 1 ? result - 1 : 0; }
};

/// The message text of a failed load in cp1251 (empty for LoadMessage::None).
std::string loadMessageText(LoadMessage message);

/// The check suffix of a record whose question is `questionLength` bytes long: the length plus
/// the installation's addend in decimal, every digit checkDigitFrom replaced by checkDigitTo,
/// each digit written as the byte of that value (0..9). Empty when the sum is negative (no
/// suffix can be written for it).
std::string checkSuffix(std::size_t questionLength, const InstallSettings& install);

/// Clears the text fields of every slot 0..60 as a load does first: all strings empty, all
/// letters 0, format 0, variant counts 0, no extra-item flag, one gap of one option, and every
/// slot's served order set to its own number. Counts that the settings dialog shows (`points`,
/// `correctCount`, `itemCount`) are left as they are; a stored run that is read back over the
/// loaded test relies on that.
void clearTaskSlots(TaskTable& table);

/// The reset step of a load: clearTaskSlots, the title emptied, and for slots 1..60 `points` 0,
/// `correctCount` 1 and `itemCount` 0.
///
/// The run state and the per-task weights of the test settings are not part of the table; the
/// caller that opens a test (or restarts a Credit attempt) clears the run state and sets the
/// weights to 0 itself, before config.ini fills them again.
void resetTaskTable(TaskTable& table);

/// LoadTestFile: resets the table, then reads the task file at `path` (found whatever the case of
/// its name, "test.txt" or "Test.txt") into slots 1..50 in file order and shuffles as each format
/// asks, drawing from `random`. The restoration picture "P" + slot + "-1.bmp" (or a PNG or JPEG
/// picture "-1.png", "-1.jpg", "-1.jpeg") is looked for in the file's folder, ignoring case.
///
/// A refused file leaves the slots read so far filled; the caller treats the test as not loaded.
/// The window effects of a failure (the messages, the OK button, the menu captions, the clock
/// and diagram panels, clearing the current test folder) are the caller's, by `message`.
LoadResult LoadTestFile(const std::filesystem::path& path, const InstallSettings& install, TaskTable& table,
                        Random& random);

/// The same read over bytes already in memory; `folder` is where restoration pictures are looked
/// for (none when it is empty).
LoadResult loadTestBytes(std::string bytes, const std::filesystem::path& folder,
                         const InstallSettings& install, TaskTable& table, Random& random);

} // namespace znannia
