#pragma once
// The console's settings, kept in an INI file (UTF-8) on the teacher's machine:
//
//   [listen]    port=62            the port the pupils' machines send to (62 unless the design
//                                  dialog's address is redirected; see docs/console.md)
//               address=0.0.0.0    the IPv4 address to listen on (every network by default)
//               allow=local        who may send: "local", addresses, networks (192.168.1.0/24)
//   [grades]    scale=12           the grading scale the grades are shown on (5..60)
//   [database]  driver=sqlite      sqlite or postgresql
//               file=              the SQLite file (empty: results.sqlite in the console's data
//                                  folder)
//               host=localhost  port=5432  name=znannia  user=  options=
//                                  the PostgreSQL server; its password is never kept here: the
//                                  server's own ~/.pgpass (or another of its ways) gives it
//
// A missing key keeps its default; a value that cannot be used keeps the default too and is
// named in `rejected`.
#include "console/AddressFilter.h"
#include "results/ResultServerLink.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace znannia::console {

enum class DatabaseKind { Sqlite, Postgres };

struct ConsoleSettings {
    std::uint16_t port = kResultServerPort;
    std::string listenAddress = "0.0.0.0";
    AllowList allow{true, {}};
    int gradingScale = 12;
    DatabaseKind database = DatabaseKind::Sqlite;
    std::string sqliteFile;
    std::string pgHost = "localhost";
    int pgPort = 5432;
    std::string pgName = "znannia";
    std::string pgUser;
    std::string pgOptions; // libpq connection options, e.g. "sslmode=require;connect_timeout=5"
};

ConsoleSettings parseConsoleSettings(std::string_view ini, std::vector<std::string>* rejected = nullptr);

/// The settings written into the file's bytes (other keys, comments and order kept).
std::string consoleSettingsIni(const ConsoleSettings& settings, std::string_view previous = {});

} // namespace znannia::console
