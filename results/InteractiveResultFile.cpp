/*
 * Stores a test run as a sequence of lines without field names and reads it back into run state,
 * task table and result state. Only order and counts say what a line means, so writer and parser
 * must change together. A header comes first, and task records follow only in modes whose rules
 * store them. Records are written by serving position, while the parser files each one under its
 * composed task number and keeps the serving order in `servedOrder`. The parser fills the caller's
 * objects in place and does not reset them, so a failed read leaves them partly filled.
 */
#include "InteractiveResultFile.h"

#include "content/TestFile.h"
#include "platform/Cp1251.h"
#include "platform/DataFile.h"
#include "run/ModeRules.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace znannia {

namespace {

constexpr char kDigitZero = '0';
// One leading character plus up to three digits; both directions ignore longer names beyond this
// length.
constexpr std::size_t kNameLength = 4;
constexpr const char* kEmptyChoice = " ";
constexpr const char* kNoExtraItem = "--";
// Upper bound for the format number read from a file, which makes the cast to TaskFormat valid. A
// format added after Completion is refused until this constant follows it.
constexpr int kLastFormat = static_cast<int>(TaskFormat::Completion);

// The remainders keep each part within two digits and a possible sign, so the text fits the buffer
// whatever the values are. Parts 5, 3 and 27 with a dot give "05.03.27".
std::string twoDigits(int a, int b, int c, char separator) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", a % 100, separator, b % 100, separator, c % 100);
    return text;
}

std::string number(int value) {
    return std::to_string(value);
}

// Slots count from 1, so index 0 is skipped. The codes go out as raw bytes, not decimal text,
// which is why the reader must know their number beforehand.
std::string codeBytes(const Slots13<std::uint8_t>& codes, int count) {
    std::string out;
    for (int i = 1; i <= count; ++i)
        out += static_cast<char>(codes[static_cast<std::size_t>(i)]);
    return out;
}

// Keeps loops over the 1-based text slots inside their arrays, whatever count a task carries.
int clampCount(int n) {
    return std::clamp(n, 0, kTextSlots);
}

// Writes the record of slot t: six lines common to all formats, then a block whose layout depends
// on the format. The order here must stay equal to that in StoredRunParser::taskRecord and block,
// since a swapped line would be read as another field.
void writeTaskRecord(LineWriter& w, const RunState& run, const TaskTable& table, int t) {
    const TaskRecord& task = table[t];
    const auto i = static_cast<std::size_t>(t);
    const int n = clampCount(task.itemCount);
    const auto codes = [&](int count) {
        if (count > 0) w.line(codeBytes(run.answerCodes[i], count)); // a raw line of 0 bytes is left out
    };
    w.line(number(task.servedOrder));
    w.line(number(static_cast<int>(task.format)));
    w.line(task.question);
    w.line(number(run.wrongPicks[i]));
    w.line(number(run.errorPoints[i]));
    w.line(task.answerRecord);
    switch (task.format) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoiceCounted:
        w.line(number(n));
        codes(n);
        for (int k = 1; k <= n; ++k)
            w.line(task.options[static_cast<std::size_t>(k)]);
        break;
    // Differs from the other two choice formats by the counted points line between the item count
    // and the codes.
    case TaskFormat::MultipleChoice:
        w.line(number(n));
        w.line(number(run.countedPoints[i]));
        codes(n);
        for (int k = 1; k <= n; ++k)
            w.line(task.options[static_cast<std::size_t>(k)]);
        break;
    case TaskFormat::DirectEntry:
        w.line(number(n));
        for (int k = 1; k <= n; ++k)
            w.line(task.options[static_cast<std::size_t>(k)]);
        for (int k = 1; k <= n; ++k)
            w.line(task.rightItems[static_cast<std::size_t>(k)]);
        break;
    // The texts come from `rightItems`, while the parser places them in `options`.
    case TaskFormat::Sequence:
        w.line(number(n));
        for (int k = 1; k <= n; ++k)
            w.line(task.rightItems[static_cast<std::size_t>(k)]);
        break;
    // `itemCount` counts the right items, one more than the left ones, and the file stores the
    // left count. With 5 items it holds 4, four left texts, 4 code bytes, then right items 5 down
    // to 1. Unlike in the choice formats, the codes follow the texts.
    case TaskFormat::Matching: {
        const int m = std::max(n, 1); // a matching task always has its right list
        w.line(number(m - 1));
        for (int k = 1; k <= m - 1; ++k)
            w.line(task.options[static_cast<std::size_t>(k)]);
        codes(m - 1);
        for (int k = m; k >= 1; --k)
            w.line(task.rightItems[static_cast<std::size_t>(k)]);
        break;
    }
    case TaskFormat::Restoration:
        // Not a count of lines: the palette keys plus the base count, which may pass 13.
        w.line(number(task.itemCount));
        w.line(task.options[2]);
        w.line(task.options[1]);
        w.line(task.keyTexts[1]);
        break;
    case TaskFormat::Completion: {
        const int g = clampCount(task.gapCount);
        w.line(number(n));
        w.line(number(task.gapCount));
        for (int k = 1; k <= n; ++k)
            w.line(task.options[static_cast<std::size_t>(k)]);
        for (int k = 1; k <= g; ++k) {
            const std::string& choice = task.rightItems[static_cast<std::size_t>(k)];
            // A gap without a choice still takes a line of its own, holding one space, so the
            // number of lines matches the gap count.
            w.line(choice.empty() ? kEmptyChoice : choice);
        }
        break;
    }
    }
}

/// Reads the lines of a stored run; the first failure is kept and every later read fails.
class StoredRunParser {
  public:
    // The run, table and result are held by reference and must outlive the parser.
    StoredRunParser(std::string bytes, RunState& run, TaskTable& table, ResultState& result)
        : m_in(std::move(bytes)), m_run(run), m_table(table), m_result(result) {}

    StoredRunRead parse(bool composedOrder);
    /// The header alone (the task records are not read).
    StoredRunRead parseHeader() {
        header();
        return outcome();
    }

  private:
    bool header();
    bool taskRecord(int p);
    bool block(TaskRecord& task, int q);

    // After a failure this returns nothing without touching the input, so callers may issue a
    // batch of reads and test `m_failed` once before using the values.
    std::optional<std::string> line(const char* what) {
        if (m_failed) return std::nullopt;
        auto text = m_in.readLine();
        if (!text) fail(std::string("файл уривається перед рядком «") + what + "»");
        return text;
    }
    std::optional<int> count(const char* what, int lo, int hi) {
        // Taken before the read, so that the error names the line with the bad value and not the
        // one after it.
        const int at = m_in.lineNumber();
        auto text = line(what);
        if (!text) return std::nullopt;
        const auto value = parseLeadingInt(*text);
        if (!value || *value < lo || *value > hi) {
            fail(std::string("непридатне значення «") + what + "»: \"" + cp1251ToUtf8(*text) + "\"", at);
            return std::nullopt;
        }
        return value;
    }
    /// A count no run can make negative.
    std::optional<int> amount(const char* what) { return count(what, 0, INT32_MAX); }
    std::optional<std::string> raw(std::size_t n, const char* what) {
        if (m_failed) return std::nullopt;
        // The writer leaves out a raw line of 0 bytes, so nothing may be consumed here; reading a
        // line would swallow the next field.
        if (n == 0) return std::string();
        auto bytes = m_in.readRaw(n);
        if (!bytes) fail(std::string("файл уривається всередині рядка «") + what + "»");
        return bytes;
    }
    StoredRunRead outcome() const {
        if (!m_failed) return {};
        return {StoredRunStatus::Damaged, m_detail, m_line};
    }
    // Only the first cause is recorded, as later failures merely follow from it. An `at` of 0
    // stands for the reader's current line.
    void fail(std::string why, int at = 0) {
        if (m_failed) return;
        m_failed = true;
        m_detail = std::move(why);
        m_line = at ? at : m_in.lineNumber();
    }

    LineReader m_in;
    RunState& m_run;
    TaskTable& m_table;
    ResultState& m_result;
    // Indexed by composed task number, with entry 0 unused; sized anew for each run in the file.
    std::vector<bool> m_recordSeen;
    bool m_failed = false;
    std::string m_detail;
    int m_line = 0;
};

// Reads the header in the order encodeInteractiveFile writes it. The task count must be known
// early, because it bounds the reached count and gives the length of the done marks.
bool StoredRunParser::header() {
    const auto name = line("ім'я файлу");
    const int modeLine = m_in.lineNumber();
    const auto mode = line("режим роботи");
    const auto n = count("кількість завдань", 0, kMaxTasks);
    if (!name || !mode || !n) return false;
    const auto reached = count("кількість пройдених завдань", 0, *n);
    if (!reached) return false;
    if (mode->empty()) {
        fail("немає режиму роботи", modeLine);
        return false;
    }
    // The name's digits are stored as byte values 0..9.
    m_result.shownName = name->substr(0, 1);
    // Undoes the writer's subtraction: byte 7 becomes the character '7'. The first character is
    // stored as it is.
    for (std::size_t i = 1; i < name->size() && i < kNameLength; ++i)
        m_result.shownName += static_cast<char>((*name)[i] + kDigitZero);
    m_run.mode = static_cast<unsigned char>((*mode)[0]);
    m_run.taskCount = *n;
    m_result.storedReached = *reached;
    // When the mode stores task records, the file has one for every task, so all n positions count
    // as reached; the number from the file survives in `storedReached`.
    m_run.tasksReached = resultRules(m_run.workMode()).storesTaskRecords ? *n : *reached;

    // The totals as a run makes them: every error point is a judged point (-1 marks a run that
    // was stopped), so no figure computed from them passes 100 % or the top grade.
    const auto done = raw(static_cast<std::size_t>(*n), "позначки виконаних завдань");
    const auto u = amount("бали спробуваних завдань");
    const auto attempt = amount("спроба заліку");
    const auto best = amount("найкраща спроба заліку");
    // The fallback bound of 0 is never compared with a value: if the line before could not be
    // read, the parser has already failed and this read returns nothing.
    const auto e = count("сума помилок", -1, u.value_or(0));
    const auto elapsed = amount("витрачений час");
    const auto sorting = line("ознака перемішування");
    const auto pupil = line("ім'я учня");
    const auto pupilClass = line("клас");
    const auto date = line("дата");
    const auto time = line("час");
    // This one test covers all the optionals read since the done marks; the dereferences below
    // depend on it.
    if (m_failed) return false;
    for (int p = 1; p <= *n; ++p)
        m_run.done[static_cast<std::size_t>(p)] = (*done)[static_cast<std::size_t>(p - 1)] == 1;
    m_run.attemptedPoints = *u;
    m_run.creditAttempt = *attempt;
    m_run.creditBest = *best;
    m_run.errorTotal = *e;
    m_run.elapsedSeconds = *elapsed;
    m_result.shuffled = *sorting == "1";
    m_run.pupilName = *pupil;
    m_run.pupilClass = *pupilClass;
    m_result.date = *date;
    m_result.time = *time;
    return true;
}

// Reads the p-th record and touches two slots. If the third record names task 7, slot 3 gets
// `servedOrder` 7, while the texts and counts go to slot 7.
bool StoredRunParser::taskRecord(int p) {
    const int n = m_run.taskCount;
    const auto q = count("номер завдання в тесті", 1, n);
    if (!q) return false;
    // With n records, numbers within 1..n and no repeats, a complete read fills every slot exactly
    // once. The number's line is already consumed, hence the step back by one in the error
    // position.
    if (m_recordSeen[static_cast<std::size_t>(*q)]) {
        fail("завдання " + std::to_string(*q) + " записане двічі", m_in.lineNumber() - 1);
        return false;
    }
    m_recordSeen[static_cast<std::size_t>(*q)] = true;
    m_table[p].servedOrder = *q;

    TaskRecord& task = m_table[*q];
    const auto i = static_cast<std::size_t>(*q);
    const auto format = count("формат завдання", 0, kLastFormat);
    const auto question = line("питання");
    const auto picks = amount("хибні вибори");
    const auto errors = amount("бали помилок");
    const auto answer = line("запис відповіді");
    // The format must be known to be valid before it selects the block to read.
    if (m_failed) return false;
    task.format = static_cast<TaskFormat>(*format);
    task.question = *question;
    m_run.wrongPicks[i] = *picks;
    m_run.errorPoints[i] = *errors;
    task.answerRecord = *answer;
    return block(task, *q);
}

// Reads the part that depends on the format, mirroring the switch in writeTaskRecord. Counts are
// checked against the slot arrays before any loop uses them as an index limit.
bool StoredRunParser::block(TaskRecord& task, int q) {
    const auto i = static_cast<std::size_t>(q);
    const auto readCodes = [&](int n) {
        const auto bytes = raw(static_cast<std::size_t>(n), "коди відповіді");
        if (!bytes) return false;
        for (int k = 1; k <= n; ++k)
            m_run.answerCodes[i][static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>((*bytes)[static_cast<std::size_t>(k - 1)]);
        return true;
    };
    const auto readTexts = [&](Slots13<std::string>& into, int n) {
        for (int k = 1; k <= n; ++k) {
            auto text = line("текст пункту");
            if (!text) return false;
            into[static_cast<std::size_t>(k)] = std::move(*text);
        }
        return true;
    };

    switch (task.format) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoiceCounted: {
        const auto n = count("кількість пунктів", 0, kTextSlots);
        if (!n) return false;
        task.itemCount = *n;
        return readCodes(*n) && readTexts(task.options, *n);
    }
    case TaskFormat::MultipleChoice: {
        const auto n = count("кількість пунктів", 0, kTextSlots);
        const auto counted = amount("зараховані бали");
        if (!n || !counted) return false;
        task.itemCount = *n;
        m_run.countedPoints[i] = *counted;
        return readCodes(*n) && readTexts(task.options, *n);
    }
    case TaskFormat::DirectEntry: {
        const auto n = count("кількість полів", 0, kTextSlots);
        if (!n) return false;
        task.itemCount = *n;
        return readTexts(task.options, *n) && readTexts(task.rightItems, *n);
    }
    case TaskFormat::Sequence: {
        const auto n = count("кількість пунктів", 0, kTextSlots);
        if (!n) return false;
        task.itemCount = *n;
        return readTexts(task.options, *n);
    }
    case TaskFormat::Matching: {
        // The limit is one below the slot count because the right list has one item more than the
        // left.
        const auto c = count("кількість лівих пунктів", 0, kTextSlots - 1);
        if (!c || !readTexts(task.options, *c) || !readCodes(*c)) return false;
        for (int k = *c + 1; k >= 1; --k) {
            auto text = line("правий пункт");
            if (!text) return false;
            // Any right item equal to the marker sets the flag, and the text is stored as well.
            // Nothing in the parser sets the flag back to false.
            if (*text == kNoExtraItem) task.noExtraRightItem = true;
            task.rightItems[static_cast<std::size_t>(k)] = std::move(*text);
        }
        task.itemCount = *c + 1;
        return true;
    }
    case TaskFormat::Restoration: {
        // This number is not used as an index limit here, so it has no upper bound of its own,
        // unlike the counts of the other formats.
        const auto n = amount("кількість пунктів");
        const auto second = line("клітинки відновлення");
        const auto first = line("текст відновлення");
        const auto key = line("ключ відновлення");
        if (m_failed) return false;
        task.itemCount = *n;
        task.options[2] = *second;
        task.options[1] = *first;
        task.keyTexts[1] = *key;
        return true;
    }
    case TaskFormat::Completion: {
        const auto n = count("кількість варіантів", 0, kTextSlots);
        const auto g = count("кількість пропусків", 0, kTextSlots);
        if (!n || !g) return false;
        task.itemCount = *n;
        task.gapCount = *g;
        return readTexts(task.options, *n) && readTexts(task.rightItems, *g);
    }
    }
    return true;
}

// Reads runs until the input ends or a read fails, then adjusts error points and order even after
// a failure. Whatever follows the last record is taken as the header of another run.
StoredRunRead StoredRunParser::parse(bool composedOrder) {
    // A file normally holds one run; should it hold more, the last one read stands.
    do {
        if (!header()) break;
        m_recordSeen.assign(static_cast<std::size_t>(m_run.taskCount) + 1, false);
        if (resultRules(m_run.workMode()).storesTaskRecords)
            for (int p = 1; p <= m_run.taskCount; ++p)
                if (!taskRecord(p)) break;
    } while (!m_failed && !m_in.atEnd());

    // Not-answered tasks lose all their points, also in a run read only in part.
    for (int p = 1; p <= m_run.taskCount; ++p) {
        // `done` goes by serving position but `errorPoints` by composed number, so `servedOrder`
        // has to translate. The points come from the table, as the file does not hold them.
        if (m_run.done[static_cast<std::size_t>(p)]) continue;
        const int q = m_table[p].servedOrder;
        // A position whose record was not read may hold a number outside 1..n, which must not be
        // used as an index.
        if (q >= 1 && q <= m_run.taskCount)
            m_run.errorPoints[static_cast<std::size_t>(q)] = m_table[q].points;
    }
    // Sorts only the serving order; the task data already lie by composed number. After a complete
    // read the order 3, 1, 2 becomes 1, 2, 3. `done` is not rearranged, so the loop above has to
    // run first, while positions still match it.
    if (composedOrder) {
        std::vector<int> order;
        const int reached = std::clamp(m_run.tasksReached, 0, m_run.taskCount);
        for (int p = 1; p <= reached; ++p)
            order.push_back(m_table[p].servedOrder);
        std::sort(order.begin(), order.end());
        for (int p = 1; p <= reached; ++p)
            m_table[p].servedOrder = order[static_cast<std::size_t>(p - 1)];
    }
    return outcome();
}

} // namespace

std::string resultDateText(const LocalTime& t) {
    return twoDigits(t.day, t.month, t.year % 100, '.');
}

std::string resultTimeText(const LocalTime& t) {
    return twoDigits(t.hour, t.minute, t.second, ':');
}

// Expects the layout of a live run, with slot t holding the task served at t. A table filled by
// the parser lies by composed number instead, so there slot t's `servedOrder` need not belong to
// its texts.
std::string encodeInteractiveFile(const RunState& run, const TaskTable& table, const ResultState& result) {
    LineWriter w;
    const int n = std::clamp(run.taskCount, 0, kMaxTasks);
    // Digits become byte values 0..9: "R107" is written as 'R' and the bytes 1, 0, 7. All of these
    // are below the line feed and carriage return codes, so the name can be read as an ordinary
    // line.
    std::string name = result.shownName.substr(0, 1);
    for (std::size_t i = 1; i < result.shownName.size() && i < kNameLength; ++i)
        name += static_cast<char>(result.shownName[i] - kDigitZero);
    w.line(name);
    w.line(std::string(1, static_cast<char>(run.workMode())));
    w.line(number(n));
    w.line(number(run.tasksReached));
    // Without tasks there is no marks line at all, matching the parser's raw read of 0 bytes.
    if (n > 0) {
        std::string done;
        for (int p = 1; p <= n; ++p)
            done += static_cast<char>(run.done[static_cast<std::size_t>(p)] ? 1 : 0);
        w.line(done);
    }
    w.line(number(run.attemptedPoints));
    w.line(number(run.creditAttempt));
    w.line(number(run.creditBest));
    w.line(number(run.errorTotal));
    w.line(number(run.elapsedSeconds));
    w.line(result.shuffled ? "1" : "0");
    w.line(run.pupilName);
    w.line(run.pupilClass);
    w.line(result.date);
    w.line(result.time);
    if (resultRules(run.workMode()).storesTaskRecords)
        for (int t = 1; t <= n; ++t)
            writeTaskRecord(w, run, table, t);
    return w.take();
}

// Meant to run before a read: the parser overwrites just the fields the file holds, and values of
// an earlier run would otherwise mix with the new one.
void clearForStoredRun(RunState& run, TaskTable& table, ResultState& result) {
    clearTaskSlots(table);
    run = RunState{};
    result = ResultState{};
}

// On a Damaged status the objects keep what was read up to the failure, so the status has to be
// checked before they are used.
StoredRunRead parseInteractiveFile(std::string bytes, RunState& run, TaskTable& table, ResultState& result,
                                   bool composedOrder) {
    return StoredRunParser(std::move(bytes), run, table, result).parse(composedOrder);
}

// Stops after the first header, so damage in the task records goes unnoticed here, and the error
// points of unanswered tasks are not filled in.
StoredRunRead parseStoredRunHeader(std::string bytes, RunState& run, ResultState& result) {
    // The header never touches the task table: an empty one stands in for it.
    static TaskTable unused;
    return StoredRunParser(std::move(bytes), run, unused, result).parseHeader();
}

} // namespace znannia
