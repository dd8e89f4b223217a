/*
 * Draws a run of frames against a clock, waiting when ahead and leaving out frames when behind.
 */
#include "platform/gui/PacedFrames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace znannia {

namespace {

void waitWithEvents(int ms) {
    // Without an application object there are no events to handle, and the wait returns at once.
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
    QElapsedTimer timer;
    timer.start();
    runPacedFrames(frames, durationMs, draw, stop,
                   FrameClock{[&timer] { return timer.elapsed(); }, waitWithEvents});
}

void runPacedFrames(int frames, int durationMs, const std::function<void(int frame)>& draw,
                    const std::function<bool()>& stop, const FrameClock& clock) {
    for (int i = 1; i <= frames;) {
        draw(i);
        const long long due = static_cast<long long>(durationMs) * i / frames;
        clock.waitWithEvents(static_cast<int>(std::max<long long>(0, due - clock.elapsedMs())));
        if (stop && stop()) break;
        // The last frame ends the loop here, and a zero duration never reaches the division below.
        if (i == frames || durationMs <= 0) {
            ++i;
            continue;
        }
        // With 10 frames in 200 ms, if 130 ms have passed after frame 3, the latest due is 130 *
        // 10 / 200 = 6, so frames 4 and 5 are left out. If only 60 ms have passed the result is 3,
        // and the clamp moves on to frame 4.
        const long long latestDue = clock.elapsedMs() * frames / durationMs;
        i = static_cast<int>(std::clamp<long long>(latestDue, i + 1, frames));
    }
}

} // namespace znannia
