/*
 * Builds the bytes of a task file from tasks in plain form, as the counterpart of the parser in
 * TestFile.cpp. composeTestFile hands the title and then each task to one Composer, which appends
 * lines to a shared writer and remembers the first error with its task number. Each format method
 * validates its whole task before it writes the opening lines, so a refused task adds no line of
 * its own. The order of lines and the raw index bytes must match the parser's read methods
 * exactly, so a change to either side needs the same change in the other.
 */
#include "TestComposer.h"

#include "content/TestFile.h"
#include "platform/DataFile.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>

namespace znannia {

namespace {

// Written for a space in accepted answers and completion options, and as the filler of unused
// palette keys.
constexpr char kSpaceMark = '_';
// Declared as a char so that it compares equal to bytes of a std::string; an unsigned 0x8B would
// promote to 139 and miss the same byte held in a signed char.
constexpr char kGapMark = '\x8B'; // a completion gap in the typesetter's markup
constexpr char kClosingUpMark = '-';
constexpr char kBlankCell = ' ';
constexpr char kNormalRaise = '0';
const std::string kAbsentItem = "--";

// CR and LF would split a line and 26 is the end-of-file byte. The check covers texts as well as
// generated bytes, since keys, shifted answers and index bytes can take these values too.
bool isForbiddenByte(std::uint8_t b) {
    return b == '\r' || b == '\n' || b == 26;
}

// Makes a line of raw byte values, not digits: {3} gives the single byte 3, not the character '3'.
std::string byteLine(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

/// Writes the records of the tasks one by one; the first problem found ends the composition.
class Composer {
  public:
    Composer(const InstallSettings& install, Random& random) : m_install(install), m_random(random) {}

    bool title(const std::string& text);
    bool task(int number, const ComposedTask& task);

    // Meaningful only after title() or task() has returned false.
    std::string error;
    int errorTask = 0;
    std::string bytes() { return m_out.take(); }

  private:
    // Returns false so that a check can end with "return fail(...)". While the title is being
    // written m_task is still 0, so the message has no task prefix and errorTask stands for the
    // whole test.
    bool fail(const std::string& why) {
        error = (m_task > 0 ? "завдання " + std::to_string(m_task) + ": " : std::string()) + why;
        errorTask = m_task;
        return false;
    }
    bool checkText(const std::string& text, const std::string& what);
    bool checkTexts(const std::vector<std::string>& texts, const std::string& what);
    bool countIn(std::size_t count, int lo, int hi, const std::string& what);
    /// A list of lo..hi texts, each fit for a line of its own.
    bool checkList(const std::vector<std::string>& texts, int lo, int hi, const std::string& countWhat,
                   const std::string& textWhat) {
        return countIn(texts.size(), lo, hi, countWhat) && checkTexts(texts, textWhat);
    }
    /// A random order of 1..n: position i of the file holds the element order[i - 1].
    std::vector<int> randomOrder(int n);
    // Both the empty-suffix check in task() and this line depend on the same question length.
    std::string formatLine(TaskFormat format, const std::string& question);
    void head(const ComposedTask& task, int n);

    bool singleChoice(const ComposedTask& task);
    bool multipleChoice(const ComposedTask& task);
    bool directEntry(const ComposedTask& task);
    bool sequence(const ComposedTask& task);
    bool matching(const ComposedTask& task);
    bool restoration(const ComposedTask& task);
    bool completion(const ComposedTask& task);

    const InstallSettings& m_install;
    Random& m_random;
    LineWriter m_out;
    int m_task = 0;
};

// The argument `what` is the label that opens the error message, not part of the check.
bool Composer::checkText(const std::string& text, const std::string& what) {
    for (char c : text) {
        if (isForbiddenByte(static_cast<std::uint8_t>(c))) {
            return fail(what + " містить символ кінця рядка або кінця файлу");
        }
    }
    return true;
}

bool Composer::checkTexts(const std::vector<std::string>& texts, const std::string& what) {
    for (const std::string& text : texts) {
        if (!checkText(text, what)) return false;
    }
    return true;
}

// Both bounds are inclusive and must not be negative, because they are converted to an unsigned
// type for the comparison.
bool Composer::countIn(std::size_t count, int lo, int hi, const std::string& what) {
    if (count < static_cast<std::size_t>(lo) || count > static_cast<std::size_t>(hi)) {
        return fail(what + ": " + std::to_string(count) + ", а має бути від " + std::to_string(lo) + " до " +
                    std::to_string(hi));
    }
    return true;
}

// Walks from the last index down to 1 and swaps each place with one drawn from 0..i, so every
// order can come up. The vector is indexed from 0 but its values are 1..n; for n = 1 the result is
// {1} without a draw.
std::vector<int> Composer::randomOrder(int n) {
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    for (int i = n - 1; i > 0; --i) {
        std::swap(order[static_cast<std::size_t>(i)],
                  order[static_cast<std::size_t>(m_random.uniform(0, i))]);
    }
    return order;
}

// The format code goes out as one raw byte, and the check suffix for the question length in bytes
// follows it directly. The parser cuts off the first byte and compares the rest.
std::string Composer::formatLine(TaskFormat format, const std::string& question) {
    return std::string(1, static_cast<char>(format)) + checkSuffix(question.size(), m_install);
}

// Writes the three lines that open a record. What n means depends on the format: the number of
// options, fields or items in most, but the base count in restoration and completionItemCount in
// completion.
void Composer::head(const ComposedTask& task, int n) {
    m_out.line(formatLine(task.format, task.question));
    m_out.line(std::to_string(n));
    m_out.line(task.question);
}

// Must come before the first task, because the parser takes the first line of the file as the
// title.
bool Composer::title(const std::string& text) {
    if (!checkText(text, "назва тесту")) return false;
    m_out.line(text);
    return true;
}

// Sets m_task before the first check so that every message names this task. The question is
// checked here once for all formats.
bool Composer::task(int number, const ComposedTask& task) {
    m_task = number;
    if (!checkText(task.question, "питання")) return false;
    // The suffix is empty when the question length plus the configured addend is negative, for
    // example length 10 with addend -12. The parser refuses a record with an empty suffix, so the
    // task is stopped here.
    if (checkSuffix(task.question.size(), m_install).empty()) {
        return fail("для питання такої довжини не можна записати контрольні байти");
    }
    switch (task.format) {
    case TaskFormat::SingleChoice:
        return singleChoice(task);
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted:
        return multipleChoice(task);
    case TaskFormat::DirectEntry:
        return directEntry(task);
    case TaskFormat::Sequence:
        return sequence(task);
    case TaskFormat::Matching:
        return matching(task);
    case TaskFormat::Restoration:
        return restoration(task);
    case TaskFormat::Completion:
        return completion(task);
    }
    // Reached when the format holds a value outside the enum.
    return fail("невідомий формат завдання " + std::to_string(static_cast<int>(task.format)));
}

bool Composer::singleChoice(const ComposedTask& task) {
    const int n = static_cast<int>(task.options.size());
    if (!checkList(task.options, 1, kMaxChoiceOptions, "кількість варіантів", "варіант")) return false;
    if (task.correct.size() != 1)
        return fail("завдання з одиничним вибором має рівно один правильний варіант");
    // The index counts from 1, so it goes into the file unchanged.
    const int c = task.correct[0];
    if (c < 1 || c > n) return fail("номер правильного варіанта " + std::to_string(c) + " поза варіантами");
    head(task, n);
    // With at most 7 options the byte stays in 1..7 and cannot be a line break or the end-of-file
    // byte.
    m_out.line(byteLine({c}));
    for (const std::string& option : task.options)
        m_out.line(option);
    return true;
}

// Writes the options in the author's order and hides the right ones in the answer line: byte 0 is
// their count k, and byte i is the position that option i takes when the file is loaded.
bool Composer::multipleChoice(const ComposedTask& task) {
    const int n = static_cast<int>(task.options.size());
    if (!checkList(task.options, 1, kMaxChoiceOptions, "кількість варіантів", "варіант")) return false;
    // One element more than n, so that the 1-based option numbers index it directly.
    std::vector<bool> isCorrect(static_cast<std::size_t>(n) + 1);
    for (int c : task.correct) {
        if (c < 1 || c > n)
            return fail("номер правильного варіанта " + std::to_string(c) + " поза варіантами");
        // k comes from the size of the list, so a repeated number would break the positions. With
        // {2, 2} k would be 2 while only one option is marked: the others would start at 3,
        // position 2 would stay empty, and the parser would refuse the line.
        if (isCorrect[static_cast<std::size_t>(c)])
            return fail("варіант " + std::to_string(c) + " указано двічі");
        isCorrect[static_cast<std::size_t>(c)] = true;
    }
    const int k = static_cast<int>(task.correct.size());
    // The plain form may have no right option at all; its count byte is then 0, which the parser
    // accepts.
    if (task.format == TaskFormat::MultipleChoiceCounted && k == 0) {
        return fail("завдання з указаною кількістю правильних варіантів має хоча б один правильний");
    }
    // The right options take positions 1..k, the others k+1..n, both in file order.
    std::string answer(1, static_cast<char>(k));
    // With n = 4 and right options 2 and 4, k is 2 and the options get positions 3, 1, 4, 2, so
    // the whole line holds the bytes 2, 3, 1, 4, 2.
    int nextRight = 1, nextOther = k + 1;
    for (int i = 1; i <= n; ++i)
        answer += static_cast<char>(isCorrect[static_cast<std::size_t>(i)] ? nextRight++ : nextOther++);
    head(task, n);
    m_out.line(answer);
    for (const std::string& option : task.options)
        m_out.line(option);
    return true;
}

// Writes, for each field, its caption, the number of accepted answers, and then two lines per
// answer: the key and the answer shifted by it.
bool Composer::directEntry(const ComposedTask& task) {
    const int n = static_cast<int>(task.options.size());
    if (!checkList(task.options, 1, kMaxEntryFields, "кількість полів", "підпис поля")) return false;
    // The two lists are parallel: the loops below use the same index f in both.
    if (task.accepted.size() != task.options.size()) return fail("кожне поле має свій перелік відповідей");
    for (int f = 0; f < n; ++f) {
        const auto& answers = task.accepted[static_cast<std::size_t>(f)];
        if (!countIn(answers.size(), 1, kTextSlots, "кількість відповідей поля " + std::to_string(f + 1)))
            return false;
        for (const std::string& answer : answers) {
            if (answer.empty()) return fail("порожня відповідь у полі " + std::to_string(f + 1));
            if (!checkText(answer, "відповідь")) return false;
        }
    }
    head(task, n);
    for (int f = 0; f < n; ++f) {
        const auto& answers = task.accepted[static_cast<std::size_t>(f)];
        m_out.line(task.options[static_cast<std::size_t>(f)]);
        m_out.line(std::to_string(answers.size()));
        // Taken by value, so replacing the spaces does not touch the author's task.
        for (std::string plain : answers) {
            std::replace(plain.begin(), plain.end(), ' ', kSpaceMark);
            std::string key(plain.size(), '\0'), stored(plain.size(), '\0');
            for (std::size_t i = 0; i < plain.size(); ++i) {
                std::uint8_t k = 0, s = 0;
                // Draws a new key byte until neither it nor the shifted byte is forbidden. For 'A'
                // (65) the key 201 gives 266, which wraps to 10, a line feed, and is drawn again;
                // 200 gives 9 and is kept. At most six of the 256 keys are ruled out for a byte,
                // so the loop ends quickly.
                do {
                    k = static_cast<std::uint8_t>(m_random.uniform(0, 255));
                    // The sum wraps modulo 256, and the parser's subtraction wraps the same way,
                    // which restores the byte.
                    s = static_cast<std::uint8_t>(static_cast<std::uint8_t>(plain[i]) + k);
                } while (isForbiddenByte(k) || isForbiddenByte(s));
                key[i] = static_cast<char>(k);
                stored[i] = static_cast<char>(s);
            }
            // The key must precede the stored answer, since the parser reads them in that order;
            // both have the length of the answer.
            m_out.line(key);
            m_out.line(stored);
        }
    }
    return true;
}

// The author gives the items in their correct order. The file holds them in a random order, with
// an answer line that tells where each belongs.
bool Composer::sequence(const ComposedTask& task) {
    const int n = static_cast<int>(task.options.size());
    if (!checkList(task.options, 2, kMaxChoiceOptions, "кількість елементів", "елемент")) return false;
    std::map<std::string, int> copies;
    for (const std::string& item : task.options) {
        // The parser shuffles until no place shows its correct text. With 3 equal items out of 5
        // only 2 places are left for 3 copies, so that could never happen; 2 out of 4 still works.
        if (2 * ++copies[item] > n) return fail("забагато однакових елементів: їх не можна перемішати");
    }
    const std::vector<int> order = randomOrder(n);
    // The first byte is not a position: the parser keeps it in correctCount and reads the
    // permutation from the second byte on.
    std::string answer(1, '\x01');
    // For the order {3, 1, 2} the bytes are 1, 3, 1, 2 and the lines below hold items 3, 1, 2, so
    // the first text read goes back to position 3.
    for (int place : order)
        answer += static_cast<char>(place);
    head(task, n);
    m_out.line(answer);
    for (int place : order)
        m_out.line(task.options[static_cast<std::size_t>(place - 1)]);
    return true;
}

// Writes the left items in the given order, then an answer line and n + 1 right items in a random
// order.
bool Composer::matching(const ComposedTask& task) {
    const int n = static_cast<int>(task.options.size());
    if (!checkList(task.options, 1, kMaxChoiceOptions, "кількість понять", "поняття")) return false;
    if (task.matches.size() != task.options.size()) return fail("кожне поняття має рівно одне значення");
    if (!checkTexts(task.matches, "значення") || !checkText(task.extraRightItem, "зайве значення"))
        return false;
    for (const std::string& match : task.matches) {
        // The parser sets noExtraRightItem when it reads "--" in whichever slot, so a real match
        // with this text would be taken for the absent extra item.
        if (match == kAbsentItem) return fail("значення \"--\" можна дати лише зайвому значенню");
    }
    // Slot k (k <= n) holds the match of left item k, slot n + 1 the extra item.
    const std::vector<int> order = randomOrder(n + 1);
    // Unlike the other answer lines this one has no leading byte; the parser reads its permutation
    // from byte 0. Slots reach 8 at most, below the line feed.
    std::string answer;
    for (int slot : order)
        answer += static_cast<char>(slot);
    head(task, n);
    for (const std::string& left : task.options)
        m_out.line(left);
    m_out.line(answer);
    for (int slot : order)
        m_out.line(slot <= n ? task.matches[static_cast<std::size_t>(slot - 1)] : task.extraRightItem);
    return true;
}

// Assembles the fixed part of 181 bytes, 90 cells, 90 raise digits and the closing-up flag,
// followed by three bytes per gap. The parser finds everything by position, so no part may change
// its length.
bool Composer::restoration(const ComposedTask& task) {
    if (task.baseCount < 0) return fail("базова кількість не може бути від'ємною");
    if (!countIn(task.cells.size(), 0, kRestorationCells, "кількість клітинок")) return false;
    if (!countIn(task.raiseCodes.size(), 0, kRestorationCells, "кількість позначок висоти")) return false;
    if (!countIn(task.palette.size(), 0, kPaletteKeys, "кількість клавіш")) return false;
    if (!checkText(task.cells, "клітинки") || !checkText(task.palette, "клавіатура")) return false;
    for (char c : task.raiseCodes) {
        if (c < '0' || c > '2') return fail("позначка висоти клітинки має бути 0, 1 або 2");
    }
    std::string body = task.cells;
    // Short input is padded to the full 90 cells, because the raise digits must start at byte 91;
    // the raises are padded for the same reason.
    body.resize(kRestorationCells, kBlankCell);
    std::string raises = task.raiseCodes;
    raises.resize(kRestorationCells, kNormalRaise);
    body += raises;
    body += task.closingUp ? kClosingUpMark : kNoClosingUpMark;
    // The list may be empty; the body then ends with the closing-up flag.
    for (std::size_t g = 0; g < task.restorationGaps.size(); ++g) {
        const RestorationGap& gap = task.restorationGaps[g];
        const std::string which = "пропуск " + std::to_string(g + 1);
        if (gap.cell < 1 || gap.cell > kRestorationCells) return fail(which + ": клітинка поза межами 1..90");
        if (gap.raise < 0 || gap.raise > 2) return fail(which + ": висота має бути 0, 1 або 2");
        if (isForbiddenByte(static_cast<std::uint8_t>(gap.symbol)))
            return fail(which + ": недопустимий символ");
        // Cells 1..90 become bytes 41..130, so a cell number cannot turn into 10, 13 or 26.
        body += static_cast<char>(gap.cell + kRestorationCellOffset);
        body += gap.symbol;
        body += static_cast<char>('0' + gap.raise);
    }
    std::string palette = task.palette;
    // The filler keys are not counted when the parser adds the palette keys to the item count.
    palette.resize(kPaletteKeys, kSpaceMark);
    // The count line carries only the base count; the parser adds the number of used palette keys
    // to it.
    head(task, task.baseCount);
    m_out.line(body);
    m_out.line(palette);
    return true;
}

// Checks that the gap marks in the text and the list of gaps agree, then writes the text, both
// counts and, for each gap, its index line and options.
bool Composer::completion(const ComposedTask& task) {
    if (!checkText(task.gappedText, "текст із пропусками")) return false;
    if (!countIn(task.gaps.size(), 1, kMaxCompletionGaps, "кількість пропусків")) return false;
    const auto marks =
        static_cast<std::size_t>(std::count(task.gappedText.begin(), task.gappedText.end(), kGapMark));
    if (marks != task.gaps.size()) {
        return fail("у тексті " + std::to_string(marks) + " позначок пропуску, а пропусків " +
                    std::to_string(task.gaps.size()));
    }
    // The list has at least one gap, checked above, so the first one can set the number of options
    // that the others must share.
    const std::size_t m = task.gaps[0].options.size();
    for (std::size_t g = 0; g < task.gaps.size(); ++g) {
        const ComposedGap& gap = task.gaps[g];
        const std::string which = "пропуск " + std::to_string(g + 1);
        if (!countIn(gap.options.size(), 1, kMaxGapOptions, which + ": кількість варіантів")) return false;
        if (gap.options.size() != m) return fail(which + ": усі пропуски мають однакову кількість варіантів");
        if (gap.correct < 1 || static_cast<std::size_t>(gap.correct) > m) {
            return fail(which + ": номер правильного варіанта поза варіантами");
        }
        if (!checkTexts(gap.options, "варіант")) return false;
    }
    head(task, task.completionItemCount);
    m_out.line(task.gappedText);
    // Both counts are written one higher than they are, and the parser subtracts one again: 3 gaps
    // are written as 4.
    m_out.line(std::to_string(task.gaps.size() + 1));
    m_out.line(std::to_string(m + 1));
    for (const ComposedGap& gap : task.gaps) {
        // The index line holds the number as a byte, and the 10th would be a line feed. The reader
        // exchanges the right option with the first one, so writing the two the other way round
        // with the index 1 loads exactly the same gap.
        std::vector<std::string> options = gap.options;
        int correct = gap.correct;
        // With at most 12 options, 10 is the only index caught here; 13 and 26 lie outside the
        // range.
        if (isForbiddenByte(static_cast<std::uint8_t>(correct))) {
            std::swap(options[0], options[static_cast<std::size_t>(correct - 1)]);
            correct = 1;
        }
        m_out.line(byteLine({correct}));
        for (std::string option : options) {
            // The parser turns each mark back into a space, so an underscore the author typed also
            // loads as a space.
            std::replace(option.begin(), option.end(), ' ', kSpaceMark);
            m_out.line(option);
        }
    }
    return true;
}

} // namespace

// On failure only the error and its task number are filled in, and the bytes stay empty even if
// earlier tasks were already written.
ComposeResult composeTestFile(const std::string& title, const std::vector<ComposedTask>& tasks,
                              const InstallSettings& install, Random& random) {
    Composer composer(install, random);
    ComposeResult result;
    // Concerns the whole test, so errorTask keeps its default.
    if (tasks.size() > static_cast<std::size_t>(kMaxTasks)) {
        result.error = "у тесті " + std::to_string(tasks.size()) + " завдань, а можна не більше 50";
        return result;
    }
    bool ok = composer.title(title);
    // Stops at the first refused task. Numbering from 1 makes the number in a message the slot
    // that the task takes when loaded.
    for (std::size_t i = 0; ok && i < tasks.size(); ++i)
        ok = composer.task(static_cast<int>(i) + 1, tasks[i]);
    if (!ok) {
        result.error = composer.error;
        result.errorTask = composer.errorTask;
        return result;
    }
    result.ok = true;
    result.bytes = composer.bytes();
    return result;
}

} // namespace znannia
