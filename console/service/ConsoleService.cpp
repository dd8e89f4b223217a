/*
 * Takes messages from the listener, gathers them into batches, stores them and tells the window
 * the outcome through signals. A message becomes a row in m_incoming, and a timer leads to
 * flush(), which either stores it or moves it to m_unstored. While rows wait there, the retry
 * timer reopens the database and flushes again, with the waiting rows first. Listening and storing
 * fail independently, and m_storeProblem doubles as the record that the database was away.
 */
#include "console/service/ConsoleService.h"

#include <QDateTime>

#include <algorithm>

namespace znannia::console {
namespace {

QString describe(const ClassRow& row) {
    return QStringLiteral("%1, «%2» (%3)")
        .arg(QString::fromStdString(cellText(row, ClassColumn::Pupil, 12)),
             QString::fromStdString(row.result.testName), QString::fromStdString(row.result.fileName));
}

} // namespace

ConsoleService::ConsoleService(QObject* parent) : ConsoleService(Options(), parent) {}

// m_listener is built from m_options, which works because m_options is declared before it in the
// class.
ConsoleService::ConsoleService(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_listener(m_options.listener, nullptr) {
    // Messages that arrive together (a class finishing) go to the database in one transaction.
    m_flush.setSingleShot(true);
    // A zero interval fires once control is back in the event loop, so messages delivered in the
    // same pass share one batch.
    m_flush.setInterval(0);
    connect(&m_flush, &QTimer::timeout, this, &ConsoleService::flush);
    m_retry.setSingleShot(true);
    m_retry.setInterval(m_options.retryMs);
    connect(&m_retry, &QTimer::timeout, this, &ConsoleService::retry);
    connect(&m_listener, &ResultListener::received, this, &ConsoleService::onReceived);
    connect(&m_listener, &ResultListener::refused, this, &ConsoleService::onRefused);
}

std::string ConsoleService::now() const {
    if (m_options.now) return m_options.now();
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
}

void ConsoleService::noteLine(const QString& text) {
    // Skips the ten characters of the date and the space, leaving "hh:mm:ss". A clock given in the
    // options must keep that format.
    const QString stamp = QString::fromStdString(now()).mid(11);
    Q_EMIT note(stamp + QStringLiteral("  ") + text);
}

void ConsoleService::start(const ConsoleSettings& settings, const QString& defaultSqliteFile) {
    m_settings = settings;
    m_defaultSqliteFile = defaultSqliteFile;
    // Listening stops before the database is reopened and starts again at the end under the new
    // address, port and allow list. Rows still waiting from before are kept and flushed to the
    // newly opened database.
    m_listener.close();
    m_storeProblem.clear();
    if (!m_store.open(settings, defaultSqliteFile, &m_storeProblem)) {
        noteLine(QStringLiteral("База недоступна: ") + m_storeProblem);
        m_retry.start();
    } else {
        noteLine(QStringLiteral("База: ") + m_store.description());
        if (!m_unstored.empty()) m_flush.start();
    }
    m_listenProblem.clear();
    const QHostAddress address(QString::fromStdString(settings.listenAddress));
    if (m_listener.listen(address, settings.port, settings.allow, &m_listenProblem))
        noteLine(QStringLiteral("Слухаю порт %1 (дозволено: %2)")
                     .arg(m_listener.port())
                     .arg(QString::fromStdString(allowListText(settings.allow))));
    else
        noteLine(m_listenProblem);
    Q_EMIT stateChanged();
}

void ConsoleService::stop() {
    // The order matters: first no new messages, then the last batch while the database is still
    // open, and only then is it closed.
    m_listener.close();
    flush();
    m_store.close();
}

void ConsoleService::retry() {
    QString error;
    if (!m_store.open(m_settings, m_defaultSqliteFile, &error)) {
        m_storeProblem = error;
        // The timer is single-shot, so each failed attempt has to arm it again.
        m_retry.start();
        Q_EMIT stateChanged();
        return;
    }
    // flush() returns at once when there is nothing to store, so the problem has to be cleared
    // here. Otherwise it is left set on purpose: flush() needs it to see that the database was
    // away and to report the recovery.
    if (m_unstored.empty() && m_incoming.empty()) {
        noteLine(QStringLiteral("База знову доступна: ") + m_store.description());
        m_storeProblem.clear();
        Q_EMIT stateChanged();
        return;
    }
    flush();
}

void ConsoleService::onReceived(const ResultMessage& message, const QString& sender) {
    ClassRow row;
    row.result = message;
    row.key = runKey(message);
    row.receivedAt = now();
    row.sender = sender.toStdString();
    m_incoming.push_back(std::move(row));
    if (!m_flush.isActive()) m_flush.start();
}

void ConsoleService::onRefused(const QString& sender, const QString& reason, qint64 bytes) {
    noteLine(QStringLiteral("%1: відмовлено — %2").arg(sender, reason));
    // With the database closed a refusal appears only in the console's log; it is not queued for
    // later.
    if (!m_store.isOpen()) return;
    QString error;
    if (!m_store.logRefusal(now(), sender.toStdString(), reason.toStdString(), bytes, &error))
        noteLine(QStringLiteral("Відмову не записано в базу: ") + error);
}

void ConsoleService::flush() {
    if (m_incoming.empty() && m_unstored.empty()) return;
    std::vector<ClassRow> incoming = std::move(m_incoming);
    m_incoming.clear();
    // Waiting rows are copied, not moved, because a failed store must leave them in place. They go
    // in front, so indexes below m_unstored.size() are old rows and the rest are new.
    std::vector<ClassRow> batch = m_unstored;
    batch.insert(batch.end(), incoming.begin(), incoming.end());

    QString error;
    // A closed database and a failed store both end as nullopt; only the first leaves the error
    // text empty, and the known problem is then used in its place.
    const auto fresh = m_store.isOpen() ? m_store.store(batch, &error) : std::nullopt;
    if (!fresh) {
        if (error.isEmpty())
            error = m_storeProblem.isEmpty() ? QStringLiteral("базу не відкрито") : m_storeProblem;
        // Shown all the same; the database gets them when it is back.
        std::vector<ClassRow> shown;
        for (ClassRow& row : incoming) {
            row.stored = false;
            // A repeat of a waiting run raises its count instead of adding a row. Rows are added
            // inside this loop, so two equal messages in one batch also end as one row with copies
            // = 2.
            const auto same = std::find_if(m_unstored.begin(), m_unstored.end(),
                                           [&](const ClassRow& r) { return r.key == row.key; });
            if (same != m_unstored.end()) {
                ++same->copies;
                Q_EMIT runResent(*same);
                continue;
            }
            m_unstored.push_back(row);
            shown.push_back(row);
        }
        if (!shown.empty()) Q_EMIT runsArrived(shown);
        // Noted only when the reason changes, so that repeated retries do not fill the log with
        // the same line.
        if (m_storeProblem != error) noteLine(QStringLiteral("Не вдалося записати в базу: ") + error);
        m_storeProblem = error;
        for (const ClassRow& row : shown)
            noteLine(QStringLiteral("%1: %2 — чекає запису в базу (усього %3)")
                         .arg(QString::fromStdString(row.sender), describe(row))
                         .arg(m_unstored.size()));
        if (!m_retry.isActive()) m_retry.start();
        Q_EMIT stateChanged();
        return;
    }

    // With 2 rows waiting and 3 incoming, indexes 0 and 1 go out as runsStored, since the window
    // has shown them already, and indexes 2 to 4 are sorted into new runs and re-sends.
    const std::size_t waiting = m_unstored.size();
    std::vector<std::string> stored;
    for (std::size_t i = 0; i < waiting; ++i)
        stored.push_back(batch[i].key);
    std::vector<ClassRow> arrived;
    for (std::size_t i = waiting; i < batch.size(); ++i) {
        if ((*fresh)[i]) {
            arrived.push_back(batch[i]);
        } else {
            noteLine(QStringLiteral("%1: повторне надсилання — %2")
                         .arg(QString::fromStdString(batch[i].sender), describe(batch[i])));
            Q_EMIT runResent(batch[i]);
        }
    }
    // Waiting rows are dropped only here, after the store has succeeded.
    m_unstored.clear();
    const bool wasProblem = !m_storeProblem.isEmpty();
    m_storeProblem.clear();
    if (wasProblem)
        noteLine(QStringLiteral("База знову доступна: записано ") + QString::number(stored.size()));
    if (!stored.empty()) Q_EMIT runsStored(stored);
    if (!arrived.empty()) Q_EMIT runsArrived(arrived);
    if (wasProblem || !stored.empty()) Q_EMIT stateChanged();
}

std::vector<ClassRow> ConsoleService::rowsSince(const std::string& since, QString* error) {
    std::vector<ClassRow> rows;
    if (m_store.isOpen()) {
        if (auto stored = m_store.rowsSince(since, error)) rows = std::move(*stored);
    } else if (error) {
        *error = m_storeProblem;
    }
    // Timestamps of fixed width sort as text in time order, and an empty since is below them all.
    // Waiting rows are returned even when the database query fails, so the caller may get both
    // rows and an error.
    for (const ClassRow& row : m_unstored)
        if (row.receivedAt >= since) rows.push_back(row);
    return rows;
}

} // namespace znannia::console
