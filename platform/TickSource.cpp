#include "TickSource.h"

namespace znannia {

void ManualTickSource::start(int intervalMs, std::function<void()> tick) {
    m_tick = std::move(tick);
    m_interval = intervalMs > 0 ? intervalMs : 1;
    m_elapsed = 0;
    m_active = true;
}

void ManualTickSource::stop() {
    m_active = false;
    m_elapsed = 0;
}

int ManualTickSource::advance(int ms) {
    int fired = 0;
    for (m_elapsed += ms; m_active && m_elapsed >= m_interval; ++fired) {
        m_elapsed -= m_interval;
        // The tick may stop the source (or restart it with another tick, which must not destroy
        // the one running): the loop reads the state again.
        const std::function<void()> tick = m_tick;
        if (tick) tick();
    }
    if (!m_active) m_elapsed = 0;
    return fired;
}

} // namespace znannia
