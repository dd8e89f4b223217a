// znannia-bare-window: the yardstick for the program's start-up — a Qt Widgets program that shows
// one borderless widget over the whole screen, filled with one colour, and nothing else.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(200, 192, 176));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setGeometry(QApplication::primaryScreen()->geometry());
    window.show();
    return app.exec();
}
