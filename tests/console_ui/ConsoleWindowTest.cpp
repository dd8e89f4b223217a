// The console's window on the offscreen platform, fed over loopback: the class's table fills as the
// results arrive, grades in their band's colour, the class's figures, the spreadsheet export, the
// period shown and new settings.
#include "console/ConsoleTestSupport.h"

#include "console/ui/ConsoleWindow.h"
#include "platform/DataFile.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTcpSocket>

#include <atomic>
#include <filesystem>

using namespace znannia;
using namespace znannia::console;
using namespace znannia::console::testing;
using znannia::testsupport::pumpUntil;
namespace fs = std::filesystem;

namespace {

// One limit for each wait, so the blocking connect is given as long as the pumped waits.
constexpr int kPatienceMs = znannia::testsupport::kPumpPatienceMs;

// Builds the one QApplication on first call; later calls return the same object. Qt keeps
// references to argc and argv for the application's whole life, so all three are static and not
// locals.
QApplication& application() {
    static int argc = 1;
    static char name[] = "test_console_ui";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt SQL's connections are gone among the static destructors by then.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

/// The bytes a pupil's machine sends, over a connection of their own.
void deliver(quint16 port, const std::string& bytes) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // ASSERT_TRUE leaves only this helper, so after a failed connection the calling test goes on
    // and stops at its own wait for the result.
    ASSERT_TRUE(socket.waitForConnected(kPatienceMs));
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.disconnectFromHost();
    // disconnectFromHost still sends what is buffered and closes afterwards. The pump runs the
    // event loop meanwhile; if the socket went out of scope earlier, unsent bytes could be lost.
    ASSERT_TRUE(pumpUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
}

// Gives each test its own folder, settings file and database. The window is built only when first
// asked for, so a test can set the clock beforehand, and dropping the window and asking again acts
// as a restart on the same files.
class ConsoleWindowTest : public ::testing::Test {
  protected:
    ConsoleWindowTest() {
        application();
        // The process id keeps parallel runs apart and the counter keeps apart the tests of one
        // run, since GoogleTest builds a new fixture for each test.
        static std::atomic<int> counter{0};
        m_folder = fs::temp_directory_path() /
                   ("znannia-console-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_settings.listenAddress = "127.0.0.1";
        // Port 0 lets the system choose a free port; port() tells which one it became.
        m_settings.port = 0;
        m_options.settingsFile = QString::fromStdString((m_folder / "console.ini").string());
        m_options.defaultDatabase = QString::fromStdString((m_folder / "results.sqlite").string());
        // The clock reads m_now at each call, so assigning to m_now moves the time of a running
        // console too.
        m_options.service.now = [this] { return m_now; };
        m_options.showMessage = [this](const QString& text) { messages << text; };
    }
    ~ConsoleWindowTest() override {
        // The window goes first: its database lies in the folder, and its callbacks reach into
        // this fixture. Left to the members' own destruction it would outlive messages, which is
        // declared after it.
        m_window.reset();
        fs::remove_all(m_folder);
    }
    ConsoleWindow& window() {
        if (!m_window) m_window = std::make_unique<ConsoleWindow>(m_settings, m_options);
        return *m_window;
    }
    // Creates the window if there is none. Ask again after a restart or new settings, because the
    // number may have changed.
    quint16 port() { return window().service().port(); }

    fs::path m_folder;
    ConsoleSettings m_settings;
    ConsoleWindow::Options m_options;
    std::string m_now = "2024-09-05 08:04:00";
    std::unique_ptr<ConsoleWindow> m_window;
    QStringList messages;
};

} // namespace

TEST_F(ConsoleWindowTest, TheClassFillsTheTableAsTheResultsArrive) {
    window().resize(1366, 768);
    window().show();
    EXPECT_EQ(window().summaryText().toStdString(),
              "Результатів ще немає: вони з'являться, щойно учні завершать тест.");
    struct Pupil {
        const char* name;
        int score;
        int errors;
        GradeLevel band;
    };
    // In the order of sending, which is also the row order expected before any sorting.
    const Pupil pupils[] = {{"Петренко Олена", 120, 0, GradeLevel::High},
                            {"Коваль Іван", 84, 1, GradeLevel::Sufficient},
                            {"Бойко Тарас", 60, 1, GradeLevel::Middle},
                            {"Шевчук Марія", 25, 2, GradeLevel::Low}};
    int n = 0;
    for (const Pupil& p : pupils) {
        // The keys run from k500 to k503, one for each pupil; the re-send below uses k500 again to
        // stand for the first pupil's run.
        PupilRun run = pupilRun(p.name, "10-Б", WorkMode::ControlWork, p.score, p.errors,
                                "k" + std::to_string(500 + n++));
        deliver(port(), messageOf(run));
    }
    // deliver returns once its socket has closed, which does not yet mean that the console has
    // stored the result, so the row is waited for separately.
    ASSERT_TRUE(pumpUntil([&] { return window().model().rowCount() == 4; }));
    QTableView& table = window().table();
    EXPECT_EQ(table.model()->rowCount(), 4);
    for (int r = 0; r < 4; ++r) {
        const QModelIndex pupil = table.model()->index(r, static_cast<int>(ClassColumn::Pupil));
        const QModelIndex grade = table.model()->index(r, static_cast<int>(ClassColumn::Grade));
        EXPECT_EQ(pupil.data().toString().toStdString(), pupils[r].name);
        EXPECT_EQ(grade.data(Qt::BackgroundRole).value<QColor>(), bandColour(pupils[r].band))
            << pupils[r].name;
    }
    EXPECT_EQ(
        window().summaryText().toStdString(),
        "Результатів: 4   ·   середня оцінка 7,0 із 12   ·   Високий: 1   ·   Достатній: 1   ·   Середній: 1"
        "   ·   Низький: 1");
    EXPECT_TRUE(window().statusText().startsWith(
        QStringLiteral("Слухаю порт %1 · дозволено: local · SQLite: ").arg(port())));

    // A re-send adds no row; hostile bytes are refused in the log and change nothing.
    PupilRun again = pupilRun("Петренко Олена", "10-Б", WorkMode::ControlWork, 120, 0, "k500");
    deliver(port(), messageOf(again, false));
    deliver(port(), std::string(1000, '\n'));
    // Both log lines are awaited before the rows are counted. Without that the count of 4 would
    // hold simply because nothing had been handled yet.
    ASSERT_TRUE(pumpUntil([&] { return window().log().toPlainText().contains("повторне надсилання"); }));
    ASSERT_TRUE(pumpUntil([&] { return window().log().toPlainText().contains("відмовлено"); }));
    EXPECT_EQ(window().model().rowCount(), 4);
    // The re-send is counted on the row it belongs to: one first delivery and one repeat make 2.
    EXPECT_EQ(window().model().rows()[0].copies, 2);

    // Sorting by grade puts the best first.
    table.sortByColumn(static_cast<int>(ClassColumn::Grade), Qt::DescendingOrder);
    EXPECT_EQ(table.model()->index(0, 0).data().toString(), "Петренко Олена");
    EXPECT_EQ(table.model()->index(3, 0).data().toString(), "Шевчук Марія");
    // The export writes the rows as the table shows them.
    table.sortByColumn(static_cast<int>(ClassColumn::Grade), Qt::AscendingOrder);
    const fs::path file = m_folder / "class.csv";
    ASSERT_TRUE(window().exportCsv(QString::fromStdString(file.string())));
    const std::string csv = readFileBytes(file).value_or("");
    // The first line is the header, so the first data row starts just after the first CR LF.
    // Sorted by ascending grade, that row has to be the weakest pupil's.
    const std::size_t second = csv.find("\r\n") + 2;
    EXPECT_EQ(csv.compare(second, std::string("Шевчук Марія;").size(), "Шевчук Марія;"), 0) << csv;
}

TEST_F(ConsoleWindowTest, ThePeriodShownComesFromTheDatabaseAndTheExportWritesIt) {
    m_now = "2024-09-04 12:00:00";
    PupilRun yesterday = pupilRun("Коваль Іван", "9-А", WorkMode::Training, 84, 1, "Y101");
    deliver(port(), messageOf(yesterday));
    ASSERT_TRUE(pumpUntil([&] { return window().model().rowCount() == 1; }));
    // Closes the console but keeps the files; the next window() call builds a new one from the
    // same settings and options, hence on the same database.
    m_window.reset(); // the next day the console starts again on the same database
    m_now = "2024-09-05 08:00:00";
    // The result of 4 September is stored but lies outside the period shown at the start, so the
    // table is empty until the week is chosen.
    EXPECT_EQ(window().model().rowCount(), 0);
    PupilRun today = pupilRun("Петренко Олена", "10-Б");
    deliver(port(), messageOf(today));
    ASSERT_TRUE(pumpUntil([&] { return window().model().rowCount() == 1; }));
    window().setPeriod(ConsoleWindow::Period::Week);
    ASSERT_EQ(window().model().rowCount(), 2);
    // The older result comes first, and its task percentages must have survived the way through
    // the database.
    EXPECT_EQ(window().model().rows()[0].result.pupil, "Коваль Іван");
    EXPECT_EQ(window().model().rows()[0].result.taskPercents, (std::vector<std::int32_t>{50, 100}));

    const QString file = QString::fromStdString((m_folder / "Результати.csv").string());
    ASSERT_TRUE(window().exportCsv(file));
    // toStdString gives UTF-8, and u8path reads it as such, which matters for the Cyrillic file
    // name.
    const std::string csv = readFileBytes(fs::u8path(file.toStdString())).value_or("");
    // Three line ends: the header and two rows, the last row ended as well.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
    EXPECT_NE(csv.find("Коваль Іван;9-А;Алгебра;Тренінг;8;67;1:35;"), std::string::npos) << csv;
    // The folder in this path does not exist, so the export fails. It has to report that once, and
    // the successful export before it must have left no message.
    EXPECT_FALSE(window().exportCsv(QString::fromStdString((m_folder / "нема" / "x.csv").string())));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Не вдалося записати"));
}

TEST_F(ConsoleWindowTest, NewSettingsRegradeTheTableListenAgainAndAreSaved) {
    PupilRun run = pupilRun("Петренко Олена", "10-Б", WorkMode::ControlWork, 84, 1);
    deliver(port(), messageOf(run));
    ASSERT_TRUE(pumpUntil([&] { return window().model().rowCount() == 1; }));
    const QModelIndex grade = window().table().model()->index(0, static_cast<int>(ClassColumn::Grade));
    EXPECT_EQ(grade.data().toString(), "8");

    ConsoleSettings changed = m_settings;
    // The same run of 84 points is worth 8 on the scale used so far and 4 on the scale of 5.
    changed.gradingScale = 5;
    changed.allow = *parseAllowList("10.0.0.0/8");
    window().applySettings(changed);
    // The index is fetched anew, because one taken before the settings changed may no longer be
    // valid once the rows are read again.
    EXPECT_EQ(window().table().model()->index(0, static_cast<int>(ClassColumn::Grade)).data().toString(),
              "4");
    EXPECT_EQ(window().model().rowCount(), 1); // still there: read back from the database
    const std::string ini = readFileBytes(fs::u8path(m_options.settingsFile.toStdString())).value_or("");
    EXPECT_EQ(parseConsoleSettings(ini).gradingScale, 5);
    EXPECT_EQ(allowListText(parseConsoleSettings(ini).allow), "10.0.0.0/8");

    PupilRun refused = pupilRun("Коваль Іван", "", WorkMode::ControlWork, 84, 1, "k900");
    deliver(port(), messageOf(refused));
    // Waiting for the refusal in the log shows that the delivery was handled before the unchanged
    // row count is checked.
    ASSERT_TRUE(pumpUntil([&] { return window().log().toPlainText().contains("адресу не дозволено"); }));
    EXPECT_EQ(window().model().rowCount(), 1);
}
