/*
 * Reads a task file into the task table and, while doing so, shuffles the options of the formats
 * that offer them. The entry points reset the table, then a TaskFileParser takes the title and up
 * to 50 records, choosing a read method by the format byte. Texts pass through a known order, with
 * right answers first, where letters and key texts are assigned, before the shuffle moves them
 * together. The first fault is kept with its line number and makes the whole file refused, though
 * the table may by then hold part of it.
 */
#include "TestFile.h"

#include "platform/Cp1251.h"
#include "platform/DataFile.h"
#include "platform/FileLookup.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>

namespace znannia {

namespace {

// These are the characters with codes 49..56, so they cannot be confused with the raw format codes
// 0..7.
constexpr char kOldLayoutFirst = '1'; // records of the older plain-digit layout start with "1".."8"
constexpr char kOldLayoutLast = '8';
constexpr char kSpaceMark = '_';         // stands for a space in stored answers and gap options
constexpr int kMaxAccepted = kTextSlots; // accepted answers per direct-entry field

// The index counts from 1: letter('A', 1) is 'A' and letter('a', 3) is 'c'.
std::uint8_t letter(char first, int index) {
    return static_cast<std::uint8_t>(first + index - 1);
}

/// Exchanges positions of several parallel 1-based arrays.
template <class... Arrays> void exchange(int a, int b, Arrays&... arrays) {
    (std::swap(arrays[static_cast<std::size_t>(a)], arrays[static_cast<std::size_t>(b)]), ...);
}

/// The shuffle every shuffling format uses: for k = 1..n, exchange k with a position r drawn from
/// the whole range 1..n (not only k..n), in all the given arrays together.
template <class... Arrays> void shuffle(int n, Random& random, Arrays&... arrays) {
    // Arrays passed together stay in step, which keeps a text beside its letter. An array left out
    // keeps its order, and readSequence relies on that to retain the correct order in keyTexts.
    for (int k = 1; k <= n; ++k)
        exchange(k, random.uniform(1, n), arrays...);
}

/// Puts the text read i-th at the position given by byte i + 1 of the answer line.
void placeByAnswer(const std::string& answer, int n, Slots13<std::string>& read, Slots13<std::string>& into) {
    // Byte 0 of the line is skipped. The caller must have run isPermutation first, because the
    // byte is used as an index unchecked. With the bytes 2, 3, 1, 4, 2 the first text read goes to
    // position 3 and the second to position 1. The texts are moved out of `read`.
    for (int i = 1; i <= n; ++i) {
        const auto target = static_cast<std::uint8_t>(answer[static_cast<std::size_t>(i)]);
        into[target] = std::move(read[static_cast<std::size_t>(i)]);
    }
}

/// Reads the records of one task file. Every read either yields its value or records why the
/// file is refused; a caller that gets nothing returns at once.
class TaskFileParser {
  public:
    TaskFileParser(std::string bytes, const std::filesystem::path& folder, const InstallSettings& install,
                   TaskTable& table, Random& random)
        : m_reader(std::move(bytes)), m_folder(folder), m_install(install), m_table(table), m_random(random) {
    }

    LoadResult run();

  private:
    bool readRecord(TaskRecord& task);
    bool readSingleChoice(TaskRecord& task);
    bool readMultipleChoice(TaskRecord& task);
    bool readDirectEntry(TaskRecord& task);
    bool readSequence(TaskRecord& task);
    bool readMatching(TaskRecord& task);
    bool readRestoration(TaskRecord& task);
    bool readCompletion(TaskRecord& task);

    std::optional<std::string> line(const char* what);
    /// The count line and the question that open every record; the count must be in lo..hi.
    std::optional<int> head(TaskRecord& task, const char* what, int lo, int hi);
    std::optional<int> number(const char* what, int lo, int hi);
    std::optional<int> indexByte(const char* what, int lo, int hi);
    /// An answer line of at least `bytes` bytes.
    std::optional<std::string> answerLine(const char* what, std::size_t bytes);
    /// Checks that bytes from..from+n-1 of an answer line are 1..n, each once.
    bool isPermutation(const std::string& answer, std::size_t from, int n, const char* what);
    bool readTexts(int n, const char* what, Slots13<std::string>& into);

    // Blames the line read last; a fault that belongs to an earlier line goes through failAt with
    // its own number.
    bool fail(const std::string& why) { return failAt(why, m_lineOfLastRead); }
    bool failAt(const std::string& why, int line);
    std::string prefix() const { return "завдання " + std::to_string(m_slot) + ": "; }

    LineReader m_reader;
    // Held as a copy, while the settings, table and random source are references that must outlive
    // the parser.
    const std::filesystem::path m_folder;
    const InstallSettings& m_install;
    TaskTable& m_table;
    Random& m_random;
    // Number of the record being read; it appears in messages and in the picture name of a
    // restoration task.
    int m_slot = 0;
    int m_lineOfLastRead = 0;
    // Empty as long as no fault has been found; run() decides on refusal by this alone.
    std::string m_fault;
    int m_faultLine = 0;
};

// Keeps only the first fault. This matters because reading goes on after a wrong check suffix, and
// a later fault must not replace that message.
bool TaskFileParser::failAt(const std::string& why, int line) {
    if (m_fault.empty()) {
        m_fault = why;
        m_faultLine = line;
    }
    return false;
}

std::optional<std::string> TaskFileParser::line(const char* what) {
    // Taken before reading, so that it is the number of the line about to be read and not of the
    // one after it.
    m_lineOfLastRead = m_reader.lineNumber();
    auto text = m_reader.readLine();
    if (!text) fail(prefix() + "файл закінчується всередині запису, очікувався рядок «" + what + "»");
    return text;
}

// Both bounds are inclusive. A missing line, a line without a number and a number out of range
// each record their own fault.
std::optional<int> TaskFileParser::number(const char* what, int lo, int hi) {
    const auto text = line(what);
    if (!text) return std::nullopt;
    const auto value = parseLeadingInt(*text);
    if (!value) {
        fail(prefix() + "у рядку «" + what + "» немає числа");
        return std::nullopt;
    }
    if (*value < lo || *value > hi) {
        fail(prefix() + what + " " + std::to_string(*value) + " поза межами " + std::to_string(lo) + ".." +
             std::to_string(hi));
        return std::nullopt;
    }
    return value;
}

// The count comes before the question in the file, so it has to be read first.
std::optional<int> TaskFileParser::head(TaskRecord& task, const char* what, int lo, int hi) {
    const auto n = number(what, lo, hi);
    if (!n) return std::nullopt;
    auto question = line("питання");
    if (!question) return std::nullopt;
    task.question = std::move(*question);
    return n;
}

// The value is the raw first byte of the line; further bytes are ignored.
std::optional<int> TaskFileParser::indexByte(const char* what, int lo, int hi) {
    const auto text = line(what);
    if (!text) return std::nullopt;
    if (text->empty()) {
        fail(prefix() + "рядок «" + what + "» порожній");
        return std::nullopt;
    }
    // The cast keeps bytes above 127 positive, so that they fail the upper bound with their true
    // value in the message.
    const int value = static_cast<std::uint8_t>((*text)[0]);
    if (value < lo || value > hi) {
        fail(prefix() + what + " " + std::to_string(value) + " поза межами " + std::to_string(lo) + ".." +
             std::to_string(hi));
        return std::nullopt;
    }
    return value;
}

// A longer line is accepted, and callers use only the bytes they asked for.
std::optional<std::string> TaskFileParser::answerLine(const char* what, std::size_t bytes) {
    auto text = line(what);
    if (!text) return std::nullopt;
    if (text->size() < bytes) {
        fail(prefix() + "рядок «" + what + "» має " + std::to_string(text->size()) + " байт замість " +
             std::to_string(bytes));
        return std::nullopt;
    }
    return text;
}

// `from` is 1 where a leading byte precedes the positions and 0 in matching. The line must already
// be known to have from + n bytes. Values within 1..n and without a repeat make up the full set,
// so no separate search for missing ones is needed.
bool TaskFileParser::isPermutation(const std::string& answer, std::size_t from, int n, const char* what) {
    // Indexed by position, so n may not exceed kTextSlots; the callers pass 8 at most.
    std::array<bool, kTextSlots + 1> seen{};
    for (int i = 0; i < n; ++i) {
        const int target = static_cast<std::uint8_t>(answer[from + static_cast<std::size_t>(i)]);
        if (target < 1 || target > n) {
            return fail(prefix() + what + ": байт " + std::to_string(from + static_cast<std::size_t>(i) + 1) +
                        " має значення " + std::to_string(target) + " поза межами 1.." + std::to_string(n));
        }
        if (seen[static_cast<std::size_t>(target)]) {
            return fail(prefix() + what + ": позиція " + std::to_string(target) + " зайнята двічі");
        }
        seen[static_cast<std::size_t>(target)] = true;
    }
    return true;
}

// Stops at the first missing line, whose fault line() has already recorded.
bool TaskFileParser::readTexts(int n, const char* what, Slots13<std::string>& into) {
    for (int i = 1; i <= n; ++i) {
        auto text = line(what);
        if (!text) return false;
        into[static_cast<std::size_t>(i)] = std::move(*text);
    }
    return true;
}

// Brings the right option to position 1 and gives it the letter 'A' and the only key text, then
// shuffles all three arrays together. Wherever the option ends up, its letter remains 'A' and its
// key text stands beside it.
bool TaskFileParser::readSingleChoice(TaskRecord& task) {
    const auto n = head(task, "кількість варіантів", 1, kMaxChoiceOptions);
    if (!n) return false;
    const auto correct = indexByte("номер правильного варіанта", 1, *n);
    if (!correct) return false;
    if (!readTexts(*n, "варіант", task.options)) return false;

    task.itemCount = *n;
    task.points = 1;
    // With options X, Y, Z and the index 2 the order becomes Y, X, Z, lettered A, B, C. An index
    // of 1 leaves it as it was.
    exchange(1, *correct, task.options);
    task.keyTexts[1] = task.options[1];
    for (int k = 1; k <= *n; ++k)
        task.optionLetters[static_cast<std::size_t>(k)] = letter('A', k);
    shuffle(*n, m_random, task.options, task.optionLetters, task.keyTexts);
    return true;
}

// Places the k right options at positions 1..k, so after lettering they hold the first k letters
// and the key texts. With k = 2 the right ones are 'A' and 'B', wherever the shuffle takes them.
bool TaskFileParser::readMultipleChoice(TaskRecord& task) {
    const auto n = head(task, "кількість варіантів", 1, kMaxChoiceOptions);
    if (!n) return false;
    const auto answer = answerLine("рядок відповіді", static_cast<std::size_t>(*n) + 1);
    if (!answer) return false;
    // Zero is allowed and leaves the task worth no points; a negative value cannot arise from an
    // unsigned byte.
    const int k = static_cast<std::uint8_t>((*answer)[0]);
    if (k > *n) {
        return fail(prefix() + "кількість правильних варіантів " + std::to_string(k) + " більша за " +
                    std::to_string(*n));
    }
    if (!isPermutation(*answer, 1, *n, "рядок відповіді")) return false;
    // The texts are collected in a separate array first, because placing them directly could
    // overwrite one not yet moved.
    Slots13<std::string> read;
    if (!readTexts(*n, "варіант", read)) return false;

    task.itemCount = *n;
    task.correctCount = k;
    task.points = k;
    placeByAnswer(*answer, *n, read, task.options);
    // Key texts from k + 1 on stay empty, which marks the wrong options.
    for (int j = 1; j <= k; ++j)
        task.keyTexts[static_cast<std::size_t>(j)] = task.options[static_cast<std::size_t>(j)];
    for (int j = 1; j <= *n; ++j)
        task.optionLetters[static_cast<std::size_t>(j)] = letter('A', j);
    shuffle(*n, m_random, task.options, task.optionLetters, task.keyTexts);
    return true;
}

// Reads the fields with their accepted answers and restores each answer to plain text. Nothing is
// shuffled, so field numbers keep the order of the file.
bool TaskFileParser::readDirectEntry(TaskRecord& task) {
    const auto n = head(task, "кількість полів", 1, kMaxEntryFields);
    if (!n) return false;
    task.itemCount = *n;
    task.points = *n;
    for (int f = 1; f <= *n; ++f) {
        const auto field = static_cast<std::size_t>(f);
        auto caption = line("підпис поля");
        if (!caption) return false;
        task.options[field] = std::move(*caption);
        const auto v = number("кількість відповідей", 1, kMaxAccepted);
        if (!v) return false;
        task.variantCounts[field] = *v;
        for (int j = 1; j <= *v; ++j) {
            const auto key = line("рядок ключа");
            if (!key) return false;
            // A key that is too short shows only after the next line has been read, so its line
            // number is saved for the message.
            const int keyLine = m_lineOfLastRead;
            auto stored = line("збережена відповідь");
            if (!stored) return false;
            // A longer key is accepted and its surplus bytes are not used.
            if (key->size() < stored->size()) {
                return failAt(prefix() + "рядок ключа коротший за рядок відповіді", keyLine);
            }
            for (std::size_t i = 0; i < stored->size(); ++i) {
                // The subtraction wraps modulo 256: stored byte 9 with key byte 200 gives -191,
                // which is 65, the letter 'A'. A mark becomes a space only after this step, since
                // the stored byte itself tells nothing.
                const auto value = static_cast<std::uint8_t>(static_cast<std::uint8_t>((*stored)[i]) -
                                                             static_cast<std::uint8_t>((*key)[i]));
                (*stored)[i] =
                    value == static_cast<std::uint8_t>(kSpaceMark) ? ' ' : static_cast<char>(value);
            }
            task.variants[field][static_cast<std::size_t>(j)] = std::move(*stored);
        }
    }
    return true;
}

// Puts the items into their correct order, letters them and copies that order into keyTexts, then
// shuffles only the items and letters.
bool TaskFileParser::readSequence(TaskRecord& task) {
    // At least two items are required, because a single one could never leave its place and the
    // shuffle loop would not end.
    const auto n = head(task, "кількість елементів", 2, kMaxChoiceOptions);
    if (!n) return false;
    const auto answer = answerLine("рядок відповіді", static_cast<std::size_t>(*n) + 1);
    if (!answer) return false;
    if (!isPermutation(*answer, 1, *n, "рядок відповіді")) return false;
    Slots13<std::string> read;
    if (!readTexts(*n, "елемент", read)) return false;

    // The serving shuffle repeats until every item has left its place; with too many equal
    // items that can never happen, so such a record is refused instead.
    std::map<std::string_view, int> copies;
    // The views point into `read`, so this count has to finish before placeByAnswer moves the
    // strings away. With 4 items two equal ones pass, while a third makes 2 * 3 = 6 and is
    // refused.
    for (int i = 1; i <= *n; ++i) {
        if (2 * ++copies[read[static_cast<std::size_t>(i)]] > *n) {
            return fail(prefix() + "однакові елементи послідовності не можуть усі покинути свої місця");
        }
    }

    task.itemCount = *n;
    task.points = *n;
    // The byte is stored as it stands, without a range check.
    task.correctCount = static_cast<std::uint8_t>((*answer)[0]);
    placeByAnswer(*answer, *n, read, task.options);
    for (int j = 1; j <= *n; ++j) {
        task.optionLetters[static_cast<std::size_t>(j)] = letter('A', j);
        task.keyTexts[static_cast<std::size_t>(j)] = task.options[static_cast<std::size_t>(j)];
    }
    // Compares texts, not letters, so two equal items that have only changed places with each
    // other still count as being in place.
    const auto anyInPlace = [&] {
        for (int j = 1; j <= *n; ++j) {
            if (task.options[static_cast<std::size_t>(j)] == task.keyTexts[static_cast<std::size_t>(j)])
                return true;
        }
        return false;
    };
    // Each round goes on from the order left by the last one. keyTexts is left out because it is
    // what the result is compared with.
    do {
        shuffle(*n, m_random, task.options, task.optionLetters);
    } while (anyInPlace());
    return true;
}

// Stores the right item for left item k in slot k and the extra one in slot n + 1. No shuffle
// happens here: letters and items both stay in slot order.
bool TaskFileParser::readMatching(TaskRecord& task) {
    static const std::string kAbsent = "--";
    const auto n = head(task, "кількість понять", 1, kMaxChoiceOptions);
    if (!n) return false;
    if (!readTexts(*n, "поняття", task.options)) return false;
    const int right = *n + 1;
    const auto answer = answerLine("рядок відповіді", static_cast<std::size_t>(right));
    if (!answer) return false;
    // The permutation starts at byte 0 and covers the n matches plus the extra item.
    if (!isPermutation(*answer, 0, right, "рядок відповіді")) return false;

    task.points = *n;
    for (int k = 1; k <= *n; ++k)
        task.optionLetters[static_cast<std::size_t>(k)] = letter('a', k);
    for (int k = 1; k <= right; ++k)
        task.rightLetters[static_cast<std::size_t>(k)] = letter('A', k);
    for (int i = 1; i <= right; ++i) {
        auto item = line("значення");
        if (!item) return false;
        // With two left items and the bytes 3, 1, 2 the first line read is the extra item, and the
        // next two belong to left items 1 and 2.
        const auto slot = static_cast<std::uint8_t>((*answer)[static_cast<std::size_t>(i - 1)]);
        // Must be tested before the text is moved into rightItems below.
        if (*item == kAbsent) task.noExtraRightItem = true;
        task.keyTexts[slot] = *item;
        task.rightItems[slot] = std::move(*item);
    }
    // Counts the right items, one more than the left items and the points.
    task.itemCount = right;
    return true;
}

// Checks the layout of the body and its gaps, then keeps body and palette as raw lines: options[2]
// holds the body, options[1] the picture name if there is one, and rightItems[1] the palette.
bool TaskFileParser::readRestoration(TaskRecord& task) {
    // The upper bound leaves room for all 18 palette keys, so adding them to the base cannot
    // overflow.
    const auto base = head(task, "базова кількість", 0, INT_MAX - kPaletteKeys);
    if (!base) return false;
    auto body = line("текст із пропусками");
    if (!body) return false;
    // The first comparison also guards the unsigned subtraction after it. A body of 187 bytes has
    // 2 gaps and one of 186 is refused.
    if (body->size() < kRestorationClosingFlag ||
        (body->size() - kRestorationClosingFlag) % kRestorationGapBytes != 0) {
        return fail(prefix() + "довжина рядка тексту " + std::to_string(body->size()) +
                    " не дорівнює 181 + 3 на кожен пропуск");
    }
    int gaps = 0;
    // Starts at index 181, which is byte 182 counted from 1. The length check above guarantees
    // three whole bytes in every round, so at + 2 stays inside the line.
    for (std::size_t at = kRestorationGapsStart - 1; at < body->size(); at += kRestorationGapBytes, ++gaps) {
        // Byte 41 means cell 1 and byte 130 cell 90.
        const int cell = static_cast<std::uint8_t>((*body)[at]) - kRestorationCellOffset;
        const char raise = (*body)[at + 2];
        if (cell < 1 || cell > kRestorationCells) {
            return fail(prefix() + "пропуск " + std::to_string(gaps + 1) + " указує на клітинку " +
                        std::to_string(cell) + " поза межами 1..90");
        }
        if (raise < '0' || raise > '2') {
            return fail(prefix() + "пропуск " + std::to_string(gaps + 1) +
                        " має неправильну позначку висоти");
        }
    }
    auto palette = line("клавіатура символів");
    if (!palette) return false;
    // More than 18 bytes are accepted, but only the first 18 enter the key count.
    if (palette->size() < kPaletteKeys) {
        return fail(prefix() + "рядок клавіатури має " + std::to_string(palette->size()) +
                    " байт замість 18");
    }

    // Counts the keys in use and must run before the palette is moved away. Each "_" is an empty
    // key.
    const int keys = static_cast<int>(
        std::count_if(palette->begin(), palette->begin() + static_cast<std::ptrdiff_t>(kPaletteKeys),
                      [](char c) { return c != kSpaceMark; }));
    task.options[2] = std::move(*body);
    task.rightItems[1] = std::move(*palette);
    // Without a folder there is nowhere to look, and options[1] stays empty.
    if (!m_folder.empty()) {
        // The picture drawn instead of the cells: a BMP, or a PNG or JPEG picture under that name.
        for (const char* extension : {".bmp", ".png", ".jpg", ".jpeg"}) {
            // For slot 7 the first name tried is P7-1.bmp. The first extension that exists wins,
            // and only the file name is stored, without its folder.
            const std::string picture = "P" + std::to_string(m_slot) + "-1" + extension;
            if (!pathExists(m_folder / picture)) continue;
            task.options[1] = picture;
            break;
        }
    }
    task.itemCount = *base + keys;
    // A base of 0 with one used key therefore gives 2, while a total of 0 remains 0.
    if (task.itemCount == 1) task.itemCount = 2;
    task.points = gaps;
    return true;
}

// Reads the text and then each gap with its options. The table is indexed [option][gap], so one
// gap is a column and not a row.
bool TaskFileParser::readCompletion(TaskRecord& task) {
    // The number is stored without limits, because the gap and option counts come from lines of
    // their own.
    const auto items = head(task, "кількість елементів", INT_MIN, INT_MAX);
    if (!items) return false;
    auto text = line("текст із пропусками");
    if (!text) return false;
    // The file holds one more than the real count: 4 stands for 3 gaps.
    const auto gapsPlusOne = number("кількість пропусків + 1", 2, kMaxCompletionGaps + 1);
    if (!gapsPlusOne) return false;
    const auto optionsPlusOne = number("кількість варіантів + 1", 2, kMaxGapOptions + 1);
    if (!optionsPlusOne) return false;

    task.itemCount = *items;
    task.options[1] = std::move(*text);
    task.gapCount = *gapsPlusOne - 1;
    task.gapOptionCount = *optionsPlusOne - 1;
    task.points = task.gapCount;
    const int m = task.gapOptionCount;
    for (int g = 1; g <= task.gapCount; ++g) {
        const auto gap = static_cast<std::size_t>(g);
        // Letters are given before the right option is moved to the front, so 'A' falls to the
        // right option, as in single choice.
        for (int j = 1; j <= m; ++j)
            task.variantLetters[static_cast<std::size_t>(j)][gap] = letter('A', j);
        const auto correct = indexByte("номер правильного варіанта", 1, m);
        if (!correct) return false;
        for (int j = 1; j <= m; ++j) {
            auto option = line("варіант");
            if (!option) return false;
            std::replace(option->begin(), option->end(), kSpaceMark, ' ');
            task.variants[static_cast<std::size_t>(j)][gap] = std::move(*option);
        }
        // After this exchange the right option stands first, where its text is copied as the key
        // for the gap. An index of 1 changes nothing.
        std::swap(task.variants[1][gap], task.variants[static_cast<std::size_t>(*correct)][gap]);
        task.keyTexts[gap] = task.variants[1][gap];
        // The same scheme as shuffle(), written out because the entries of one gap are spread over
        // the rows and cannot be passed as arrays. Text and letter must be exchanged together.
        for (int k = 1; k <= m; ++k) {
            const auto r = static_cast<std::size_t>(m_random.uniform(1, m));
            const auto kk = static_cast<std::size_t>(k);
            std::swap(task.variants[kk][gap], task.variants[r][gap]);
            std::swap(task.variantLetters[kk][gap], task.variantLetters[r][gap]);
        }
    }
    return true;
}

// Expects task.format to be set already; the read methods fill in the rest.
bool TaskFileParser::readRecord(TaskRecord& task) {
    switch (task.format) {
    case TaskFormat::SingleChoice:
        return readSingleChoice(task);
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted:
        return readMultipleChoice(task);
    case TaskFormat::DirectEntry:
        return readDirectEntry(task);
    case TaskFormat::Sequence:
        return readSequence(task);
    case TaskFormat::Matching:
        return readMatching(task);
    case TaskFormat::Restoration:
        return readRestoration(task);
    case TaskFormat::Completion:
        return readCompletion(task);
    }
    return true; // a code above 7: the record is its format line alone
}

// Reads the title and then record after record, until the input ends, 50 tasks are read or a fault
// stops it. The check suffix is the one fault that does not stop the loop.
LoadResult TaskFileParser::run() {
    LoadResult refused{0, LoadMessage::IncompatibleTest, {}, 0};
    // The title stays empty, as reset, if there is no first line.
    if (auto title = m_reader.readLine()) m_table.title = std::move(*title);

    int q = 1;
    bool checkPassed = true;
    // Whatever follows the 50th record is not read.
    while (!m_reader.atEnd() && q <= kMaxTasks) {
        m_slot = q;
        // Saved because the suffix is checked only after the whole record has been read, when the
        // last line read is a different one.
        const int formatLineNumber = m_reader.lineNumber();
        const auto formatLine = line("рядок формату");
        if (!formatLine) break; // cannot happen before the end
        if (formatLine->empty()) {
            fail(prefix() + "порожній рядок там, де очікувався рядок формату");
            break;
        }
        const char first = (*formatLine)[0];
        if (first >= kOldLayoutFirst && first <= kOldLayoutLast) {
            fail(prefix() + "файл у старому форматі (код формату записано цифрою)");
            break;
        }
        TaskRecord& task = m_table[q];
        // Every byte is stored, including codes that the enum does not name.
        task.format = static_cast<TaskFormat>(static_cast<std::uint8_t>(first));
        // A record that fails here keeps the fields read so far, and the recorded fault refuses
        // the file below.
        if (!readRecord(task)) break;

        // Needs the question, so it can only follow readRecord. The length counts cp1251 bytes,
        // the same measure the composer uses.
        const std::string suffix = checkSuffix(task.question.size(), m_install);
        // After the first mismatch the comparison is skipped for the remaining records.
        if (checkPassed && (suffix.empty() || formatLine->substr(1) != suffix)) {
            checkPassed = false;
            failAt(prefix() + "контрольні байти рядка формату не відповідають довжині питання",
                   formatLineNumber);
        }
        ++q;
    }
    if (!m_fault.empty()) {
        refused.detail = m_fault;
        refused.line = m_faultLine;
        return refused;
    }
    // q is one past the last filled slot: 3 tasks give 4, and a file without records gives 1.
    return {q, LoadMessage::None, {}, 0};
}

} // namespace

// No message and unknown values both give an empty text.
std::string loadMessageText(LoadMessage message) {
    switch (message) {
    case LoadMessage::None:
        return {};
    case LoadMessage::NoData:
        return utf8ToCp1251("Нема даних");
    case LoadMessage::IncompatibleTest:
        return utf8ToCp1251("Несумісний тест");
    }
    return {};
}

// Adds the configured addend to the length, replaces one digit by another and turns the characters
// into raw values. With length 25, addend 100 and a replacement of 2 by 7, the sum 125 becomes the
// bytes 1, 7, 5. The composer and the parser both call this, so they agree as long as the settings
// are the same.
std::string checkSuffix(std::size_t questionLength, const InstallSettings& install) {
    const long long sum = static_cast<long long>(questionLength) + install.checkAddend;
    // An empty result means that no suffix exists, and both callers treat it as a failure.
    if (sum < 0) return {};
    std::string digits = std::to_string(sum);
    for (char& d : digits) {
        // The test sees the original digit, so a replaced digit is not replaced again.
        if (d - '0' == install.checkDigitFrom) d = static_cast<char>('0' + install.checkDigitTo);
        d = static_cast<char>(d - '0');
    }
    return digits;
}

// Leaves points, correctCount and itemCount alone; resetTaskTable sets those.
void clearTaskSlots(TaskTable& table) {
    // Cleared in place: the strings keep their buffers, so a load allocates little.
    const auto clearAll = [](auto& texts) {
        for (std::string& s : texts)
            s.clear();
    };
    // Includes slot 0, the scratch slot for moving records.
    for (int slot = 0; slot <= kTaskSlots; ++slot) {
        TaskRecord& task = table[slot];
        task.format = static_cast<TaskFormat>(0);
        task.question.clear();
        clearAll(task.options);
        clearAll(task.rightItems);
        clearAll(task.keyTexts);
        for (auto& row : task.variants)
            clearAll(row);
        task.optionLetters.fill(0);
        task.rightLetters.fill(0);
        for (auto& row : task.variantLetters)
            row.fill(0);
        task.variantCounts.fill(0);
        task.gapCount = 1;
        task.gapOptionCount = 1;
        task.noExtraRightItem = false;
        // Until records are permuted, each slot holds the task composed under its own number.
        task.servedOrder = slot;
        task.answerRecord.clear();
    }
}

// Run before every load, so tasks of the previous test cannot remain behind a shorter or refused
// one.
void resetTaskTable(TaskTable& table) {
    clearTaskSlots(table);
    table.title.clear();
    for (int slot = 1; slot <= kTaskSlots; ++slot) {
        table[slot].points = 0;
        table[slot].correctCount = 1;
        table[slot].itemCount = 0;
    }
}

// The caller names the folder for the picture lookup; an empty path turns the lookup off.
LoadResult loadTestBytes(std::string bytes, const std::filesystem::path& folder,
                         const InstallSettings& install, TaskTable& table, Random& random) {
    resetTaskTable(table);
    return TaskFileParser(std::move(bytes), folder, install, table, random).run();
}

LoadResult LoadTestFile(const std::filesystem::path& path, const InstallSettings& install, TaskTable& table,
                        Random& random) {
    // Comes before the file is read, so the table is empty even when the file cannot be read.
    resetTaskTable(table);
    const std::filesystem::path resolved = resolvePath(path);
    FileRead read = readDataFile(resolved, kMaxTestFileBytes);
    // A file far larger than any test is no test; one that is not there or not a file has no data.
    if (!read)
        return {0,
                read.failure == ReadFailure::TooLarge ? LoadMessage::IncompatibleTest : LoadMessage::NoData,
                read.error, 0};
    // Pictures are looked for beside the resolved file, not beside the path that was passed in.
    return TaskFileParser(std::move(*read.bytes), resolved.parent_path(), install, table, random).run();
}

} // namespace znannia
