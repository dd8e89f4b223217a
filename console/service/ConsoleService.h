#pragma once
// The console's work without its window: the listener hands every message to the service, which
// stores the runs in the database (the messages that arrive together in one transaction) and tells
// the window what arrived. A run already received is stored once; a refused message is noted in
// the database's log and the console's. When the database cannot take a batch, the runs are kept
// and shown all the same, and the service tries again every few seconds.
#include "console/ClassTable.h"
#include "console/ConsoleSettings.h"
#include "console/service/ResultListener.h"
#include "console/service/ResultStore.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace znannia::console {

class ConsoleService : public QObject {
    Q_OBJECT

  public:
    struct Options {
        ResultListener::Options listener;
        int retryMs = 5000;
        /// The teacher's clock as "yyyy-MM-dd hh:mm:ss"; the system's when empty.
        std::function<std::string()> now;
    };

    explicit ConsoleService(QObject* parent = nullptr);
    ConsoleService(Options options, QObject* parent);

    /// Opens the database and starts listening with these settings (again, when running).
    /// Either may fail without the other: see listenProblem() and storeProblem().
    void start(const ConsoleSettings& settings, const QString& defaultSqliteFile);
    void stop();

    const ConsoleSettings& settings() const { return m_settings; }
    bool listening() const { return m_listener.isListening(); }
    quint16 port() const { return m_listener.port(); }
    const QString& listenProblem() const { return m_listenProblem; }
    const QString& storeProblem() const { return m_storeProblem; }
    QString databaseDescription() const { return m_store.description(); }
    /// Runs received that the database has not taken yet.
    int unstoredCount() const { return static_cast<int>(m_unstored.size()); }

    /// The runs received at or after `since` ("yyyy-MM-dd hh:mm:ss"; empty: all): the database's,
    /// then those it has not taken yet.
    std::vector<ClassRow> rowsSince(const std::string& since, QString* error);

    /// The teacher's clock in the stored form.
    std::string now() const;

    ResultStore& store() { return m_store; }

  Q_SIGNALS:
    /// Runs that were not received before (stored, or kept while the database is away).
    void runsArrived(const std::vector<znannia::console::ClassRow>& rows);
    /// Runs the database took after being away.
    void runsStored(const std::vector<std::string>& keys);
    /// A message of a run received before (a re-send): stored once, counted.
    void runResent(const znannia::console::ClassRow& row);
    /// A line for the console's log (UTF-8 text with the time in front).
    void note(const QString& line);
    /// Listening, the database or the runs waiting for it changed.
    void stateChanged();

  private:
    void onReceived(const ResultMessage& message, const QString& sender);
    void onRefused(const QString& sender, const QString& reason, qint64 bytes);
    void flush();
    /// The database was away: opens it again, then stores what waits.
    void retry();
    void noteLine(const QString& text);

    Options m_options;
    ConsoleSettings m_settings;
    QString m_defaultSqliteFile;
    ResultStore m_store;
    ResultListener m_listener;
    QTimer m_flush;
    QTimer m_retry;
    std::vector<ClassRow> m_incoming; // arrived since the last flush
    std::vector<ClassRow> m_unstored; // shown, waiting for the database
    QString m_listenProblem;
    QString m_storeProblem;
};

} // namespace znannia::console
