/*
 * Feeds small hand-built task files to the loader as bytes and checks the task table, the result
 * code and the reported line that come back. A load gives the number of tasks plus one, so one
 * task gives 2 and a bare title gives 1, while 0 means refusal. The fixture pins its random
 * generator before loading; a second generator pinned to the same seed repeats the draws, and the
 * tests replay the shuffle by hand to get the expected order. Table slots and their text arrays
 * are read from index 1.
 */
#include "ContentTestSupport.h"

#include "platform/Cp1251.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace znannia;
using znannia::testsupport::bytes;
using znannia::testsupport::formatLine;
using znannia::testsupport::lines;

namespace {

constexpr std::uint64_t kSeed = 20240901;

/// The draws a generator pinned at `seed` makes for `count` shuffles of n positions.
std::vector<int> drawsFor(std::uint64_t seed, int n, int count = 1) {
    // A separate generator leaves the fixture's own one untouched. The draws match only while the
    // loader asks for them in the same order and with the same range, 1 to n.
    Random r;
    r.pin(seed);
    std::vector<int> out;
    for (int i = 0; i < n * count; ++i)
        out.push_back(r.uniform(1, n));
    return out;
}

/// The biased shuffle applied by hand to parallel vectors (0-based storage, 1-based draws).
template <class... V> void applyShuffle(const std::vector<int>& draws, std::size_t from, V&... arrays) {
    // The first array sets n, so the others must hold at least n elements. Step k swaps position k
    // with the drawn position in all the arrays at once, which keeps an option, its key and its
    // letter together. With draws 3, 3, 1 the string ABC goes to CBA, CAB and then BAC.
    const int n = static_cast<int>(std::get<0>(std::tie(arrays...)).size());
    for (int k = 1; k <= n; ++k) {
        // An offset in from skips the draws already spent on earlier shuffles.
        const int r = draws[from + static_cast<std::size_t>(k - 1)];
        (std::swap(arrays[static_cast<std::size_t>(k - 1)], arrays[static_cast<std::size_t>(r - 1)]), ...);
    }
}

// Slot 0 is left out because the table counts options from 1.
std::string letters(const TaskRecord& t, int n) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += static_cast<char>(t.optionLetters[static_cast<std::size_t>(i)]);
    return s;
}

// Copies elements 1 to n so that they compare directly with a plain 0-based vector; begin() + 1 +
// n is one past element n.
std::vector<std::string> texts(const Slots13<std::string>& a, int n) {
    return {a.begin() + 1, a.begin() + 1 + n};
}

// Holds one table and one generator for a test. Later loads in the same test reuse the table, so
// what an earlier load wrote must be gone: the picture test depends on this when its file is
// removed.
class TestFileParser : public ::testing::Test {
  protected:
    // Pins the generator again on each call, so a repeated load sees the same draws from the
    // start. Tests that vary the seed call loadTestBytes directly, as this helper would put kSeed
    // back.
    LoadResult load(const std::string& content, const fs::path& folder = {}) {
        m_random.pin(kSeed);
        return loadTestBytes(content, folder, m_install, *m_table, m_random);
    }
    const TaskRecord& task(int slot) const { return (*m_table)[slot]; }

    InstallSettings m_install;
    Random m_random;
    std::unique_ptr<TaskTable> m_table = std::make_unique<TaskTable>();
};

} // namespace

// The suffix is the value plus checkAddend in decimal, with one digit exchanged for another, and
// it holds digit values as bytes, not characters. The value 0 shows the default addend, 173.
TEST(CheckSuffix, WorkedExamplesWithTheDefaultInstallation) {
    const InstallSettings install;
    EXPECT_EQ(checkSuffix(10, install), bytes({1, 8, 3})); // 183 holds no 4
    EXPECT_EQ(checkSuffix(71, install), bytes({2, 9, 9})); // 244 -> 299
    EXPECT_EQ(checkSuffix(0, install), bytes({1, 7, 3}));
    InstallSettings other;
    other.checkAddend = 5;
    other.checkDigitFrom = 1;
    other.checkDigitTo = 0;
    EXPECT_EQ(checkSuffix(6, other), bytes({0, 0})); // 11 -> 00
    other.checkAddend = -20;
    EXPECT_EQ(checkSuffix(6, other), ""); // no suffix for a negative sum
}

// Answer byte 2 exchanges options 1 and 2 before any draw is made. Options, keys and letters then
// move with the same draws, so the key text ends up in the slot where the right option is served.
TEST_F(TestFileParser, SingleChoicePutsTheRightOptionFirstThenShuffles) {
    const auto result = load(lines({"Хімія", formatLine(0, "Q"), "3", "Q", bytes({2}), "a", "b", "c"}));
    ASSERT_EQ(result.result, 2) << result.detail;
    EXPECT_EQ(m_table->title, "Хімія");
    const TaskRecord& t = task(1);
    EXPECT_EQ(t.format, TaskFormat::SingleChoice);
    EXPECT_EQ(t.itemCount, 3);
    EXPECT_EQ(t.points, 1);
    EXPECT_EQ(t.correctCount, 1);
    // Before the shuffle: b a c, letters A B C, key "b" at 1.
    std::vector<std::string> options{"b", "a", "c"}, keys{"b", "", ""};
    std::string abc = "ABC";
    applyShuffle(drawsFor(kSeed, 3), 0, options, keys, abc);
    EXPECT_EQ(texts(t.options, 3), options);
    EXPECT_EQ(texts(t.keyTexts, 3), keys);
    EXPECT_EQ(letters(t, 3), abc);
}

// With one option each draw can only be 1, so the outcome does not depend on the seed and is
// written out directly.
TEST_F(TestFileParser, SingleChoiceWithOneOption) {
    ASSERT_EQ(load(lines({"T", formatLine(0, "Q"), "1", "Q", bytes({1}), "only"})).result, 2);
    EXPECT_EQ(task(1).options[1], "only");
    EXPECT_EQ(task(1).optionLetters[1], 'A');
    EXPECT_EQ(task(1).keyTexts[1], "only");
}

// The first answer byte is the number of right options, and the others give each option's target
// place: w goes to 3, x to 1, y to 4 and z to 2, which makes x z w y. The first two of these are
// then the keys. Codes 1 and 6 load alike.
TEST_F(TestFileParser, MultipleChoiceReordersByTheAnswerLine) {
    for (int code : {1, 6}) {
        const auto result =
            load(lines({"T", formatLine(code, "QQ"), "4", "QQ", bytes({2, 3, 1, 4, 2}), "w", "x", "y", "z"}));
        ASSERT_EQ(result.result, 2) << result.detail;
        const TaskRecord& t = task(1);
        EXPECT_EQ(static_cast<int>(t.format), code);
        EXPECT_EQ(t.correctCount, 2);
        EXPECT_EQ(t.points, 2);
        EXPECT_EQ(t.itemCount, 4);
        std::vector<std::string> options{"x", "z", "w", "y"}, keys{"x", "z", "", ""};
        std::string letterOrder = "ABCD";
        applyShuffle(drawsFor(kSeed, 4), 0, options, keys, letterOrder);
        EXPECT_EQ(texts(t.options, 4), options);
        EXPECT_EQ(texts(t.keyTexts, 4), keys);
        EXPECT_EQ(letters(t, 4), letterOrder);
    }
    // The table still holds the record loaded last, the one with code 6.
    EXPECT_EQ(formatCaption(task(1)), utf8ToCp1251("Множинний вибір-2"));
}

// Zero right options are accepted here, while an index of 0 in a single choice is refused. The
// target bytes 2 and 1 must still be valid places.
TEST_F(TestFileParser, MultipleChoiceWithoutRightOptions) {
    ASSERT_EQ(load(lines({"T", formatLine(1, "Q"), "2", "Q", bytes({0, 2, 1}), "a", "b"})).result, 2);
    EXPECT_EQ(task(1).points, 0);
    EXPECT_EQ(task(1).correctCount, 0);
    EXPECT_EQ(task(1).keyTexts[1], "");
    EXPECT_EQ(task(1).keyTexts[2], "");
}

// Each stored byte has the key byte at the same position subtracted, and an underscore in the
// decoded text then becomes a space. In the last answer 102 - 5 = 97 is a, 100 - 5 = 95 is the
// underscore and 103 - 5 = 98 is b; the fourth key byte, 9, is left over.
TEST_F(TestFileParser, DirectEntryDecodesStoredAnswersAgainstTheirKeys) {
    // Field 1: "H2O" stored +1, and an answer equal to its key (bytes of value 0).
    // Field 2: "_" with key byte 0 is a single space; "a_b" becomes "a b" (key longer than the answer).
    const auto result =
        load(lines({"T", formatLine(2, "Q"), "2", "Q",                                 //
                    utf8ToCp1251("Формула"), "2", bytes({1, 1, 1}), "I3P", "xy", "xy", //
                    "Друге", "2", bytes({0}), "_", bytes({5, 5, 5, 9}), "f" + bytes({100}) + "g"}));
    ASSERT_EQ(result.result, 2) << result.detail;
    const TaskRecord& t = task(1);
    EXPECT_EQ(t.itemCount, 2);
    EXPECT_EQ(t.points, 2);
    EXPECT_EQ(t.options[1], utf8ToCp1251("Формула"));
    // For direct entry the first index of variants is the field and the second the accepted
    // answer. A completion task uses the option first and then the gap.
    EXPECT_EQ(t.variantCounts[1], 2);
    EXPECT_EQ(t.variants[1][1], "H2O");
    // The length is given explicitly because a string made from a literal would end at its first
    // zero byte.
    EXPECT_EQ(t.variants[1][2], std::string(2, '\0'));
    EXPECT_EQ(t.variants[2][1], " ");
    EXPECT_EQ(t.variants[2][2], "a b");
}

// Two items have one order that leaves neither in place, the swap, so the result must be the same
// for each seed. The target bytes 2 and 1 put the lines into their correct order for the keys.
TEST_F(TestFileParser, SequenceOfTwoIsAlwaysServedReversed) {
    const std::string file = lines({"T", formatLine(3, "Q"), "2", "Q", bytes({1, 2, 1}), "second", "first"});
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        m_random.pin(seed);
        ASSERT_EQ(loadTestBytes(file, {}, m_install, *m_table, m_random).result, 2);
        const TaskRecord& t = task(1);
        EXPECT_EQ(texts(t.keyTexts, 2), (std::vector<std::string>{"first", "second"}));
        EXPECT_EQ(texts(t.options, 2), (std::vector<std::string>{"second", "first"}));
        EXPECT_EQ(letters(t, 2), "BA");
        // The leading answer byte is 1, so the points are not simply that byte. It goes to
        // correctCount, as the 9 in the next test shows.
        EXPECT_EQ(t.points, 2);
    }
}

// The targets 3, 1, 5, 2 and 4 sort the lines into a b c d e, which become the keys. Many seeds
// are tried because a single one could meet the rule by chance.
TEST_F(TestFileParser, SequenceLeavesNoItemInPlace) {
    const std::string file =
        lines({"T", formatLine(3, "Q"), "5", "Q", bytes({9, 3, 1, 5, 2, 4}), "c", "a", "e", "b", "d"});
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        m_random.pin(seed);
        ASSERT_EQ(loadTestBytes(file, {}, m_install, *m_table, m_random).result, 2);
        const TaskRecord& t = task(1);
        EXPECT_EQ(t.correctCount, 9);
        EXPECT_EQ(texts(t.keyTexts, 5), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
        for (int j = 1; j <= 5; ++j) {
            EXPECT_NE(t.options[j], t.keyTexts[j]);
            // The letter names the option's place in the correct order.
            EXPECT_EQ(t.options[j], t.keyTexts[t.optionLetters[j] - 'A' + 1]);
        }
    }
}

// There is one more right item than left ones, and each answer byte is the slot for the right item
// at that position, so 3, 2, 1 reverses the three lines. A "--" in the last slot sets
// noExtraRightItem. The points match the left items and itemCount the right ones.
TEST_F(TestFileParser, MatchingPlacesRightItemsBySlot) {
    const auto result = load(
        lines({"T", formatLine(4, "Q"), "2", "Q", "Fe", "Cu", bytes({3, 2, 1}), "--", "мідь", "залізо"}));
    ASSERT_EQ(result.result, 2) << result.detail;
    const TaskRecord& t = task(1);
    EXPECT_EQ(t.points, 2);
    EXPECT_EQ(t.itemCount, 3);
    EXPECT_TRUE(t.noExtraRightItem);
    EXPECT_EQ(texts(t.options, 2), (std::vector<std::string>{"Fe", "Cu"}));
    EXPECT_EQ(texts(t.rightItems, 3), (std::vector<std::string>{"залізо", "мідь", "--"}));
    EXPECT_EQ(texts(t.keyTexts, 3), (std::vector<std::string>{"залізо", "мідь", "--"}));
    EXPECT_EQ(letters(t, 2), "ab");
    EXPECT_EQ(t.rightLetters[1], 'A');
    EXPECT_EQ(t.rightLetters[3], 'C');
    // One left item goes with two right ones. The last slot now holds real text, so the flag set
    // by the first load must go back to false.
    ASSERT_EQ(load(lines({"T", formatLine(4, "Q"), "1", "Q", "Fe", bytes({1, 2}), "залізо", "мідь"})).result,
              2);
    EXPECT_FALSE(task(1).noExtraRightItem);
}

namespace {
// Builds the 181 bytes, 90 + 90 + 1, that stand before the gaps. Each gap then adds three bytes:
// one value byte and two characters.
std::string restorationBody(const std::string& gaps) {
    return std::string(90, 'x') + std::string(90, '0') + "+" + gaps;
}
} // namespace

// The points are the number of gaps, (length - 181) / 3. itemCount is the base count plus the
// palette characters that are not underscores, and at least 2: the second case gives 1 + 2 = 3,
// while 0 + 1 in the first is raised to 2.
TEST_F(TestFileParser, RestorationCountsGapsAndKeys) {
    struct Case {
        std::string gaps, palette;
        int base, points, itemCount;
    };
    // The third palette runs past 18 characters: its extra zz is stored with the rest but not
    // counted, so itemCount stays 18.
    const Case cases[] = {
        {"", "a_________________", 0, 0, 2},                 // one key becomes 2
        {bytes({41}) + "a0", "ab________________", 1, 1, 3}, // 184 bytes: one gap
        {bytes({41}) + "a0" + bytes({130}) + "b2",
         "abcdefghijklmnopqr"
         "zz",
         0, 2, 18},
    };
    for (const Case& c : cases) {
        const std::string body = restorationBody(c.gaps);
        const auto result =
            load(lines({"T", formatLine(5, "Q"), std::to_string(c.base), "Q", body, c.palette}));
        ASSERT_EQ(result.result, 2) << result.detail;
        EXPECT_EQ(task(1).points, c.points);
        EXPECT_EQ(task(1).itemCount, c.itemCount);
        // The body is kept whole in options[2]. options[1] is the place for the picture name,
        // empty here because no folder is passed to the load.
        EXPECT_EQ(task(1).options[2], body);
        EXPECT_EQ(task(1).rightItems[1], c.palette);
        EXPECT_EQ(task(1).options[1], "");
    }
}

// The picture name is built from the task's slot, so the restoration record in slot 2 looks for
// P2-1.bmp. The table receives that spelling and not the one on disk.
TEST_F(TestFileParser, RestorationPictureIsFoundWhateverItsCase) {
    testsupport::TempFolder folder("restoration-picture");
    testsupport::writeFile(folder / "p2-1.BMP", "BM");
    testsupport::writeFile(folder / "P1-1.bmp", "BM");
    const std::string record =
        formatLine(5, "Q") + "\r\n" + lines({"0", "Q", restorationBody(""), std::string(18, 'a')});
    const std::string single = lines({"T", formatLine(0, "Q"), "1", "Q", bytes({1}), "a"});
    ASSERT_EQ(load(single + record, folder.path()).result, 3);
    EXPECT_EQ(task(2).options[1], "P2-1.bmp");
    EXPECT_EQ(task(1).options[1], "a"); // P1-1.bmp belongs to slot 1, which is no restoration
    // A missing picture is no fault: the same file still loads both tasks and the name is just
    // left empty.
    fs::remove(folder / "p2-1.BMP");
    ASSERT_EQ(load(single + record, folder.path()).result, 3);
    EXPECT_EQ(task(2).options[1], "");
}

// Both counts are stored one too high: 3 means two gaps and 4 means three options for each. Every
// gap has its own index line followed by its options. Index 2 turns x, y_z, w into y z, x, w, and
// index 3 turns p, q, r into r, q, p.
TEST_F(TestFileParser, CompletionSwapsTheRightOptionFirstAndShufflesEachGap) {
    const auto result = load(lines({"T", formatLine(7, "Q"), "5", "Q", "a \x8B b \x8B", "3", "4", //
                                    bytes({2}), "x", "y_z", "w",                                  //
                                    bytes({3}), "p", "q", "r"}));
    ASSERT_EQ(result.result, 2) << result.detail;
    const TaskRecord& t = task(1);
    EXPECT_EQ(t.itemCount, 5);
    EXPECT_EQ(t.gapCount, 2);
    EXPECT_EQ(t.gapOptionCount, 3);
    EXPECT_EQ(t.points, 2);
    EXPECT_EQ(t.options[1], "a \x8B b \x8B");
    EXPECT_EQ(t.keyTexts[1], "y z");
    EXPECT_EQ(t.keyTexts[2], "r");
    // Both gaps draw from one running sequence, three draws each, so the second gap uses elements
    // 3 to 5.
    const std::vector<int> draws = drawsFor(kSeed, 3, 2);
    const std::vector<std::vector<std::string>> before{{"y z", "x", "w"}, {"r", "q", "p"}};
    for (int g = 1; g <= 2; ++g) {
        std::vector<std::string> options = before[static_cast<std::size_t>(g - 1)];
        std::string abc = "ABC";
        applyShuffle(draws, static_cast<std::size_t>(3 * (g - 1)), options, abc);
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(t.variants[j][g], options[static_cast<std::size_t>(j - 1)]);
            EXPECT_EQ(t.variantLetters[j][g], abc[static_cast<std::size_t>(j - 1)]);
        }
    }
}

// A title with no line end still counts as the title line, and an empty file is accepted with no
// tasks instead of being refused.
TEST_F(TestFileParser, TitleOnlyAndEmptyFilesHoldNoTasks) {
    EXPECT_EQ(load(lines({"Тільки назва"})).result, 1);
    EXPECT_EQ(load("Без кінця рядка").result, 1);
    EXPECT_EQ(m_table->title, "Без кінця рядка");
    const auto empty = load("");
    EXPECT_EQ(empty.result, 1);
    EXPECT_EQ(empty.taskCount(), 0);
}

// Byte 0x1A ends the text. If reading went past it, the garbage would be taken for another format
// line and the file would be refused.
TEST_F(TestFileParser, ReadingStopsAtTheEndOfFileMark) {
    const std::string one = lines({"T", formatLine(0, "Q"), "1", "Q", bytes({1}), "a"});
    EXPECT_EQ(load(one + "\x1a" + "garbage").result, 2);
}

// Such a code has no count, question or option lines after it, so the very next line opens the
// record for slot 2.
TEST_F(TestFileParser, CodesAboveSevenAreAFormatLineAlone) {
    const auto result = load(lines({"T", formatLine(9, ""), formatLine(0, "Q"), "1", "Q", bytes({1}), "a"}));
    ASSERT_EQ(result.result, 3) << result.detail;
    EXPECT_EQ(static_cast<int>(task(1).format), 9);
    EXPECT_EQ(task(2).format, TaskFormat::SingleChoice);
    // The format line is still checked: code 9 followed by 1, 8, 3, the suffix that belongs to 10,
    // is refused.
    EXPECT_EQ(load(lines({"T", bytes({9, 1, 8, 3})})).message, LoadMessage::IncompatibleTest);
}

// Records past the fiftieth are dropped without an error. The loop counts from 0, so slot 50 holds
// a49 and slot 51 must stay empty.
TEST_F(TestFileParser, ReadsAtMostFiftyRecords) {
    std::string file = "T\r\n";
    for (int i = 0; i < 55; ++i)
        file += lines({formatLine(0, "Q"), "1", "Q", bytes({1}), "a" + std::to_string(i)});
    const auto result = load(file);
    EXPECT_EQ(result.result, 51);
    EXPECT_EQ(result.taskCount(), 50);
    EXPECT_EQ(task(50).options[1], "a49");
    EXPECT_EQ(task(51).options[1], "");
}

// The first format line is made for the question QQ while its record says Q. The fault is reported
// at the format line, although the question comes two lines later. A refused load can leave tasks
// in the table, so a caller must go by the result and not by the slots.
TEST_F(TestFileParser, FailedCheckReadsOnButRefuses) {
    const std::string good = lines({formatLine(0, "Q"), "1", "Q", bytes({1}), "a"});
    const std::string bad = lines({formatLine(0, "QQ"), "1", "Q", bytes({1}), "b"});
    const auto result = load("T\r\n" + bad + good);
    EXPECT_EQ(result.result, 0);
    EXPECT_EQ(result.message, LoadMessage::IncompatibleTest);
    EXPECT_EQ(result.line, 2);
    EXPECT_EQ(task(2).options[1], "a"); // the rest was still read
}

// The format code is a digit character here and not a byte with that value. Unlike a failed check
// this ends the reading, so the question that follows is never stored.
TEST_F(TestFileParser, OldPlainDigitLayoutStopsAtOnce) {
    for (char digit : {'1', '8'}) {
        const auto result = load(lines({"T", std::string(1, digit) + "183", "1", "Q", "1", "a"}));
        EXPECT_EQ(result.result, 0);
        EXPECT_EQ(result.message, LoadMessage::IncompatibleTest);
        EXPECT_EQ(result.line, 2);
        EXPECT_EQ(task(1).question, "");
    }
}

// The records keep the question Q that their format lines were made for, so the refusal comes from
// the damage and not from the check digits. Lines count from 1, the title being the first. Where a
// file ends too early the reported line is one past its last: "ends inside options" has seven
// lines and reports 8.
TEST_F(TestFileParser, MalformedRecordsRefuseTheWholeFile) {
    const std::string f0 = formatLine(0, "Q"), f1 = formatLine(1, "Q"), f2 = formatLine(2, "Q"),
                      f3 = formatLine(3, "Q"), f4 = formatLine(4, "Q"), f5 = formatLine(5, "Q"),
                      f7 = formatLine(7, "Q");
    // The body has one valid gap, so a case can break a single part by adding to it or by pairing
    // it with a bad palette.
    const std::string body = restorationBody(bytes({41}) + "a0"), palette(18, 'a');
    struct Case {
        const char* name;
        std::string file;
        int line; // where the fault is reported
    };
    // The sequence a, a, b is refused because places 1 and 2 would both need something other than
    // a, and there is one b. In the completion cases a stored 12 means eleven gaps and a stored 1
    // means none.
    const Case cases[] = {
        {"blank line after the last record", lines({"T", f0, "1", "Q", bytes({1}), "a", ""}), 7},
        {"no option count", lines({"T", f0, "", "Q", bytes({1}), "a"}), 3},
        {"option count word", lines({"T", f0, "три", "Q", bytes({1}), "a"}), 3},
        {"no options", lines({"T", f0, "0", "Q"}), 3},
        {"eight options", lines({"T", f0, "8", "Q", bytes({1}), "a", "b", "c", "d", "e", "f", "g", "h"}), 3},
        {"index zero", lines({"T", f0, "2", "Q", bytes({0}), "a", "b"}), 5},
        {"index past options", lines({"T", f0, "2", "Q", bytes({3}), "a", "b"}), 5},
        {"empty index line", lines({"T", f0, "2", "Q", "", "a", "b"}), 5},
        {"ends inside options", lines({"T", f0, "3", "Q", bytes({1}), "a", "b"}), 8},
        {"ends after format line", lines({"T", f0}), 3},
        {"short answer line", lines({"T", f1, "3", "Q", bytes({1, 1, 2}), "a", "b", "c"}), 5},
        {"answer target zero", lines({"T", f1, "2", "Q", bytes({1, 0, 1}), "a", "b"}), 5},
        {"answer target past", lines({"T", f1, "2", "Q", bytes({1, 3, 1}), "a", "b"}), 5},
        {"answer target twice", lines({"T", f1, "2", "Q", bytes({1, 1, 1}), "a", "b"}), 5},
        {"more right than options", lines({"T", f1, "2", "Q", bytes({3, 1, 2}), "a", "b"}), 5},
        {"four fields", lines({"T", f2, "4", "Q"}), 3},
        {"no accepted answers", lines({"T", f2, "1", "Q", "c", "0"}), 6},
        {"fourteen answers", lines({"T", f2, "1", "Q", "c", "14"}), 6},
        {"key shorter than answer", lines({"T", f2, "1", "Q", "c", "1", "k", "ab"}), 7},
        {"ends before stored answer", lines({"T", f2, "1", "Q", "c", "1", "k"}), 8},
        {"sequence of one", lines({"T", f3, "1", "Q", bytes({1, 1}), "a"}), 3},
        {"sequence of equal items", lines({"T", f3, "3", "Q", bytes({1, 1, 2, 3}), "a", "a", "b"}), 8},
        {"matching slot past", lines({"T", f4, "1", "Q", "L", bytes({1, 3}), "a", "b"}), 6},
        {"matching answer short", lines({"T", f4, "2", "Q", "L", "M", bytes({1, 2}), "a", "b", "c"}), 7},
        {"restoration body short", lines({"T", f5, "0", "Q", std::string(180, '0'), palette}), 5},
        {"restoration gap cut", lines({"T", f5, "0", "Q", body + "b", palette}), 5},
        {"restoration gap cell", lines({"T", f5, "0", "Q", restorationBody(bytes({40}) + "a0"), palette}), 5},
        {"restoration raise digit", lines({"T", f5, "0", "Q", restorationBody(bytes({41}) + "a3"), palette}),
         5},
        {"negative base count", lines({"T", f5, "-1", "Q", body, palette}), 3},
        {"palette short", lines({"T", f5, "0", "Q", body, std::string(17, 'a')}), 6},
        {"no palette", lines({"T", f5, "0", "Q", body}), 6},
        {"eleven gaps", lines({"T", f7, "1", "Q", "t", "12", "2"}), 6},
        {"no gaps", lines({"T", f7, "1", "Q", "t", "1", "2"}), 6},
        {"thirteen gap options", lines({"T", f7, "1", "Q", "t", "2", "14"}), 7},
        {"gap index past", lines({"T", f7, "1", "Q", "t", "2", "3", bytes({3}), "a", "b"}), 8},
        {"gap options cut", lines({"T", f7, "1", "Q", "t", "2", "3", bytes({1}), "a"}), 10},
    };
    for (const Case& c : cases) {
        const auto result = load(c.file);
        EXPECT_EQ(result.result, 0) << c.name;
        EXPECT_EQ(result.message, LoadMessage::IncompatibleTest) << c.name;
        EXPECT_EQ(result.line, c.line) << c.name << ": " << result.detail;
        EXPECT_FALSE(result.detail.empty()) << c.name;
    }
}

// Result 0 is shared with faulty files, so the message is what tells a missing file from a refused
// one.
TEST(LoadTestFile, MissingFileGivesNoData) {
    testsupport::TempFolder folder("missing-test");
    InstallSettings install;
    Random random;
    auto table = std::make_unique<TaskTable>();
    (*table)[3].question = "stale";
    const auto result = LoadTestFile(folder / "test.txt", install, *table, random);
    EXPECT_EQ(result.result, 0);
    EXPECT_EQ(result.message, LoadMessage::NoData);
    EXPECT_EQ(loadMessageText(result.message), utf8ToCp1251("Нема даних"));
    EXPECT_EQ((*table)[3].question, ""); // the table is reset all the same
}

// The disk holds Test.txt and the request says test.txt; on a case-sensitive file system a plain
// open would find nothing.
TEST(LoadTestFile, FindsTheTaskFileWhateverItsCase) {
    testsupport::TempFolder folder("case-test");
    testsupport::writeFile(folder / "Test.txt",
                           lines({"Назва", formatLine(0, "Q"), "1", "Q", bytes({1}), "a"}));
    InstallSettings install;
    Random random;
    auto table = std::make_unique<TaskTable>();
    EXPECT_EQ(LoadTestFile(folder / "test.txt", install, *table, random).result, 2);
    EXPECT_EQ(table->title, "Назва");
}

// Slots 0 to kTaskSlots are filled with values unlike the defaults, so a field that the reset
// passes over shows up.
TEST(TaskTableReset, ClearsTextsAndCountsAsALoadDoes) {
    auto table = std::make_unique<TaskTable>();
    for (int slot = 0; slot <= kTaskSlots; ++slot) {
        TaskRecord& t = (*table)[slot];
        t.format = TaskFormat::Completion;
        t.question = "q";
        t.variants[2][3] = "v";
        t.variantLetters[2][3] = 'B';
        t.variantCounts[1] = 4;
        t.points = 5;
        t.correctCount = 3;
        t.itemCount = 7;
        t.gapCount = 4;
        t.noExtraRightItem = true;
        // Differs from the reset value, the slot's own number, in every slot but 30.
        t.servedOrder = 60 - slot;
        t.answerRecord = "r";
    }
    // Runs before the full reset to show the difference between the two: this one leaves the
    // counts alone.
    clearTaskSlots(*table);
    EXPECT_EQ((*table)[7].points, 5); // counts stay for a stored run read over the test
    resetTaskTable(*table);
    for (int slot = 0; slot <= kTaskSlots; ++slot) {
        const TaskRecord& t = (*table)[slot];
        EXPECT_EQ(static_cast<int>(t.format), 0);
        EXPECT_EQ(t.question, "");
        EXPECT_EQ(t.variants[2][3], "");
        EXPECT_EQ(t.variantLetters[2][3], 0);
        EXPECT_EQ(t.variantCounts[1], 0);
        // Not all defaults are zero: gapCount and correctCount go back to 1, and servedOrder to
        // the slot's own number.
        EXPECT_EQ(t.gapCount, 1);
        EXPECT_FALSE(t.noExtraRightItem);
        EXPECT_EQ(t.servedOrder, slot);
        EXPECT_EQ(t.answerRecord, "");
        if (slot > 0) {
            EXPECT_EQ(t.points, 0);
            EXPECT_EQ(t.correctCount, 1);
            EXPECT_EQ(t.itemCount, 0);
        }
    }
}
