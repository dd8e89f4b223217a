#pragma once
// The program's tick source: a Qt timer on the window's thread.
#include "platform/TickSource.h"

#include <QTimer>

namespace znannia {

class QtTickSource final : public TickSource {
  public:
    QtTickSource();
    void start(int intervalMs, std::function<void()> tick) override;
    void stop() override;
    bool active() const override { return m_timer.isActive(); }

  private:
    QTimer m_timer;
    std::function<void()> m_tick;
};

} // namespace znannia
