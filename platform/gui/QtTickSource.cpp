#include "QtTickSource.h"

namespace znannia {

QtTickSource::QtTickSource() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_tick) m_tick();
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
