#pragma once
// The console's database of received results, through Qt SQL: an SQLite file on the teacher's
// machine, or a PostgreSQL server that several classrooms share. Both get the same schema and the
// same statements:
//
//   results       one row per run (run_key, the primary key, is the run's identity), with the
//                 time it arrived, the sender and every field of the message but the password;
//                 `copies` counts the messages of the run (re-sends)
//   result_tasks  the percent and the answer of every task of a run
//   refused       the messages the console refused: when, from where, why, how many bytes
//
// A batch of runs is stored in one transaction: all of it, or (on failure) none of it.
#include "console/ClassTable.h"
#include "console/ConsoleSettings.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace znannia::console {

class ResultStore {
  public:
    ResultStore();
    ~ResultStore();
    ResultStore(const ResultStore&) = delete;
    ResultStore& operator=(const ResultStore&) = delete;

    /// Opens the database the settings name and creates what is missing of the schema.
    /// `defaultSqliteFile` is used when the settings name no file. False, with the reason, when
    /// the driver is not installed, the server cannot be reached or the schema cannot be made.
    bool open(const ConsoleSettings& settings, const QString& defaultSqliteFile, QString* error);
    void close();
    bool isOpen() const;

    /// "SQLite: /path/results.sqlite", "PostgreSQL: user@host:5432/znannia".
    QString description() const;

    /// Stores the runs; for each, true when it is new, false when the run was there already (its
    /// `copies` then goes up). Nullopt, with the reason, when the transaction failed: nothing of
    /// the batch is kept then.
    std::optional<std::vector<bool>> store(const std::vector<ClassRow>& rows, QString* error);

    /// The runs received at or after `since` ("yyyy-MM-dd hh:mm:ss"; empty: all), in the order
    /// they arrived.
    std::optional<std::vector<ClassRow>> rowsSince(const std::string& since, QString* error);

    /// Notes a refused message.
    bool logRefusal(const std::string& receivedAt, const std::string& sender, const std::string& reason,
                    qint64 bytes, QString* error);

    /// The connection, for the tests' own queries.
    QSqlDatabase database() const;

  private:
    bool createSchema(QString* error);

    QString m_connection;
    QString m_description;
};

} // namespace znannia::console
