#pragma once
// The teacher's settings of one test (its config.ini): work mode, time limit, switches, grading,
// serving order and the password that guards settings and results.
#include "config/InstallSettings.h"
#include "config/SettingsRanges.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace znannia {

/// Work modes. A stored value above 4 behaves as Monitoring everywhere.
enum class WorkMode : std::int32_t { Hint = 0, Training = 1, ControlWork = 2, Credit = 3, Monitoring = 4 };

/// The mode a stored code behaves as.
inline WorkMode effectiveMode(std::int32_t code) {
    return code >= 0 && code <= 4 ? static_cast<WorkMode>(code) : WorkMode::Monitoring;
}

/// The mode's name as the settings dialog's buttons show it ("Підказка", "Тренінг", "Контрольна
/// робота", "Залік", "Моніторинг"), UTF-8 for drawing.
std::string_view workModeName(WorkMode mode);

/// Correction for guessing, stored as its decimal code (a code outside the table is kept as read).
enum class GuessProbability : std::int32_t {
    Optimal = 0,
    None = 1,
    VeryHigh = 2,
    High = 3,
    Medium = 4,
    Low = 5,
    VeryLow = 9,
};

/// The items of the settings dialog's guess-probability list, in list order.
inline constexpr int kGuessItems = 7;

/// The code of list item 0..6 (Optimal, None, VeryLow, Low, Medium, High, VeryHigh); an item
/// outside the list gives Optimal.
GuessProbability guessProbabilityOfItem(int item);

/// The list item that shows a stored code; a code not in the table shows item 0, "Оптимальна".
int guessItemOfCode(std::int32_t code);

/// The name of a list item ("Оптимальна", "Відсутня", ...), UTF-8 for drawing; item 0's name for
/// an item outside the list.
std::string_view guessItemName(int item);

inline constexpr int kWeightSlots = 60;
inline constexpr int kMaxIntervals = kIntervalCountRange.high;
inline constexpr int kMinTimeLimit = kTimeLimitRange.low;
inline constexpr int kMaxTimeLimit = kTimeLimitRange.high;
inline constexpr int kMinGradingScale = kGradingScaleRange.low;
inline constexpr int kMaxGradingScale = kGradingScaleRange.high;
inline constexpr int kDefaultGradingScale = 12;

/// The per-test settings. Arrays are indexed by task number 1..60 (index 0 unused).
///
/// Two defaults are this program's choice: without config.ini `showPercent` and
/// `reviewInComposedOrder` are both off, for every test (the review order is not carried over
/// from the previously opened test), and the settings dialog shows them as they stand here.
struct TestSettings {
    std::int32_t workMode = 1; // the stored code; see effectiveMode()
    int timeLimit = 30;        // minutes; the run uses the value as read, the dialog offers 1..90
    bool personification = true;
    bool sorting = false;
    bool delayAfterTask = false;
    bool noFreeNavigation = false;
    bool reviewInComposedOrder = false;
    bool showGrade = true;
    int gradingScale = kDefaultGradingScale; // 5 to 120 stored
    bool showPercent = false;
    std::int32_t guessProbability = static_cast<std::int32_t>(GuessProbability::None); // code as read
    std::array<int, kWeightSlots + 1> weights{}; // 1..60; all 0 = default points apply
    std::vector<std::pair<int, int>> intervals;  // 1..6 (first, last); (1, N) by default
    std::array<int, kWeightSlots + 1> links{};   // 1..60; 0 free, 1 first of a group, 2+ tied
    int password = kDefaultFactoryPassword;      // 1 to 5 digits

    WorkMode mode() const { return effectiveMode(workMode); }
    friend bool operator==(const TestSettings&, const TestSettings&) = default;
};

/// The settings of a test of N tasks without config.ini: the defaults above, one interval
/// (1, N) and the installation's factory password.
TestSettings defaultTestSettings(int taskCount, const InstallSettings& install);

} // namespace znannia
