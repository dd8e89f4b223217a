/*
 * Reads a stored test folder and rebuilds its text source, the files the source names and a list
 * of what had to be written differently. Loading fills a task table, and each task goes to the
 * function for its format, which sends its texts through a SourceWriter. Two writers are in use:
 * one collects the tasks, the other the title, extra files and settings, whose text is put first
 * at the end. They share one change list, so changes stand in the order they were found. Tasks
 * come before the folder listing because they record which files are already named.
 */
#include "TestDecompiler.h"

#include "ProgramFolder.h"
#include "SourceLimits.h"
#include "SourceText.h"

#include "config/TestSettingsFile.h"
#include "content/Attachment.h"
#include "content/TestFile.h"
#include "platform/Cp1251.h"
#include "platform/DataFile.h"
#include "platform/FileLookup.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace znannia::tool {
namespace {

namespace fs = std::filesystem;

// In a matching task this text marks a place without a counterpart. As the last text it means that
// there is no extra item to write.
constexpr const char* kNoExtraItem = "--";

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

std::string yesNo(bool on) {
    return on ? "так" : "ні";
}

// Only spaces count, not tabs. The empty check comes first because front() and back() need at
// least one character.
bool blankAtEnds(const std::string& s) {
    return !s.empty() && (s.front() == ' ' || s.back() == ' ');
}

/// Writes the source line by line and keeps the list of what had to be written otherwise.
class SourceWriter {
  public:
    // The list is held by reference: it must outlive the writer, and several writers may add to
    // the same one.
    explicit SourceWriter(std::vector<std::string>& changes) : m_changes(changes) {}

    // The prefix stays in force until the next call, so it has to be set before the first change
    // of a new task or section is reported.
    void where(std::string prefix) { m_where = std::move(prefix); }
    void change(const std::string& what) { m_changes.push_back(m_where + what); }

    void line(const std::string& text) { m_out += text + "\n"; }
    void blank() { m_out += "\n"; }

    /// A markup text under its key: on continuation lines when its line breaks allow it, else
    /// with "&br;" in one line.
    void markup(const std::string& key, const std::string& cp1251, bool allowGaps = false) {
        SourceTextOf text = sourceTextOf(cp1251, TextKind::Markup, allowGaps);
        for (const std::string& c : text.changes)
            change(key + ": " + c);
        std::vector<std::string>& parts = text.lines;
        // One part that is empty, starts with "#" or has a space at either end sends the whole
        // text to the single-line form: "a", "", "b" becomes "a&br;&br;b", while "a", "b" takes
        // two lines.
        const bool asLines =
            parts.size() > 1 && std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
                return !p.empty() && !blankAtEnds(p) && p.front() != '#';
            });
        std::string joined;
        for (std::size_t i = 0; i < parts.size(); ++i)
            joined += (i ? "&br;" : "") + parts[i];
        if (asLines) {
            line(key + ": " + parts.front());
            for (std::size_t i = 1; i < parts.size(); ++i)
                line("  " + parts[i]);
            return;
        }
        // Trimming has to come before the empty check. A text of spaces alone is first cut to
        // nothing and then written as "-", which reports two changes.
        line(key + ": " + nonEmpty(key, trimmed(key, joined)));
    }

    /// A plain text (accepted answers, gap options) under its key.
    void plain(const std::string& key, const std::string& cp1251) {
        line(key + ": " + plainText(key, cp1251));
    }

    /// A plain text in the source's form.
    std::string plainText(const std::string& key, const std::string& cp1251) {
        SourceTextOf text = sourceTextOf(cp1251, TextKind::Plain);
        for (const std::string& c : text.changes)
            change(key + ": " + c);
        // Only markup texts are split at line breaks, so the first element is the whole text.
        return nonEmpty(key, trimmed(key, text.lines.front()));
    }

    // Moves the collected text out, so this is the last call on a writer.
    std::string take() { return std::move(m_out); }

  private:
    std::string trimmed(const std::string& key, std::string text) {
        if (!blankAtEnds(text)) return text;
        change(key + ": пробіли на початку й у кінці тексту не записуються");
        const auto first = text.find_first_not_of(' ');
        if (first == std::string::npos) return {};
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }
    // Gives each key a value even when the stored text is empty, and reports the replacement.
    std::string nonEmpty(const std::string& key, std::string text) {
        if (!text.empty()) return text;
        change(key + ": порожній текст записано як «-»");
        return "-";
    }

    std::vector<std::string>& m_changes;
    std::string m_where;
    std::string m_out;
};

/// Positions 1..n of a choice task in letter order: the right options first.
std::vector<int> byLetter(const TaskRecord& r, int n) {
    std::vector<int> order;
    for (int j = 1; j <= n; ++j)
        order.push_back(j);
    // The sort is stable, so options with equal letters keep their stored order. Letters C, A, B
    // at positions 1, 2, 3 give the order 2, 3, 1.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return r.optionLetters[at(a)] < r.optionLetters[at(b)]; });
    return order;
}

void writeChoice(SourceWriter& w, const TaskRecord& r) {
    const int n = std::clamp(r.itemCount, 0, kMaxChoiceOptions);
    std::set<std::string> seen;
    for (int j : byLetter(r, n)) {
        // An option is right when its key text is not empty; the letter only decides the order of
        // writing.
        const bool right = !r.keyTexts[at(j)].empty();
        // Repeats are found by comparing the stored bytes. A repeated option is reported but still
        // written, so the number of options stays the same.
        if (!seen.insert(r.options[at(j)]).second)
            w.change("варіант повторюється; у джерелі його треба змінити");
        w.markup(right ? "right" : "wrong", r.options[at(j)]);
    }
}

void writeEntry(SourceWriter& w, const TaskRecord& r) {
    const int fields = std::clamp(r.itemCount, 0, kMaxEntryFields);
    for (int f = 1; f <= fields; ++f) {
        w.markup("field", r.options[at(f)]);
        // The stored count is limited before it serves as an index into the variants.
        const int count = std::clamp(r.variantCounts[at(f)], 0, kTextSlots);
        std::vector<std::string> answers;
        for (int v = 1; v <= count; ++v) {
            const std::string& answer = r.variants[at(f)][at(v)];
            // The limit applies to the stored position, not to the answers kept, so blank answers
            // before it use up places too. The first position past it ends the field with a single
            // message.
            if (v > kMaxAcceptedAnswers) {
                w.change("поле " + std::to_string(f) +
                         ": відповіді після 10-ї програма не порівнює, їх не записано");
                break;
            }
            if (answer.find_first_not_of(' ') == std::string::npos) {
                w.change("поле " + std::to_string(f) + ": порожню відповідь не записано");
                continue;
            }
            if (answer.size() > kEntryFieldChars) {
                w.change("поле " + std::to_string(f) +
                         ": відповідь довша за 26 символів (учень не може її ввести)"
                         " записано скороченою");
                // The stored text is cp1251 with one byte per character, so cutting by bytes
                // cannot split a character. This would not hold after the conversion to UTF-8.
                answers.push_back(answer.substr(0, kEntryFieldChars));
                continue;
            }
            answers.push_back(answer);
        }
        // A field whose answers were all blank, or that had none, still gets one answer line.
        if (answers.empty()) {
            w.change("поле " + std::to_string(f) + " не має відповіді; записано «-»");
            answers.push_back("-");
        }
        for (const std::string& a : answers)
            w.plain("answer", a);
    }
}

void writeSequence(SourceWriter& w, const TaskRecord& r) {
    const int n = std::clamp(r.itemCount, 0, kMaxChoiceOptions);
    // The items are taken from the key texts, not from the options, and written in key order.
    for (int j = 1; j <= n; ++j)
        w.markup("item", r.keyTexts[at(j)]);
}

void writeMatching(SourceWriter& w, const TaskRecord& r) {
    // The stored count is one more than the number of pairs. With a count of 5 there are four
    // pairs, and key text 5 is the place of the extra item.
    const int n = std::clamp(r.itemCount - 1, 0, kMaxChoiceOptions);
    for (int k = 1; k <= n; ++k) {
        w.markup("item", r.options[at(k)]);
        // A pair without a counterpart is reported, but its "--" is still written as the match, so
        // the items and matches stay paired.
        if (r.keyTexts[at(k)] == kNoExtraItem)
            w.change("поняття " + std::to_string(k) + " не має відповідника");
        w.markup("match", r.keyTexts[at(k)]);
    }
    const std::string& extra = r.keyTexts[at(n + 1)];
    if (!r.noExtraRightItem && !extra.empty() && extra != kNoExtraItem) w.markup("extra", extra);
}

/// A cell of the grid as a row of the source writes it.
std::string cellText(char cell) {
    // These four characters have a meaning of their own in a row, as height switches and gap
    // marks, so a cell that holds one is written with it doubled: "[" becomes "[[".
    if (cell == '[' || cell == ']' || cell == '{' || cell == '}') return std::string(2, cell);
    return sourceTextOf(std::string(1, cell), TextKind::Cells).lines.front();
}

std::string gapText(char symbol) {
    // A bare space between the braces would be hard to see, so a gap for the space key gets a
    // visible mark.
    if (symbol == ' ') return "{_}";
    return "{" + sourceTextOf(std::string(1, symbol), TextKind::Cells).lines.front() + "}";
}

void writeRestoration(SourceWriter& w, const TaskRecord& r, const std::string& filesFolder,
                      std::vector<DecompiledFile>& files, const fs::path& testFolder) {
    // One string holds the grid cells, a height digit for each cell, the closing flag and the
    // gaps. A short string is padded with blanks as far as the flag, so the reads by position
    // below find a character there.
    std::string body = r.options[2];
    body.resize(std::max(body.size(), kRestorationClosingFlag), ' ');
    std::map<int, std::pair<char, int>> gaps; // cell → symbol, raise
    std::string gapSymbols;
    // The start is counted from 1, hence the minus one. The bound uses the unpadded length, so
    // padding is not taken for a gap and an incomplete group at the end is left out.
    for (std::size_t g = kRestorationGapsStart - 1; g + kRestorationGapBytes <= r.options[2].size();
         g += kRestorationGapBytes) {
        const int cell = static_cast<std::uint8_t>(body[g]) - kRestorationCellOffset;
        // Each group holds the cell number plus an offset, the symbol and a height digit. If two
        // groups name the same cell, the later one replaces the earlier in the map, while both
        // symbols stay in the list checked against the keys.
        gaps[cell] = {body[g + 1], body[g + 2] - '0'};
        gapSymbols += body[g + 1];
    }
    // The rows up to the last one with a cell to show.
    int lastRow = 0;
    for (int cell = 1; cell <= kRestorationCells; ++cell)
        if (body[at(cell - 1)] != ' ' || gaps.count(cell)) lastRow = (cell - 1) / kGridColumns + 1;
    for (int row = 0; row < lastRow; ++row) {
        std::string text;
        // The height now in force in the row: 0 normal, 1 lowered, 2 raised. It starts at normal
        // in each row.
        int raise = 0;
        int lastCell = -1; // the last column with a cell to show
        for (int col = 0; col < kGridColumns; ++col) {
            const int cell = row * kGridColumns + col + 1;
            if (body[at(cell - 1)] != ' ' || gaps.count(cell)) lastCell = col;
        }
        for (int col = 0; col <= lastCell; ++col) {
            const int cell = row * kGridColumns + col + 1;
            int wanted = body[at(kRestorationRaiseStart + cell - 2)] - '0';
            // Any other digit counts as normal height, and so does a padding blank, which gives
            // -16 here.
            if (wanted < 0 || wanted > 2) wanted = 0;
            if (raise != 0 && wanted != 0 && wanted != raise) {
                // A lowered cell right before a raised one (or the other way) has no way in a row.
                w.change("клітинка " + std::to_string(cell) +
                         ": індекс одразу після індексу іншої висоти записано "
                         "звичайною висотою");
                wanted = 0;
            }
            const auto gap = gaps.find(cell);
            const std::string shown =
                gap != gaps.end() ? gapText(gap->second.first) : cellText(body[at(cell - 1)]);
            // A switch is written only where the height changes. For H, a lowered 2 and O, the 2
            // wants 1 and gets "[", then the O wants 0 and gets "]", so the row reads "H[2]O".
            if (wanted != raise) {
                // "[" lowers and ends raising, "]" raises and ends lowering.
                const char toggle = (wanted == 1 || raise == 2) ? '[' : ']';
                if (shown.size() == 2 && shown[0] == toggle && shown[1] == toggle) {
                    // Before a bracket cell the toggle would read as the bracket itself.
                    w.change("клітинка " + std::to_string(cell) +
                             ": дужку на межі індексу записано висотою "
                             "сусідньої клітинки");
                } else {
                    text += toggle;
                    // Only a switch that was really written changes the height in force. After one
                    // that was left out, the next cell is compared with the old height again.
                    raise = wanted;
                }
            }
            // A gap has a height digit of its own, but in a row it can only take the height of the
            // cell it stands in. A difference is therefore reported.
            if (gap != gaps.end() && gap->second.second != raise)
                w.change("пропуск у клітинці " + std::to_string(cell) + " має висоту своєї клітинки");
            text += shown;
        }
        // Ends an index still open after the last cell, since the next row starts at normal
        // height.
        if (raise != 0) text += raise == 1 ? "]" : "[";
        w.line("row: " + text);
    }
    // Keys: three rows of six; every gap symbol needs its key (the space and erase keys come by
    // themselves).
    std::string palette = r.rightItems[1];
    // Brings the keys to their fixed number: missing ones are filled in as empty, surplus ones are
    // cut off.
    palette.resize(kPaletteKeys, kEmptyKey);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (palette[i] == ' ') {
            w.change("клавішу пробілу записано порожньою (програма показує її сама, коли треба)");
            palette[i] = kEmptyKey;
        } else if (palette[i] != kEmptyKey && palette.find(palette[i]) < i) {
            w.change("клавішу, задану двічі, записано один раз");
            palette[i] = kEmptyKey;
        }
    }
    // Blanks and repeats were cleared first, so their places are free here. A symbol added in this
    // loop is found on its next use and not added twice. When no place is left, one message covers
    // the remaining symbols.
    for (char symbol : gapSymbols) {
        if (symbol == ' ' || symbol == kEraseSymbol || palette.find(symbol) != std::string::npos) continue;
        const auto free = palette.find(kEmptyKey);
        if (free == std::string::npos) {
            w.change("символу пропуску немає серед клавіш, а вільної клавіші немає");
            break;
        }
        w.change("символ пропуску додано до клавіш, щоб учень міг його ввести");
        palette[free] = symbol;
    }
    int lastKeyRow = -1;
    for (int k = 0; k < kPaletteKeys; ++k)
        if (palette[at(k)] != kEmptyKey) lastKeyRow = k / kKeysPerRow;
    int keys = 0;
    for (int row = 0; row <= lastKeyRow; ++row) {
        std::string text;
        int lastKey = -1;
        for (int k = 0; k < kKeysPerRow; ++k)
            if (palette[at(row * kKeysPerRow + k)] != kEmptyKey) lastKey = k;
        // A row without keys before the last used row still writes one empty mark, so the rows
        // below it keep their places. Empty keys after the last used one are left out.
        for (int k = 0; k <= std::max(lastKey, 0); ++k) {
            const char key = palette[at(row * kKeysPerRow + k)];
            // Counts the keys as they are written, including those added for gap symbols; the base
            // is worked out from this total.
            keys += key != kEmptyKey;
            text += (k ? " " : "") + (key == kEmptyKey ? std::string(1, kEmptyKey) : cellText(key));
        }
        w.line("keys: " + text);
    }
    if (body[kRestorationClosingFlag - 1] != kNoClosingUpMark) w.line("close up: так");
    // The stored count is the base plus the number of keys: a count of 30 with 12 keys gives
    // "base: 18". A base of 0 is not written.
    int base = r.itemCount - keys;
    if (keys == 1 && r.itemCount == 2) base = 0; // a count of 1 is read as 2 either way
    if (base < 0 || base > kMaxBaseCount) {
        w.change("лічильник " + std::to_string(base) + " поза 0..99 записано як 0");
        base = 0;
    }
    if (base != 0) w.line("base: " + std::to_string(base));
    if (!r.options[1].empty()) {
        const std::string name = filesFolder + "/" + r.options[1];
        const auto bytes = readFileBytes(resolvePath(testFolder / r.options[1]));
        // The picture line and the picture's bytes go out together, and only when the file could
        // be read.
        if (bytes) {
            files.push_back({name, *bytes});
            w.line("picture: " + name);
        }
    }
}

void writeCompletion(SourceWriter& w, const TaskRecord& r) {
    // Completion texts are the one place where gap markers are allowed to stay in the markup.
    w.markup("text", r.options[1], true);
    const int gaps = std::clamp(r.gapCount, 0, kMaxCompletionGaps);
    const int m = std::clamp(r.gapOptionCount, 0, kMaxGapOptions);
    for (int g = 1; g <= gaps; ++g) {
        std::vector<std::pair<std::uint8_t, std::string>> options;
        for (int j = 1; j <= m; ++j)
            options.emplace_back(r.variantLetters[at(j)][at(g)], r.variants[at(j)][at(g)]);
        // The pairs compare by letter first and then by text, so the option with letter A, the
        // right one, leads the list.
        std::stable_sort(options.begin(), options.end());
        std::string line;
        for (const auto& [letter, text] : options) {
            if (text.find_first_not_of(' ') == std::string::npos) continue; // an unused place of the list
            std::string option = w.plainText("gap", text);
            // "|" separates the options on the line, so one inside an option would split it in
            // two.
            if (option.find('|') != std::string::npos) {
                w.change("пропуск " + std::to_string(g) + ": «|» у варіанті записано як «/»");
                std::replace(option.begin(), option.end(), '|', '/');
            }
            // A leading "*" marks the right option, so a stored one would change the meaning. An
            // option left empty by its removal becomes "-".
            if (option.front() == '*') {
                w.change("пропуск " + std::to_string(g) + ": «*» на початку варіанта не записується");
                option.erase(0, 1);
                if (option.empty()) option = "-";
            }
            std::replace(option.begin(), option.end(), ' ', '_'); // shows as a space, stays one option
            // "cat" with letter A and "big dog" with letter B give "*cat | big_dog".
            line += (line.empty() ? "" : " | ") + std::string(letter == 'A' ? "*" : "") + option;
        }
        w.line("gap: " + line);
    }
    if (r.itemCount != 1)
        w.change("число " + std::to_string(r.itemCount) + " у записі доповнення не зберігається");
}

/// The attachment's file as the source names it: a text attachment's one line as lines.
std::string attachmentSourceBytes(const AttachmentFile& attachment, const std::string& bytes,
                                  SourceWriter& w) {
    // Pictures pass through byte for byte. Other attachments that are not markup are converted
    // line by line as plain text, and each line ends in LF.
    if (attachment.kind != AttachmentKind::MarkupText) {
        if (attachment.kind == AttachmentKind::Picture) return bytes;
        std::string out;
        LineReader in(bytes);
        while (auto l = in.readLine())
            out += sourceTextOf(*l, TextKind::Plain).lines.front() + "\n";
        return out;
    }
    LineReader in(bytes);
    // An empty file gives an empty first line instead of failing.
    const std::string first = in.readLine().value_or(std::string());
    if (in.readLine()) w.change("додаток: програма показує лише перший рядок, решту не записано");
    SourceTextOf text = sourceTextOf(first, TextKind::Markup);
    for (const std::string& c : text.changes)
        w.change("додаток: " + c);
    std::string out;
    // The one stored line becomes several lines of the file, split at its markup line breaks.
    for (const std::string& l : text.lines) {
        if (l.find_first_not_of(' ') == std::string::npos) w.change("додаток: порожній рядок не записується");
        out += l + "\n";
    }
    return out;
}

void writeSettings(SourceWriter& w, const TestSettings& s, int n, const InstallSettings& install) {
    w.where("налаштування: ");
    w.line("[settings]");
    const WorkMode mode = s.mode();
    if (s.workMode < 0 || s.workMode > 4)
        w.change("код режиму " + std::to_string(s.workMode) + " записано як «Моніторинг»");
    w.line("mode: " + std::string(workModeName(mode)));
    // Clamped to the nearest limit, so 0 becomes 1 and 120 becomes 90, and the stored value is
    // named in the change.
    int time = s.timeLimit;
    if (time < kMinTimeLimit || time > kMaxTimeLimit) {
        time = std::clamp(time, kMinTimeLimit, kMaxTimeLimit);
        w.change("час " + std::to_string(s.timeLimit) + " хв поза 1..90 записано як " + std::to_string(time));
    }
    w.line("time: " + std::to_string(time));
    w.line("registration: " + yesNo(s.personification));
    w.line("show grade: " + yesNo(s.showGrade));
    w.line("show percent: " + yesNo(s.showPercent));
    w.line("delay: " + yesNo(s.delayAfterTask));
    w.line("navigation ban: " + yesNo(s.noFreeNavigation));
    w.line("review in composed order: " + yesNo(s.reviewInComposedOrder));
    int scale = s.gradingScale;
    if (scale < kMinGradingScale || scale > kMaxGradingScale) {
        w.change("шкалу " + std::to_string(scale) + " записано як 12");
        scale = kDefaultGradingScale;
    }
    w.line("scale: " + std::to_string(scale));
    // The code is turned into a dialog item and back. If the result differs from the stored code,
    // that code was not exactly the item's own, and the change is reported.
    const int item = guessItemOfCode(s.guessProbability);
    if (static_cast<std::int32_t>(guessProbabilityOfItem(item)) != s.guessProbability)
        w.change("код ймовірності вгадування " + std::to_string(s.guessProbability) + " записано як «" +
                 std::string(guessItemName(item)) + "», як його показує діалог");
    w.line("guess: " + std::string(guessItemName(item)));
    w.line("sorting: " + yesNo(s.sorting));

    // Intervals: written only when they are not the one interval of all tasks.
    std::vector<std::pair<int, int>> intervals = s.intervals;
    const bool single = intervals.empty() || (intervals.size() == 1 && intervals[0] == std::pair{1, n});
    // The intervals must follow one another from task 1 without gaps or overlaps, hold at least
    // two tasks each and end at the last task. For ten tasks, 1-4 and 5-10 pass, while 1-4 and
    // 6-10 do not.
    bool usable = !single;
    for (std::size_t i = 0; usable && i < intervals.size(); ++i)
        usable = intervals[i].first == (i ? intervals[i - 1].second + 1 : 1) &&
                 intervals[i].first < intervals[i].second;
    // `usable` is tested first, and it is false for an empty list, so back() is not reached
    // without an element.
    usable =
        usable && intervals.size() <= static_cast<std::size_t>(kMaxIntervals) && intervals.back().second == n;
    if (!single && !usable) {
        w.change(
            "проміжки, що не покривають завдання один за одним щонайменше по два, записано одним проміжком");
        // The replacement also serves the links below, which are checked against these intervals
        // and not the stored ones.
        intervals = {{1, n}};
    }
    if (usable) {
        std::string text;
        for (const auto& [a, b] : intervals)
            text += (text.empty() ? "" : ", ") + std::to_string(a) + "-" + std::to_string(b);
        w.line("intervals: " + text);
    }
    // Links: 1 starts a group, 2, 3, ... continue it.
    std::string links;
    for (int t = 1; t <= n; ++t) {
        if (s.links[at(t)] != 1) {
            // A number that continues the one before it is passed over in silence, as the run was
            // dealt with where it began. One that is neither 0 nor a continuation is reported.
            if (s.links[at(t)] != 0 && (t == 1 || s.links[at(t - 1)] + 1 != s.links[at(t)]))
                w.change("зв'язок завдання " + std::to_string(t) + " без початку не записано");
            continue;
        }
        int last = t;
        // Follows the rising numbers to the end of the group: links 1, 2, 3, 0 starting at task 4
        // give "4-6".
        while (last < n && s.links[at(last + 1)] == s.links[at(last)] + 1)
            ++last;
        const bool inOne = std::any_of(intervals.begin(), intervals.end(),
                                       [&](const auto& iv) { return iv.first <= t && last <= iv.second; });
        // A group is dropped when it has a single task, is longer than the limit or does not lie
        // within one interval.
        if (last == t || last - t + 1 > kMaxLinkGroup || !inOne) {
            w.change("зв'язок завдань " + std::to_string(t) + "-" + std::to_string(last) + " не записано");
            continue;
        }
        links += (links.empty() ? "" : ", ") + std::to_string(t) + "-" + std::to_string(last);
    }
    if (!links.empty()) w.line("links: " + links);
    // The factory password is left unsaid, so a line appears only for a password that was changed.
    // One out of range is reported without its value.
    if (s.password != install.factoryPassword) {
        if (s.password >= 1 && s.password <= kMaxPassword)
            w.line("password: " + std::to_string(s.password));
        else
            w.change("пароль поза 1..99999 не записано");
    }
    w.blank();
}

} // namespace

Decompiled decompileTestFolder(const fs::path& testFolder, const std::string& filesFolder) {
    Decompiled out;
    const fs::path folder = resolvePath(testFolder);
    const InstallSettings install = installSettingsFor(testFolder);
    auto table = std::make_unique<TaskTable>();
    Random random;
    random.pin(1);
    const LoadResult load = LoadTestFile(folder / "test.txt", install, *table, random);
    if (!load.accepted()) {
        out.error = testFolder.string() + ": " + cp1251ToUtf8(loadMessageText(load.message));
        if (!load.detail.empty()) out.error += " (" + load.detail + ")";
        return out;
    }
    const int n = load.taskCount();
    if (n == 0) {
        out.error = testFolder.string() + ": тест не має завдань";
        return out;
    }
    const TestSettingsRead settings = ReadTestSettings(folder, n, install);
    // Weights are indexed from 1, so the range covers tasks 1 to n. One weight other than zero is
    // enough to write a weight for each task, zeros included.
    const bool weighted =
        std::any_of(settings.settings.weights.begin() + 1, settings.settings.weights.begin() + 1 + n,
                    [](int weight) { return weight != 0; });

    SourceWriter w(out.changes);
    std::set<std::string> used; // files of the folder the source already names
    SourceWriter tasks(out.changes);
    for (int t = 1; t <= n; ++t) {
        const TaskRecord& r = (*table)[t];
        tasks.where("завдання " + std::to_string(t) + ": ");
        tasks.line("[" + std::string(sourceSectionName(r.format)) + "]");
        tasks.markup("question", r.question);
        if (weighted) {
            int weight = settings.settings.weights[at(t)];
            if (weight > kMaxWeight) {
                tasks.change("вагу " + std::to_string(weight) + " записано як 99");
                weight = kMaxWeight;
            }
            tasks.line("weight: " + std::to_string(weight));
        }
        // The attachment the program shows; the others of the task come along as files.
        if (const AttachmentFile attachment = FindAttachment(folder, t);
            attachment.kind != AttachmentKind::None) {
            // An attachment that cannot be read gets no line here and is not marked as used, so
            // the folder pass below comes to it again.
            if (const auto bytes = readFileBytes(attachment.path)) {
                const std::string path = filesFolder + "/" + attachment.name;
                out.files.push_back({path, attachmentSourceBytes(attachment, *bytes, tasks)});
                tasks.line("attachment: " + path);
                used.insert(attachment.name);
            }
        }
        switch (r.format) {
        case TaskFormat::SingleChoice:
        case TaskFormat::MultipleChoice:
        case TaskFormat::MultipleChoiceCounted:
            writeChoice(tasks, r);
            break;
        case TaskFormat::DirectEntry:
            writeEntry(tasks, r);
            break;
        case TaskFormat::Sequence:
            writeSequence(tasks, r);
            break;
        case TaskFormat::Matching:
            writeMatching(tasks, r);
            break;
        case TaskFormat::Restoration:
            writeRestoration(tasks, r, filesFolder, out.files, folder);
            if (!r.options[1].empty()) used.insert(r.options[1]);
            break;
        case TaskFormat::Completion:
            writeCompletion(tasks, r);
            break;
        }
        tasks.blank();
    }

    w.where("назва: ");
    w.markup("title", table->title);
    // Every other file of the folder goes with the test: pictures the texts name, Anons.bmp, ...
    std::vector<std::string> others = listEntries(folder, "*", EntryKind::Files);
    // Sorting makes the order of the file lines independent of the order in which the folder is
    // listed.
    std::sort(others.begin(), others.end());
    for (const std::string& name : others) {
        const std::string ext = fs::path(name).extension().string();
        // Skips hidden files, the test and settings files, whose contents go into the source
        // itself, two further kinds by extension, and files a task has already named. Names are
        // compared without regard to case.
        if (name.front() == '.' || sameNameIgnoringCase(name, "test.txt") ||
            sameNameIgnoringCase(name, "config.ini") || sameNameIgnoringCase(ext, ".rez") ||
            sameNameIgnoringCase(ext, ".dm") ||
            std::any_of(used.begin(), used.end(),
                        [&](const std::string& u) { return sameNameIgnoringCase(u, name); }))
            continue;
        const auto bytes = readFileBytes(folder / name);
        // An unreadable extra file is reported and left out; the rest of the test is still
        // written.
        if (!bytes) {
            w.change("файл " + name + " не вдається прочитати, його не записано");
            continue;
        }
        out.files.push_back({filesFolder + "/" + name, *bytes});
        w.line("file: " + filesFolder + "/" + name);
    }
    w.blank();
    // Without a settings file the section is still written when any task has a weight.
    if (settings.fileRead || weighted) {
        // Settings may have been read only in part; the change names the line where reading
        // stopped.
        if (settings.stoppedAtLine != 0)
            out.changes.push_back("налаштування: config.ini прочитано до рядка " +
                                  std::to_string(settings.stoppedAtLine) +
                                  ", далі — типові значення, як у програмі");
        writeSettings(w, settings.settings, n, install);
    }
    // Title, extra files and settings come first, then the tasks, although the tasks were written
    // earlier.
    out.source = w.take() + tasks.take();
    return out;
}

} // namespace znannia::tool
