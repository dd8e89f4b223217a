/*
 * Converts class lists between a School.dbs file and an editable UTF-8 text. classesCommand picks
 * the direction: print loads the file and passes its lists to classListText, while write reads a
 * text, runs it through parseClassListText and saves the lists only when no line was refused. In
 * memory the letters, subgroups and names are Windows-1251, so the encoding changes at the text
 * border: to it while parsing, back to UTF-8 while printing. headerOf and parseHeader are
 * counterparts, and a change to one needs the same change in the other.
 */
#include "ClassListCommand.h"

#include "CommandLine.h"
#include "ResultToolSupport.h"

#include "platform/Cp1251.h"
#include "platform/DataFile.h"
#include "platform/TextTrim.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace znannia::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "classes print SCHOOL.DBS | classes write LIST.txt SCHOOL.DBS";

// The carriage return is in the set so that a text with CRLF line ends parses like one with LF.
std::string_view trimmedLine(std::string_view s) {
    return trimmed(s, " \t\r");
}

// Presence is decided by sameClassMark, the same comparison the duplicate check uses, so both
// share one notion of equal marks.
bool hasMark(const std::string& mark) {
    return !sameClassMark(mark, "");
}

// Class 10 with letter А and subgroup 2 gives "[10-А/2]"; a mark that is not set is left out
// together with its separator.
std::string headerOf(const ClassList& l) {
    std::string h = "[" + std::to_string(l.classNumber);
    if (hasMark(l.letter)) h += "-" + cp1251ToUtf8(l.letter);
    if (hasMark(l.subgroup)) h += "/" + cp1251ToUtf8(l.subgroup);
    return h + "]";
}

/// A header line's class, or why it is none.
std::string parseHeader(std::string_view inner, ClassList& list) {
    // The slash is cut off first and the dash is looked for only before it, so a dash can itself
    // be a subgroup: "10-А/-" gives number 10, letter А and subgroup "-".
    std::string_view number = inner, letter, subgroup;
    if (const auto slash = inner.find('/'); slash != std::string_view::npos) {
        subgroup = trimmedLine(inner.substr(slash + 1));
        number = inner.substr(0, slash);
    }
    if (const auto dash = number.find('-'); dash != std::string_view::npos) {
        letter = trimmedLine(number.substr(dash + 1));
        number = number.substr(0, dash);
    }
    // Zero from classNumberOf is treated as "not a class number".
    list.classNumber = classNumberOf(trimmedLine(number));
    if (list.classNumber == 0) return "номер класу — число від 1 до 12";
    list.letter = " ";
    // "10-" has an empty letter and is read like "10": the letter stays the single blank set
    // above.
    if (!letter.empty()) {
        bool offered = false;
        for (const char* l : kClassLetters)
            offered = offered || (letter == l && letter != " ");
        if (!offered) return "буква класу — А, Б, В, Г або Д";
        list.letter = utf8ToCp1251(letter);
    }
    // The length is checked after conversion because a Cyrillic sign takes two bytes in UTF-8 but
    // one in Windows-1251.
    if (!subgroup.empty()) {
        bool ok = true;
        list.subgroup = utf8ToCp1251(subgroup, &ok);
        if (!ok || list.subgroup.size() != 1) return "підгрупа — один знак";
    }
    return {};
}

// The error_code overload does not throw; a path that does not exist is no directory and is taken
// as the file itself.
fs::path schoolFile(const std::string& arg) {
    const fs::path p = fs::u8path(arg);
    std::error_code ec;
    return fs::is_directory(p, ec) ? classListsPath(p) : p;
}

// The lists go to stdout and the errors to stderr, so redirected output holds nothing but the list
// text.
int print(const fs::path& file) {
    const ClassListsLoad load = LoadClassLists(file);
    if (load.status != ClassListsStatus::Loaded) {
        const std::string why =
            load.status == ClassListsStatus::Missing ? file.string() + ": немає файлу" : load.reason;
        std::fprintf(stderr, "%s\n%s\n", kClassListFileError, why.c_str());
        return 1;
    }
    std::fputs(classListText(load.lists).c_str(), stdout);
    return 0;
}

// The whole text is parsed before WriteClassLists is called, so a refused line leaves the target
// file as it was.
int write(const fs::path& source, const fs::path& file) {
    std::string error;
    const auto text = readFileBytes(source, &error);
    if (!text) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const ClassListText parsed = parseClassListText(*text);
    if (parsed.errorLine) {
        std::fprintf(stderr, "%s:%d: %s\n", source.string().c_str(), parsed.errorLine, parsed.error.c_str());
        return 1;
    }
    const FileOutcome written = WriteClassLists(file, parsed.lists);
    if (!written) {
        std::fprintf(stderr, "%s\n", written.error.c_str());
        return 1;
    }
    std::size_t names = 0;
    for (const ClassList& l : parsed.lists)
        names += l.names.size();
    std::fprintf(stderr, "%s: %zu списків, %zu учнів\n", file.string().c_str(), parsed.lists.size(), names);
    return 0;
}

} // namespace

// A header line opens a new list and each following name goes to the last one opened. headerLines
// runs parallel to out.lists, so that a repeated class can be reported with the line of its first
// header.
ClassListText parseClassListText(std::string_view utf8) {
    ClassListText out;
    // Clears the lists read so far, so a caller gets either all lists or an error, not a part of
    // the text.
    const auto fail = [&](int line, std::string why) {
        out.lists.clear();
        out.errorLine = line;
        out.error = std::move(why);
        return out;
    };
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3); // a byte-order mark
    std::vector<int> headerLines;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // The last line may lack its line feed: end then becomes the text size, and pos moves past
        // it and ends the loop.
        std::size_t end = utf8.find('\n', pos);
        if (end == std::string_view::npos) end = utf8.size();
        const std::string_view line = trimmedLine(utf8.substr(pos, end - pos));
        pos = end + 1;
        // Counted before blank lines and "#" lines are skipped, so reported numbers match the
        // teacher's text.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // This also refuses a lone "[", so the line has at least two characters when size() -
            // 2 is taken below.
            if (line.back() != ']') return fail(lineNumber, "рядок класу закінчується на «]»");
            ClassList list;
            const std::string why = parseHeader(line.substr(1, line.size() - 2), list);
            if (!why.empty()) return fail(lineNumber, why);
            for (std::size_t i = 0; i < out.lists.size(); ++i)
                if (out.lists[i].classNumber == list.classNumber &&
                    sameClassMark(out.lists[i].letter, list.letter) &&
                    sameClassMark(out.lists[i].subgroup, list.subgroup))
                    return fail(lineNumber, "цей клас уже був у рядку " + std::to_string(headerLines[i]));
            out.lists.push_back(std::move(list));
            headerLines.push_back(lineNumber);
            continue;
        }
        if (out.lists.empty())
            return fail(lineNumber, "перед першим учнем потрібен рядок класу, наприклад [10-А]");
        bool ok = true;
        std::string name = utf8ToCp1251(line, &ok);
        if (!ok) return fail(lineNumber, "ім'я містить знак, якого немає в кодуванні Windows-1251");
        // The name is already in Windows-1251, one byte per character, so the byte limit can be
        // reported as a number of characters.
        if (name.size() > kPupilNameBytes)
            return fail(lineNumber, "ім'я довше за " + std::to_string(kPupilNameBytes) + " знаків (" +
                                        std::to_string(name.size()) + ")");
        out.lists.back().names.push_back(std::move(name));
    }
    return out;
}

std::string classListText(const std::vector<ClassList>& lists) {
    std::string text;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // The blank line between classes is for the reader; parsing skips it.
        if (i) text += "\n";
        text += headerOf(lists[i]) + "\n";
        for (const std::string& name : lists[i].names)
            text += cp1251ToUtf8(name) + "\n";
    }
    return text;
}

// No options are offered to parseCommandLine, so an argument such as "--x" is refused. An empty
// error also guarantees the number of positional arguments, which the indexing relies on.
int classesCommand(const std::vector<std::string>& args) {
    if (args.empty()) return refuse("classes", "print or write?", kUsage);
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "print") {
        const CommandLine cl = parseCommandLine(rest, {}, 1);
        if (!cl.error.empty()) return refuse("classes", cl.error, kUsage);
        return print(schoolFile(cl.positional[0]));
    }
    if (args[0] == "write") {
        const CommandLine cl = parseCommandLine(rest, {}, 2);
        if (!cl.error.empty()) return refuse("classes", cl.error, kUsage);
        return write(fs::u8path(cl.positional[0]), schoolFile(cl.positional[1]));
    }
    return refuse("classes", "unknown step \"" + args[0] + "\"", kUsage);
}

} // namespace znannia::tool
