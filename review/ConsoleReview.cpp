// znannia-console-review OUT_FOLDER: screenshots of the teacher's console with a class of 25
// results, as they arrive over loopback from the program's own message builder — the window at
// 1366 x 768 and 1920 x 1080, the same with the database away, and the settings dialog — so that
// they can be looked at.
#include "console/ui/ConsoleWindow.h"
#include "console/ui/SettingsDialog.h"
#include "platform/Cp1251.h"
#include "platform/gui/DisplayCheck.h"
#include "results/ResultServerLink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace znannia;
using namespace znannia::console;

namespace {

namespace fs = std::filesystem;

// One row of the sample class, copied by messageOf into a Session. The score is not worked out
// from the errors: Коваль and Бондаренко both have 2 errors, yet 101 and 97.
struct Pupil {
    const char* name;
    int score120;
    // Keep this within 0 to 12, because messageOf spreads it as one lost point per task over 12
    // tasks. A larger number would leave errorTotal above the sum of errorPoints.
    int errors; // of 12 points
    // Feeds both the elapsed time and, divided by 3, the time of day at which the result is
    // stamped.
    int seconds;
};

// A class of 25 finishing one Control work, best and worst mixed as they come.
const Pupil kClass[] = {
    {"Петренко Олена", 120, 0, 1104},    {"Коваль Іван", 101, 2, 1290},
    {"Бойко Тарас", 64, 5, 1377},        {"Шевчук Марія", 35, 8, 1500},
    {"Ткаченко Андрій", 92, 3, 1189},    {"Кравченко Софія", 110, 1, 998},
    {"Олійник Максим", 55, 6, 1436},     {"Шевченко Анастасія", 83, 3, 1250},
    {"Поліщук Дмитро", 18, 10, 1500},    {"Лисенко Вікторія", 119, 1, 873},
    {"Мельник Артем", 74, 4, 1321},      {"Бондаренко Юлія", 97, 2, 1160},
    {"Савченко Богдан", 47, 7, 1411},    {"Руденко Катерина", 105, 1, 1042},
    {"Мороз Владислав", 88, 3, 1277},    {"Павленко Дарина", 66, 5, 1398},
    {"Левченко Назар", 113, 1, 935},     {"Кузьменко Аліна", 79, 4, 1302},
    {"Гончаренко Єгор", 29, 9, 1500},    {"Захарченко Ірина", 100, 2, 1120},
    {"Клименко Остап", 58, 6, 1455},     {"Марченко Вероніка", 116, 1, 960},
    {"Тимошенко Роман", 71, 4, 1344},    {"Пономаренко Злата", 94, 2, 1201},
    {"Ярошенко Святослав", 41, 7, 1482},
};

// Turns the event loop by hand, since app.exec() is not called here. The time is checked between
// rounds, so a slow handler can make it last longer than asked.
void pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

/// The message the pupil's machine sends at the end of the run.
std::string messageOf(const Pupil& p, int index) {
    Session s;
    s.install.institution = utf8ToCp1251("Ліцей №7");
    s.package.currentTestName = "Алгебра. Квадратні рівняння";
    RunState& run = s.run;
    run.mode = static_cast<std::int32_t>(WorkMode::ControlWork);
    run.taskCount = 12;
    run.attemptedPoints = 12;
    run.errorTotal = p.errors;
    run.elapsedSeconds = p.seconds;
    run.score120 = p.score120;
    run.pupilName = utf8ToCp1251(p.name);
    run.pupilClass = utf8ToCp1251("9-Б");
    // Tasks count from 1. The first p.errors of them lose their point: with 2 errors, tasks 1 and
    // 2 get 1 and the other ten get 0. The recorded answers cycle 2, 3, 4, 1.
    for (int t = 1; t <= 12; ++t) {
        s.tasks[t].points = 1;
        s.tasks[t].answerRecord = std::to_string(t % 4 + 1);
        run.errorPoints[t] = t <= p.errors ? 1 : 0;
    }
    ResultState result;
    // The row decides the name: row 0 gives k401 and row 24 gives k569. The same row gives the
    // same name again, which makes the second message for row 1 a re-send.
    result.shownName = "k" + std::to_string(401 + index * 7);
    result.date = "05.09.24";
    // Seconds since midnight, counted from 08:45:00. For 1104 seconds this is 31500 + 368 = 31868,
    // printed as 08:51:08.
    const int at = 8 * 3600 + 45 * 60 + p.seconds / 3;
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", at / 3600, at / 60 % 60, at % 60);
    result.time = time;
    result.shuffled = true;
    return buildResultMessage(s, result, true);
}

// Sends one message over its own connection and returns when the socket has closed. If no
// connection is made within 5 seconds, it returns without sending.
void deliver(quint16 port, const std::string& bytes) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000)) return;
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // With bytes still buffered this only starts the closing. The loop below lets them go out
    // before the socket is destroyed, for 5 seconds at most.
    socket.disconnectFromHost();
    QElapsedTimer timer;
    timer.start();
    while (socket.state() != QAbstractSocket::UnconnectedState && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool save(QWidget& widget, const fs::path& file) {
    const bool ok = widget.grab().save(QString::fromStdString(file.string()));
    std::printf("%s %s\n", ok ? "wrote" : "could not write", file.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: znannia-console-review OUT_FOLDER\n");
        return 1;
    }
    // Has to come before QApplication, whose constructor chooses the platform plugin.
    display::useOffscreenPlatform(); // it draws into files, with or without a display
    QApplication app(argc, argv);
    const fs::path out = argv[1];
    fs::create_directories(out);
    const fs::path scratch = out / "scratch";
    // Clears what an interrupted run may have left, so the database starts without old results.
    fs::remove_all(scratch);
    fs::create_directories(scratch);

    ConsoleSettings settings;
    settings.listenAddress = "127.0.0.1";
    // Port 0 lets the system pick a free port, so deliver is given the port from the window's
    // service.
    settings.port = 0;
    ConsoleWindow::Options options;
    options.defaultDatabase = QString::fromStdString((scratch / "results.sqlite").string());
    // A fixed time on the date of the messages, later than the last of them (08:53:20).
    options.service.now = [] { return std::string("2024-09-05 09:31:12"); };
    bool ok = true;
    {
        ConsoleWindow window(settings, options);
        window.resize(1366, 768);
        window.show();
        for (std::size_t i = 0; i < std::size(kClass); ++i)
            deliver(window.service().port(), messageOf(kClass[i], static_cast<int>(i)));
        deliver(window.service().port(), messageOf(kClass[1], 1));                      // a re-send
        deliver(window.service().port(), "GET / HTTP/1.1\r\n" + std::string(14, '\n')); // not a result
        pump(300);
        // save stands to the left of && so that the picture is still taken after an earlier one
        // has failed.
        ok = save(window, out / "console-1366x768.png") && ok;
        window.resize(1920, 1080);
        pump(100);
        ok = save(window, out / "console-1920x1080.png") && ok;

        // The dialog is a child of the window and is declared after it, so it is destroyed first
        // and the window does not delete it a second time.
        SettingsDialog dialog(window.service().settings(), options.defaultDatabase, &window);
        dialog.show();
        pump(100);
        ok = save(dialog, out / "settings.png") && ok;
    }
    {
        // The database away: the results are shown in italics and the window says so.
        std::ofstream(scratch / "blocker") << "a file where the database's folder should be";
        // "blocker" is a regular file, so no path can lead through it and the database cannot be
        // created there.
        settings.sqliteFile = (scratch / "blocker" / "results.sqlite").string();
        ConsoleWindow window(settings, options);
        window.resize(1366, 768);
        window.show();
        for (std::size_t i = 0; i < 3; ++i)
            deliver(window.service().port(), messageOf(kClass[i], static_cast<int>(i)));
        pump(300);
        ok = save(window, out / "console-database-away.png") && ok;
    }
    // Both windows are gone by now, so neither still works with files in this folder.
    fs::remove_all(scratch);
    return ok ? 0 : 1;
}
