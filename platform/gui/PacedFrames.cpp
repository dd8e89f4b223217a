#include "platform/gui/PacedFrames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace znannia {

namespace {

void waitWithEvents(int ms) {
    if (!QCoreApplication::instance()) return;
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

void runPacedFrames(int frames, int durationMs, const std::function<void(int frame)>& draw,
                    const std::function<bool()>& stop) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= frames; ++i) {
        draw(i);
        const qint64 due = qint64(durationMs) * i / frames;
        waitWithEvents(int(std::max<qint64>(0, due - clock.elapsed())));
        if (stop && stop()) break;
    }
}

} // namespace znannia
