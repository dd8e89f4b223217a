#pragma once
// Helpers of the znannia-tool tests: scratch folders, files, and running the built tool.
#include "content/TestFile.h"
#include "platform/DataFile.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace znannia::tool::testing {

namespace fs = std::filesystem;

inline const fs::path kData = fs::path(ZNANNIA_TEST_DATA) / "tools";
inline const fs::path kDemo = fs::path(ZNANNIA_TEST_DATA) / ".." / ".." / "demo";
inline const fs::path kTool = fs::path(ZNANNIA_BINARY_DIR) / "tools" / "znannia-tool";

/// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
  public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        m_path = fs::temp_directory_path() /
                 ("znannia-tool-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }
    fs::path operator/(const fs::path& p) const { return m_path / p; }

  private:
    fs::path m_path;
};

inline void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const fs::path& path) {
    return readFileBytes(path).value_or(std::string());
}

/// What one run of the tool printed and returned.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/// Runs znannia-tool with the arguments, its output captured in files of `scratch`.
inline ToolRun runTool(const ScratchFolder& scratch, const std::vector<std::string>& args) {
    std::string command = shellQuoted(kTool.string());
    for (const std::string& a : args)
        command += " " + shellQuoted(a);
    const fs::path out = scratch / "tool.out", err = scratch / "tool.err";
    command += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string());
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

/// The lines of a text split at LF (no empty line after a last LF).
inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
    }
    return out;
}

/// A test folder loaded as the program opens it (default installation).
struct LoadedTestFolder {
    std::unique_ptr<TaskTable> table = std::make_unique<TaskTable>();
    int tasks = 0;
};

inline LoadedTestFolder loadTestForCheck(const fs::path& folder) {
    LoadedTestFolder t;
    Random random;
    const LoadResult r = LoadTestFile(folder / "test.txt", InstallSettings(), *t.table, random);
    EXPECT_TRUE(r.accepted()) << folder << ": " << r.detail;
    t.tasks = r.taskCount();
    return t;
}

/// The rows of a CSV as a spreadsheet reads them: ";" between cells, quoted cells with doubled
/// quotes inside, CR LF between rows.
inline std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            rows.back().push_back(cell);
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(cell);
            cell.clear();
            rows.emplace_back();
            ++i;
        } else {
            cell += c;
        }
    }
    EXPECT_FALSE(quoted);
    EXPECT_TRUE(rows.back().empty() && cell.empty()) << "the last row ends with CR LF";
    rows.pop_back();
    return rows;
}

/// The JSON object of a text; fails the test when the text is not one valid JSON object.
inline QJsonObject parseJsonObject(const std::string& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << text;
    EXPECT_TRUE(doc.isObject());
    return doc.object();
}

} // namespace znannia::tool::testing
