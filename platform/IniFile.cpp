/*
 * Parses an INI file into a list of lines, looks values up by section and key, and writes the list
 * back. A parsed line carries its text next to the name and value taken from it: lookups use the
 * parsed parts, while toBytes writes the text, which is how unknown lines survive. fromBytes and
 * setValue both build lines through parseLine, so the two stay in step. Searches run from the top,
 * so the first match decides when a name is repeated.
 */
#include "IniFile.h"

#include "Cp1251.h"
#include "FileLookup.h"
#include "platform/TextTrim.h"

#include <cerrno>
#include <system_error>

namespace znannia {
namespace {

constexpr std::size_t npos = std::string::npos;
constexpr char kQuote = '"';

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Takes off one pair only, so a value stored as ""x"" comes back as "x" with its own quotes; the
// length test keeps a lone quote whole.
std::string_view unquoted(std::string_view s) {
    if (s.size() >= 2 && s.front() == kQuote && s.back() == kQuote) return s.substr(1, s.size() - 2);
    return s;
}

std::string storedValue(std::string_view value) {
    // A line end cannot be part of a value; a lone CR can (the reader keeps it as data).
    std::string v(value);
    // Going forward, a CR is tested while its LF is still there, so "a\r\nb" turns into a, two
    // blanks and b. The quoting test comes after this, because a line end at either edge has
    // become a blank that needs quotes.
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] == '\n' || (v[i] == '\r' && i + 1 < v.size() && v[i + 1] == '\n')) v[i] = ' ';
    const bool needsQuotes = !v.empty() && (isBlank(v.front()) || isBlank(v.back()) || v.front() == kQuote);
    return needsQuotes ? kQuote + v + kQuote : v;
}

} // namespace

bool sameIniName(std::string_view a, std::string_view b) {
    if (a == b) return true;
    if (a.size() != b.size()) return false; // cp1251 letters change case within one byte
    return sameNameIgnoringCase(cp1251ToUtf8(a), cp1251ToUtf8(b));
}

// A line that fits neither form, such as "[abc" or text without "=", stays Other and is kept only
// as text. The first "=" splits, so "a=b=c" has the name "a" and the value "b=c".
IniFile::Line IniFile::parseLine(std::string text) {
    Line line;
    const std::string_view t = trimmed(text);
    if (!t.empty() && t.front() == '[') {
        const auto close = t.find(']');
        if (close != npos) {
            line.kind = LineKind::Section;
            line.name = std::string(trimmed(t.substr(1, close - 1)));
        }
    } else if (!t.empty() && t.front() != ';') {
        const auto eq = t.find('=');
        if (eq != npos) {
            line.kind = LineKind::Entry;
            line.name = std::string(trimmed(t.substr(0, eq)));
            line.value = std::string(unquoted(trimmed(t.substr(eq + 1))));
        }
    }
    // Moved last: t looks into this string, so name and value must be copied out before.
    line.text = std::move(text);
    return line;
}

IniFile IniFile::fromBytes(std::string_view bytes) {
    IniFile ini;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        // A final LF adds no empty line: for "a\n" next is 2, the size, and the loop ends.
        const std::size_t next = end == npos ? bytes.size() : end + 1;
        if (end == npos) end = bytes.size();
        std::string_view text = bytes.substr(pos, end - pos);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        ini.m_lines.push_back(parseLine(std::string(text)));
        pos = next;
    }
    return ini;
}

std::string IniFile::toBytes() const {
    LineWriter out;
    for (const Line& line : m_lines)
        out.line(line.text);
    return out.take();
}

std::size_t IniFile::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == LineKind::Section && sameIniName(m_lines[i].name, section)) return i;
    return npos;
}

// Stops at the next header, so keys of a later section with the same name are not reached.
std::size_t IniFile::findKey(std::size_t header, std::string_view key) const {
    for (std::size_t i = header + 1; i < m_lines.size() && m_lines[i].kind != LineKind::Section; ++i)
        if (m_lines[i].kind == LineKind::Entry && sameIniName(m_lines[i].name, key)) return i;
    return npos;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const std::size_t header = findSection(section);
    if (header == npos) return std::nullopt;
    const std::size_t at = findKey(header, key);
    if (at == npos) return std::nullopt;
    return m_lines[at].value;
}

std::optional<int> IniFile::intValue(std::string_view section, std::string_view key) const {
    const auto v = value(section, key);
    if (!v) return std::nullopt;
    return parseWholeInt(*v);
}

std::optional<bool> IniFile::boolValue(std::string_view section, std::string_view key) const {
    const auto v = intValue(section, key);
    if (!v) return std::nullopt;
    return *v != 0;
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
    const std::string stored = storedValue(value);
    std::size_t header = findSection(section);
    if (header == npos) {
        m_lines.push_back(parseLine("[" + std::string(section) + "]"));
        m_lines.push_back(parseLine(std::string(key) + "=" + stored));
        return;
    }
    const std::size_t at = findKey(header, key);
    if (at != npos) {
        // Blanks around the old "=" are not kept: "Key = 1" set to 2 becomes "Key=2".
        m_lines[at] = parseLine(m_lines[at].name + "=" + stored);
        return;
    }
    // After the section's last key, so blank lines and comments that close the section stay last.
    std::size_t insertAt = header + 1;
    // With the lines [S], a=1, blank, [T], a new key of S goes to index 2; a section without keys
    // gets it right below its header.
    for (std::size_t i = header + 1; i < m_lines.size() && m_lines[i].kind != LineKind::Section; ++i)
        if (m_lines[i].kind == LineKind::Entry) insertAt = i + 1;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                   parseLine(std::string(key) + "=" + stored));
}

void IniFile::setInt(std::string_view section, std::string_view key, int value) {
    setValue(section, key, std::to_string(value));
}

void IniFile::setBool(std::string_view section, std::string_view key, bool value) {
    setValue(section, key, value ? "1" : "0");
}

bool IniFile::hasSection(std::string_view section) const {
    return findSection(section) != npos;
}

std::vector<std::string> IniFile::sectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : m_lines)
        if (line.kind == LineKind::Section) names.push_back(line.name);
    return names;
}

std::optional<IniFile> readIniFile(const std::filesystem::path& path, std::string* error) {
    const std::filesystem::path actual = resolvePath(path);
    std::error_code ec;
    if (!std::filesystem::exists(actual, ec)) return IniFile();
    const auto bytes = readFileBytes(actual, error, kMaxIniFileBytes);
    if (!bytes) return std::nullopt;
    return IniFile::fromBytes(*bytes);
}

FileOutcome writeIniFile(const std::filesystem::path& path, const IniFile& ini) {
    // Resolving first makes the write replace an existing file whose name differs in case, instead
    // of creating a second one beside it.
    return replaceFileAtomically(resolvePath(path), ini.toBytes());
}

} // namespace znannia
