// Program entry: the program folder is the current directory.
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <QApplication>
#include <QLabel>
#include <QString>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString text = QStringLiteral("Знання\n\n");
    for (const std::string& set : znannia::listEntries("Base_M", "*", znannia::EntryKind::Folders)) {
        text += QString::fromStdString(set) + QLatin1Char('\n');
        for (const std::string& test : znannia::listEntries("Base_M/" + set, "*", znannia::EntryKind::Folders))
            text += QStringLiteral("    ") + QString::fromStdString(test) + QLatin1Char('\n');
    }
    QLabel window(text);
    window.setWindowTitle(QStringLiteral("Знання"));
    window.setMinimumSize(800, 600);
    window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.show();
    return app.exec();
}
