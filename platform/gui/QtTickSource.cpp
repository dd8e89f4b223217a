#include "QtTickSource.h"

namespace znannia {

QtTickSource::QtTickSource() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // A tick may restart the source with another tick: the running one is kept alive.
        const std::function<void()> tick = m_tick;
        if (tick) tick();
    });
}

void QtTickSource::start(int intervalMs, std::function<void()> tick) {
    m_tick = std::move(tick);
    m_timer.start(intervalMs);
}

void QtTickSource::stop() {
    m_timer.stop();
}

} // namespace znannia
