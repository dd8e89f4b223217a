#pragma once
// The application object that Qt's font and window classes need: created on first use and kept
// until the process ends. It is never destroyed, because destroying it from a static destructor
// after Qt's own statics are gone crashes at exit.
#include <QApplication>

namespace znannia::test {

inline QApplication& guiApp() {
    static int argc = 1;
    static char name[] = "znannia_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace znannia::test
