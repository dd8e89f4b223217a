#pragma once
// The application object the drawing and window benchmarks need, on the offscreen platform with
// the program's fonts registered: created on first use and never destroyed, since Qt's clean-up
// routines must not run among the other static destructors.
#include "platform/gui/Fonts.h"

#include <QApplication>

#include <cstdlib>

namespace znannia::bench {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "znannia_bench";
    static char* argv[] = {name, nullptr};
    static bool platformSet = (setenv("QT_QPA_PLATFORM", "offscreen", 0), true);
    static QApplication* application = new QApplication(argc, argv);
    (void)platformSet;
    static bool fontsRegistered = (fonts::registerApplicationFonts(), true);
    (void)fontsRegistered;
    return *application;
}

} // namespace znannia::bench
