// The console's service fed by the program's own sender (the result link's Qt client) over
// loopback: every run stored once, re-sends counted, hostile and malformed messages refused and
// logged while the console goes on, addresses filtered, runs kept while the database is away.
// The database tests run against SQLite and against a PostgreSQL server the test starts itself.
#include "TemporaryPostgres.h"
#include "console/ConsoleTestSupport.h"

#include "console/service/ConsoleService.h"
#include "platform/net/QtTcpClient.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>

#include <atomic>
#include <filesystem>
#include <fstream>

using namespace znannia;
using namespace znannia::console;
using namespace znannia::console::testing;
using znannia::testsupport::pumpUntil;
namespace fs = std::filesystem;

namespace {

constexpr int kPatienceMs = znannia::testsupport::kPumpPatienceMs;
// The silence limit given to the listener, short so that tests waiting for a silent connection to
// be closed end soon. It must still be longer than the pause between connecting and sending in the
// tests that expect a message to arrive.
constexpr int kSilenceMs = 300;

QCoreApplication& application() {
    // QCoreApplication keeps references to argc and argv for its whole life, so both are static
    // and not locals of one call.
    static int argc = 1;
    static char name[] = "test_console_service";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt SQL's connections are gone among the static destructors by then.
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// Runs the event loop for a fixed time. It serves checks that something does not happen, for which
// pumpUntil would have no condition to wait for.
void pumpFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A folder of its own for one test, removed with everything in it when the object goes. The
// process id keeps parallel test processes apart, and the counter does so for several folders
// within one process.
class Scratch {
  public:
    Scratch() {
        static std::atomic<int> counter{0};
        m_path = fs::temp_directory_path() /
                 ("znannia-console-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A killed process with the same id may have left a folder of this name, and a test must
        // not start with its database.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~Scratch() {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    fs::path operator/(const std::string& name) const { return m_path / name; }

  private:
    fs::path m_path;
};

/// A console service on a free loopback port with a fresh database, recording what it tells.
class ConsoleServiceTest : public ::testing::TestWithParam<DatabaseKind> {
  protected:
    void SetUp() override {
        application();
        m_settings.listenAddress = "127.0.0.1";
        // Port 0 lets the system choose a free port, so the tests ask m_service->port() for the
        // real one after start().
        m_settings.port = 0;
        m_settings.database = GetParam();
        if (GetParam() == DatabaseKind::Postgres) {
            TemporaryPostgres& server = TemporaryPostgres::shared();
            // A machine without the server programs skips the PostgreSQL tests, but a server that
            // is installed and does not come up is a failure. Otherwise a broken setup would look
            // like a skipped test.
            if (!server.installed()) GTEST_SKIP() << server.why();
            ASSERT_TRUE(server.available()) << server.why();
            m_settings.pgHost = "127.0.0.1";
            m_settings.pgPort = server.port();
            m_settings.pgUser = TemporaryPostgres::kUser;
            // Each test gets a database of its own on the shared server, so the rows of one test
            // never show up in the counts of another.
            m_settings.pgName = server.createDatabase();
            ASSERT_FALSE(m_settings.pgName.empty()) << server.why();
        } else {
            m_settings.sqliteFile = (m_scratch / "results.sqlite").string();
        }
    }

    // Builds the service and connects the recorders before m_service->start(), so that notes and
    // signals sent during the start are caught too. The silence limit is always replaced; a clock
    // passed in `options` is kept.
    void start(ConsoleService::Options options = {}) {
        options.listener.silenceLimitMs = kSilenceMs;
        // A fixed clock makes received_at the same for every message, so whole rows can be
        // compared as text.
        if (!options.now) options.now = [] { return std::string("2024-09-05 08:04:00"); };
        m_service = std::make_unique<ConsoleService>(options, nullptr);
        QObject::connect(m_service.get(), &ConsoleService::runsArrived,
                         [this](const std::vector<ClassRow>& rows) {
                             arrived.insert(arrived.end(), rows.begin(), rows.end());
                         });
        QObject::connect(m_service.get(), &ConsoleService::runResent,
                         [this](const ClassRow& row) { resent.push_back(row); });
        QObject::connect(m_service.get(), &ConsoleService::runsStored,
                         [this](const std::vector<std::string>& keys) {
                             stored.insert(stored.end(), keys.begin(), keys.end());
                         });
        QObject::connect(m_service.get(), &ConsoleService::note,
                         [this](const QString& line) { notes << line; });
        m_service->start(m_settings, QString::fromStdString((m_scratch / "default.sqlite").string()));
    }

    /// What the pupil's machine does at the end of a run (or, with `resend`, with END in a replay).
    /// The client lives on until the test ends, as the program's does: its text is still on its way
    /// when the link is closed.
    void send(PupilRun& run, bool resend = false) {
        // An ASSERT in this helper leaves only the helper: the test itself goes on and then
        // usually fails at its own wait.
        m_clients.push_back(std::make_unique<QtTcpClient>());
        QtTcpClient& client = *m_clients.back();
        ResultServerLink link(client, m_service->port());
        link.setErrorHandler([this](const std::string& why) { m_linkErrors.push_back(why); });
        DecorSettings decor;
        decor.sendToServer = true;
        decor.serverAddress = {"127", "0", "0", "1"};
        if (resend) {
            // The flag is set on the caller's run and stays there, which is why the other branch
            // sets it back to false before a first send.
            run.result.storedRunShown = true;
            ASSERT_TRUE(link.beginResend(*run.session, run.result, decor));
            // Opening only begins the connection. The event loop has to run until the client is
            // connected before the link is told to send.
            ASSERT_TRUE(pumpUntil([&] { return client.connected(); }));
            link.finishResend(*run.session, run.result, decor);
        } else {
            run.result.storedRunShown = false;
            link.openWhenWritten(*run.session, decor);
            ASSERT_TRUE(pumpUntil([&] { return client.connected(); }));
            link.sendAfterGradeAnimation(*run.session, run.result, decor);
        }
    }

    /// Raw bytes from a socket of our own, then its close (or, with `hold`, silence).
    void sendRaw(const std::string& bytes, bool hold = false) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_service->port());
        // This blocking wait does not need the service to run: the system itself completes the
        // connection to a listening port.
        ASSERT_TRUE(socket.waitForConnected(kPatienceMs));
        socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // Pumps events instead of blocking in the socket, so that a service living on this event
        // loop can read while the bytes go out. Closing starts only when nothing is left to write.
        ASSERT_TRUE(pumpUntil([&] { return socket.bytesToWrite() == 0; }));
        if (hold) {
            // The test does not close here: the wait ends only when the other side gives up on the
            // connection.
            ASSERT_TRUE(pumpUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
            return;
        }
        socket.disconnectFromHost();
        pumpUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
    }

    /// A connection of its own to the database, as another program reading it would have.
    QSqlDatabase independent() {
        // Each call opens one more connection under a new name ("check-1", "check-2"), because
        // addDatabase would replace an existing connection of the same name. They stay open until
        // TearDown, which finds them through m_opened.
        const QString name = QStringLiteral("check-%1").arg(++m_checks);
        QSqlDatabase db =
            QSqlDatabase::addDatabase(GetParam() == DatabaseKind::Postgres ? "QPSQL" : "QSQLITE", name);
        if (GetParam() == DatabaseKind::Postgres) {
            db.setHostName(QString::fromStdString(m_settings.pgHost));
            db.setPort(m_settings.pgPort);
            db.setUserName(QString::fromStdString(m_settings.pgUser));
            db.setDatabaseName(QString::fromStdString(m_settings.pgName));
        } else {
            db.setDatabaseName(QString::fromStdString(m_settings.sqliteFile));
        }
        // An EXPECT, since ASSERT can only be used in functions that return void.
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        m_opened.push_back(name);
        return db;
    }
    /// The rows of a query, each as its values joined by "|".
    std::vector<std::string> rowsOf(const QString& sql) {
        QSqlQuery query(independent());
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        std::vector<std::string> rows;
        while (query.next()) {
            // Values are compared as text, which lets one expected string serve both databases:
            // task 1 with 50 percent and answer 13 becomes "Петренко Олена|1|50|13".
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            rows.push_back(values.join('|').toStdString());
        }
        return rows;
    }

    // Also runs after a skipped or failed SetUp, when m_service is still null and the lists are
    // empty. The first link error is read only if the check fails, so an empty list is never
    // indexed.
    void TearDown() override {
        EXPECT_TRUE(m_linkErrors.empty()) << m_linkErrors[0];
        // Clients go first and the service next, while the members its lambdas write to still
        // exist.
        m_clients.clear();
        m_service.reset();
        for (const QString& name : m_opened) {
            // The `false` keeps Qt from reopening the connection just to close it. The temporary
            // handle is gone at the end of this statement, as removeDatabase requires.
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    // Declared first and so destroyed last: the folder is removed only after everything that may
    // have a file open in it.
    Scratch m_scratch;
    ConsoleSettings m_settings;
    std::unique_ptr<ConsoleService> m_service;
    // A run's first message lands in `arrived`, and a further copy of the same run in `resent`.
    std::vector<ClassRow> arrived, resent;
    std::vector<std::string> stored;
    QStringList notes;
    int m_checks = 0;
    std::vector<QString> m_opened;
    std::vector<std::unique_ptr<QtTcpClient>> m_clients;
    std::vector<std::string> m_linkErrors;
};

// Gives the test names a readable ending. GoogleTest accepts only letters, digits and underscores
// here.
std::string backendName(const ::testing::TestParamInfo<DatabaseKind>& info) {
    return info.param == DatabaseKind::Postgres ? "PostgreSQL" : "SQLite";
}

} // namespace

TEST_P(ConsoleServiceTest, EveryRunOfTheClassIsStoredOnceAndReSendsAreCounted) {
    start();
    ASSERT_TRUE(m_service->listening()) << m_service->listenProblem().toStdString();
    ASSERT_TRUE(m_service->storeProblem().isEmpty()) << m_service->storeProblem().toStdString();
    PupilRun olena = pupilRun("Петренко Олена", "10-Б");
    PupilRun ivan = pupilRun("Коваль Іван", "10-Б", WorkMode::Training, 120, 0, "Y123", "08:03:30");
    PupilRun taras = pupilRun("Бойко Тарас", "", WorkMode::Monitoring, 30, 2, "C555", "08:03:40");
    send(olena);
    send(ivan);
    send(taras);
    // Waits for all three runs before the re-send, so that Olena's first message is surely the one
    // taken as new.
    ASSERT_TRUE(pumpUntil([&] { return arrived.size() == 3; })) << notes.join("\n").toStdString();
    send(olena, true); // the teacher re-sends Olena's run from its replay
    ASSERT_TRUE(pumpUntil([&] { return resent.size() == 1; }));
    EXPECT_EQ(arrived.size(), 3u);
    EXPECT_EQ(resent[0].result.pupil, "Петренко Олена");
    EXPECT_FALSE(resent[0].result.endOfRun);

    // Percentages follow from the errors: Taras has 2, so 100 − 200 div 3 = 100 − 66 = 34, and
    // Ivan has none, so 100. Olena's row keeps end_of_run 1 although her re-send carried 0: the
    // copy only raises `copies` to 2. The test server is set up without a locale, so by default
    // both databases sort the names by their bytes.
    EXPECT_EQ(
        rowsOf("SELECT pupil, pupil_class, test, mode, percent_correct, score120, task_count, sender, "
               "received_at, end_of_run, institution, monitoring_code, copies FROM results ORDER BY pupil"),
        (std::vector<std::string>{
            "Бойко Тарас| -|Алгебра|4|34|30|2|127.0.0.1|2024-09-05 08:04:00|1|ЗОШ12|1|1",
            "Коваль Іван|10-Б|Алгебра|1|100|120|2|127.0.0.1|2024-09-05 08:04:00|1|ЗОШ12|0|1",
            "Петренко Олена|10-Б|Алгебра|2|67|80|2|127.0.0.1|2024-09-05 08:04:00|1|ЗОШ12|0|2",
        }));
    // Tasks are numbered from 1, and each row finds its run through run_key.
    EXPECT_EQ(rowsOf("SELECT r.pupil, t.task, t.percent, t.answer FROM result_tasks t JOIN results r ON "
                     "r.run_key = t.run_key WHERE r.pupil = 'Петренко Олена' ORDER BY t.task"),
              (std::vector<std::string>{"Петренко Олена|1|50|13", "Петренко Олена|2|100|так"}));
    EXPECT_TRUE(rowsOf("SELECT * FROM refused").empty());
    // The monitoring password travelled in line 2; the database never holds it.
    EXPECT_TRUE(
        rowsOf("SELECT run_key FROM results WHERE run_key LIKE '%12345%' OR institution LIKE '%12345%'")
            .empty());

    // What the window reads back at start-up is what arrived.
    QString error;
    const std::vector<ClassRow> back = m_service->rowsSince("2024-09-05 00:00:00", &error);
    ASSERT_EQ(back.size(), 3u) << error.toStdString();
    EXPECT_EQ(back[0].result.answers, arrived[0].result.answers);
    // All runs carry the fixed time of 5 September, so a start on the next day must leave none of
    // them.
    EXPECT_TRUE(m_service->rowsSince("2024-09-06 00:00:00", &error).empty());
}

TEST_P(ConsoleServiceTest, HostileAndMalformedMessagesAreRefusedAndLoggedAndTheConsoleGoesOn) {
    start();
    ASSERT_TRUE(m_service->listening());
    PupilRun good = pupilRun("Петренко Олена");
    const std::string message = messageOf(good);
    // Each case has a reason of its own, so a logged refusal can be matched to the case that
    // caused it.
    struct Case {
        const char* name;
        std::string bytes;
        bool hold; // the sender stays connected and silent
        const char* reason;
    };
    // The two cut messages differ in how they end: one sender closes the connection, the other
    // stays silent until the limit of 300 ms. The null byte case passes its length, 4 + 1 + 2 = 7,
    // because a plain C string would stop at the null.
    const Case cases[] = {
        {"not a result message", "GET / HTTP/1.1\r\nHost: teacher\r\n\r\n" + std::string(12, '\n'), false,
         "рядок 14"},
        {"a flood", std::string(100'000, 'x'), false, "64 КіБ"},
        {"a message cut short", message.substr(0, message.size() / 2), false, "обірвано"},
        {"a message that never ends", message.substr(0, 40), true, "не надійшло повністю"},
        {"a null byte", std::string("k507\0\r\n", 7), false, "нульовий байт"},
    };
    for (const Case& c : cases)
        sendRaw(c.bytes, c.hold);
    // Polls through a fresh connection each time, so it sees only what the service has really
    // committed.
    ASSERT_TRUE(pumpUntil([&] { return rowsOf("SELECT * FROM refused").size() == std::size(cases); }));
    const std::vector<std::string> refused =
        rowsOf("SELECT reason FROM refused ORDER BY received_at, reason");
    for (const Case& c : cases) {
        // Looks for the reason anywhere in the list: with the fixed clock all rows have the same
        // received_at, so their order says nothing about the order of sending.
        const bool logged = std::any_of(refused.begin(), refused.end(), [&](const std::string& r) {
            return r.find(c.reason) != std::string::npos;
        });
        EXPECT_TRUE(logged) << c.name;
        EXPECT_TRUE(notes.filter(QString::fromUtf8(c.reason)).size() == 1) << c.name;
    }
    // After all of it the program's own message still goes in.
    send(good);
    ASSERT_TRUE(pumpUntil([&] { return arrived.size() == 1; }));
    EXPECT_EQ(rowsOf("SELECT pupil FROM results"), std::vector<std::string>{"Петренко Олена"});

    // Two messages on one connection are two runs.
    PupilRun second = pupilRun("Коваль Іван", "", WorkMode::ControlWork, 80, 1, "k600");
    // The second half repeats a run that is already stored, so one connection yields one new run
    // and one re-send.
    sendRaw(messageOf(second) + messageOf(good, false));
    ASSERT_TRUE(pumpUntil([&] { return arrived.size() == 2 && resent.size() == 1; }));
}

// Runs every TEST_P above once for each database.
INSTANTIATE_TEST_SUITE_P(Databases, ConsoleServiceTest,
                         ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres), backendName);

TEST(ConsoleServiceAlone, OnlyAllowedAddressesMaySendAndOneMachineCannotTakeEveryConnection) {
    application();
    Scratch scratch;
    ConsoleSettings settings;
    settings.listenAddress = "127.0.0.1";
    settings.port = 0;
    // A range without the loopback address, so the test's own connection is turned away.
    settings.allow = *parseAllowList("10.0.0.0/8");
    settings.sqliteFile = (scratch / "results.sqlite").string();
    ConsoleService::Options options;
    // Two connections are allowed, so the third one opened below goes over the limit.
    options.listener.maxPerSender = 2;
    options.listener.silenceLimitMs = kSilenceMs;
    ConsoleService service(options, nullptr);
    QStringList notes;
    int arrived = 0;
    QObject::connect(&service, &ConsoleService::note, [&](const QString& line) { notes << line; });
    QObject::connect(&service, &ConsoleService::runsArrived,
                     [&](const std::vector<ClassRow>& r) { arrived += int(r.size()); });
    service.start(settings, {});
    ASSERT_TRUE(service.listening());

    PupilRun run = pupilRun("Петренко Олена");
    const std::string message = messageOf(run);
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, service.port());
        ASSERT_TRUE(socket.waitForConnected(kPatienceMs));
        socket.write(message.data(), static_cast<qint64>(message.size()));
        // The test never closes this socket, so the wait shows that the service does.
        ASSERT_TRUE(pumpUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    }
    // A run taken by mistake might be announced only after the close, so the loop gets a little
    // more time before the count is checked.
    pumpFor(50);
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(notes.filter(QStringLiteral("127.0.0.1: відмовлено — адресу не дозволено")).size(), 1);

    // Loopback allowed now: a third silent connection from the same machine is one too many.
    settings.allow = *parseAllowList("local");
    // Starting the running service again applies the new settings. Port 0 may now give another
    // port, so port() is asked again below.
    service.start(settings, {});
    // Holds the sockets open: destroying one would free its place, and the limit would not be
    // reached.
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QHostAddress::LocalHost, service.port());
        ASSERT_TRUE(held.back()->waitForConnected(kPatienceMs));
    }
    ASSERT_TRUE(
        pumpUntil([&] { return !notes.filter(QStringLiteral("забагато з'єднань з одного")).isEmpty(); }));
    // Silent connections are closed quietly once the silence limit has passed.
    ASSERT_TRUE(pumpUntil([&] {
        return std::all_of(held.begin(), held.end(),
                           [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; });
    }));

    // A second console cannot have the same port, and says so.
    ConsoleService second(options, nullptr);
    ConsoleSettings same = settings;
    // Takes the port really in use; settings.port is still 0 and would get the second service a
    // free one. The separate database file leaves the port as the only thing the two would share.
    same.port = service.port();
    same.sqliteFile = (scratch / "second.sqlite").string();
    second.start(same, {});
    EXPECT_FALSE(second.listening());
    EXPECT_TRUE(second.listenProblem().contains(QStringLiteral("уже зайнятий")))
        << second.listenProblem().toStdString();
}

TEST(ConsoleServiceAlone, RunsWaitWhileTheDatabaseIsAwayAndAreStoredWhenItIsBack) {
    application();
    Scratch scratch;
    // A plain file in the place of a folder stops the database from being made even for root, whom
    // folder permissions would not stop. The unnamed stream closes the file at the end of this
    // statement.
    std::ofstream(scratch / "blocker") << "a file where the database's folder should be";
    ConsoleSettings settings;
    settings.listenAddress = "127.0.0.1";
    settings.port = 0;
    settings.sqliteFile = (scratch / "blocker" / "results.sqlite").string();
    ConsoleService::Options options;
    // A short retry interval lets the service find the database soon after the blocker is gone.
    options.retryMs = 50;
    ConsoleService service(options, nullptr);
    std::vector<ClassRow> arrived;
    std::vector<std::string> stored;
    QObject::connect(&service, &ConsoleService::runsArrived, [&](const std::vector<ClassRow>& r) {
        arrived.insert(arrived.end(), r.begin(), r.end());
    });
    QObject::connect(&service, &ConsoleService::runsStored, [&](const std::vector<std::string>& k) {
        stored.insert(stored.end(), k.begin(), k.end());
    });
    service.start(settings, {});
    ASSERT_TRUE(service.listening()); // the console listens though it cannot store
    EXPECT_FALSE(service.storeProblem().isEmpty());

    PupilRun run = pupilRun("Петренко Олена");
    const std::string message = messageOf(run);
    // Sends the same bytes twice while nothing can be stored. Only one run may arrive and wait,
    // since the second copy belongs to it.
    for (int copy = 0; copy < 2; ++copy) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, service.port());
        ASSERT_TRUE(socket.waitForConnected(kPatienceMs));
        socket.write(message.data(), static_cast<qint64>(message.size()));
        socket.disconnectFromHost();
        ASSERT_TRUE(pumpUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    }
    ASSERT_TRUE(pumpUntil([&] { return arrived.size() == 1 && service.unstoredCount() == 1; }));
    EXPECT_FALSE(arrived[0].stored); // shown all the same
    // The row was recorded when the first copy came, so it still shows 1.
    EXPECT_EQ(arrived[0].copies, 1);

    // From here the test only waits: the service has to store the run by its own retry, without a
    // new message or a new start.
    fs::remove(scratch / "blocker"); // the database's folder can be made now
    ASSERT_TRUE(pumpUntil([&] { return stored.size() == 1; }));
    EXPECT_EQ(service.unstoredCount(), 0);
    EXPECT_TRUE(service.storeProblem().isEmpty());
    QString error;
    const std::vector<ClassRow> back = service.rowsSince({}, &error);
    ASSERT_EQ(back.size(), 1u) << error.toStdString();
    // The copy that came while the database was away was counted on the waiting run, so 1 + 1 = 2
    // are stored.
    EXPECT_EQ(back[0].copies, 2);
    EXPECT_TRUE(back[0].stored);
}
