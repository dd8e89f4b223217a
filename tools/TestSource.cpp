#include "TestSource.h"

#include "SourceText.h"

#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace znannia::tool {
namespace {

constexpr int kMaxAcceptedAnswers = 10;        // evaluation compares the first 10 accepted answers
constexpr int kEntryFieldChars = 26;           // a pupil's entry field holds at most 26 characters
constexpr int kMaxWeight = kWeightRange.high;  // the settings dialog takes two digits per weight
constexpr int kMaxLinkGroup = kMaxLinkedTasks; // the serving order keeps no more tasks together
constexpr int kPasswordDigits = 5;
constexpr int kKeyRows = 3;
constexpr int kKeysPerRow = 6;
constexpr int kMaxBaseCount = 99;

constexpr char kLineBreak = '\xB6';
constexpr char kGapMarker = '\x8B';
constexpr char kEmptyKey = '_';
constexpr char kEraseSymbol = '\xBB';

// Thrown inside the parser only; parseTestSource turns it into its result.
struct Failure {
    SourceError error;
};

[[noreturn]] void fail(int line, std::string message) {
    throw Failure{{line, std::move(message)}};
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::string trimRight(std::string_view s) {
    const auto last = s.find_last_not_of(" \t");
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

// Keys and word values compare with letter case ignored and "-", "_" and runs of blanks alike.
std::string normaliseWord(std::string_view s) {
    std::string out;
    for (char c : trim(s)) {
        if (c == '-' || c == '_' || c == ' ' || c == '\t') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    return out;
}

bool wordIs(std::string_view value, std::initializer_list<std::string_view> names) {
    const std::string v = normaliseWord(value);
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view n) { return sameNameIgnoringCase(v, n); });
}

std::string inQuotes(std::string_view utf8) {
    return "«" + std::string(utf8) + "»";
}
std::string inQuotesBytes(std::string_view cp1251) {
    return inQuotes(cp1251ToUtf8(cp1251));
}

std::optional<int> parseWholeInt(std::string_view s) {
    s = trim(s);
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// ---------------------------------------------------------------------------------------------
// Lines → sections of entries.

struct Entry {
    int line = 0;
    std::string key;                               // normalised
    std::string rawKey;                            // as written, for messages
    std::string value;                             // trimmed first line
    std::string rawValue;                          // everything after the colon
    std::vector<std::pair<int, std::string>> more; // continuation lines, trimmed
};

struct Section {
    int line = 0;
    std::string name; // normalised; empty for the lines before the first section
    std::vector<Entry> entries;
};

std::vector<Section> splitSections(std::string_view source) {
    std::vector<Section> sections(1);
    bool open = false; // an indented line may continue the last entry
    int lineNo = 0;
    for (const std::string& text : splitSourceLines(source)) {
        const std::string_view line = text;
        ++lineNo;
        if (!isValidUtf8(line)) fail(lineNo, "рядок не в кодуванні UTF-8 (збережіть джерело як UTF-8)");
        if (trim(line).empty()) {
            open = false;
            continue;
        }
        if (line.front() == '#') continue;
        if (line.front() == ' ' || line.front() == '\t') {
            if (!open)
                fail(lineNo, "рядок із відступом продовжує значення ключа над ним, а ключа тут немає "
                             "(порожній рядок або розділ завершує значення)");
            sections.back().entries.back().more.emplace_back(lineNo, std::string(trim(line)));
            continue;
        }
        const std::string_view t = trim(line);
        if (t.front() == '[') {
            if (t.back() != ']') fail(lineNo, "заголовок розділу має закінчуватися на «]»");
            sections.push_back({lineNo, normaliseWord(t.substr(1, t.size() - 2)), {}});
            open = false;
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos)
            fail(lineNo, "очікувався рядок «ключ: значення», [розділ] або рядок продовження з відступом");
        Entry e;
        e.line = lineNo;
        e.rawKey = std::string(trim(line.substr(0, colon)));
        e.key = normaliseWord(e.rawKey);
        e.rawValue = std::string(line.substr(colon + 1));
        e.value = std::string(trim(e.rawValue));
        sections.back().entries.push_back(std::move(e));
        open = true;
    }
    return sections;
}

// ---------------------------------------------------------------------------------------------
// Values.

int lastLine(const Entry& e) {
    return e.more.empty() ? e.line : e.more.back().first;
}

void requireOneLine(const Entry& e) {
    if (!e.more.empty()) fail(e.more.front().first, inQuotes(e.rawKey) + " має однорядкове значення");
}

std::string convert(std::string_view utf8, TextKind kind, int line) {
    TextConversion c = convertSourceText(utf8, kind);
    if (!c.ok) fail(line, c.error);
    return std::move(c.bytes);
}

// A text drawn by the typesetter: its lines are joined with forced line breaks.
std::string markupText(const Entry& e, bool allowGaps = false) {
    std::string out;
    bool first = true;
    auto add = [&](std::string_view part, int line) {
        TextConversion c = convertSourceText(part, TextKind::Markup);
        if (!c.ok) fail(line, c.error);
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
    return out;
}

std::string plainText(const Entry& e) {
    requireOneLine(e);
    if (e.value.empty()) fail(e.line, inQuotes(e.rawKey) + " потребує тексту");
    return convert(e.value, TextKind::Plain, e.line);
}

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

std::string fileName(const Entry& e) {
    requireOneLine(e);
    if (e.value.empty()) fail(e.line, inQuotes(e.rawKey) + " потребує назви файлу");
    return e.value;
}

std::string lowerExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : normaliseWord(name.substr(dot));
}

// Keys that may be given once per section.
class OnceKeys {
  public:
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
    int intervals = 0;
    int links = 0;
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
    bool TestSettings::*field;
};

constexpr Switch kSwitches[] = {
    {"registration", &TestSettings::personification},
    {"sorting", &TestSettings::sorting},
    {"delay", &TestSettings::delayAfterTask},
    {"navigation ban", &TestSettings::noFreeNavigation},
    {"review in composed order", &TestSettings::reviewInComposedOrder},
    {"show grade", &TestSettings::showGrade},
    {"show percent", &TestSettings::showPercent},
};

void readSetting(const Entry& e, TestSettings& s, SettingsLines& where) {
    const std::string& k = e.key;
    const auto sw =
        std::find_if(std::begin(kSwitches), std::end(kSwitches), [&](const Switch& w) { return w.key == k; });
    if (sw != std::end(kSwitches)) {
        s.*(sw->field) = yesNo(e);
    } else if (k == "mode") {
        requireOneLine(e);
        if (wordIs(e.value, {"hint", "підказка"}))
            s.workMode = static_cast<int>(WorkMode::Hint);
        else if (wordIs(e.value, {"training", "тренінг"}))
            s.workMode = static_cast<int>(WorkMode::Training);
        else if (wordIs(e.value, {"control work", "control", "контрольна робота", "контрольна"}))
            s.workMode = static_cast<int>(WorkMode::ControlWork);
        else if (wordIs(e.value, {"credit", "залік"}))
            s.workMode = static_cast<int>(WorkMode::Credit);
        else if (wordIs(e.value, {"monitoring", "моніторинг"}))
            s.workMode = static_cast<int>(WorkMode::Monitoring);
        else
            fail(e.line, "режим: hint, training, control work, credit або monitoring "
                         "(підказка, тренінг, контрольна робота, залік, моніторинг)");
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
        while (item < kGuessItems && !wordIs(e.value, {english[item], guessItemName(item)}))
            ++item;
        if (item == kGuessItems)
            fail(e.line, "ймовірність вгадування: optimal, none, very low, low, medium, high або very high");
        s.guessProbability = static_cast<int>(guessProbabilityOfItem(item));
    } else if (k == "intervals") {
        where.intervals = e.line;
        where.intervalList = ranges(e);
    } else if (k == "links") {
        where.links = e.line;
        where.linkGroups = ranges(e);
    } else if (k == "password") {
        requireOneLine(e);
        const bool digits =
            !e.value.empty() && e.value.size() <= static_cast<std::size_t>(kPasswordDigits) &&
            std::all_of(e.value.begin(), e.value.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || e.value.front() == '0') fail(e.line, "пароль — від 1 до 5 цифр, і перша з них не 0");
        s.password = *parseWholeInt(e.value);
    } else {
        fail(e.line, "невідоме налаштування " + inQuotes(e.rawKey));
    }
}

// Checks intervals and links against the task count, as the settings dialog does.
void finishSettings(TestSettings& s, const SettingsLines& where, int n) {
    const std::string count = std::to_string(n);
    if (where.intervals == 0) {
        s.intervals = {{1, n}};
    } else {
        const auto& list = where.intervalList;
        if (static_cast<int>(list.size()) > kMaxIntervals)
            fail(where.intervals, "можна задати не більше 6 проміжків");
        for (std::size_t r = 0; r < list.size(); ++r) {
            const auto [a, b] = list[r];
            const int expectedStart = r == 0 ? 1 : list[r - 1].second + 1;
            if (a != expectedStart || a >= b)
                fail(where.intervals,
                     "проміжки мають покривати завдання від 1 до " + count +
                         " один за одним, кожен щонайменше з двох завдань (наприклад, «1-5, 6-" + count +
                         "»)");
        }
        if (list.back().second != n)
            fail(where.intervals, "останній проміжок має закінчуватися останнім завданням, " + count);
        s.intervals = list;
    }
    for (const auto& [a, b] : where.linkGroups) {
        if (a < 1 || b > n || a >= b)
            fail(where.links, "зв'язок об'єднує два чи більше завдань з 1.." + count + ", наприклад «2-4»");
        if (b - a + 1 > kMaxLinkGroup) fail(where.links, "зв'язок тримає разом не більше 7 завдань");
        const bool oneInterval =
            std::any_of(s.intervals.begin(), s.intervals.end(),
                        [a = a, b = b](const auto& iv) { return iv.first <= a && b <= iv.second; });
        if (!oneInterval) fail(where.links, "зв'язані завдання мають лежати в одному проміжку");
        for (int t = a; t <= b; ++t) {
            if (s.links[static_cast<std::size_t>(t)] != 0)
                fail(where.links, "завдання " + std::to_string(t) + " входить у два зв'язки");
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
    int weight = 0; // 0: none given
    int weightLine = 0;
};

void unknownKey(const Entry& e, std::string_view section) {
    fail(e.line, inQuotes(e.rawKey) + " — не ключ завдання [" + std::string(section) + "]");
}

void parseChoice(const Section& sec, const std::vector<const Entry*>& entries, ComposedTask& t) {
    DistinctTexts distinct("варіант");
    for (const Entry* e : entries) {
        if (e->key != "right" && e->key != "wrong") unknownKey(*e, sec.name);
        if (static_cast<int>(t.options.size()) == kMaxChoiceOptions)
            fail(e->line, "завдання з вибором має не більше 7 варіантів");
        t.options.push_back(markupText(*e));
        distinct.add(t.options.back(), e->line);
        if (e->key == "right") t.correct.push_back(static_cast<int>(t.options.size()));
    }
    if (t.options.empty()) fail(sec.line, "завданню потрібні варіанти (рядки «right:» і «wrong:»)");
    if (t.format == TaskFormat::SingleChoice && t.correct.size() != 1)
        fail(sec.line, "завдання [single] має рівно один варіант «right:»");
    if (t.format == TaskFormat::MultipleChoiceCounted && t.correct.empty())
        fail(sec.line, "завдання [counted] має хоча б один варіант «right:»");
}

void parseEntry(const Section& sec, const std::vector<const Entry*>& entries, ComposedTask& t) {
    std::vector<int> fieldLines;
    for (const Entry* e : entries) {
        if (e->key == "field") {
            if (static_cast<int>(t.options.size()) == kMaxEntryFields)
                fail(e->line, "завдання [entry] має не більше 3 полів");
            t.options.push_back(markupText(*e));
            t.accepted.emplace_back();
            fieldLines.push_back(e->line);
        } else if (e->key == "answer") {
            if (t.options.empty()) fail(e->line, "«answer:» належить до «field:» над ним");
            auto& answers = t.accepted.back();
            if (static_cast<int>(answers.size()) == kMaxAcceptedAnswers)
                fail(e->line, "поле приймає не більше 10 відповідей (програма порівнює лише перші 10)");
            // What the pupil types is compared with spaces trimmed and runs of spaces reduced.
            std::string typed = plainText(*e);
            std::replace(typed.begin(), typed.end(), '_', ' ');
            std::string answer;
            for (char c : typed)
                if (c != ' ' || (!answer.empty() && answer.back() != ' ')) answer += c;
            while (!answer.empty() && answer.back() == ' ')
                answer.pop_back();
            if (answer.empty()) fail(e->line, "відповідь не може складатися лише з пробілів");
            if (answer.size() > static_cast<std::size_t>(kEntryFieldChars))
                fail(e->line, "відповідь має не більше 26 символів (поле учня більше не вміщує)");
            answers.push_back(answer);
        } else {
            unknownKey(*e, sec.name);
        }
    }
    if (t.options.empty()) fail(sec.line, "завданню потрібне «field:» з рядками «answer:»");
    for (std::size_t f = 0; f < t.accepted.size(); ++f)
        if (t.accepted[f].empty()) fail(fieldLines[f], "полю потрібна хоча б одна «answer:»");
}

void parseSequence(const Section& sec, const std::vector<const Entry*>& entries, ComposedTask& t) {
    DistinctTexts distinct("елемент");
    for (const Entry* e : entries) {
        if (e->key != "item") unknownKey(*e, sec.name);
        if (static_cast<int>(t.options.size()) == kMaxChoiceOptions)
            fail(e->line, "послідовність має не більше 7 елементів");
        t.options.push_back(markupText(*e));
        distinct.add(t.options.back(), e->line);
    }
    if (t.options.size() < 2)
        fail(sec.line, "послідовності потрібні щонайменше два рядки «item:» у правильному порядку");
}

void parseMatching(const Section& sec, const std::vector<const Entry*>& entries, ComposedTask& t) {
    DistinctTexts distinct("поняття");
    OnceKeys once;
    for (const Entry* e : entries) {
        if (e->key == "item") {
            if (t.matches.size() != t.options.size()) fail(e->line, "поняття вище ще не має «match:»");
            if (static_cast<int>(t.options.size()) == kMaxChoiceOptions)
                fail(e->line, "завдання [matching] має не більше 7 понять");
            t.options.push_back(markupText(*e));
            distinct.add(t.options.back(), e->line);
        } else if (e->key == "match") {
            if (t.matches.size() + 1 != t.options.size())
                fail(e->line, "«match:» стоїть після свого «item:»");
            t.matches.push_back(markupText(*e));
            if (t.matches.back() == "--")
                fail(e->line, "«--» не може бути значенням (воно означає «зайвого значення немає»)");
        } else if (e->key == "extra") {
            once.check(*e);
            t.extraRightItem = markupText(*e);
        } else {
            unknownKey(*e, sec.name);
        }
    }
    if (t.options.empty()) fail(sec.line, "завданню потрібні рядки «item:», кожен із наступним «match:»");
    if (t.matches.size() != t.options.size())
        fail(lastLine(*entries.back()), "останнє поняття не має «match:»");
}

// One row of the restoration grid: every character is a cell; [..] lowers and ]..[ raises cells
// as in task texts; {x} is a gap the pupil fills with x; doubled brackets and braces are plain.
void parseGridRow(const Entry& e, int row, ComposedTask& t) {
    requireOneLine(e);
    std::string_view raw = e.rawValue;
    if (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1); // the space after the colon
    const std::string bytes = convert(trimRight(raw), TextKind::Cells, e.line);
    int raise = 0;
    int column = 0;
    auto addCell = [&](char c) {
        if (column == kGridColumns) fail(e.line, "рядок сітки вміщує не більше 15 клітинок");
        t.cells[static_cast<std::size_t>(row * kGridColumns + column)] = c;
        t.raiseCodes[static_cast<std::size_t>(row * kGridColumns + column)] = static_cast<char>('0' + raise);
        ++column;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const char next = i + 1 < bytes.size() ? bytes[i + 1] : '\0';
        if ((c == '[' || c == ']' || c == '{' || c == '}') && next == c) {
            addCell(c);
            ++i;
        } else if (c == '[') {
            if (raise == 1) fail(e.line, "«[» усередині нижнього індексу (клітинку з дужкою пишіть «[[»)");
            raise = raise == 2 ? 0 : 1;
        } else if (c == ']') {
            if (raise == 2) fail(e.line, "«]» усередині верхнього індексу (клітинку з дужкою пишіть «]]»)");
            raise = raise == 1 ? 0 : 2;
        } else if (c == '{') {
            if (i + 2 >= bytes.size() || bytes[i + 2] != '}')
                fail(e.line,
                     "пропуск — це один символ у фігурних дужках, як «{2}» (клітинку з дужкою пишіть «{{»)");
            char symbol = bytes[i + 1];
            if (symbol == kEmptyKey) symbol = ' ';
            const int cell = row * kGridColumns + column + 1;
            addCell(symbol == kEraseSymbol ? ' ' : symbol);
            t.restorationGaps.push_back({cell, symbol, raise});
            i += 2;
        } else if (c == '}') {
            fail(e.line, "«}» без «{» (клітинку з дужкою пишіть «}}»)");
        } else {
            addCell(c);
        }
    }
    if (raise != 0)
        fail(e.line, raise == 1 ? "рядок закінчується всередині нижнього індексу: закрийте його «]»"
                                : "рядок закінчується всередині верхнього індексу: закрийте його «[»");
}

void parseRestoration(const Section& sec, const std::vector<const Entry*>& entries, ComposedTask& t,
                      int taskNumber, std::vector<SourceFile>& files) {
    t.cells.assign(kRestorationCells, ' ');
    t.raiseCodes.assign(kRestorationCells, '0');
    std::string keys;
    int rows = 0, keyRows = 0, keysLine = 0;
    std::vector<int> gapLines;
    OnceKeys once;
    for (const Entry* e : entries) {
        if (e->key == "row") {
            if (rows == kGridRows) fail(e->line, "сітка має не більше 6 рядків");
            parseGridRow(*e, rows++, t);
            gapLines.resize(t.restorationGaps.size(), e->line);
        } else if (e->key == "keys") {
            if (keyRows == kKeyRows) fail(e->line, "клавіатура має не більше 3 рядків клавіш");
            keysLine = keysLine ? keysLine : e->line;
            requireOneLine(*e);
            std::string row;
            for (char c : convert(e->value, TextKind::Cells, e->line))
                if (c != ' ') row += c;
            if (static_cast<int>(row.size()) > kKeysPerRow)
                fail(e->line, "рядок клавіш вміщує не більше 6 клавіш");
            for (char c : row)
                if (c != kEmptyKey && keys.find(c) != std::string::npos)
                    fail(e->line, "клавішу " + inQuotesBytes(std::string(1, c)) + " задано двічі");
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
            if (lowerExtension(name) != ".bmp") fail(e->line, "малюнок має бути файлом .bmp");
            files.push_back({SourceFile::Role::RestorationPicture, name,
                             "P" + std::to_string(taskNumber) + "-1.bmp", e->line});
        } else {
            unknownKey(*e, sec.name);
        }
    }
    if (t.restorationGaps.empty())
        fail(sec.line, "сітці потрібен хоча б один пропуск, як «{2}», у рядку «row:»");
    if (keys.find_first_not_of(kEmptyKey) == std::string::npos)
        fail(keysLine ? keysLine : sec.line, "завданню потрібні клавіші символів (рядки «keys:»)");
    for (std::size_t g = 0; g < t.restorationGaps.size(); ++g) {
        const char symbol = t.restorationGaps[g].symbol;
        if (symbol != ' ' && symbol != kEraseSymbol && keys.find(symbol) == std::string::npos)
            fail(gapLines[g], "символу пропуску " + inQuotesBytes(std::string(1, symbol)) +
                                  " немає серед клавіш, тож учень не зможе його ввести");
    }
    keys.resize(kPaletteKeys, kEmptyKey);
    t.palette = keys;
}

void parseCompletion(const Section& sec, const std::vector<const Entry*>& entries, ComposedTask& t) {
    int textLine = 0;
    std::vector<int> gapLines;
    for (const Entry* e : entries) {
        if (e->key == "text") {
            if (textLine) fail(e->line, "«text» уже задано в рядку " + std::to_string(textLine));
            textLine = e->line;
            t.gappedText = markupText(*e, true);
        } else if (e->key == "gap") {
            if (static_cast<int>(t.gaps.size()) == kMaxCompletionGaps)
                fail(e->line, "завдання [completion] має не більше 10 пропусків");
            ComposedGap gap;
            gap.correct = 0;
            DistinctTexts distinct("варіант");
            const std::string bytes = plainText(*e);
            std::size_t start = 0;
            while (start <= bytes.size()) {
                auto bar = bytes.find('|', start);
                if (bar == std::string::npos) bar = bytes.size();
                std::string option(trim(std::string_view(bytes).substr(start, bar - start)));
                start = bar + 1;
                if (!option.empty() && option.front() == '*') {
                    if (gap.correct) fail(e->line, "лише один варіант пропуску можна позначити «*»");
                    option = std::string(trim(std::string_view(option).substr(1)));
                    gap.correct = static_cast<int>(gap.options.size()) + 1;
                }
                if (option.empty()) fail(e->line, "варіант пропуску порожній");
                std::replace(option.begin(), option.end(), '_', ' '); // as the pupil's list shows it
                if (static_cast<int>(gap.options.size()) == kMaxGapOptions)
                    fail(e->line, "пропуск пропонує не більше 12 варіантів");
                distinct.add(option, e->line);
                gap.options.push_back(option);
            }
            if (!gap.correct)
                fail(e->line, "позначте правильний варіант пропуску «*», наприклад «*Київ | Львів»");
            t.gaps.push_back(std::move(gap));
            gapLines.push_back(e->line);
        } else {
            unknownKey(*e, sec.name);
        }
    }
    if (!textLine) fail(sec.line, "завданню потрібен «text:» з пропусками (&gap;)");
    const auto markers =
        static_cast<std::size_t>(std::count(t.gappedText.begin(), t.gappedText.end(), kGapMarker));
    if (markers == 0) fail(textLine, "у тексті немає пропусків: позначте кожен як &gap;");
    if (markers > static_cast<std::size_t>(kMaxCompletionGaps))
        fail(textLine, "у тексті більше 10 пропусків");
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

TaskParse parseTask(const Section& sec, TaskFormat format, int taskNumber, std::vector<SourceFile>& files) {
    TaskParse p;
    ComposedTask& t = p.task;
    t.format = format;
    OnceKeys once;
    std::vector<const Entry*> formatEntries;
    bool hasQuestion = false;
    for (const Entry& e : sec.entries) {
        if (e.key == "question") {
            once.check(e);
            t.question = markupText(e);
            hasQuestion = true;
        } else if (e.key == "weight") {
            once.check(e);
            p.weight = intValue(e, 1, kMaxWeight);
            p.weightLine = e.line;
        } else if (e.key == "attachment") {
            once.check(e);
            const std::string name = fileName(e);
            const std::string ext = lowerExtension(name);
            if (ext != ".bmp" && ext != ".png" && ext != ".jpg" && ext != ".jpeg" && ext != ".txt" &&
                ext != ".rtf")
                fail(e.line, "додаток — це малюнок .bmp, .png чи .jpg або текст .txt чи .rtf");
            files.push_back(
                {SourceFile::Role::Attachment, name, "D" + std::to_string(taskNumber) + ext, e.line});
        } else {
            formatEntries.push_back(&e);
        }
    }
    if (!hasQuestion) fail(sec.line, "завданню потрібне «question:»");
    switch (format) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted:
        parseChoice(sec, formatEntries, t);
        break;
    case TaskFormat::DirectEntry:
        parseEntry(sec, formatEntries, t);
        break;
    case TaskFormat::Sequence:
        parseSequence(sec, formatEntries, t);
        break;
    case TaskFormat::Matching:
        parseMatching(sec, formatEntries, t);
        break;
    case TaskFormat::Restoration:
        parseRestoration(sec, formatEntries, t, taskNumber, files);
        break;
    case TaskFormat::Completion:
        parseCompletion(sec, formatEntries, t);
        break;
    }
    return p;
}

TestSource parse(std::string_view utf8) {
    const std::vector<Section> sections = splitSections(utf8);
    TestSource out;
    SettingsLines where;
    int titleLine = 0, settingsLine = 0;
    for (const Entry& e : sections.front().entries) {
        if (e.key == "title") {
            if (titleLine) fail(e.line, "«title» уже задано в рядку " + std::to_string(titleLine));
            titleLine = e.line;
            out.title = markupText(e);
        } else if (e.key == "file") {
            const std::string name = fileName(e);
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
    }
    if (!titleLine)
        fail(sections.size() > 1 ? sections[1].line : 1, "джерелу потрібен рядок «title:» на початку");

    std::vector<TaskParse> tasks;
    for (std::size_t i = 1; i < sections.size(); ++i) {
        const Section& sec = sections[i];
        if (sec.name == "settings") {
            if (settingsLine) fail(sec.line, "[settings] уже задано в рядку " + std::to_string(settingsLine));
            settingsLine = sec.line;
            OnceKeys once;
            for (const Entry& e : sec.entries) {
                once.check(e);
                readSetting(e, out.settings, where);
            }
            out.setsSettings = out.setsSettings || !sec.entries.empty();
            continue;
        }
        const auto it = std::find_if(std::begin(kFormats), std::end(kFormats),
                                     [&](const FormatName& f) { return f.name == sec.name; });
        if (it == std::end(kFormats))
            fail(sec.line, "невідомий розділ [" + sec.name +
                               "]; розділи: [settings], [single], [multiple], [counted], [entry], "
                               "[sequence], [matching], [restoration] і [completion]");
        if (static_cast<int>(tasks.size()) == kMaxTasks) fail(sec.line, "тест вміщує не більше 50 завдань");
        tasks.push_back(parseTask(sec, it->format, static_cast<int>(tasks.size()) + 1, out.files));
        out.taskLines.push_back(sec.line);
    }
    if (tasks.empty()) fail(0, "у джерелі немає завдань");

    const int n = static_cast<int>(tasks.size());
    finishSettings(out.settings, where, n);
    const bool weighted =
        std::any_of(tasks.begin(), tasks.end(), [](const TaskParse& p) { return p.weight > 0; });
    for (int i = 0; i < n; ++i) {
        const TaskParse& p = tasks[static_cast<std::size_t>(i)];
        if (weighted) {
            // A task without a weight of its own is weighed by its default points.
            const int w = p.weight > 0 ? p.weight : defaultPoints(p.task);
            if (w == 0)
                fail(out.taskLines[static_cast<std::size_t>(i)],
                     "це завдання саме по собі не дає балів; задайте йому «weight:», як іншим завданням");
            out.settings.weights[static_cast<std::size_t>(i + 1)] = w;
        }
        out.tasks.push_back(p.task);
    }
    out.setsSettings = out.setsSettings || weighted;
    return out;
}

} // namespace

SourceParse parseTestSource(std::string_view utf8) {
    try {
        return {parse(utf8), {}};
    } catch (const Failure& f) {
        return {std::nullopt, f.error};
    }
}

std::string formatSourceError(std::string_view sourceName, const SourceError& error) {
    std::string out(sourceName);
    if (error.line > 0) out += ":" + std::to_string(error.line);
    return out + ": " + error.message;
}

} // namespace znannia::tool
