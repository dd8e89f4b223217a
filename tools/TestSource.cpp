/*
 * Turns the UTF-8 text of a test source into tasks, settings and a list of files to copy.
 * splitSections cuts the lines into sections of key and value entries, parseTask hands a section
 * to the parser of its format, and parse finishes what depends on the number of tasks: intervals,
 * links and weights. A refused value throws through fail and is recorded by the nearest
 * Collector::attempt, so the nesting of attempts decides how much one error skips. The intact and
 * clean flags carry refusals forward and hold back checks of a task as a whole. Finished texts are
 * CP1251 bytes, messages are UTF-8.
 */
#include "TestSource.h"

#include "SourceLimits.h"
#include "SourceText.h"

#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "platform/TextTrim.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <map>

namespace znannia::tool {
namespace {

constexpr char kLineBreak = kLineBreakMark;
constexpr char kGapMarker = kGapMark;

// Thrown inside the parser only; parseTestSource turns it into its result.
struct Failure {
    SourceError error;
};

// Because it never returns, functions such as yesNo and readMode can end with it and need no value
// after it. Call it only beneath a Collector::attempt, since nothing else here catches a Failure.
[[noreturn]] void fail(int line, std::string message) {
    throw Failure{{line, std::move(message)}};
}

/// What one pass over a source found: every error (the first of each line, entry or task whose
/// checks it stops) and the warnings about what composes but will surprise.
struct Collector {
    std::vector<SourceError> errors;
    std::vector<SourceError> warnings;

    /// Runs one step; an error it raises is recorded and false returned.
    template <class Step> bool attempt(Step&& step) {
        // Only Failure is caught; other exceptions, such as running out of memory, pass through to
        // the caller of parseTestSource. What the step changed before it failed stays changed, so
        // steps that fill a task choose their order with care.
        try {
            step();
            return true;
        } catch (const Failure& f) {
            errors.push_back(f.error);
            return false;
        }
    }
    /// Runs the step for every entry; true when none of them failed.
    template <class Entries, class Step> bool each(const Entries& entries, Step&& step) {
        bool clean = true;
        // The attempt stands on the left of && on purpose: the other way round, the first failure
        // would short-circuit the rest and later entries would be neither read nor reported.
        for (const auto& e : entries)
            clean = attempt([&] { step(e); }) && clean;
        return clean;
    }
    // A warning doesn't throw, so reading goes on and the source still composes if nothing else is
    // wrong.
    void warn(int line, std::string message) { warnings.push_back({line, std::move(message)}); }
};

// Leaves leading blanks alone, because in a grid row they are cells.
std::string trimRight(std::string_view s) {
    const auto last = s.find_last_not_of(" \t");
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

// Keys and word values compare with letter case ignored and "-", "_" and runs of blanks alike.
std::string normaliseWord(std::string_view s) {
    // Only A to Z are lowered; the bytes of Cyrillic letters pass through as they are. "Close_Up"
    // and "close - up" both become "close up", so tables compared with the result by == must hold
    // their names in that form.
    std::string out;
    for (char c : trimmed(s)) {
        if (c == '-' || c == '_' || c == ' ' || c == '\t') {
            // A separator is added only after a character that isn't one, which drops separators
            // at the start and folds a run into a single blank.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    return out;
}

// normaliseWord leaves Cyrillic capitals as typed, so the comparison with each name has to ignore
// case itself; a plain == would do for the English words only.
bool wordIs(std::string_view value, std::initializer_list<std::string_view> names) {
    const std::string v = normaliseWord(value);
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view n) { return sameNameIgnoringCase(v, n); });
}

std::string inQuotes(std::string_view utf8) {
    return "«" + std::string(utf8) + "»";
}
// For texts already converted for the task: they are CP1251, and putting them into a UTF-8 message
// as they stand would garble it.
std::string inQuotesBytes(std::string_view cp1251) {
    return inQuotes(cp1251ToUtf8(cp1251));
}

// The whole text must be the number: "5x" stops before the end and gives nullopt, as do an empty
// text and a value too large for int. from_chars skips no blanks, hence the trimming first, and it
// takes a minus sign but no plus.
std::optional<int> parseWholeInt(std::string_view s) {
    s = trimmed(s);
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// ---------------------------------------------------------------------------------------------
// Lines → sections of entries.

struct Entry {
    // Lines are counted from 1, so 0 is free to mean "none" wherever a line number is kept.
    int line = 0;
    std::string key;                               // normalised
    std::string rawKey;                            // as written, for messages
    std::string value;                             // trimmed first line
    // Grid rows read this instead of the trimmed value, since blanks at their start are cells.
    std::string rawValue;                          // everything after the colon
    std::vector<std::pair<int, std::string>> more; // continuation lines, trimmed
};

struct Section {
    int line = 0;
    std::string name; // normalised; empty for the lines before the first section
    std::vector<Entry> entries;
    // parse looks at this through the format parsers: a line lost from the section might have been
    // the very option or question that a check would call absent.
    bool intact = true; // no line of it was refused (its checks as a whole then mean something)
};

std::vector<Section> splitSections(std::string_view source, Collector& collector) {
    // The first section always exists and has no name; it takes the lines before any heading, so
    // sections.back() below is valid from the first line on.
    std::vector<Section> sections(1);
    bool open = false; // an indented line may continue the last entry
    int lineNo = 0;
    // Each line is its own attempt, so one bad line is reported and the next is still read.
    for (const std::string& text : splitSourceLines(source)) {
        const std::string_view line = text;
        ++lineNo;
        const bool read = collector.attempt([&] {
            if (!isValidUtf8(line)) {
                // Closes the value before failing: the unreadable line may have been a new key,
                // and indented lines after it must not be added to the older entry.
                open = false;
                fail(lineNo, "рядок не в кодуванні UTF-8 (збережіть джерело як UTF-8)");
            }
            if (trimmed(line).empty()) {
                open = false;
                return;
            }
            // A comment leaves the open flag as it is, so it may stand between the continuation
            // lines of a value without ending it. A blank line does end it.
            if (line.front() == '#') return;
            if (line.front() == ' ' || line.front() == '\t') {
                if (!open)
                    fail(lineNo, "рядок із відступом продовжує значення ключа над ним, а ключа тут немає "
                                 "(порожній рядок або розділ завершує значення)");
                const std::string_view t = trimmed(line);
                // "#2x#" opens a root; "# ..." was meant as a comment.
                if (t.front() == '#' && (t.size() == 1 || t[1] < '0' || t[1] > '9'))
                    collector.warn(lineNo,
                                   "рядок із відступом, що починається з «#», — продовження тексту над "
                                   "ним, а не коментар (коментар починається з «#» у першій колонці)");
                // An open value means the last thing added was an entry of this section, so
                // entries.back() exists. A new heading or a line that fails to parse as a key
                // clears the flag first.
                sections.back().entries.back().more.emplace_back(lineNo, std::string(t));
                return;
            }
            // Cleared before the line is examined, so that if it proves to be no key, the indented
            // lines below are refused too and not attached to the key above it.
            open = false;
            const std::string_view t = trimmed(line);
            if (t.front() == '[') {
                // A heading refused here opens no section: the lines below it join the previous
                // one, which is marked as not intact.
                if (t.back() != ']') fail(lineNo, "заголовок розділу має закінчуватися на «]»");
                // Starting with "[" and ending with "]" means at least two characters, so the
                // length can't go below zero. "[]" gives an empty name, which parse refuses as an
                // unknown section.
                sections.push_back({lineNo, normaliseWord(t.substr(1, t.size() - 2)), {}});
                return;
            }
            // The first colon divides key from value, so a value may hold colons of its own.
            const auto colon = line.find(':');
            if (colon == std::string_view::npos)
                fail(lineNo, "очікувався рядок «ключ: значення», [розділ] або рядок продовження з відступом");
            Entry e;
            e.line = lineNo;
            e.rawKey = std::string(trimmed(line.substr(0, colon)));
            e.key = normaliseWord(e.rawKey);
            e.rawValue = std::string(line.substr(colon + 1));
            e.value = std::string(trimmed(e.rawValue));
            sections.back().entries.push_back(std::move(e));
            open = true;
        });
        // The mark goes to the section that is last at this moment, which is the one the refused
        // line stands in.
        if (!read) sections.back().intact = false;
    }
    return sections;
}

// ---------------------------------------------------------------------------------------------
// Values.

int lastLine(const Entry& e) {
    return e.more.empty() ? e.line : e.more.back().first;
}

// Points at the first continuation line, which is the one to remove, and not at the key.
void requireOneLine(const Entry& e) {
    if (!e.more.empty()) fail(e.more.front().first, inQuotes(e.rawKey) + " має однорядкове значення");
}

// Converts one piece of text and turns a refusal by convertSourceText into a Failure at the given
// line, so callers get either bytes or an exception.
std::string convert(std::string_view utf8, TextKind kind, int line) {
    TextConversion c = convertSourceText(utf8, kind);
    if (!c.ok) fail(line, c.error);
    return std::move(c.bytes);
}

// Markup that composes but draws wrongly: braces of fractions and systems, roots and scripts
// that are not closed.
void checkMarkupBalance(const std::string& bytes, int line, Collector& collector) {
    // Three marks are counted in one pass. "H[2]O" gives down 1 and up 1, "x]2[" the same in the
    // other order, and "#2x#" gives two roots; "[2" leaves down 1 against up 0 and is warned
    // about.
    int braces = 0, roots = 0, down = 0, up = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Doubled brackets are passed over as a pair, so "[[" adds nothing to the counts. Braces
        // have no such form here and are counted one by one.
        if ((c == '[' || c == ']') && i + 1 < bytes.size() && bytes[i + 1] == c) {
            ++i; // a bracket shown as itself
            continue;
        }
        if (c == '`') {
            ++i; // the escaped character is a sign
            continue;
        }
        braces += c == '{' ? 1 : c == '}' ? -1 : 0;
        // Stops at the first closing brace without an opener; counting on would let "}{" come back
        // to zero and pass as balanced.
        if (braces < 0) break;
        roots += c == '#';
        down += c == '[';
        up += c == ']';
    }
    if (braces != 0)
        collector.warn(line,
                       "фігурні дужки не до пари: дріб чи система на зразок «{1\\2}» покажуться не так, "
                       "а фігурну дужку саму по собі показати не можна");
    if (roots % 2 != 0)
        collector.warn(line, "корінь не закрито: «#» відкриває корінь і другий «#» його закриває (#2x#)");
    if (down != up)
        collector.warn(line, "індекси не закрито: «[» і «]» ідуть парами (H[2]O, x]2[); дужку саму по собі "
                             "пишіть «[[» або «]]»");
}

// A text drawn by the typesetter: its lines are joined with forced line breaks.
std::string markupText(const Entry& e, Collector& collector, bool allowGaps = false) {
    std::string out;
    bool first = true;
    // Each line is converted on its own so that an error names the line it is in and not the line
    // of the key.
    auto add = [&](std::string_view part, int line) {
        TextConversion c = convertSourceText(part, TextKind::Markup);
        if (!c.ok) fail(line, c.error);
        // Looks at the converted bytes, where a gap is a single marker character. Only
        // parseCompletion passes allowGaps, as it alone matches markers with answers.
        if (!allowGaps && c.bytes.find(kGapMarker) != std::string::npos)
            fail(line, "пропуск (&gap;) може стояти лише в тексті завдання [completion]");
        if (!first) out += kLineBreak;
        out += c.bytes;
        first = false;
    };
    if (!e.value.empty()) add(e.value, e.line);
    for (const auto& [line, text] : e.more)
        add(text, line);
    if (out.empty()) fail(e.line, inQuotes(e.rawKey) + " потребує тексту");
    // Checked on the joined text, so a brace or root opened on one line and closed on the next
    // counts as closed.
    checkMarkupBalance(out, e.line, collector);
    return out;
}

// For values without markup on a single line: the answers of [entry] and the options of a
// completion gap.
std::string plainText(const Entry& e) {
    requireOneLine(e);
    if (e.value.empty()) fail(e.line, inQuotes(e.rawKey) + " потребує тексту");
    return convert(e.value, TextKind::Plain, e.line);
}

// Both limits are allowed values. Text that is no number and a number out of range get the same
// message, which names the limits.
int intValue(const Entry& e, int lo, int hi) {
    requireOneLine(e);
    const auto v = parseWholeInt(e.value);
    if (!v || *v < lo || *v > hi)
        fail(e.line, inQuotes(e.rawKey) + " має бути цілим числом від " + std::to_string(lo) + " до " +
                         std::to_string(hi));
    return *v;
}

bool yesNo(const Entry& e) {
    requireOneLine(e);
    if (wordIs(e.value, {"yes", "on", "true", "1", "так"})) return true;
    if (wordIs(e.value, {"no", "off", "false", "0", "ні"})) return false;
    fail(e.line, inQuotes(e.rawKey) + " має бути yes або no (так або ні)");
}

// Checks only that a name is given. Whether the file exists is not looked at here; the kind of
// file is up to the caller.
std::string fileName(const Entry& e) {
    requireOneLine(e);
    if (e.value.empty()) fail(e.line, inQuotes(e.rawKey) + " потребує назви файлу");
    return e.value;
}

// The dot is part of the result, so "Map.PNG" gives ".png", and a name without a dot gives an
// empty string. Callers compare with the dot and append the result to a new name as it is.
std::string lowerExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : normaliseWord(name.substr(dot));
}

// Keys that may be given once per section.
class OnceKeys {
  public:
    // Keys arrive normalised, so "Close-Up" and "close up" count as one. emplace keeps the line of
    // the first, which is the one the message names, however many repeats follow. An object must
    // live for one section only.
    void check(const Entry& e) {
        const auto [it, fresh] = m_seen.emplace(e.key, e.line);
        if (!fresh) fail(e.line, inQuotes(e.rawKey) + " уже задано в рядку " + std::to_string(it->second));
    }

  private:
    std::map<std::string, int> m_seen;
};

// ---------------------------------------------------------------------------------------------
// Settings.

struct SettingsLines {
    // The lines on which the two lists were given, 0 when not given. readSetting sets them after
    // the list has been read, so a refused list counts as not given and causes no second error in
    // finishSettings.
    int intervals = 0;
    int links = 0;
    // Kept as written until the number of tasks is known, because [settings] may stand before the
    // tasks.
    std::vector<std::pair<int, int>> intervalList;
    std::vector<std::pair<int, int>> linkGroups;
};

// "1-5, 6-10" → pairs; an en dash works as well as a hyphen.
std::vector<std::pair<int, int>> ranges(const Entry& e) {
    requireOneLine(e);
    std::string text = e.value;
    for (std::size_t p; (p = text.find("–")) != std::string::npos;)
        text.replace(p, 3, "-");
    for (char& c : text)
        if (c == ',' || c == ';') c = ' ';
    std::vector<std::pair<int, int>> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto start = text.find_first_not_of(' ', pos);
        if (start == std::string::npos) break;
        auto end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view item(text.data() + start, end - start);
        const auto dash = item.find('-');
        // Divided at the first hyphen, so an item that begins with one has an empty first number
        // and is refused.
        const auto a = dash == std::string_view::npos ? std::nullopt : parseWholeInt(item.substr(0, dash));
        const auto b = dash == std::string_view::npos ? std::nullopt : parseWholeInt(item.substr(dash + 1));
        if (!a || !b) fail(e.line, inQuotes(std::string(item)) + " — не проміжок завдань на зразок «3-5»");
        out.emplace_back(*a, *b);
        pos = end;
    }
    if (out.empty()) fail(e.line, inQuotes(e.rawKey) + " потребує проміжків завдань на зразок «1-5, 6-10»");
    return out;
}

// The yes/no settings, by their keys.
struct Switch {
    std::string_view key;
    // A pointer to the member lets readSetting store any of these settings with one line; a new
    // switch needs only a row in the table.
    bool TestSettings::*field;
};

// Keys are compared with == against normalised ones: write them in small Latin letters with single
// blanks, or they will not match.
constexpr Switch kSwitches[] = {
    {"registration", &TestSettings::personification},
    {"sorting", &TestSettings::sorting},
    {"delay", &TestSettings::delayAfterTask},
    {"navigation ban", &TestSettings::noFreeNavigation},
    {"review in composed order", &TestSettings::reviewInComposedOrder},
    {"show grade", &TestSettings::showGrade},
    {"show percent", &TestSettings::showPercent},
};

struct ModeName {
    std::string_view name;
    WorkMode mode;
    // Only whole names take part in the search by beginning; a short form is matched in full or
    // not at all.
    bool full; // the mode's whole name; the others are short forms taken without a word
};

// Each mode has an English and a Ukrainian name, so several rows lead to one mode.
constexpr ModeName kModeNames[] = {
    {"hint", WorkMode::Hint, true},
    {"підказка", WorkMode::Hint, true},
    {"training", WorkMode::Training, true},
    {"тренінг", WorkMode::Training, true},
    {"control work", WorkMode::ControlWork, true},
    {"контрольна робота", WorkMode::ControlWork, true},
    {"control", WorkMode::ControlWork, false},
    {"контрольна", WorkMode::ControlWork, false},
    {"credit", WorkMode::Credit, true},
    {"залік", WorkMode::Credit, true},
    {"monitoring", WorkMode::Monitoring, true},
    {"моніторинг", WorkMode::Monitoring, true},
};

/// The first `count` characters of a UTF-8 text.
std::string firstCharacters(std::string_view utf8, std::size_t count) {
    std::string out;
    for (char32_t c : utf8ToCodePoints(utf8)) {
        if (count-- == 0) break;
        appendUtf8(out, c);
    }
    return out;
}

// A mode by its name, a short form, or the beginning of a name; a beginning is reported, since a
// teacher who wrote it may have meant another mode.
WorkMode readMode(const Entry& e, Collector& c) {
    requireOneLine(e);
    const std::string v = normaliseWord(e.value);
    // Whole names and short forms go first, so "control" is taken without a warning even though it
    // is also the beginning of "control work".
    for (const ModeName& m : kModeNames)
        if (sameNameIgnoringCase(v, m.name)) return m.mode;
    // Length in characters, to cut each name to the same number. "cr" fits only "credit" and is
    // taken with a warning; "c" fits "control work" and "credit" and is refused.
    const std::size_t length = utf8ToCodePoints(v).size();
    std::vector<WorkMode> candidates;
    for (const ModeName& m : kModeNames)
        if (m.full && !v.empty() && sameNameIgnoringCase(v, firstCharacters(m.name, length)) &&
            std::find(candidates.begin(), candidates.end(), m.mode) == candidates.end())
            candidates.push_back(m.mode);
    if (candidates.size() == 1) {
        c.warn(e.line, "режим " + inQuotes(e.value) + " прочитано як " +
                           inQuotes(std::string(workModeName(candidates.front()))) +
                           "; напишіть назву режиму повністю, якщо мали на увазі інший");
        return candidates.front();
    }
    if (candidates.size() > 1)
        fail(e.line, inQuotes(e.value) + " — початок назв кількох режимів; напишіть назву повністю");
    fail(e.line, "режим: hint, training, control work, credit або monitoring "
                 "(підказка, тренінг, контрольна робота, залік, моніторинг)");
}

// Tries the table of switches first and then the settings with values of their own. Repeated keys
// are refused by the caller before this is reached.
void readSetting(const Entry& e, TestSettings& s, SettingsLines& where, Collector& c) {
    const std::string& k = e.key;
    const auto sw =
        std::find_if(std::begin(kSwitches), std::end(kSwitches), [&](const Switch& w) { return w.key == k; });
    if (sw != std::end(kSwitches)) {
        s.*(sw->field) = yesNo(e);
    } else if (k == "mode") {
        s.workMode = static_cast<int>(readMode(e, c));
    } else if (k == "time") {
        s.timeLimit = intValue(e, kMinTimeLimit, kMaxTimeLimit);
    } else if (k == "scale") {
        s.gradingScale = intValue(e, kMinGradingScale, kMaxGradingScale);
    } else if (k == "guess") {
        requireOneLine(e);
        // The settings dialog's list items, by their English names or their own.
        static constexpr std::string_view english[kGuessItems] = {"optimal", "none", "very low", "low",
                                                                  "medium",  "high", "very high"};
        int item = 0;
        // Stops at the first item whose English or listed name fits. If none does, item ends equal
        // to kGuessItems, which is no valid index and is refused below before it is used.
        while (item < kGuessItems && !wordIs(e.value, {english[item], guessItemName(item)}))
            ++item;
        if (item == kGuessItems)
            fail(e.line, "ймовірність вгадування: optimal, none, very low, low, medium, high або very high");
        s.guessProbability = static_cast<int>(guessProbabilityOfItem(item));
    } else if (k == "intervals") {
        where.intervalList = ranges(e);
        where.intervals = e.line;
    } else if (k == "links") {
        where.linkGroups = ranges(e);
        where.links = e.line;
    } else if (k == "password") {
        requireOneLine(e);
        const bool digits =
            !e.value.empty() && e.value.size() <= static_cast<std::size_t>(kPasswordDigits) &&
            std::all_of(e.value.begin(), e.value.end(), [](char c) { return c >= '0' && c <= '9'; });
        // The password is stored as a number, so a leading zero would be lost: "0123" would become
        // 123.
        if (!digits || e.value.front() == '0') fail(e.line, "пароль — від 1 до 5 цифр, і перша з них не 0");
        // The text is known to be a short run of digits by now, so the parse gives a value and can
        // be dereferenced.
        s.password = *parseWholeInt(e.value);
    } else {
        fail(e.line, "невідоме налаштування " + inQuotes(e.rawKey));
    }
}

// Checks intervals and links against the task count, as the settings dialog does.
void finishSettings(TestSettings& s, const SettingsLines& where, int n) {
    const std::string count = std::to_string(n);
    if (where.intervals == 0) {
        // Without a list, the whole test is one interval.
        s.intervals = {{1, n}};
    } else {
        const auto& list = where.intervalList;
        if (static_cast<int>(list.size()) > kMaxIntervals)
            fail(where.intervals, "можна задати не більше 6 проміжків");
        for (std::size_t r = 0; r < list.size(); ++r) {
            const auto [a, b] = list[r];
            // Each interval has to start right after the one before it. With 10 tasks, "1-5, 6-10"
            // expects 1 and then 6 and passes, while "1-5, 7-10" fails because 7 is not 6. Gaps
            // and overlaps are both caught this way.
            const int expectedStart = r == 0 ? 1 : list[r - 1].second + 1;
            if (a != expectedStart || a >= b)
                fail(where.intervals,
                     "проміжки мають покривати завдання від 1 до " + count +
                         " один за одним, кожен щонайменше з двох завдань (наприклад, «1-5, 6-" + count +
                         "»)");
        }
        // The list isn't empty, as ranges refuses an empty one. Together with the loop above, this
        // makes the intervals cover tasks 1 to n exactly once.
        if (list.back().second != n)
            fail(where.intervals, "останній проміжок має закінчуватися останнім завданням, " + count);
        s.intervals = list;
    }
    for (const auto& group : where.linkGroups) {
        const int a = group.first, b = group.second; // named: lambdas below capture them
        // This comes before anything is written, and it keeps the task numbers used as indexes
        // below between 1 and n.
        if (a < 1 || b > n || a >= b)
            fail(where.links, "зв'язок об'єднує два чи більше завдань з 1.." + count + ", наприклад «2-4»");
        if (b - a + 1 > kMaxLinkGroup) fail(where.links, "зв'язок тримає разом не більше 7 завдань");
        const bool oneInterval =
            std::any_of(s.intervals.begin(), s.intervals.end(),
                        [a = a, b = b](const auto& iv) { return iv.first <= a && b <= iv.second; });
        if (!oneInterval) fail(where.links, "зв'язані завдання мають лежати в одному проміжку");
        for (int t = a; t <= b; ++t) {
            // Zero means the task is in no link, so a value already there shows that two groups
            // overlap.
            if (s.links[static_cast<std::size_t>(t)] != 0)
                fail(where.links, "завдання " + std::to_string(t) + " входить у два зв'язки");
            // Stores the place of the task within its group, counted from 1: the link "2-4" gives
            // tasks 2, 3 and 4 the values 1, 2 and 3. Indexes are task numbers, so element 0 is
            // not used.
            s.links[static_cast<std::size_t>(t)] = t - a + 1;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Tasks.

struct FormatName {
    std::string_view name;
    TaskFormat format;
};

// Read in both directions: parse finds the format by the section name, sourceSectionName the name
// by the format. The names are matched with normalised text by ==.
constexpr FormatName kFormats[] = {
    {"single", TaskFormat::SingleChoice},
    {"multiple", TaskFormat::MultipleChoice},
    {"counted", TaskFormat::MultipleChoiceCounted},
    {"entry", TaskFormat::DirectEntry},
    {"sequence", TaskFormat::Sequence},
    {"matching", TaskFormat::Matching},
    {"restoration", TaskFormat::Restoration},
    {"completion", TaskFormat::Completion},
};

// Refuses the same text twice among options, items or gap options.
class DistinctTexts {
  public:
    explicit DistinctTexts(std::string what) : m_what(std::move(what)) {}
    // Compares the converted bytes exactly, so letter case makes two texts different. The first
    // line stays in the map for the message.
    void add(const std::string& text, int line) {
        const auto [it, fresh] = m_lines.emplace(text, line);
        if (!fresh)
            fail(line,
                 m_what + " " + inQuotesBytes(text) + " уже задано в рядку " + std::to_string(it->second));
    }

  private:
    std::string m_what;
    std::map<std::string, int> m_lines;
};

struct TaskParse {
    ComposedTask task;
    // Zero can serve as "none" because a weight given in the source is at least 1.
    int weight = 0; // 0: none given
    int weightLine = 0;
    std::vector<int> windowLines; // the line of each answer window's text (options, items)
    // Set by parseTask after its pass over the entries and before the format parser runs, which
    // relies on it to decide on the closing checks.
    bool clean = true;            // no entry of the task was refused so far
};

// Always throws, so callers go on as if the key were one they know.
void unknownKey(const Entry& e, std::string_view section) {
    fail(e.line, inQuotes(e.rawKey) + " — не ключ завдання [" + std::string(section) + "]");
}

// Reads the options in source order and notes the right ones by number. The number of right
// answers is judged only at the end, when every line was accepted.
void parseChoice(const Section& sec, const std::vector<const Entry*>& entries, TaskParse& p, Collector& c) {
    ComposedTask& t = p.task;
    DistinctTexts distinct("варіант");
    const bool clean = c.each(entries, [&](const Entry* e) {
        if (e->key != "right" && e->key != "wrong") unknownKey(*e, sec.name);
        if (static_cast<int>(t.options.size()) == kMaxChoiceOptions)
            fail(e->line, "завдання з вибором має не більше 7 варіантів");
        t.options.push_back(markupText(*e, c));
        p.windowLines.push_back(e->line);
        distinct.add(t.options.back(), e->line);
        // The option has just been added, so the size is its number counted from 1: wrong, right,
        // wrong gives 2.
        if (e->key == "right") t.correct.push_back(static_cast<int>(t.options.size()));
    });
    // With a line refused, the counts below mean little: a misspelt "right:" would be reported a
    // second time as a missing right answer.
    if (!clean || !sec.intact || !p.clean) return;
    if (t.options.empty()) fail(sec.line, "завданню потрібні варіанти (рядки «right:» і «wrong:»)");
    // [single] needs exactly one right option and [counted] at least one; [multiple] may have
    // none, in which case defaultPoints gives it 0.
    if (t.format == TaskFormat::SingleChoice && t.correct.size() != 1)
        fail(sec.line, "завдання [single] має рівно один варіант «right:»");
    if (t.format == TaskFormat::MultipleChoiceCounted && t.correct.empty())
        fail(sec.line, "завдання [counted] має хоча б один варіант «right:»");
}

void parseEntry(const Section& sec, const std::vector<const Entry*>& entries, TaskParse& p, Collector& c) {
    ComposedTask& t = p.task;
    // One line per field, in step with the accepted answers, so that a field without answers can
    // be pointed at.
    std::vector<int> fieldLines;
    const bool clean = c.each(entries, [&](const Entry* e) {
        if (e->key == "field") {
            if (static_cast<int>(t.accepted.size()) == kMaxEntryFields)
                fail(e->line, "завдання [entry] має не більше 3 полів");
            t.accepted.emplace_back(); // answers below belong to this field even if its caption is refused
            fieldLines.push_back(e->line);
            p.windowLines.push_back(e->line);
            t.options.push_back(markupText(*e, c));
        } else if (e->key == "answer") {
            if (t.accepted.empty()) fail(e->line, "«answer:» належить до «field:» над ним");
            auto& answers = t.accepted.back();
            if (static_cast<int>(answers.size()) == kMaxAcceptedAnswers)
                fail(e->line, "поле приймає не більше 10 відповідей (програма порівнює лише перші 10)");
            // What the pupil types is compared with spaces trimmed and runs of spaces reduced.
            std::string typed = plainText(*e);
            // An underscore stands for a blank. The loop below then drops blanks at the start and
            // shortens runs, so "_5__cm_" ends as "5 cm" once the last blank is removed.
            std::replace(typed.begin(), typed.end(), '_', ' ');
            std::string answer;
            for (char ch : typed)
                if (ch != ' ' || (!answer.empty() && answer.back() != ' ')) answer += ch;
            while (!answer.empty() && answer.back() == ' ')
                answer.pop_back();
            if (answer.empty()) fail(e->line, "відповідь не може складатися лише з пробілів");
            // Measured after the blanks are reduced. CP1251 has one byte per character, so the
            // size is the number of characters.
            if (answer.size() > kEntryFieldChars)
                fail(e->line, "відповідь має не більше 26 символів (поле учня більше не вміщує)");
            answers.push_back(answer);
        } else {
            unknownKey(*e, sec.name);
        }
    });
    // The whole-task checks wait for a task without refusals, since a rejected line may be the one
    // they would miss.
    if (!clean || !sec.intact || !p.clean) return;
    if (t.options.empty()) fail(sec.line, "завданню потрібне «field:» з рядками «answer:»");
    for (std::size_t f = 0; f < t.accepted.size(); ++f)
        if (t.accepted[f].empty()) fail(fieldLines[f], "полю потрібна хоча б одна «answer:»");
}

// The source order is the right order, so the options are kept as they come and no separate key is
// stored.
void parseSequence(const Section& sec, const std::vector<const Entry*>& entries, TaskParse& p, Collector& c) {
    ComposedTask& t = p.task;
    DistinctTexts distinct("елемент");
    const bool clean = c.each(entries, [&](const Entry* e) {
        if (e->key != "item") unknownKey(*e, sec.name);
        if (static_cast<int>(t.options.size()) == kMaxChoiceOptions)
            fail(e->line, "послідовність має не більше 7 елементів");
        t.options.push_back(markupText(*e, c));
        p.windowLines.push_back(e->line);
        distinct.add(t.options.back(), e->line);
    });
    if (!clean || !sec.intact || !p.clean) return;
    // A single item could not be put in a wrong order.
    if (t.options.size() < 2)
        fail(sec.line, "послідовності потрібні щонайменше два рядки «item:» у правильному порядку");
}

// Items and matches are paired by position: throughout the loop the list of matches is as long as
// the list of items, or one shorter while an item waits for its match. Both checks on sizes rest
// on this.
void parseMatching(const Section& sec, const std::vector<const Entry*>& entries, TaskParse& p, Collector& c) {
    ComposedTask& t = p.task;
    DistinctTexts distinct("поняття");
    OnceKeys once;
    const bool clean = c.each(entries, [&](const Entry* e) {
        if (e->key == "item") {
            // Lists of unequal length mean the previous item is still waiting; adding another
            // would shift the pairs.
            if (t.matches.size() != t.options.size()) fail(e->line, "поняття вище ще не має «match:»");
            if (static_cast<int>(t.options.size()) == kMaxChoiceOptions)
                fail(e->line, "завдання [matching] має не більше 7 понять");
            p.windowLines.push_back(e->line);
            t.options.emplace_back(); // its match below belongs to it even if its text is refused
            t.options.back() = markupText(*e, c);
            distinct.add(t.options.back(), e->line);
        } else if (e->key == "match") {
            if (t.matches.size() + 1 != t.options.size())
                fail(e->line, "«match:» стоїть після свого «item:»");
            // Added empty before the text is read, so that a refused match still fills its place
            // and the next item isn't reported as well.
            t.matches.emplace_back();
            t.matches.back() = markupText(*e, c);
            if (t.matches.back() == "--")
                fail(e->line, "«--» не може бути значенням (воно означає «зайвого значення немає»)");
        } else if (e->key == "extra") {
            once.check(*e);
            t.extraRightItem = markupText(*e, c);
        } else {
            unknownKey(*e, sec.name);
        }
    });
    if (!clean || !sec.intact || !p.clean) return;
    if (t.options.empty()) fail(sec.line, "завданню потрібні рядки «item:», кожен із наступним «match:»");
    // There is at least one item here, so entries.back() exists.
    if (t.matches.size() != t.options.size())
        fail(lastLine(*entries.back()), "останнє поняття не має «match:»");
}

// One row of the restoration grid: every character is a cell; [..] lowers and ]..[ raises cells
// as in task texts; {x} is a gap the pupil fills with x; doubled brackets and braces are plain.
void parseGridRow(const Entry& e, int row, ComposedTask& t) {
    requireOneLine(e);
    std::string_view raw = e.rawValue;
    // Only one blank is dropped. "row:   x" has three after the colon, so the row begins with two
    // empty cells and x stands in the third.
    if (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1); // the space after the colon
    const std::string bytes = convert(trimRight(raw), TextKind::Cells, e.line);
    // 0 is the normal level, 1 lowered, 2 raised; it applies to cells from here on and is stored
    // beside each as the digit '0', '1' or '2'.
    int raise = 0;
    int column = 0;
    auto addCell = [&](char c) {
        // Checked before writing, because a cell too many would land at the start of the next row
        // or past the end of the grid.
        if (column == kGridColumns) fail(e.line, "рядок сітки вміщує не більше 15 клітинок");
        t.cells[static_cast<std::size_t>(row * kGridColumns + column)] = c;
        t.raiseCodes[static_cast<std::size_t>(row * kGridColumns + column)] = static_cast<char>('0' + raise);
        ++column;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const char next = i + 1 < bytes.size() ? bytes[i + 1] : '\0';
        // Doubled marks are looked for first, so "[[" is one cell with a bracket. "{}}" isn't
        // caught here, since its first two characters differ, and becomes a gap whose answer is
        // "}".
        if ((c == '[' || c == ']' || c == '{' || c == '}') && next == c) {
            addCell(c);
            ++i;
        } else if (c == '[') {
            if (raise == 1) fail(e.line, "«[» усередині нижнього індексу (клітинку з дужкою пишіть «[[»)");
            // An opening bracket either ends a raised part or begins a lowered one. In "x]2[" the
            // "]" sets 2, the digit is stored with code '2', and "[" returns to 0.
            raise = raise == 2 ? 0 : 1;
        } else if (c == ']') {
            if (raise == 2) fail(e.line, "«]» усередині верхнього індексу (клітинку з дужкою пишіть «]]»)");
            // The mirror of the case above: in "H[2]O" this bracket ends the lowered part, so O is
            // stored with code '0'.
            raise = raise == 1 ? 0 : 2;
        } else if (c == '{') {
            if (i + 2 >= bytes.size() || bytes[i + 2] != '}')
                fail(e.line,
                     "пропуск — це один символ у фігурних дужках, як «{2}» (клітинку з дужкою пишіть «{{»)");
            char symbol = bytes[i + 1];
            // The sign for an empty key, written in a gap, means that the right answer is a blank.
            if (symbol == kEmptyKey) symbol = ' ';
            // Cells of gaps are numbered from 1 across the whole grid, and the number is taken
            // before addCell moves the column on. With 15 columns, the fourth cell of the second
            // row is 15 + 3 + 1 = 19.
            const int cell = row * kGridColumns + column + 1;
            // The grid holds the right answer in the cell of the gap. For the erase sign the cell
            // is blank while the gap keeps the sign itself. If the row is full, addCell throws
            // before the gap is added.
            addCell(symbol == kEraseSymbol ? ' ' : symbol);
            t.restorationGaps.push_back({cell, symbol, raise});
            // Passes over the symbol and the closing brace; the loop itself steps past the opening
            // one.
            i += 2;
        } else if (c == '}') {
            fail(e.line, "«}» без «{» (клітинку з дужкою пишіть «}}»)");
        } else {
            addCell(c);
        }
    }
    // The level doesn't carry over to the next row, so it has to be back to normal at the end of
    // this one.
    if (raise != 0)
        fail(e.line, raise == 1 ? "рядок закінчується всередині нижнього індексу: закрийте його «]»"
                                : "рядок закінчується всередині верхнього індексу: закрийте його «[»");
}

void parseRestoration(const Section& sec, const std::vector<const Entry*>& entries, TaskParse& p,
                      int taskNumber, std::vector<SourceFile>& files, Collector& collector) {
    ComposedTask& t = p.task;
    // The grid starts blank and at the normal level, so rows that are short or left out need no
    // filling later.
    t.cells.assign(kRestorationCells, ' ');
    t.raiseCodes.assign(kRestorationCells, '0');
    std::string keys;
    int rows = 0, keyRows = 0, keysLine = 0;
    std::vector<int> gapLines;
    OnceKeys once;
    const bool clean = collector.each(entries, [&](const Entry* e) {
        if (e->key == "row") {
            if (rows == kGridRows) fail(e->line, "сітка має не більше 6 рядків");
            // The row number goes up even if the row is then refused, so the rows after it keep
            // their places.
            parseGridRow(*e, rows++, t);
            // Grows the list to the number of gaps found so far; the new places get the line of
            // this row, which leaves one line for each gap.
            gapLines.resize(t.restorationGaps.size(), e->line);
        } else if (e->key == "keys") {
            if (keyRows == kKeyRows) fail(e->line, "клавіатура має не більше 3 рядків клавіш");
            // Keeps the line of the first row of keys, for the error about an empty keyboard.
            keysLine = keysLine ? keysLine : e->line;
            requireOneLine(*e);
            std::string row;
            for (char c : convert(e->value, TextKind::Cells, e->line))
                if (c != ' ') row += c;
            // Has to come before the resize below, which would silently cut a longer row.
            if (static_cast<int>(row.size()) > kKeysPerRow)
                fail(e->line, "рядок клавіш вміщує не більше 6 клавіш");
            for (char c : row)
                if (c != kEmptyKey && keys.find(c) != std::string::npos)
                    fail(e->line, "клавішу " + inQuotesBytes(std::string(1, c)) + " задано двічі");
            // Filled to full width so that the next row starts at its own place: two keys in the
            // first row are followed by four empty ones before the second begins.
            row.resize(kKeysPerRow, kEmptyKey);
            keys += row;
            ++keyRows;
        } else if (e->key == "close up") {
            once.check(*e);
            t.closingUp = yesNo(*e);
        } else if (e->key == "base") {
            once.check(*e);
            t.baseCount = intValue(*e, 0, kMaxBaseCount);
        } else if (e->key == "picture") {
            once.check(*e);
            const std::string name = fileName(*e);
            if (!isPictureFile(name)) fail(e->line, "малюнок має бути файлом .bmp, .png або .jpg");
            files.push_back({SourceFile::Role::RestorationPicture, name,
                             "P" + std::to_string(taskNumber) + "-1" + lowerExtension(name), e->line});
        } else {
            unknownKey(*e, sec.name);
        }
    });
    if (!clean || !sec.intact || !p.clean) return;
    if (t.restorationGaps.empty())
        fail(sec.line, "сітці потрібен хоча б один пропуск, як «{2}», у рядку «row:»");
    if (keys.find_first_not_of(kEmptyKey) == std::string::npos)
        fail(keysLine ? keysLine : sec.line, "завданню потрібні клавіші символів (рядки «keys:»)");
    for (std::size_t g = 0; g < t.restorationGaps.size(); ++g) {
        const char symbol = t.restorationGaps[g].symbol;
        // A blank and the erase sign need no key of their own; other symbols must be on the
        // keyboard.
        if (symbol != ' ' && symbol != kEraseSymbol && keys.find(symbol) == std::string::npos)
            fail(gapLines[g], "символу пропуску " + inQuotesBytes(std::string(1, symbol)) +
                                  " немає серед клавіш, тож учень не зможе його ввести");
    }
    // Adds empty keys for the rows that weren't given, so the palette has its fixed length.
    keys.resize(kPaletteKeys, kEmptyKey);
    t.palette = keys;
}

void parseCompletion(const Section& sec, const std::vector<const Entry*>& entries, TaskParse& p,
                     Collector& collector) {
    ComposedTask& t = p.task;
    int textLine = 0;
    std::vector<int> gapLines;
    const bool clean = collector.each(entries, [&](const Entry* e) {
        if (e->key == "text") {
            // The line number serves both as the check for a repeat and as the place for later
            // errors about the gaps in the text, so OnceKeys isn't used here.
            if (textLine) fail(e->line, "«text» уже задано в рядку " + std::to_string(textLine));
            textLine = e->line;
            p.windowLines.push_back(e->line);
            t.gappedText = markupText(*e, collector, true);
        } else if (e->key == "gap") {
            if (static_cast<int>(t.gaps.size()) == kMaxCompletionGaps)
                fail(e->line, "завдання [completion] має не більше 10 пропусків");
            ComposedGap gap;
            // Zero means that no option has been marked yet; numbers of options start at 1.
            gap.correct = 0;
            // New for each gap, so different gaps may offer the same option.
            DistinctTexts distinct("варіант");
            const std::string bytes = plainText(*e);
            std::size_t start = 0;
            // The limit includes the end of the text on purpose: after a closing bar, as in "*a
            // |", start equals the size and the empty option behind it is still seen and refused.
            while (start <= bytes.size()) {
                auto bar = bytes.find('|', start);
                if (bar == std::string::npos) bar = bytes.size();
                std::string option(trimmed(std::string_view(bytes).substr(start, bar - start)));
                start = bar + 1;
                if (!option.empty() && option.front() == '*') {
                    if (gap.correct) fail(e->line, "лише один варіант пропуску можна позначити «*»");
                    option = std::string(trimmed(std::string_view(option).substr(1)));
                    // The option isn't in the list yet, hence the one added: in "Київ | *Львів"
                    // one option is stored before the star is met, so the result is 2.
                    gap.correct = static_cast<int>(gap.options.size()) + 1;
                }
                if (option.empty()) fail(e->line, "варіант пропуску порожній");
                // Done after trimming, so an underscore at the edge of an option leaves a blank
                // that stays. It comes before the check for repeats, which therefore treats "a_b"
                // and "a b" as the same.
                std::replace(option.begin(), option.end(), '_', ' '); // as the pupil's list shows it
                if (static_cast<int>(gap.options.size()) == kMaxGapOptions)
                    fail(e->line, "пропуск пропонує не більше 12 варіантів");
                distinct.add(option, e->line);
                gap.options.push_back(option);
            }
            if (!gap.correct)
                fail(e->line, "позначте правильний варіант пропуску «*», наприклад «*Київ | Львів»");
            t.gaps.push_back(std::move(gap));
            // Added together with the gap, so the last line is there whenever the list of gaps
            // isn't empty.
            gapLines.push_back(e->line);
        } else {
            unknownKey(*e, sec.name);
        }
    });
    if (!clean || !sec.intact || !p.clean) return;
    if (!textLine) fail(sec.line, "завданню потрібен «text:» з пропусками (&gap;)");
    const auto markers =
        static_cast<std::size_t>(std::count(t.gappedText.begin(), t.gappedText.end(), kGapMarker));
    if (markers == 0) fail(textLine, "у тексті немає пропусків: позначте кожен як &gap;");
    if (markers > static_cast<std::size_t>(kMaxCompletionGaps))
        fail(textLine, "у тексті більше 10 пропусків");
    // Gaps in the text and "gap:" lines are matched by order, so their numbers must agree. The
    // error goes to the last "gap:" line, or to the text if there are none.
    if (markers != t.gaps.size())
        fail(t.gaps.empty() ? textLine : gapLines.back(),
             "у тексті пропусків: " + std::to_string(markers) +
                 ", а рядків «gap:»: " + std::to_string(t.gaps.size()));
    // All gaps of a task offer the same number of options; shorter lists are filled with empty
    // options, which the pupil's lists leave out.
    std::size_t m = 0;
    for (const ComposedGap& g : t.gaps)
        m = std::max(m, g.options.size());
    for (ComposedGap& g : t.gaps)
        g.options.resize(m);
}

// Points a task is worth when no weights are set (as the task file reader gives them).
int defaultPoints(const ComposedTask& t) {
    switch (t.format) {
    case TaskFormat::SingleChoice:
        return 1;
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted:
        return static_cast<int>(t.correct.size());
    case TaskFormat::DirectEntry:
    case TaskFormat::Sequence:
    case TaskFormat::Matching:
        return static_cast<int>(t.options.size());
    case TaskFormat::Restoration:
        return static_cast<int>(t.restorationGaps.size());
    case TaskFormat::Completion:
        return static_cast<int>(t.gaps.size());
    }
    return 0;
}

TaskParse parseTask(const Section& sec, TaskFormat format, int taskNumber, std::vector<SourceFile>& files,
                    Collector& c) {
    TaskParse p;
    ComposedTask& t = p.task;
    t.format = format;
    OnceKeys once;
    // Points into the entries of the section, which parse keeps alive until the task is done. Keys
    // common to all formats are taken out here, so they may stand anywhere among the others.
    std::vector<const Entry*> formatEntries;
    bool hasQuestion = false;
    p.clean = c.each(sec.entries, [&](const Entry& e) {
        if (e.key == "question") {
            // Set before the value is read, so a question that is refused isn't reported as
            // missing too.
            hasQuestion = true;
            once.check(e);
            t.question = markupText(e, c);
        } else if (e.key == "weight") {
            once.check(e);
            p.weight = intValue(e, 1, kMaxWeight);
            p.weightLine = e.line;
        } else if (e.key == "attachment") {
            once.check(e);
            const std::string name = fileName(e);
            const std::string ext = lowerExtension(name);
            if (!isPictureFile(name) && ext != ".txt" && ext != ".rtf")
                fail(e.line, "додаток — це малюнок .bmp, .png чи .jpg або текст .txt чи .rtf");
            // Named by the number of the task: an attachment "Text.RTF" of task 3 is listed as
            // "D3.rtf".
            files.push_back(
                {SourceFile::Role::Attachment, name, "D" + std::to_string(taskNumber) + ext, e.line});
        } else {
            formatEntries.push_back(&e);
        }
    });
    // Has its own attempt, so that the options are still read and checked when the question is
    // missing.
    if (!hasQuestion && sec.intact && p.clean)
        c.attempt([&] { fail(sec.line, "завданню потрібне «question:»"); });
    // Catches the closing checks of the format parser, which throw outside its loop over the
    // entries. parseTask therefore returns a task even when it has errors.
    c.attempt([&] {
        switch (format) {
        case TaskFormat::SingleChoice:
        case TaskFormat::MultipleChoice:
        case TaskFormat::MultipleChoiceCounted:
            parseChoice(sec, formatEntries, p, c);
            break;
        case TaskFormat::DirectEntry:
            parseEntry(sec, formatEntries, p, c);
            break;
        case TaskFormat::Sequence:
            parseSequence(sec, formatEntries, p, c);
            break;
        case TaskFormat::Matching:
            parseMatching(sec, formatEntries, p, c);
            break;
        case TaskFormat::Restoration:
            parseRestoration(sec, formatEntries, p, taskNumber, files, c);
            break;
        case TaskFormat::Completion:
            parseCompletion(sec, formatEntries, p, c);
            break;
        }
    });
    return p;
}

// Reads the nameless first section, then the others in order, then what concerns the test as a
// whole. The result is filled even after errors; parseTestSource decides whether it is handed on.
TestSource parse(std::string_view utf8, Collector& c) {
    const std::vector<Section> sections = splitSections(utf8, c);
    TestSource out;
    SettingsLines where;
    int titleLine = 0, settingsLine = 0;
    c.each(sections.front().entries, [&](const Entry& e) {
        if (e.key == "title") {
            if (titleLine) fail(e.line, "«title» уже задано в рядку " + std::to_string(titleLine));
            titleLine = e.line;
            out.title = markupText(e, c);
        } else if (e.key == "file") {
            const std::string name = fileName(e);
            // Folders in the name are dropped for the copy, so "pics/map.png" is listed as
            // "map.png". The two refused names are compared with letter case ignored.
            const std::string base = fs::path(name).filename().string();
            if (base.empty() || sameNameIgnoringCase(base, "test.txt") ||
                sameNameIgnoringCase(base, "config.ini"))
                fail(e.line, inQuotes(name) + " не можна скопіювати в теку тесту під такою назвою");
            out.files.push_back({SourceFile::Role::Extra, name, base, e.line});
        } else {
            fail(e.line,
                 inQuotes(e.rawKey) +
                     " тут невідомий ключ: перед першим розділом стоять лише рядки «title:» і «file:»");
        }
    });
    if (!titleLine)
        c.attempt([&] {
            fail(sections.size() > 1 ? sections[1].line : 1, "джерелу потрібен рядок «title:» на початку");
        });

    std::vector<TaskParse> tasks;
    for (std::size_t i = 1; i < sections.size(); ++i) {
        const Section& sec = sections[i];
        // An error thrown straight from this step skips one section; errors of entries are caught
        // further in and don't end it.
        c.attempt([&] {
            if (sec.name == "settings") {
                if (settingsLine)
                    fail(sec.line, "[settings] уже задано в рядку " + std::to_string(settingsLine));
                // Noted before the entries are read, so a second [settings] is refused even if the
                // first had errors.
                settingsLine = sec.line;
                OnceKeys once;
                c.each(sec.entries, [&](const Entry& e) {
                    once.check(e);
                    readSetting(e, out.settings, where, c);
                });
                // An empty [settings] section doesn't count as setting anything; weights found
                // later do.
                out.setsSettings = out.setsSettings || !sec.entries.empty();
                return;
            }
            const auto it = std::find_if(std::begin(kFormats), std::end(kFormats),
                                         [&](const FormatName& f) { return f.name == sec.name; });
            if (it == std::end(kFormats))
                fail(sec.line, "невідомий розділ [" + sec.name +
                                   "]; розділи: [settings], [single], [multiple], [counted], [entry], "
                                   "[sequence], [matching], [restoration] і [completion]");
            // Checked before the task is parsed, so a task beyond the limit adds no files and no
            // errors of its own.
            if (static_cast<int>(tasks.size()) == kMaxTasks)
                fail(sec.line, "тест вміщує не більше 50 завдань");
            // The number is the place among the tasks so far, counted from 1, and goes into the
            // names of files. A task with errors is added as well, so later tasks keep their
            // numbers.
            tasks.push_back(parseTask(sec, it->format, static_cast<int>(tasks.size()) + 1, out.files, c));
            out.taskLines.push_back(sec.line);
        });
    }
    if (tasks.empty()) {
        // Leaves early, because the checks below need at least one task.
        c.attempt([] { fail(0, "у джерелі немає завдань"); });
        return out;
    }

    const int n = static_cast<int>(tasks.size());
    // Only now is the number of tasks known. A failure here doesn't stop the weights from being
    // checked.
    c.attempt([&] { finishSettings(out.settings, where, n); });
    // One weight is enough to make the whole test weighted; without any, the weights in the
    // settings are left untouched.
    const bool weighted =
        std::any_of(tasks.begin(), tasks.end(), [](const TaskParse& p) { return p.weight > 0; });
    for (int i = 0; i < n; ++i) {
        const TaskParse& p = tasks[static_cast<std::size_t>(i)];
        if (weighted) {
            // A task without a weight of its own is weighed by its default points.
            const int w = p.weight > 0 ? p.weight : defaultPoints(p.task);
            // If task 1 has weight 5, a sequence of four items without a weight gets 4. A task
            // worth 0 by itself can't be weighed this way and is reported.
            if (w == 0)
                c.attempt([&] {
                    fail(out.taskLines[static_cast<std::size_t>(i)],
                         "це завдання саме по собі не дає балів; задайте йому «weight:», як іншим завданням");
                });
            // Weights are indexed by task number, so the first task goes to element 1.
            out.settings.weights[static_cast<std::size_t>(i + 1)] = w;
        }
        out.tasks.push_back(p.task);
        out.windowLines.push_back(p.windowLines);
    }
    out.setsSettings = out.setsSettings || weighted;
    return out;
}

} // namespace

// The reverse of the lookup in parse. A format that isn't in the table gets the name of the first
// row.
std::string_view sourceSectionName(TaskFormat format) {
    for (const FormatName& f : kFormats)
        if (f.format == format) return f.name;
    return kFormats[0].name;
}

// Goes by the extension alone, letter case ignored; the contents are not opened.
bool isPictureFile(std::string_view name) {
    const std::string ext = lowerExtension(name);
    return ext == ".bmp" || ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// The one place where collected errors become a result: with none the source is handed over,
// otherwise the errors are, and the warnings in both cases.
SourceParse parseTestSource(std::string_view utf8) {
    Collector c;
    TestSource source = parse(utf8, c);
    // In line order, errors about the source as a whole last.
    const auto byLine = [](const SourceError& a, const SourceError& b) {
        return (a.line == 0 ? INT_MAX : a.line) < (b.line == 0 ? INT_MAX : b.line);
    };
    std::stable_sort(c.errors.begin(), c.errors.end(), byLine);
    std::stable_sort(c.warnings.begin(), c.warnings.end(), byLine);
    SourceParse out;
    out.warnings = std::move(c.warnings);
    // Copied before the source is moved from below, and given even when there are errors.
    out.files = source.files;
    if (c.errors.empty()) {
        out.source = std::move(source);
        return out;
    }
    // Copied first, since the next line empties the list it comes from. After sorting this is the
    // error nearest the top of the source.
    out.error = c.errors.front();
    out.errors = std::move(c.errors);
    return out;
}

// Gives "name:12: message", or "name: message" when the error has no line.
std::string formatSourceError(std::string_view sourceName, const SourceError& error) {
    std::string out(sourceName);
    if (error.line > 0) out += ":" + std::to_string(error.line);
    return out + ": " + error.message;
}

} // namespace znannia::tool
