#pragma once
// The teacher's settings of one test (its config.ini): work mode, time limit, switches, grading,
// serving order and the password that guards settings and results.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace znannia {

/// Work modes. A stored value above 4 behaves as Monitoring everywhere.
enum class WorkMode : std::int32_t { Hint = 0, Training = 1, ControlWork = 2, Credit = 3, Monitoring = 4 };

/// The mode a stored code behaves as.
inline WorkMode effectiveMode(std::int32_t code) {
    return code >= 0 && code <= 4 ? static_cast<WorkMode>(code) : WorkMode::Monitoring;
}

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

inline constexpr int kWeightSlots = 60;
inline constexpr int kMaxIntervals = 6;

struct TestSettings {
    std::int32_t workMode = 1; // the stored code; see effectiveMode()
    int timeLimit = 30;        // minutes
    bool personification = true;
    bool sorting = false;
    bool delayAfterTask = false;
    bool noFreeNavigation = false;
    bool reviewInComposedOrder = false;
    bool showGrade = true;
    int gradingScale = 12;
    bool showPercent = false;
    std::int32_t guessProbability = 1; // GuessProbability code as read
    std::array<int, kWeightSlots + 1> weights{};     // 1..60; all 0 = default points apply
    std::vector<std::pair<int, int>> intervals;      // 1..6 (first, last), empty until a test is known
    std::array<int, kWeightSlots + 1> links{};       // 1..60; 0 free, 1 first of a group, 2+ tied
    int password = 0; // 0 until read: the installation's factory password applies

    WorkMode mode() const { return effectiveMode(workMode); }
};

} // namespace znannia
