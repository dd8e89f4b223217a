#pragma once
// Letting a test's event loop run until something has happened, for tests over sockets and windows.

#include <QCoreApplication>
#include <QElapsedTimer>

namespace znannia::testsupport {

/// How long a test waits for a peer or a window before it fails.
inline constexpr int kPumpPatienceMs = 10000;

/// Runs the event loop until `done` holds (true) or the patience runs out (false).
template <class Done> bool pumpUntil(Done done, int patienceMs = kPumpPatienceMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > patienceMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace znannia::testsupport
