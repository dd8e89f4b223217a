#pragma once
// Helpers the content tests share: a scratch folder, and task-file lines written by hand.
#include "config/InstallSettings.h"
#include "content/TestFile.h"
#include "platform/FileLookup.h"

#include <fstream>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace znannia::testsupport {

/// A fresh folder under the temporary directory, removed with the object.
class TempFolder {
  public:
    explicit TempFolder(const std::string& name)
        : m_path(fs::temp_directory_path() / ("znannia-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }
    fs::path operator/(const std::string& name) const { return m_path / name; }

  private:
    fs::path m_path;
};

inline void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

/// Lines joined with CR LF, each line ended.
inline std::string lines(std::initializer_list<std::string> all) {
    std::string out;
    for (const std::string& l : all)
        out += l + "\r\n";
    return out;
}

/// A string of raw byte values.
inline std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

/// The format line a record of this code and question needs under the default installation.
inline std::string formatLine(int code, const std::string& question) {
    return std::string(1, static_cast<char>(code)) + checkSuffix(question.size(), InstallSettings());
}

} // namespace znannia::testsupport
