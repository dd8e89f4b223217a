/*
 * Composes tasks into the bytes of a test file, loads those bytes again and compares the records
 * with what went in. A list of sample tasks feeds most tests; the fixture composes and loads with
 * pinned random generators, and one comparison function accepts whatever order the loader shuffled
 * the items into. Each load fills the fixture's single task table, so records have to be checked
 * before the next load. The remaining tests look at the raw bytes, cut a file short at its line
 * ends, and check that unusable tasks are refused with their number.
 */
#include "ContentTestSupport.h"

#include "content/TestComposer.h"
#include "platform/Cp1251.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

using namespace znannia;

namespace {

// An underscore in an accepted answer or a gap option comes back as a space: "H_2O" is loaded as
// "H 2O". The expected text goes through the same change before it is compared.
std::string spaced(std::string s) {
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

// Slots count from 1, so slot 0 is skipped: n = 3 takes slots 1 to 3. A multiset ignores the order
// but still notices a lost or doubled text.
std::multiset<std::string> textsOf(const Slots13<std::string>& a, int n) {
    return {a.begin() + 1, a.begin() + 1 + n};
}

/// Checks that a loaded record is the composed task, whatever order the load shuffled it into.
void expectLoadedAs(const ComposedTask& c, const TaskRecord& t) {
    const int n = static_cast<int>(c.options.size());
    // Stops here on a mismatch, since the format decides which fields of the record mean anything
    // below.
    ASSERT_EQ(t.format, c.format);
    EXPECT_EQ(t.question, c.question);
    switch (c.format) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted: {
        // One point for each right option; a multiple choice without any right option gives 0
        // points.
        const int k = static_cast<int>(c.correct.size());
        EXPECT_EQ(t.itemCount, n);
        EXPECT_EQ(t.points, k);
        EXPECT_EQ(t.correctCount, k);
        EXPECT_EQ(textsOf(t.options, n), std::multiset<std::string>(c.options.begin(), c.options.end()));
        std::multiset<std::string> right, expectedRight;
        for (int i : c.correct)
            expectedRight.insert(c.options[static_cast<std::size_t>(i - 1)]);
        std::set<int> letters;
        for (int j = 1; j <= n; ++j) {
            // The first k letters belong to the right options. With seven options of which 7, 2
            // and 4 are right, k is 3: the slots lettered A to C must hold those three texts, and
            // D to G the wrong ones with an empty key.
            const int letter = t.optionLetters[j] - 'A' + 1;
            letters.insert(letter);
            if (letter <= k) {
                right.insert(t.options[j]);
                EXPECT_EQ(t.keyTexts[j], t.options[j]);
            } else {
                EXPECT_EQ(t.keyTexts[j], "");
            }
        }
        EXPECT_EQ(right, expectedRight);
        EXPECT_EQ(letters.size(), static_cast<std::size_t>(n));
        // Together with the count above this catches a letter that is repeated or skipped. The set
        // is never empty here, because a choice task without options is refused when composing.
        EXPECT_EQ(*letters.rbegin(), n);
        break;
    }
    case TaskFormat::DirectEntry:
        EXPECT_EQ(t.itemCount, n);
        EXPECT_EQ(t.points, n);
        for (int f = 1; f <= n; ++f) {
            const auto& answers = c.accepted[static_cast<std::size_t>(f - 1)];
            EXPECT_EQ(t.options[f], c.options[static_cast<std::size_t>(f - 1)]);
            // Fatal on purpose: the loop below reads as many variants as were composed.
            ASSERT_EQ(t.variantCounts[f], static_cast<int>(answers.size()));
            for (std::size_t j = 0; j < answers.size(); ++j)
                EXPECT_EQ(t.variants[f][j + 1], spaced(answers[j]));
        }
        break;
    case TaskFormat::Sequence:
        EXPECT_EQ(t.itemCount, n);
        EXPECT_EQ(t.points, n);
        for (int j = 1; j <= n; ++j) {
            EXPECT_EQ(t.keyTexts[j], c.options[static_cast<std::size_t>(j - 1)]);
            // The loaded order must leave no item in its right place, judged by text. For a, a, b,
            // b only b, b, a, a meets this.
            EXPECT_NE(t.options[j], t.keyTexts[j]);
            // The letter leads back to the right place: a C in slot 1 means that the text shown
            // first belongs third.
            EXPECT_EQ(t.options[j], t.keyTexts[t.optionLetters[j] - 'A' + 1]);
        }
        break;
    case TaskFormat::Matching:
        // The right column has one slot more than the left, for an extra item without a partner.
        // The text "--" in it says that there is none.
        EXPECT_EQ(t.itemCount, n + 1);
        EXPECT_EQ(t.points, n);
        EXPECT_EQ(t.noExtraRightItem, c.extraRightItem == "--");
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(t.options[k], c.options[static_cast<std::size_t>(k - 1)]);
            EXPECT_EQ(t.rightItems[k], c.matches[static_cast<std::size_t>(k - 1)]);
            EXPECT_EQ(t.keyTexts[k], c.matches[static_cast<std::size_t>(k - 1)]);
        }
        EXPECT_EQ(t.rightItems[n + 1], c.extraRightItem);
        break;
    case TaskFormat::Restoration: {
        std::string cells = c.cells, raises = c.raiseCodes;
        cells.resize(90, ' ');
        raises.resize(90, '0');
        // The second option slot packs the whole formula: bytes 0 to 89 are the cells, 90 to 179
        // their raise codes, 180 is '+' unless the task closes up, and from 181 on each gap takes
        // three bytes.
        ASSERT_GE(t.options[2].size(), 181u);
        EXPECT_EQ(t.options[2].substr(0, 90), cells);
        EXPECT_EQ(t.options[2].substr(90, 90), raises);
        EXPECT_EQ(t.options[2][180] == '+', !c.closingUp);
        ASSERT_EQ(t.points, static_cast<int>(c.restorationGaps.size()));
        for (std::size_t g = 0; g < c.restorationGaps.size(); ++g) {
            const std::size_t at = 181 + 3 * g;
            // A gap's cell is stored with 40 added, so cell 2 is byte 42 and cell 90 is byte 130.
            // The cast to an unsigned byte is needed because 130 would be negative where char is
            // signed.
            EXPECT_EQ(static_cast<std::uint8_t>(t.options[2][at]) - 40, c.restorationGaps[g].cell);
            EXPECT_EQ(t.options[2][at + 1], c.restorationGaps[g].symbol);
            EXPECT_EQ(t.options[2][at + 2] - '0', c.restorationGaps[g].raise);
        }
        std::string palette = c.palette;
        // Short palettes are filled up to 18 keys with '_', which also marks an unused key inside
        // the palette and is not counted.
        palette.resize(18, '_');
        EXPECT_EQ(t.rightItems[1], palette);
        const int keys = static_cast<int>(
            std::count_if(palette.begin(), palette.end(), [](char ch) { return ch != '_'; }));
        // The palette "1234_+\xBB" has six keys, so with a base of 2 the count is 8. A sum of
        // exactly 1 is raised to 2, as for the palette "a" with base 0.
        EXPECT_EQ(t.itemCount, c.baseCount + keys == 1 ? 2 : c.baseCount + keys);
        break;
    }
    case TaskFormat::Completion: {
        const int gaps = static_cast<int>(c.gaps.size());
        // All gaps of a task offer equally many options, so the first gap gives the number for the
        // rest.
        const int m = static_cast<int>(c.gaps[0].options.size());
        EXPECT_EQ(t.itemCount, c.completionItemCount);
        EXPECT_EQ(t.options[1], c.gappedText);
        EXPECT_EQ(t.gapCount, gaps);
        EXPECT_EQ(t.gapOptionCount, m);
        EXPECT_EQ(t.points, gaps);
        for (int g = 1; g <= gaps; ++g) {
            const ComposedGap& gap = c.gaps[static_cast<std::size_t>(g - 1)];
            const std::string right = spaced(gap.options[static_cast<std::size_t>(gap.correct - 1)]);
            EXPECT_EQ(t.keyTexts[g], right);
            std::multiset<std::string> offered, expected;
            for (const std::string& o : gap.options)
                expected.insert(spaced(o));
            for (int j = 1; j <= m; ++j) {
                // Here the first index is the option and the second the gap, the reverse of direct
                // entry, where the field comes first.
                offered.insert(t.variants[j][g]);
                // Letter A marks the right option of a gap, wherever the shuffle has put it.
                if (t.variantLetters[j][g] == 'A') {
                    EXPECT_EQ(t.variants[j][g], right);
                }
            }
            EXPECT_EQ(offered, expected);
        }
        break;
    }
    }
}

// The numbers in correct count the options from 1.
ComposedTask choice(TaskFormat format, std::vector<std::string> options, std::vector<int> correct) {
    ComposedTask t;
    t.format = format;
    t.question = utf8ToCp1251("Оберіть правильне");
    t.options = std::move(options);
    t.correct = std::move(correct);
    return t;
}

/// One composed task of every kind, edge cases included.
std::vector<ComposedTask> everyKind() {
    std::vector<ComposedTask> tasks;
    tasks.push_back(choice(TaskFormat::SingleChoice, {"H2O", "CO2", "NaCl"}, {3}));
    tasks.push_back(choice(TaskFormat::SingleChoice, {"один"}, {1}));
    tasks.push_back(choice(TaskFormat::MultipleChoice, {"a", "b", "c", "d", "e", "f", "g"}, {7, 2, 4}));
    // No right option at all is allowed for this format, while the counted one below needs at
    // least one.
    tasks.push_back(choice(TaskFormat::MultipleChoice, {"a", "b"}, {}));
    tasks.push_back(choice(TaskFormat::MultipleChoiceCounted, {"x", "y", "z"}, {1, 3}));

    ComposedTask entry;
    entry.format = TaskFormat::DirectEntry;
    entry.question = utf8ToCp1251("Формула води");
    entry.options = {"A", "B", "C"};
    // Three fields with four, one and thirteen answers; three fields and thirteen answers are the
    // most that the refusal cases further down leave possible.
    entry.accepted = {{"H2O", "h2o", "H_2O", utf8ToCp1251("вода чиста")},
                      {std::string("\xF2\xF3\xF7\x0C\x19\x1B\xFF\xFD", 8)}, // bytes near the forbidden ones
                      {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}};
    tasks.push_back(entry);

    ComposedTask sequence;
    sequence.format = TaskFormat::Sequence;
    sequence.question = "Q";
    sequence.options = {"first", "second"};
    tasks.push_back(sequence);
    sequence.options = {"1", "2", "3", "4", "5", "6", "7"};
    tasks.push_back(sequence);
    sequence.options = {"a", "a", "b", "b"}; // equal items that can still all leave their places
    tasks.push_back(sequence);

    ComposedTask matching;
    matching.format = TaskFormat::Matching;
    matching.question = "M";
    matching.options = {"Fe", "Cu", "Ag"};
    matching.matches = {utf8ToCp1251("залізо"), utf8ToCp1251("мідь"), utf8ToCp1251("срібло")};
    tasks.push_back(matching);
    matching.extraRightItem = utf8ToCp1251("золото");
    tasks.push_back(matching);
    // Seven pairs are the most allowed, and the extra item set above stays, so eight right slots
    // are in use.
    matching.options = {"1", "2", "3", "4", "5", "6", "7"};
    matching.matches = {"a", "b", "c", "d", "e", "f", "g"};
    tasks.push_back(matching);

    ComposedTask restoration;
    restoration.format = TaskFormat::Restoration;
    restoration.question = utf8ToCp1251("Відновіть формулу");
    restoration.baseCount = 2;
    restoration.cells = "H2SO4 + 2NaOH";
    restoration.raiseCodes = "01001";
    // Cell 90 and raise 2 are the highest values accepted; 91 and 3 are among the refused cases.
    restoration.restorationGaps = {{2, '2', 1}, {90, '\xBB', 0}, {15, ' ', 2}};
    restoration.palette = "1234_+\xBB";
    tasks.push_back(restoration);
    restoration.closingUp = true;
    // A restoration task may have no gaps and is then worth 0 points.
    restoration.restorationGaps.clear();
    restoration.palette = "a";
    restoration.baseCount = 0;
    tasks.push_back(restoration);

    ComposedTask completion;
    completion.format = TaskFormat::Completion;
    completion.question = utf8ToCp1251("Доповніть речення");
    // Each byte 8B in the text marks one gap, and there must be as many marks as gaps.
    completion.gappedText = "Kyiv \x8B capital \x8B";
    completion.gaps = {{{"is the", "was", "will_be"}, 3}, {{"city", "of Ukraine", "river"}, 2}};
    completion.completionItemCount = 4;
    tasks.push_back(completion);
    // The largest completion task: ten gaps with twelve options each, the last one right.
    completion.gappedText = std::string(10, '\x8B');
    completion.gaps.assign(10,
                           ComposedGap{{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, 12});
    tasks.push_back(completion);
    return tasks;
}

// Composing and loading each start a newly pinned generator, so a result depends only on the
// tasks, the seed and the installation settings, not on earlier calls. The loaded records are left
// in m_table.
class Composer : public ::testing::Test {
  protected:
    ComposeResult compose(const std::vector<ComposedTask>& tasks, std::uint64_t seed = 7) {
        Random random;
        random.pin(seed);
        return composeTestFile(utf8ToCp1251("Тест"), tasks, m_install, random);
    }
    LoadResult load(const std::string& bytes, std::uint64_t seed = 11) {
        Random random;
        random.pin(seed);
        return loadTestBytes(bytes, {}, m_install, *m_table, random);
    }

    InstallSettings m_install;
    std::unique_ptr<TaskTable> m_table = std::make_unique<TaskTable>();
};

} // namespace

TEST_F(Composer, EveryKindReadsBackAsComposed) {
    const std::vector<ComposedTask> tasks = everyKind();
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        // Each task in a file of its own, then all of them in one file.
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            const ComposeResult composed = compose({tasks[i]}, seed);
            ASSERT_TRUE(composed.ok) << i << ": " << composed.error;
            const LoadResult loaded = load(composed.bytes, seed);
            // The load result is one more than the number of tasks read, so a file with one task
            // gives 2, and 0 means that the file was refused.
            ASSERT_EQ(loaded.result, 2) << i << ": " << loaded.detail;
            SCOPED_TRACE("task " + std::to_string(i));
            expectLoadedAs(tasks[i], (*m_table)[1]);
        }
        const ComposeResult all = compose(tasks, seed);
        ASSERT_TRUE(all.ok) << all.error;
        // The sixteen sample tasks must give 17. The load seed differs from the composing seed, so
        // the reader's shuffle is not tied to the writer's draws.
        ASSERT_EQ(load(all.bytes, seed + 100).result, static_cast<int>(tasks.size()) + 1);
        EXPECT_EQ(m_table->title, utf8ToCp1251("Тест"));
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            SCOPED_TRACE("slot " + std::to_string(i + 1));
            // The shuffling stays within a task: the tasks keep their order in the file, and task
            // i lands in slot i + 1.
            expectLoadedAs(tasks[i], (*m_table)[static_cast<int>(i) + 1]);
        }
    }
}

TEST_F(Composer, ACompletionGapWhoseRightOptionIsTheTenthReadsBack) {
    // The index line holds the right option's number as a byte, and 10 is the line feed.
    ComposedTask completion;
    completion.format = TaskFormat::Completion;
    completion.question = "Q";
    completion.gappedText = "\x8B \x8B";
    const std::vector<std::string> options = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    // The tenth option is right in the first gap, so the second gap also shows whether the reader
    // stays in step after that byte.
    completion.gaps = {{options, 10}, {options, 1}};
    const ComposeResult composed = compose({completion});
    ASSERT_TRUE(composed.ok) << composed.error;
    const LoadResult loaded = load(composed.bytes);
    ASSERT_EQ(loaded.result, 2) << loaded.detail;
    expectLoadedAs(completion, (*m_table)[1]);
}

TEST_F(Composer, WrittenLinesHoldNoLineBreakOrEndMark) {
    // Many seeds, because the drawn keys change the written bytes and a forbidden byte might turn
    // up with only some of them.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        const ComposeResult composed = compose(everyKind(), seed);
        ASSERT_TRUE(composed.ok);
        const std::string& b = composed.bytes;
        EXPECT_EQ(b.find('\x1a'), std::string::npos);
        for (std::size_t i = 0; i < b.size(); ++i) {
            if (b[i] == '\r') {
                // Reading one past the last byte is defined for a const string and gives a zero
                // byte, so a CR at the very end is reported as a lone one.
                EXPECT_EQ(b[i + 1], '\n') << "lone CR at " << i;
            }
            if (b[i] == '\n') {
                EXPECT_EQ(b[i - 1], '\r') << "lone LF at " << i;
            }
        }
    }
}

TEST_F(Composer, FileDoesNotShowTheCorrectOrderInPlainText) {
    ComposedTask sequence;
    sequence.format = TaskFormat::Sequence;
    sequence.options = {"1", "2", "3", "4", "5", "6", "7"};
    int inOrder = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        // The pattern finds the items only on consecutive lines in their right order. One hit in
        // twenty seeds is tolerated, since an even shuffle of seven items yields that order once
        // in 5040 draws.
        if (compose({sequence}, seed).bytes.find("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7") != std::string::npos)
            ++inOrder;
    }
    EXPECT_LE(inOrder, 1);
}

TEST_F(Composer, TruncatedFilesLoadWholeRecordsOrAreRefused) {
    const std::vector<ComposedTask> tasks = everyKind();
    const std::string full = compose(tasks).bytes;
    // The same seed draws the same keys and orders, so the first k tasks compose to a prefix.
    std::set<std::size_t> recordEnds;
    // Starts with no tasks at all, so the end of the part before the first record counts as a
    // valid place to cut.
    for (std::size_t k = 0; k <= tasks.size(); ++k) {
        const std::string prefix =
            compose({tasks.begin(), tasks.begin() + static_cast<std::ptrdiff_t>(k)}).bytes;
        ASSERT_EQ(full.compare(0, prefix.size(), prefix), 0);
        recordEnds.insert(prefix.size());
    }
    // Cuts after each line end except the last, which would leave the file whole.
    for (std::size_t cut = 0; cut + 1 < full.size(); ++cut) {
        if (full[cut] != '\n') continue;
        const LoadResult loaded = load(full.substr(0, cut + 1));
        if (recordEnds.count(cut + 1)) {
            // A cut between two records leaves a shorter but complete file; the result is 1 if no
            // task is left and grows by one with each task.
            EXPECT_GE(loaded.result, 1) << "cut at " << cut << ": " << loaded.detail;
        } else {
            // A cut inside a record refuses the whole file, even though complete records stand
            // before it.
            EXPECT_EQ(loaded.result, 0) << "cut at " << cut;
            EXPECT_EQ(loaded.message, LoadMessage::IncompatibleTest);
        }
    }
}

TEST_F(Composer, RefusesWhatTheReaderWouldRefuseNamingTheTask) {
    const ComposedTask good = choice(TaskFormat::SingleChoice, {"a", "b"}, {1});
    struct Case {
        const char* name;
        std::function<void(ComposedTask&)> spoil;
    };
    // Each case changes a copy of the good task, a single choice of "a" and "b" with the first
    // right. Fields that a case leaves alone keep these values, so a direct entry or matching case
    // has two items unless it sets its own.
    const Case cases[] = {
        {"no options",
         [](ComposedTask& t) {
             t.options.clear();
             t.correct.clear();
         }},
        {"eight options", [](ComposedTask& t) { t.options.assign(8, "o"); }},
        {"two right options",
         [](ComposedTask& t) {
             t.correct = {1, 2};
         }},
        {"right option past", [](ComposedTask& t) { t.correct = {3}; }},
        {"question with CR", [](ComposedTask& t) { t.question = "a\rb"; }},
        {"option with LF", [](ComposedTask& t) { t.options[1] = "a\nb"; }},
        {"option with end mark", [](ComposedTask& t) { t.options[0] = "a\x1a"; }},
        {"multiple right twice",
         [](ComposedTask& t) {
             t.format = TaskFormat::MultipleChoice;
             t.correct = {2, 2};
         }},
        {"counted without right",
         [](ComposedTask& t) {
             // The same empty list is accepted for the plain multiple choice.
             t.format = TaskFormat::MultipleChoiceCounted;
             t.correct = {};
         }},
        {"four fields",
         [](ComposedTask& t) {
             t.format = TaskFormat::DirectEntry;
             t.options.assign(4, "f");
             t.accepted.assign(4, {"x"});
         }},
        {"field without answers",
         [](ComposedTask& t) {
             t.format = TaskFormat::DirectEntry;
             t.accepted = {{"x"}, {}};
         }},
        {"fourteen answers",
         [](ComposedTask& t) {
             t.format = TaskFormat::DirectEntry;
             t.accepted = {{"x"}, std::vector<std::string>(14, "y")};
         }},
        {"empty answer",
         [](ComposedTask& t) {
             t.format = TaskFormat::DirectEntry;
             t.accepted = {{"x"}, {""}};
         }},
        {"answers per field",
         [](ComposedTask& t) {
             t.format = TaskFormat::DirectEntry;
             t.accepted = {{"x"}};
         }},
        {"answer with LF",
         [](ComposedTask& t) {
             t.format = TaskFormat::DirectEntry;
             t.accepted = {{"x"}, {"a\n"}};
         }},
        {"sequence of one",
         [](ComposedTask& t) {
             // A single item could never leave its place.
             t.format = TaskFormat::Sequence;
             t.options = {"a"};
         }},
        {"sequence of equal",
         [](ComposedTask& t) {
             // Two of three equal items cannot both leave their places: only the third slot is
             // free for an "a". With a, a, b, b there is room for both.
             t.format = TaskFormat::Sequence;
             t.options = {"a", "a", "b"};
         }},
        {"matching pairs",
         [](ComposedTask& t) {
             t.format = TaskFormat::Matching;
             t.matches = {"x"};
         }},
        {"matching absent match",
         [](ComposedTask& t) {
             // "--" is the mark for an absent right item, so it cannot serve as a match.
             t.format = TaskFormat::Matching;
             t.matches = {"x", "--"};
         }},
        {"matching eight",
         [](ComposedTask& t) {
             t.format = TaskFormat::Matching;
             t.options.assign(8, "l");
             t.matches.assign(8, "r");
         }},
        {"restoration cell",
         [](ComposedTask& t) {
             t.format = TaskFormat::Restoration;
             t.restorationGaps = {{91, 'a', 0}};
         }},
        {"restoration raise",
         [](ComposedTask& t) {
             t.format = TaskFormat::Restoration;
             t.restorationGaps = {{1, 'a', 3}};
         }},
        {"restoration symbol",
         [](ComposedTask& t) {
             t.format = TaskFormat::Restoration;
             t.restorationGaps = {{1, '\r', 0}};
         }},
        {"restoration cells",
         [](ComposedTask& t) {
             t.format = TaskFormat::Restoration;
             t.cells.assign(91, 'c');
         }},
        {"restoration raise codes",
         [](ComposedTask& t) {
             // The raise codes run from 0 to 2, so the final 3 is one too many.
             t.format = TaskFormat::Restoration;
             t.raiseCodes = "0103";
         }},
        {"palette of 19",
         [](ComposedTask& t) {
             t.format = TaskFormat::Restoration;
             t.palette.assign(19, 'p');
         }},
        {"negative base",
         [](ComposedTask& t) {
             t.format = TaskFormat::Restoration;
             t.baseCount = -1;
         }},
        {"completion no gaps", [](ComposedTask& t) { t.format = TaskFormat::Completion; }},
        {"completion eleven gaps",
         [](ComposedTask& t) {
             t.format = TaskFormat::Completion;
             // Marks and gaps agree in number here, so only the limit of ten gaps is broken.
             t.gappedText.assign(11, '\x8B');
             t.gaps.assign(11, {{"a"}, 1});
         }},
        {"completion marks",
         [](ComposedTask& t) {
             // One mark for two gaps.
             t.format = TaskFormat::Completion;
             t.gappedText = "\x8B";
             t.gaps.assign(2, {{"a"}, 1});
         }},
        {"completion thirteen",
         [](ComposedTask& t) {
             t.format = TaskFormat::Completion;
             t.gappedText = "\x8B";
             t.gaps = {{std::vector<std::string>(13, "o"), 1}};
         }},
        {"completion uneven",
         [](ComposedTask& t) {
             t.format = TaskFormat::Completion;
             // Two marks for two gaps, so the only thing wrong is that the gaps offer two options
             // and one.
             t.gappedText = "\x8B\x8B";
             t.gaps = {{{"a", "b"}, 1}, {{"a"}, 1}};
         }},
        {"completion right past",
         [](ComposedTask& t) {
             t.format = TaskFormat::Completion;
             t.gappedText = "\x8B";
             t.gaps = {{{"a", "b"}, 3}};
         }},
        {"unknown format", [](ComposedTask& t) { t.format = static_cast<TaskFormat>(9); }},
    };
    for (const Case& c : cases) {
        ComposedTask bad = good;
        c.spoil(bad);
        // The bad task stands third among good ones, so the error must carry its number, counted
        // from 1, and not merely that of the first or last task.
        const ComposeResult result = compose({good, good, bad, good});
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.errorTask, 3) << c.name;
        EXPECT_EQ(result.error.rfind("завдання 3: ", 0), 0u) << c.name << ": " << result.error;
        // Nothing is handed out on a refusal, not even the two good tasks before the bad one.
        EXPECT_TRUE(result.bytes.empty()) << c.name;
    }
}

TEST_F(Composer, RefusesTestsBeyondTheLimits) {
    const ComposedTask good = choice(TaskFormat::SingleChoice, {"a", "b"}, {1});
    EXPECT_TRUE(compose(std::vector<ComposedTask>(50, good)).ok);
    const ComposeResult tooMany = compose(std::vector<ComposedTask>(51, good));
    EXPECT_FALSE(tooMany.ok);
    // Number 0 says that the refusal concerns the test as a whole and no single task.
    EXPECT_EQ(tooMany.errorTask, 0);
    Random random;
    // The title obeys the same rule as the tasks' texts and may not contain a line break.
    EXPECT_FALSE(composeTestFile("a\r\nb", {good}, m_install, random).ok);
    // Changes the settings for this test only, as the next test gets a new fixture. The 17 bytes
    // of the good question less 10 leave 7, whereas the one byte of "Q" leaves -9, for which no
    // format line can be written.
    m_install.checkAddend = -10;
    const ComposeResult noSuffix = compose({good}); // a question of 17 bytes gives 7, of 9 bytes nothing
    EXPECT_TRUE(noSuffix.ok) << noSuffix.error;
    ComposedTask shortQuestion = good;
    shortQuestion.question = "Q";
    EXPECT_FALSE(compose({shortQuestion}).ok);
}
