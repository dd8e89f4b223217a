/*
 * Keeps runs, their tasks and refusals in SQLite or PostgreSQL through one named Qt connection per
 * object. open() configures the driver, connects and creates the tables, and has to succeed before
 * the other calls can work. store() writes a batch in one transaction and lets the primary key
 * decide whether a run is new; rowsSince() rebuilds the runs with two queries joined in memory by
 * run key. The connection lives in Qt's global registry under m_connection, so handles and queries
 * must be gone before close() removes it.
 */
#include "console/service/ResultStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <map>

namespace znannia::console {
namespace {

constexpr int kConnectTimeoutSeconds = 5;
constexpr int kBusyTimeoutMs = 5000;

// The schema: plain types that SQLite and PostgreSQL read alike, and a text key instead of an
// automatic number (whose syntax differs between the two).
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS results ("
    " run_key TEXT PRIMARY KEY,"
    " received_at TEXT NOT NULL,"
    " sender TEXT NOT NULL,"
    " file_name TEXT NOT NULL,"
    " institution TEXT NOT NULL,"
    " elapsed_seconds INTEGER NOT NULL,"
    " run_time TEXT NOT NULL,"
    " mode INTEGER NOT NULL,"
    " shuffled INTEGER NOT NULL,"
    " end_of_run INTEGER NOT NULL,"
    " pupil TEXT NOT NULL,"
    " pupil_class TEXT NOT NULL,"
    " run_date TEXT NOT NULL,"
    " test TEXT NOT NULL,"
    " percent_correct INTEGER NOT NULL,"
    " score120 INTEGER NOT NULL,"
    " task_count INTEGER NOT NULL,"
    " monitoring_code INTEGER NOT NULL,"
    " copies INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS results_received_at ON results (received_at)",
    "CREATE TABLE IF NOT EXISTS result_tasks ("
    " run_key TEXT NOT NULL REFERENCES results (run_key),"
    " task INTEGER NOT NULL,"
    " percent INTEGER NOT NULL,"
    " answer TEXT NOT NULL,"
    " PRIMARY KEY (run_key, task))",
    "CREATE TABLE IF NOT EXISTS refused ("
    " received_at TEXT NOT NULL,"
    " sender TEXT NOT NULL,"
    " reason TEXT NOT NULL,"
    " bytes INTEGER NOT NULL)",
};

// The order is a contract: store() binds its nineteen values in it, and rowsSince() reads the
// columns back by position. A column added or moved here has to change in both, and in the count
// of placeholders.
const char* const kResultColumns =
    "run_key, received_at, sender, file_name, institution, elapsed_seconds, "
    "run_time, mode, shuffled, end_of_run, pupil, pupil_class, run_date, test, "
    "percent_correct, score120, task_count, monitoring_code, copies";

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

std::string utf8(const QVariant& value) {
    return value.toString().toStdString();
}

// Returns false in every case, so that callers can write "call || fail(...)" and pass the result
// straight on. A null error only loses the text.
bool fail(QString* error, const QString& what, const QSqlError& sql) {
    if (error) *error = what + ": " + sql.text();
    return false;
}

// Kept apart from running, so that store() can prepare a statement once and run it for each row of
// a batch.
bool prepared(QSqlQuery& query, const QString& statement, QString* error) {
    return query.prepare(statement) || fail(error, QStringLiteral("SQL"), query.lastError());
}

/// Runs a prepared statement with its values bound in order.
bool runPrepared(QSqlQuery& query, const QVariantList& values, QString* error) {
    // The values replace the question marks by position, from 0, so the list must follow the order
    // in the statement.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    return query.exec() || fail(error, QStringLiteral("SQL"), query.lastError());
}

bool run(QSqlQuery& query, const QString& statement, const QVariantList& values, QString* error) {
    return prepared(query, statement, error) && runPrepared(query, values, error);
}

} // namespace

// Qt looks connections up by name across the whole process, and adding a name twice replaces the
// earlier connection. The atomic counter gives each store its own name, beginning with
// znannia-console-1, even when stores are made on different threads.
ResultStore::ResultStore() {
    static std::atomic<int> counter{0};
    m_connection = QStringLiteral("znannia-console-%1").arg(++counter);
}

ResultStore::~ResultStore() {
    close();
}

// Any earlier connection is closed first, so a failed open() leaves the store closed rather than
// on the old database.
bool ResultStore::open(const ConsoleSettings& settings, const QString& defaultSqliteFile, QString* error) {
    close();
    const bool postgres = settings.database == DatabaseKind::Postgres;
    const QString driver = postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        if (error)
            *error = postgres ? QStringLiteral("немає драйвера PostgreSQL для Qt (пакет libqt6sql6-psql)")
                              : QStringLiteral("немає драйвера SQLite для Qt (пакет libqt6sql6-sqlite)");
        return false;
    }
    {
        // This handle lives in an inner block: if the schema fails below, close() removes the
        // connection, and Qt warns about a connection still in use while a handle to it exists.
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connection);
        if (postgres) {
            db.setHostName(text(settings.pgHost));
            db.setPort(settings.pgPort);
            db.setDatabaseName(text(settings.pgName));
            if (!settings.pgUser.empty()) db.setUserName(text(settings.pgUser));
            QString options = text(settings.pgOptions);
            // A timeout given in the settings wins. Otherwise one is appended after a semicolon,
            // so "sslmode=require" becomes "sslmode=require;connect_timeout=5", and an unreachable
            // server does not hold the caller for long.
            if (!options.contains(QStringLiteral("connect_timeout")))
                options += (options.isEmpty() ? "" : ";") +
                           QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds);
            db.setConnectOptions(options);
            // Also serves as the prefix of error texts; the connect options are left out of it.
            m_description = QStringLiteral("PostgreSQL: %1%2:%3/%4")
                                .arg(settings.pgUser.empty() ? QString() : text(settings.pgUser) + "@",
                                     text(settings.pgHost))
                                .arg(settings.pgPort)
                                .arg(text(settings.pgName));
        } else {
            const QString file = settings.sqliteFile.empty() ? defaultSqliteFile : text(settings.sqliteFile);
            // SQLite creates a missing file but not a missing directory. If the directory cannot
            // be made, db.open() fails below and gives the reason.
            QDir().mkpath(QFileInfo(file).absolutePath());
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
            m_description = QStringLiteral("SQLite: %1").arg(QFileInfo(file).absoluteFilePath());
        }
        if (!db.open()) {
            // The order matters: the error is read while the handle still refers to the
            // connection, then the handle is let go, and only then is the connection removed. The
            // value returned is false, as fail() gives nothing else.
            const bool ok = fail(error, m_description, db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            return ok;
        }
        if (!postgres) {
            // A write-ahead log with a full sync per commit: a result the console took survives a
            // power cut, and the teacher's queries do not wait for the writes.
            QSqlQuery pragma(db);
            // The synchronous setting belongs to the connection and not to the file, so it is set
            // at every open.
            pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        }
    }
    if (!createSchema(error)) {
        close();
        return false;
    }
    return true;
}

// Statements run in array order, with results ahead of result_tasks, which refers to it. Tables
// that exist are left as they are, so a column added to kSchema does not reach a database made
// earlier.
bool ResultStore::createSchema(QString* error) {
    QSqlQuery query(database());
    for (const char* statement : kSchema)
        if (!query.exec(QString::fromLatin1(statement))) return fail(error, m_description, query.lastError());
    return true;
}

void ResultStore::close() {
    if (!QSqlDatabase::contains(m_connection)) return;
    {
        // The false keeps Qt from opening a closed connection merely to close it. The inner block
        // ends the handle before the removal.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool ResultStore::isOpen() const {
    // The registry is asked first, because looking up an unknown name makes Qt print a warning.
    return QSqlDatabase::contains(m_connection) && database().isOpen();
}

QString ResultStore::description() const {
    return m_description;
}

QSqlDatabase ResultStore::database() const {
    return QSqlDatabase::database(m_connection, false);
}

// The result has one flag per row, in the order of the rows. For keys A, B, A with none stored yet
// it is true, true, false, and the second A adds its copies to the first. An empty batch commits
// nothing and gives an empty vector, which differs from nullopt.
std::optional<std::vector<bool>> ResultStore::store(const std::vector<ClassRow>& rows, QString* error) {
    QSqlDatabase db = database();
    if (!db.isOpen()) {
        if (error) *error = QStringLiteral("базу не відкрито");
        return std::nullopt;
    }
    if (!db.transaction()) {
        fail(error, m_description, db.lastError());
        return std::nullopt;
    }
    std::vector<bool> fresh;
    QSqlQuery insert(db), tasks(db), copies(db);
    // A known key is skipped by the database itself instead of raising an error. This matters in
    // PostgreSQL, where one failed statement makes the rest of the transaction fail too.
    const QString insertRun =
        QStringLiteral("INSERT INTO results (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?) ON CONFLICT (run_key) DO NOTHING")
            .arg(QString::fromLatin1(kResultColumns));
    const QString insertTask =
        QStringLiteral("INSERT INTO result_tasks (run_key, task, percent, answer) VALUES (?, ?, ?, ?)");
    const QString countCopy = QStringLiteral("UPDATE results SET copies = copies + ? WHERE run_key = ?");
    bool ok = prepared(insert, insertRun, error) && prepared(tasks, insertTask, error) &&
              prepared(copies, countCopy, error);
    for (std::size_t i = 0; ok && i < rows.size(); ++i) {
        const ClassRow& row = rows[i];
        const ResultMessage& r = row.result;
        ok = runPrepared(insert,
                         {text(row.key), text(row.receivedAt), text(row.sender), text(r.fileName),
                          text(r.institution), r.elapsedSeconds, text(r.time), r.mode, r.shuffled ? 1 : 0,
                          r.endOfRun ? 1 : 0, text(r.pupil), text(r.pupilClass), text(r.date),
                          text(r.testName), r.percentCorrect, r.score120,
                          static_cast<int>(r.taskPercents.size()), r.monitoringCode ? 1 : 0, row.copies},
                         error);
        if (!ok) break;
        // One row is affected when the run went in, none when its key was there already.
        const bool isNew = insert.numRowsAffected() == 1;
        fresh.push_back(isNew);
        if (!isNew) {
            // Only the count changes for a known run; its fields and tasks stay as the first
            // message gave them.
            ok = runPrepared(copies, {row.copies, text(row.key)}, error);
        } else {
            // Tasks are numbered from 1, and a missing answer is stored as empty text: percents
            // 100 and 0 with the single answer "b" give the rows (1, 100, "b") and (2, 0, "").
            for (std::size_t t = 0; ok && t < r.taskPercents.size(); ++t)
                ok = runPrepared(tasks,
                                 {text(row.key), static_cast<int>(t + 1), r.taskPercents[t],
                                  text(t < r.answers.size() ? r.answers[t] : std::string())},
                                 error);
        }
    }
    if (ok && !db.commit()) ok = fail(error, m_description, db.lastError());
    // Preparing, running and committing all fail into this one place, so no path leaves the
    // transaction open.
    if (!ok) {
        db.rollback();
        return std::nullopt;
    }
    return fresh;
}

// Times are compared as text, which matches their order in time because the format goes from year
// down to second with fixed widths. Runs of the same second are ordered by key, so the result is
// repeatable.
std::optional<std::vector<ClassRow>> ResultStore::rowsSince(const std::string& since, QString* error) {
    QSqlDatabase db = database();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!run(query,
             QStringLiteral("SELECT %1 FROM results WHERE received_at >= ? ORDER BY received_at, run_key")
                 .arg(QString::fromLatin1(kResultColumns)),
             {text(since)}, error))
        return std::nullopt;
    std::vector<ClassRow> rows;
    std::map<std::string, std::size_t> byKey;
    while (query.next()) {
        ClassRow row;
        ResultMessage& r = row.result;
        // Counts through kResultColumns; each read must stay in its place, as a skipped one would
        // shift all that follow.
        int i = 0;
        row.key = utf8(query.value(i++));
        row.receivedAt = utf8(query.value(i++));
        row.sender = utf8(query.value(i++));
        r.fileName = utf8(query.value(i++));
        r.institution = utf8(query.value(i++));
        r.elapsedSeconds = query.value(i++).toInt();
        r.time = utf8(query.value(i++));
        r.mode = query.value(i++).toInt();
        r.shuffled = query.value(i++).toInt() != 0;
        r.endOfRun = query.value(i++).toInt() != 0;
        r.pupil = utf8(query.value(i++));
        r.pupilClass = utf8(query.value(i++));
        r.date = utf8(query.value(i++));
        r.testName = utf8(query.value(i++));
        r.percentCorrect = query.value(i++).toInt();
        r.score120 = query.value(i++).toInt();
        const int taskCount = query.value(i++).toInt();
        r.monitoringCode = query.value(i++).toInt() != 0;
        row.copies = query.value(i++).toInt();
        // The stored count sets the size, held between 0 and kMaxTasks so that a bad number cannot
        // ask for a huge or negative one. A task without a row of its own keeps 0 percent and an
        // empty answer.
        r.taskPercents.assign(static_cast<std::size_t>(std::clamp(taskCount, 0, kMaxTasks)), 0);
        r.answers.assign(r.taskPercents.size(), std::string());
        // Taken before the push, when the size equals the index the row will get and the key has
        // not been moved away. An index also stays valid when the vector reallocates, unlike a
        // pointer.
        byKey[row.key] = rows.size();
        rows.push_back(std::move(row));
    }
    QSqlQuery taskQuery(db);
    taskQuery.setForwardOnly(true);
    if (!run(taskQuery,
             QStringLiteral(
                 "SELECT t.run_key, t.task, t.percent, t.answer FROM result_tasks t JOIN results r ON "
                 "r.run_key = t.run_key WHERE r.received_at >= ?"),
             {text(since)}, error))
        return std::nullopt;
    while (taskQuery.next()) {
        const auto found = byKey.find(utf8(taskQuery.value(0)));
        // The two queries share no transaction, so another console may store a run between them;
        // its tasks have no row here and are skipped.
        if (found == byKey.end()) continue;
        ResultMessage& r = rows[found->second].result;
        const int t = taskQuery.value(1).toInt();
        // Task numbers count from 1 and the vectors from 0; a number beyond the run's own count is
        // ignored instead of written out of bounds.
        if (t < 1 || t > static_cast<int>(r.taskPercents.size())) continue;
        r.taskPercents[static_cast<std::size_t>(t - 1)] = taskQuery.value(2).toInt();
        r.answers[static_cast<std::size_t>(t - 1)] = utf8(taskQuery.value(3));
    }
    return rows;
}

bool ResultStore::logRefusal(const std::string& receivedAt, const std::string& sender,
                             const std::string& reason, qint64 bytes, QString* error) {
    // A single insert outside any explicit transaction, so it is kept or lost independently of the
    // batches of store().
    QSqlQuery query(database());
    return run(query,
               QStringLiteral("INSERT INTO refused (received_at, sender, reason, bytes) VALUES (?, ?, ?, ?)"),
               {text(receivedAt), text(sender), text(reason), bytes}, error);
}

} // namespace znannia::console
