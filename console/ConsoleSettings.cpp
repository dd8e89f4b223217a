/*
 * Turns the bytes of an INI file into ConsoleSettings and writes such settings back as bytes.
 * Parsing starts from the struct's defaults and replaces a field only once its value has passed
 * the checks, so the caller gets a usable result even from empty or damaged input. Problems are
 * gathered as readable lines instead of ending the parse. Writing works on top of the earlier
 * bytes, so a load and save round trip touches only the keys set here.
 */
#include "console/ConsoleSettings.h"

#include "platform/IniFile.h"
#include "platform/TcpClient.h"

namespace znannia::console {
namespace {

constexpr int kMinScale = 5;
constexpr int kMaxScale = 60;
constexpr int kMaxPort = 65535;

} // namespace

ConsoleSettings parseConsoleSettings(std::string_view bytes, std::vector<std::string>* rejected) {
    const IniFile ini = IniFile::fromBytes(bytes);
    ConsoleSettings s;
    const auto reject = [&](const std::string& what) {
        if (rejected) rejected->push_back(what);
    };
    // An absent key returns early and is not reported; a value that is no number and one out of
    // range are both reported and leave the field as it was. With scale=61 the scale stays 12 and
    // the line names the range 5 to 60.
    const auto integer = [&](const char* section, const char* key, int low, int high, int& field) {
        if (!ini.value(section, key)) return;
        const auto v = ini.intValue(section, key);
        if (v && *v >= low && *v <= high)
            field = *v;
        else
            reject(std::string(key) + ": очікується число від " + std::to_string(low) + " до " +
                   std::to_string(high));
    };

    // The helper fills an int, so the port goes through a local copy; the 65535 bound makes the
    // cast back to 16 bits lossless.
    int port = s.port;
    integer("listen", "port", 1, kMaxPort, port);
    s.port = static_cast<std::uint16_t>(port);
    if (const auto v = ini.value("listen", "address")) {
        if (parseIpv4(*v))
            s.listenAddress = *v;
        else
            reject("address: очікується адреса IPv4");
    }
    if (const auto v = ini.value("listen", "allow")) {
        std::string error;
        // A list that parses but admits nobody is turned down too. The parser gives no error text
        // then, hence the fallback wording.
        if (const auto list = parseAllowList(*v, &error); list && (list->local || !list->networks.empty()))
            s.allow = *list;
        else
            reject("allow: " + (error.empty() ? std::string("порожній список") : error));
    }
    integer("grades", "scale", kMinScale, kMaxScale, s.gradingScale);

    if (const auto v = ini.value("database", "driver")) {
        if (*v == "sqlite")
            s.database = DatabaseKind::Sqlite;
        else if (*v == "postgresql")
            s.database = DatabaseKind::Postgres;
        else
            reject("driver: очікується sqlite або postgresql");
    }
    s.sqliteFile = ini.value("database", "file").value_or("");
    s.pgHost = ini.value("database", "host").value_or(s.pgHost);
    integer("database", "port", 1, kMaxPort, s.pgPort);
    s.pgName = ini.value("database", "name").value_or(s.pgName);
    s.pgUser = ini.value("database", "user").value_or("");
    s.pgOptions = ini.value("database", "options").value_or("");
    // Only the presence of the key is reported; its value is never copied into the settings.
    if (ini.value("database", "password"))
        reject("password: пароль бази тут не зберігається; задайте його у ~/.pgpass");
    return s;
}

std::string consoleSettingsIni(const ConsoleSettings& s, std::string_view previous) {
    IniFile ini = IniFile::fromBytes(previous);
    ini.setInt("listen", "port", s.port);
    ini.setValue("listen", "address", s.listenAddress);
    ini.setValue("listen", "allow", allowListText(s.allow));
    ini.setInt("grades", "scale", s.gradingScale);
    ini.setValue("database", "driver", s.database == DatabaseKind::Postgres ? "postgresql" : "sqlite");
    ini.setValue("database", "file", s.sqliteFile);
    ini.setValue("database", "host", s.pgHost);
    ini.setInt("database", "port", s.pgPort);
    ini.setValue("database", "name", s.pgName);
    ini.setValue("database", "user", s.pgUser);
    ini.setValue("database", "options", s.pgOptions);
    return ini.toBytes();
}

} // namespace znannia::console
