#pragma once
// The ranges of the numeric fields of a test's settings (config.ini), in one table: what the
// settings dialog offers and what the readers and writers keep a field within. A field read out
// of its range is shown and written back inside it.
namespace znannia {

/// A closed range of integers.
struct FieldRange {
    int low;
    int high;

    constexpr bool holds(int value) const { return value >= low && value <= high; }
    constexpr int clamp(int value) const { return value < low ? low : value > high ? high : value; }
};

inline constexpr FieldRange kWorkModeRange{0, 4};       // codes above 4 behave as Monitoring
inline constexpr FieldRange kTimeLimitRange{1, 90};     // minutes: the dialog's slider
inline constexpr FieldRange kGradingScaleRange{5, 120}; // a scale outside it becomes the default 12
inline constexpr FieldRange kWeightRange{1, 99};        // a set weight: two digits per dialog cell
inline constexpr FieldRange kIntervalCountRange{1, 6};
inline constexpr FieldRange kPasswordRange{1, 99999}; // one to five digits
/// Tasks one link group holds at most: the serving order keeps no more together.
inline constexpr int kMaxLinkedTasks = 7;
inline constexpr FieldRange kLinkRange{0, kMaxLinkedTasks}; // 0 free, 1 first of a group, 2.. tied

} // namespace znannia
