// znannia-console [--config FILE]: the teacher's console. It listens for the results the pupils'
// machines send, shows the class's table and keeps every result in its database. The settings
// are in ~/.config/znannia/console.ini unless --config names another file; the SQLite database
// is ~/.local/share/znannia/results.sqlite unless the settings name another.
#include "console/ui/ConsoleWindow.h"
#include "platform/DataFile.h"
#include "platform/gui/DisplayCheck.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kUsage = "usage: znannia-console [--config FILE]\n";

} // namespace

int main(int argc, char** argv) {
    QString settingsFile;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc) {
            settingsFile = QString::fromLocal8Bit(argv[++i]);
        } else {
            std::fputs(kUsage, stderr);
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 1;
        }
    }
    if (const auto message =
            znannia::display::missingDisplayMessage(argc > 0 ? argv[0] : "znannia-console")) {
        std::fputs(message->c_str(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("znannia-console"));
    if (settingsFile.isEmpty())
        settingsFile = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                           .filePath(QStringLiteral("znannia/console.ini"));

    std::vector<std::string> rejected;
    const std::string bytes =
        znannia::readFileBytes(std::filesystem::u8path(settingsFile.toStdString())).value_or(std::string());
    const znannia::console::ConsoleSettings settings =
        znannia::console::parseConsoleSettings(bytes, &rejected);
    for (const std::string& why : rejected)
        std::fprintf(stderr, "znannia-console: %s: %s\n", settingsFile.toLocal8Bit().constData(),
                     why.c_str());

    znannia::console::ConsoleWindow::Options options;
    options.settingsFile = settingsFile;
    options.defaultDatabase = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                  .filePath(QStringLiteral("znannia/results.sqlite"));
    znannia::console::ConsoleWindow window(settings, options);
    window.resize(1100, 700);
    window.show();
    return app.exec();
}
