#pragma once
// A PostgreSQL server of the test's own: initdb and pg_ctl on a fresh folder, listening on a free
// loopback port, removed again at the end. The server refuses to run as root, so when the tests run
// as root the server runs as the user "nobody" (through runuser). Without the server's programs
// (Debian: postgresql) the server is not available and says why, so the tests can skip.
#include <filesystem>
#include <string>

namespace znannia::console::testing {

class TemporaryPostgres {
  public:
    TemporaryPostgres();
    ~TemporaryPostgres();
    TemporaryPostgres(const TemporaryPostgres&) = delete;
    TemporaryPostgres& operator=(const TemporaryPostgres&) = delete;

    /// The server of the whole test program, started on first use.
    static TemporaryPostgres& shared();

    /// Whether the server's programs are installed at all.
    bool installed() const { return !m_bin.empty(); }
    bool available() const { return m_running; }
    /// Why the server is not available.
    const std::string& why() const { return m_why; }
    int port() const { return m_port; }
    /// The server's superuser (trusted on loopback).
    static constexpr const char* kUser = "znannia";

    /// A fresh, empty database on the server; its name.
    std::string createDatabase();

  private:
    bool run(const std::string& command, const char* what);

    std::filesystem::path m_folder;
    std::string m_bin;   // the folder of initdb, pg_ctl and psql
    std::string m_runAs; // the command prefix that drops root, or empty
    int m_port = 0;
    bool m_running = false;
    int m_databases = 0;
    std::string m_why;
};

} // namespace znannia::console::testing
