/*
 * Runs a throwaway PostgreSQL server for the test process and makes fresh databases on it. The
 * constructor finds the server programs, makes a folder, picks a port, and then runs initdb and
 * pg_ctl in that order. A step that fails returns early with its reason in m_why and m_running
 * still false. The one shared instance is built on first use, and its destructor stops the server
 * when the process ends.
 */
#include "TemporaryPostgres.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace znannia::console::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUnprivilegedUser = "nobody";

// Quotes a word for the shell. A single quote inside closes the quoting, is added escaped and
// opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/// The folder holding initdb: on the PATH, or Debian's /usr/lib/postgresql/<version>/bin (the newest).
std::string serverPrograms() {
    if (const char* path = std::getenv("PATH")) {
        std::string list = path;
        // For "/a:/b" the pieces are 0–2 and 3–5; then start is 6, past the size of 5, and the
        // loop ends. Empty entries are skipped.
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            const fs::path folder = list.substr(start, end - start);
            if (!folder.empty() && fs::exists(folder / "initdb") && fs::exists(folder / "pg_ctl"))
                return folder;
            start = end + 1;
        }
    }
    std::vector<std::pair<int, fs::path>> versions;
    std::error_code ec;
    // With the error code a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const fs::path bin = entry.path() / "bin";
        if (!fs::exists(bin / "initdb") || !fs::exists(bin / "pg_ctl")) continue;
        // Compared as numbers, because as text "9" would come after "16".
        versions.emplace_back(std::atoi(entry.path().filename().c_str()), bin);
    }
    if (versions.empty()) return {};
    return std::max_element(versions.begin(), versions.end())->second;
}

// Binds to port 0, reads back the port the system chose and closes the socket so that the server
// can take it. Returns 0 on failure.
int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

} // namespace

TemporaryPostgres& TemporaryPostgres::shared() {
    static TemporaryPostgres server;
    return server;
}

TemporaryPostgres::TemporaryPostgres() {
    m_bin = serverPrograms();
    if (m_bin.empty()) {
        m_why = "no PostgreSQL server programs (initdb, pg_ctl) installed: the PostgreSQL path is not tested "
                "(scripts/install-deps installs them)";
        return;
    }
    // A writable array, since mkdtemp puts the real name in place of the X's.
    char pattern[] = "/tmp/znannia-pg-XXXXXX";
    if (!::mkdtemp(pattern)) {
        m_why = "no temporary folder for the server";
        return;
    }
    m_folder = pattern;
    if (::geteuid() == 0) {
        const passwd* user = ::getpwnam(kUnprivilegedUser);
        // mkdtemp gives access to the owner alone, so the other user must own the folder before
        // initdb can write there.
        if (!user || ::chown(m_folder.c_str(), user->pw_uid, user->pw_gid) != 0) {
            m_why = "the server refuses root, and the folder cannot be handed to the user nobody";
            return;
        }
        m_runAs = std::string("runuser -u ") + kUnprivilegedUser + " -- ";
    }
    m_port = freeLoopbackPort();
    const std::string data = (m_folder / "data").string();
    const std::string log = (m_folder / "server.log").string();
    // Trust authentication is why the tests set no password.
    if (!run(m_runAs + quoted(m_bin + "/initdb") + " -D " + quoted(data) + " -U " + kUser +
                 " --auth=trust --no-locale -E UTF8 --no-sync > " +
                 quoted((m_folder / "initdb.log").string()) + " 2>&1",
             "initdb"))
        return;
    // -F turns off fsync, and -k puts the Unix socket into our own folder, as the usual one may
    // not be writable. The whole text is quoted once more below, as pg_ctl takes it as one
    // argument.
    const std::string options =
        "-F -k " + m_folder.string() + " -p " + std::to_string(m_port) + " -c listen_addresses=127.0.0.1";
    if (!run(m_runAs + quoted(m_bin + "/pg_ctl") + " -D " + quoted(data) + " -l " + quoted(log) + " -o " +
                 quoted(options) + " -w -t 60 start > /dev/null 2>&1",
             "pg_ctl start"))
        return;
    m_running = true;
}

TemporaryPostgres::~TemporaryPostgres() {
    if (m_running)
        run(m_runAs + quoted(m_bin + "/pg_ctl") + " -D " + quoted((m_folder / "data").string()) +
                " -m immediate stop > /dev/null 2>&1",
            "pg_ctl stop");
    // A server that would not start leaves its folder and logs behind for a look.
    if (m_running && !m_folder.empty()) {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
}

bool TemporaryPostgres::run(const std::string& command, const char* what) {
    // A result of −1 means that no shell was started; otherwise it is a wait status that has to be
    // unpacked.
    const int status = std::system(command.c_str());
    if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    m_why = std::string(what) + " failed (see " + m_folder.string() + ")";
    return false;
}

std::string TemporaryPostgres::createDatabase() {
    // Letters, digits and an underscore only, so the name needs no quoting in the SQL.
    const std::string name = "console_" + std::to_string(++m_databases);
    const QString connection = QStringLiteral("temporary-postgres");
    // The block below ends the handle and the query before removeDatabase, which must not find the
    // connection in use.
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(m_port);
        db.setUserName(QString::fromLatin1(kUser));
        // CREATE DATABASE needs a connection to an existing database, and initdb makes this one.
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery query(db);
            made = query.exec(QStringLiteral("CREATE DATABASE %1").arg(QString::fromStdString(name)));
            if (!made) m_why = "CREATE DATABASE: " + query.lastError().text().toStdString();
        } else {
            m_why = "no connection to the server: " + db.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return made ? name : std::string();
}

} // namespace znannia::console::testing
