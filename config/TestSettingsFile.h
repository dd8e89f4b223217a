#pragma once
// config.ini of a test folder: the teacher's settings as lines identified by position (mode
// line, time, switches, grading, weights, intervals, links, scrambled password). Bytes are cp1251,
// lines end with CR LF, and no line holds the byte 26.
#include "config/InstallSettings.h"
#include "config/TestSettings.h"
#include "platform/DataFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace znannia {

/// The largest config.ini read (a real one holds a few hundred bytes); a larger one is ignored.
inline constexpr std::size_t kMaxTestSettingsBytes = kMiB;

/// What reading config.ini gave.
struct TestSettingsRead {
    TestSettings settings;
    bool fileRead = false;   // config.ini was found and read (even if it was ignored)
    bool weightsSet = false; // a weight other than 0 was read: the dialog selects "Вага ТЗ"
    /// 0 when every line applied; otherwise the 1-based line at which reading stopped because it
    /// was missing or unusable: that line and all after it keep their defaults.
    int stoppedAtLine = 0;
    /// The intervals read did not fit the test (a bound outside 1..N, a first task after the
    /// last, or intervals out of order or overlapping) and were replaced by the single (1, N).
    bool intervalsReset = false;
};

/// Reads settings from the bytes of a config.ini for a test of `taskCount` tasks. Reading starts
/// from the defaults and stops at the first bad line, keeping the defaults from there: a first
/// line shorter than 3 bytes or whose mode byte is above 9 makes the whole file ignored; a
/// weights or links line shorter than N bytes, a weight byte below 27, an interval count outside
/// 1..6 or an interval bound that is not a decimal integer stop reading at that line.
/// The grading numbers are read into the writer's ranges: a grading scale outside 5..120 is 12,
/// and a guess-probability code outside 0..9 is Optimal (a code of 0..9 outside the list is kept
/// as read and shows as Optimal). A time limit outside 1..90 is used as read.
TestSettingsRead parseTestSettings(std::string_view bytes, int taskCount, const InstallSettings& install);

/// Reads <testFolder>/config.ini (name matched ignoring case). A missing or unreadable file gives
/// the defaults, without a message.
TestSettingsRead ReadTestSettings(const std::filesystem::path& testFolder, int taskCount,
                                  const InstallSettings& install);

/// The bytes of a config.ini for these settings and N tasks. On the way: weights are
/// all-or-nothing (any of the N weights 0, or too large to store, clears them all); a grading
/// scale outside 5..120 becomes 12; the time limit is taken to 1..90 (the dialog's slider); a mode
/// code above 4 is written as Monitoring; a guess-probability code not in the list is written as
/// Optimal (the item the dialog shows for it); no intervals or more than 6 give the single
/// (1, N); a link outside 0..9 is written as 0. The password line holds `newPassword` when given,
/// otherwise `settings.password`; a password outside 1..99999 is written as the factory password.
std::string composeTestSettings(const TestSettings& settings, int taskCount, const InstallSettings& install,
                                std::optional<int> newPassword = std::nullopt);

/// Writes <testFolder>/Config.ini (reusing an existing case variant of the name) through a
/// temporary file, so a failed write leaves the previous file as it was; the failure's reason is
/// returned for the caller's message.
FileOutcome WriteTestSettings(const std::filesystem::path& testFolder, const TestSettings& settings,
                              int taskCount, const InstallSettings& install,
                              std::optional<int> newPassword = std::nullopt);

/// The password line for a password (digits scrambled with S and T of the installation).
std::string scramblePassword(int password, const InstallSettings& install);

/// The number a password line holds; nullopt when it unscrambles to no number.
std::optional<int> unscramblePassword(std::string_view line, const InstallSettings& install);

} // namespace znannia
