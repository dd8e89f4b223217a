#pragma once
// The application object that Qt's font and window classes need; created on first use and kept
// for the whole test program.
#include <QApplication>

namespace znannia::test {

inline QApplication& guiApp() {
    static int argc = 1;
    static char name[] = "test_platform_gui";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace znannia::test
