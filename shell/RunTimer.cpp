/*
 * Real timeouts and manual ticks both go through fire(), so the armed flag decides in either mode
 * whether the callback runs.
 */
#include "RunTimer.h"

namespace znannia {

RunTimer::RunTimer(int intervalMs, Shots shots, bool manual, std::function<void()> tick, QObject* parent)
    : QObject(parent), m_interval(intervalMs), m_shots(shots), m_manual(manual), m_tick(std::move(tick)) {
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { fire(); });
}

void RunTimer::arm() {
    m_armed = true;
    if (!m_manual) m_timer.start();
}

void RunTimer::setInterval(int ms) {
    if (ms == m_interval) return;
    m_interval = ms;
    m_timer.setInterval(ms);
}

void RunTimer::disarm() {
    m_armed = false;
    m_timer.stop();
}

bool RunTimer::fire() {
    if (!m_armed) return false;
    // Disarming comes before the tick so that the callback may arm the timer again; afterwards it
    // would cancel that.
    if (m_shots == Shots::One) disarm();
    if (m_tick) m_tick();
    return true;
}

} // namespace znannia
