#pragma once
// Wall-clock time as the program reads it (the dates and times written into result files).
// Tests pass a fixed clock.
#include <ctime>

namespace znannia {

struct LocalTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};

/// The system's local time.
class SystemClock final : public Clock {
  public:
    LocalTime now() const override;
};

/// A clock that always tells the same time.
class FixedClock final : public Clock {
  public:
    explicit FixedClock(LocalTime t) : m_time(t) {}
    LocalTime now() const override { return m_time; }
    void set(LocalTime t) { m_time = t; }

  private:
    LocalTime m_time;
};

} // namespace znannia
