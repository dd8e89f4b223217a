#pragma once
// A repeating tick of a window's own animation (the monitoring window's turning pie). Windows take
// the source from their owner: the Qt timer in the program, a manual source in tests, whose clock
// is moved on by hand so that a second of animation passes at once.
#include <functional>

namespace znannia {

class TickSource {
  public:
    virtual ~TickSource() = default;
    /// Calls `tick` every `intervalMs` milliseconds until stopped; a running source restarts.
    virtual void start(int intervalMs, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;
};

/// A source whose time passes only when told: advance(ms) fires one tick for every interval that
/// ends within the time passed (the part of an interval left over counts toward the next tick).
class ManualTickSource final : public TickSource {
  public:
    void start(int intervalMs, std::function<void()> tick) override;
    void stop() override;
    bool active() const override { return m_active; }
    int intervalMs() const { return m_interval; }
    /// Lets `ms` milliseconds pass; returns the ticks fired.
    int advance(int ms);

  private:
    std::function<void()> m_tick;
    int m_interval = 0;
    int m_elapsed = 0; // since the last tick
    bool m_active = false;
};

} // namespace znannia
