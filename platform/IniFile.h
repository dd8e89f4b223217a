#pragma once
// INI files in the Windows Cyrillic code page (decorM.ini, install.ini): "[section]" lines and
// "key=value" lines. Names and values are cp1251 bytes and are never converted. Section and key
// names match the way the Windows profile functions match them: letter case is ignored for Latin
// and Cyrillic letters, but a Latin letter never matches a Cyrillic one that looks the same (the
// section "Kлас" starts with a Latin K and is not "Клас").
//
// A file is kept line by line, so rewriting it keeps the order of its sections and keys, the
// keys and sections the program does not know, comments and blank lines; only the values that
// are set change. Reading accepts CR LF and lone LF line ends, blanks around names, "=" and
// values, and a value enclosed in double quotes (the quotes are dropped: that is how a value
// that begins or ends with a blank is stored). Writing uses CR LF.
#include "platform/DataFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

/// The lines of one INI file, with lookup and update by section and key.
class IniFile {
  public:
    IniFile() = default;

    /// Splits the bytes of a file into its lines. Any bytes are accepted.
    static IniFile fromBytes(std::string_view bytes);

    /// The bytes of the file, lines ending with CR LF.
    std::string toBytes() const;

    /// The value of the first matching key in the first matching section; nullopt when either
    /// is missing. Blanks around the value and one pair of enclosing double quotes are removed.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    /// The value read as a decimal integer (blanks around it allowed); nullopt when the key is
    /// missing or does not hold exactly one integer that fits in 32 bits.
    std::optional<int> intValue(std::string_view section, std::string_view key) const;

    /// The value read as an integer, non-zero meaning on; nullopt as for intValue.
    std::optional<bool> boolValue(std::string_view section, std::string_view key) const;

    /// Sets a value: the first matching key keeps its place (and its spelling), a new key goes
    /// after the last key of the first matching section, and a new section is added at the end.
    /// A value that begins or ends with a blank, or begins with a double quote, is written in
    /// double quotes so that it reads back unchanged. A line end (LF or CR LF) cannot be stored
    /// in a value and is written as blanks.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    void setInt(std::string_view section, std::string_view key, int value);
    void setBool(std::string_view section, std::string_view key, bool value);

    bool hasSection(std::string_view section) const;

    /// Section names in file order (for tests and tools).
    std::vector<std::string> sectionNames() const;

  private:
    enum class LineKind { Other, Section, Entry };
    struct Line {
        LineKind kind = LineKind::Other;
        std::string text;  // the line as read or as formed, without its line end
        std::string name;  // section or key name, trimmed
        std::string value; // Entry: the value, trimmed and unquoted
    };

    static Line parseLine(std::string text);
    /// Index of the header line of the first matching section, or npos.
    std::size_t findSection(std::string_view section) const;
    /// Index of the first matching key line of the section starting after `header`, or npos.
    std::size_t findKey(std::size_t header, std::string_view key) const;

    std::vector<Line> m_lines;
};

/// True when two section or key names match (cp1251 bytes; case ignored as described above).
bool sameIniName(std::string_view a, std::string_view b);

/// The largest INI file read; settings files hold a few kilobytes.
inline constexpr std::size_t kMaxIniFileBytes = kMiB;

/// Reads an INI file. A missing file gives an empty IniFile; a file that exists but cannot be
/// read (not a regular file, larger than kMaxIniFileBytes) gives nullopt with the reason in
/// `error`.
std::optional<IniFile> readIniFile(const std::filesystem::path& path, std::string* error = nullptr);

/// Writes the file through a temporary file that then replaces the old one, so a failed write
/// leaves the previous file as it was.
FileOutcome writeIniFile(const std::filesystem::path& path, const IniFile& ini);

} // namespace znannia
