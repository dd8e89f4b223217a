#pragma once
// RunTimer: one of the main window's timers (answer, presentation, clock, grade animation, start,
// run-end sign). It is armed and disarmed by the run and calls its tick while armed; a one-shot
// timer disarms itself before its tick. In manual mode (tests and benchmarks) no real timer runs:
// arming only marks the timer, and the owner fires the ticks itself, so a run goes through its
// ticks at once instead of waiting for the milliseconds.
#include <QObject>
#include <QTimer>

#include <functional>

namespace znannia {

class RunTimer : public QObject {
    Q_OBJECT

  public:
    enum class Shots { Repeating, One };

    RunTimer(int intervalMs, Shots shots, bool manual, std::function<void()> tick, QObject* parent = nullptr);

    void arm();
    void disarm();
    bool armed() const { return m_armed; }
    int intervalMs() const { return m_interval; }
    /// A new interval from the next tick on.
    void setInterval(int ms);

    /// Runs one tick now when armed (a one-shot timer disarms first); false when disarmed.
    bool fire();

  private:
    QTimer m_timer;
    int m_interval;
    Shots m_shots;
    bool m_manual;
    bool m_armed = false;
    std::function<void()> m_tick;
};

} // namespace znannia
