// Program entry: the program folder is the current directory. The main window is created first
// (its creation runs the start-up sequence), then the backdrop behind it; the message loop runs
// until ExitProgram ends it.
#include "platform/gui/DesktopShell.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/Fonts.h"
#include "shell/BackdropWindow.h"
#include "shell/MainWindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (const auto message = znannia::display::missingDisplayMessage(argc > 0 ? argv[0] : "znannia")) {
        std::fputs(message->c_str(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    znannia::fonts::registerApplicationFonts();
    znannia::DesktopShell desktop;
    desktop.installSignalHandlers();

    znannia::MainWindow window(desktop);
    znannia::BackdropWindow backdrop(window.model());
    window.showAtStart(&backdrop);
    return app.exec();
}
