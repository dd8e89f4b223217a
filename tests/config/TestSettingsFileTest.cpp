/*
 * Checks how a test's config.ini is written, read back and repaired when lines are missing,
 * damaged or out of range. A typical test composes a file from settings, splits it with linesOf,
 * changes or cuts lines, joins them with LineWriter and parses the result. The parser reports the
 * 1-based line where it stopped, or 0, and fields from there on keep their defaults, while the
 * tests index lines from 0. Writing and reading must get the same install settings, since these
 * scramble the password. Other tests write to disk, where a failed write must leave the old file.
 */
#include "config/TestSettingsFile.h"
#include "ConfigTestSupport.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

using namespace znannia;

namespace {

const InstallSettings kInstall;

// Goes on until readLine returns no line at all, which differs from an empty line: empty lines
// stay in the result, so the line indexes used by the tests stay right.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    LineReader r(bytes);
    while (auto line = r.readLine())
        lines.push_back(*line);
    return lines;
}

// Takes numbers so that codes above 127 and zero bytes can be given directly; a plain string
// literal would end at the first zero.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

/// Settings that differ from the defaults in every field, for a test of five tasks.
TestSettings everyFieldSet() {
    TestSettings s = defaultTestSettings(5, kInstall);
    s.workMode = 2;
    s.timeLimit = 45;
    s.personification = false;
    s.sorting = true;
    s.delayAfterTask = true;
    s.noFreeNavigation = true;
    s.reviewInComposedOrder = true;
    s.showGrade = false;
    s.gradingScale = 100;
    s.showPercent = true;
    s.guessProbability = 9;
    // Index 0 belongs to no task and is not written, so its 0 does not count as a missing weight.
    // The five tasks give the bytes 28, 29, 30, 126 and 32, each weight plus 27.
    s.weights = {0, 1, 2, 3, 99, 5};
    // Each interval adds two bound lines, so with two of them the links move from line index 15 to
    // 17 and the password from 16 to 18. The tests that replace lines of this file count on that.
    s.intervals = {{1, 2}, {3, 5}};
    s.links = {0, 1, 2, 0, 1, 2};
    s.password = 12345;
    return s;
}

} // namespace

// Goes both ways between a row of the list and the stored code. The two are not interchangeable:
// item 6 is the last row, but 6 as a code is outside the list and shows item 0's name.
TEST(GuessProbability, ListItemsCodesAndNames) {
    struct Row {
        int item;
        GuessProbability code;
        const char* name;
    };
    const Row rows[] = {
        {0, GuessProbability::Optimal, "Оптимальна"},   {1, GuessProbability::None, "Відсутня"},
        {2, GuessProbability::VeryLow, "Дуже низька"},  {3, GuessProbability::Low, "Низька"},
        {4, GuessProbability::Medium, "Середня"},       {5, GuessProbability::High, "Висока"},
        {6, GuessProbability::VeryHigh, "Дуже висока"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(guessProbabilityOfItem(r.item), r.code) << r.item;
        EXPECT_EQ(guessItemOfCode(static_cast<int>(r.code)), r.item) << r.item;
        EXPECT_EQ(guessItemName(r.item), r.name) << r.item;
    }
    // Codes outside the table show "Оптимальна".
    for (int code : {6, 7, 8, 10, -1, 1000})
        EXPECT_EQ(guessItemName(guessItemOfCode(code)), "Оптимальна") << code;
}

TEST(TestSettingsFile, NoFileGivesTheDefaults) {
    test::TempFolder dir("settings-none");
    InstallSettings install;
    install.factoryPassword = 11111;
    const TestSettingsRead r = ReadTestSettings(dir.path(), 10, install);
    EXPECT_FALSE(r.fileRead);
    EXPECT_FALSE(r.weightsSet);
    const TestSettings& s = r.settings;
    EXPECT_EQ(s.workMode, 1);
    EXPECT_EQ(s.timeLimit, 30);
    EXPECT_TRUE(s.personification);
    EXPECT_FALSE(s.sorting || s.delayAfterTask || s.noFreeNavigation || s.reviewInComposedOrder ||
                 s.showPercent);
    EXPECT_TRUE(s.showGrade);
    EXPECT_EQ(s.gradingScale, 12);
    EXPECT_EQ(s.guessProbability, 1);
    EXPECT_EQ(s.intervals, (std::vector<std::pair<int, int>>{{1, 10}}));
    EXPECT_EQ(s.password, 11111);
    EXPECT_EQ(s, defaultTestSettings(10, install));
}

// Fixes the line order for one interval: the mode bytes, ten number lines, the weights, the
// interval count, its two bounds, the links and the password, so 1 + 10 + 1 + 1 + 2 + 1 + 1 = 17
// lines.
TEST(TestSettingsFile, WrittenLines) {
    TestSettings hint = defaultTestSettings(10, kInstall);
    hint.workMode = 0;
    const auto lines = linesOf(composeTestSettings(hint, 10, kInstall));
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], bytes({0, 1, 0}));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 11),
              (std::vector<std::string>{"30", "1", "0", "0", "0", "0", "1", "12", "0", "1"}));
    EXPECT_EQ(lines[11], std::string(10, char(27)));
    // Sorting off still writes the one interval 1..10 and a link digit per task.
    EXPECT_EQ(lines[12], "1");
    EXPECT_EQ(lines[13], "1");
    EXPECT_EQ(lines[14], "10");
    EXPECT_EQ(lines[15], "0000000000");
    EXPECT_EQ(lines[16], scramblePassword(47213, kInstall));
}

// A weight is stored as one byte, the weight plus 27. One weight that is 0 or does not fit turns
// the whole line into 27s, and the reader reports such a line as no weights set.
TEST(TestSettingsFile, WeightsAreAllOrNothing) {
    struct Row {
        std::vector<int> weights;
        std::string line;
    };
    // 3, 1 and 5 become 30, 28 and 32. With -1 the byte would be 26, the end-of-file mark, and 229
    // + 27 = 256 is one more than a byte holds; in both cases the valid 3 and 5 are given up too.
    const Row rows[] = {
        {{3, 0, 5}, bytes({27, 27, 27})},       {{3, 1, 5}, bytes({30, 28, 32})},
        {{99, 99, 99}, bytes({126, 126, 126})}, {{3, -1, 5}, bytes({27, 27, 27})}, // cannot be stored
        {{3, 229, 5}, bytes({27, 27, 27})},                                        // would pass 255
    };
    for (const Row& r : rows) {
        TestSettings s = defaultTestSettings(3, kInstall);
        for (std::size_t i = 0; i < r.weights.size(); ++i)
            s.weights[i + 1] = r.weights[i];
        const auto written = composeTestSettings(s, 3, kInstall);
        EXPECT_EQ(linesOf(written)[11], r.line) << r.weights[1];
        const auto back = parseTestSettings(written, 3, kInstall);
        EXPECT_EQ(back.weightsSet, r.line != bytes({27, 27, 27}));
    }
}

// The writer repairs values in two ways. The time limit goes to the nearer end of its range, so 0
// becomes 1 and 200 becomes 90. A bad scale, guess code or password is replaced by a fixed value
// instead: 12, 0 or the factory password.
TEST(TestSettingsFile, ValuesTakenToWhatTheFileCanHold) {
    struct Row {
        const char* what;
        void (*change)(TestSettings&);
        // The indexes hold for the single default interval, with the links at 15 and the password
        // at 16. A row that left more intervals in the file would move both.
        std::size_t line; // 0-based
        std::string expected;
    };
    const Row rows[] = {
        {"scale 4", [](TestSettings& s) { s.gradingScale = 4; }, 8, "12"},
        {"scale 121", [](TestSettings& s) { s.gradingScale = 121; }, 8, "12"},
        {"scale 5", [](TestSettings& s) { s.gradingScale = 5; }, 8, "5"},
        {"scale 120", [](TestSettings& s) { s.gradingScale = 120; }, 8, "120"},
        {"time 0", [](TestSettings& s) { s.timeLimit = 0; }, 1, "1"},
        {"time 200", [](TestSettings& s) { s.timeLimit = 200; }, 1, "90"},
        {"mode 7", [](TestSettings& s) { s.workMode = 7; }, 0, bytes({4, 1, 4})},
        {"guess 7", [](TestSettings& s) { s.guessProbability = 7; }, 10, "0"},
        {"guess 9", [](TestSettings& s) { s.guessProbability = 9; }, 10, "9"},
        {"no intervals", [](TestSettings& s) { s.intervals.clear(); }, 13, "1"},
        {"seven intervals",
         [](TestSettings& s) {
             // Seven is one more than the reader accepts as a count, so the writer falls back to
             // one interval.
             s.intervals.assign(7, {1, 1});
         },
         12, "1"},
        {"link 12", [](TestSettings& s) { s.links[2] = 12; }, 15, "00000"},
        {"password 0", [](TestSettings& s) { s.password = 0; }, 16, scramblePassword(47213, kInstall)},
        {"password 123456", [](TestSettings& s) { s.password = 123456; }, 16,
         scramblePassword(47213, kInstall)},
    };
    for (const Row& r : rows) {
        TestSettings s = defaultTestSettings(5, kInstall);
        r.change(s);
        const auto lines = linesOf(composeTestSettings(s, 5, kInstall));
        ASSERT_GT(lines.size(), r.line) << r.what;
        EXPECT_EQ(lines[r.line], r.expected) << r.what;
    }
}

TEST(TestSettingsFile, RoundTrip) {
    const TestSettings s = everyFieldSet();
    const auto r = parseTestSettings(composeTestSettings(s, 5, kInstall), 5, kInstall);
    EXPECT_TRUE(r.fileRead);
    EXPECT_TRUE(r.weightsSet);
    EXPECT_EQ(r.stoppedAtLine, 0);
    EXPECT_FALSE(r.intervalsReset);
    EXPECT_EQ(r.settings, s);

    // A new password replaces the current one.
    const auto changed = parseTestSettings(composeTestSettings(s, 5, kInstall, 777), 5, kInstall);
    EXPECT_EQ(changed.settings.password, 777);
}

// A digit is stored as its character code minus the shift S, and a result of 26 is replaced by T.
// For 12345 with S = 24 the codes 49 to 53 give 25, 26, 27, 28 and 29, and the 26 is written as 1.
TEST(TestSettingsFile, PasswordScrambling) {
    // With S = 24 the digit 2 would become 26, the end-of-file mark: it is written as T = 1.
    EXPECT_EQ(scramblePassword(12345, kInstall), bytes({25, 1, 27, 28, 29}));
    // Going back, 1 + 24 is 25, which is no digit's code, so a 1 can only mean the replaced digit
    // 2.
    EXPECT_EQ(unscramblePassword(bytes({25, 1, 27, 28, 29}), kInstall), 12345);
    EXPECT_EQ(unscramblePassword("", kInstall), std::nullopt);
    EXPECT_EQ(unscramblePassword("abc", kInstall), std::nullopt);

    // A second pair of shift and substitute moves the clash to another digit: '8' is 56, and 56 -
    // 30 = 26. The substitute 200 also tries a byte above 127.
    InstallSettings other;
    other.passwordShift = 30; // the digit 8 meets 26
    other.passwordSubstitute = 200;
    for (const InstallSettings& install : {kInstall, other})
        for (int password : {22222, 88888, 47213, 1, 90817}) {
            TestSettings s = defaultTestSettings(1, install);
            s.password = password;
            const auto written = composeTestSettings(s, 1, install);
            EXPECT_EQ(written.find(char(26)), std::string::npos);
            EXPECT_EQ(parseTestSettings(written, 1, install).settings.password, password)
                << password << " S=" << install.passwordShift;
        }
}

TEST(TestSettingsFile, PasswordLinesThatHoldNoPassword) {
    struct Row {
        std::string line;
        int expected;
    };
    const Row rows[] = {
        {"", 47213},
        {scramblePassword(0, kInstall), 47213},
        {scramblePassword(123456, kInstall), 47213}, // six digits cannot be typed anywhere
        {"xyz", 47213},
        {scramblePassword(99999, kInstall), 99999},
    };
    std::string head = composeTestSettings(defaultTestSettings(2, kInstall), 2, kInstall);
    // The file ends with CR LF, which starts at size - 2. Searching back from size - 3 skips it
    // and finds the one that ends the links line; adding 2 keeps that line end.
    head.resize(head.rfind("\r\n", head.size() - 3) + 2); // up to the links line
    for (const Row& r : rows) {
        const auto read = parseTestSettings(head + r.line + "\r\n", 2, kInstall);
        EXPECT_EQ(read.settings.password, r.expected) << r.expected;
    }
}

TEST(TestSettingsFile, GuessCodeOutsideTheListIsKept) {
    TestSettings s = defaultTestSettings(3, kInstall);
    std::string file = composeTestSettings(s, 3, kInstall);
    auto lines = linesOf(file);
    // Put in by hand, because the writer would turn 7 into 0 and the reader would never see it.
    lines[10] = "7";
    LineWriter w;
    for (const auto& l : lines)
        w.line(l);
    const auto r = parseTestSettings(w.bytes(), 3, kInstall);
    EXPECT_EQ(r.settings.guessProbability, 7);
    EXPECT_EQ(guessItemName(guessItemOfCode(r.settings.guessProbability)), "Оптимальна");
}

TEST(TestSettingsFile, ModeBytesAndNumberLines) {
    auto withLines = [](std::vector<std::string> lines) {
        LineWriter w;
        for (const auto& l : lines)
            w.line(l);
        return parseTestSettings(w.bytes(), 3, kInstall);
    };
    const auto seven = withLines({bytes({7, 1, 7}), "abc", "1 ", "yes"});
    EXPECT_EQ(seven.settings.workMode, 7);
    // workMode keeps the digit as read and mode() does the mapping, so 7 counts as Monitoring
    // without being changed.
    EXPECT_EQ(seven.settings.mode(), WorkMode::Monitoring);
    EXPECT_EQ(seven.settings.timeLimit, 0);       // no number reads as 0
    EXPECT_FALSE(seven.settings.personification); // on only for exactly "1"
    EXPECT_FALSE(seven.settings.sorting);
    EXPECT_EQ(seven.stoppedAtLine, 5);
    EXPECT_EQ(withLines({bytes({3, 1, 3}), "200"}).settings.timeLimit, 200); // used as read
}

// The grading numbers of the file are read into the range their writer keeps them in: a
// hand-edited or damaged config.ini gives no scale or guess code that grading cannot take. The
// time limit is used as read, however large.
TEST(TestSettingsFile, NumbersAreReadIntoTheirRanges) {
    struct Row {
        std::size_t line; // 0-based
        const char* text;
        int TestSettings::*field;
        int expected;
    };
    const auto guess = [](const TestSettings& s) { return static_cast<int>(s.guessProbability); };
    // clang-format off
    const Row rows[] = {
        {1, "0",          &TestSettings::timeLimit,    0},
        {1, "45",         &TestSettings::timeLimit,    45},
        {1, "2000000000", &TestSettings::timeLimit,    2000000000},
        {8, "4",          &TestSettings::gradingScale, 12},
        {8, "5",          &TestSettings::gradingScale, 5},
        {8, "120",        &TestSettings::gradingScale, 120},
        {8, "121",        &TestSettings::gradingScale, 12},
        {8, "2000000000", &TestSettings::gradingScale, 12},
        {8, "-12",        &TestSettings::gradingScale, 12},
    };
    // clang-format on
    const std::string valid = composeTestSettings(defaultTestSettings(3, kInstall), 3, kInstall);
    const auto withLine = [&](std::size_t line, const char* text) {
        auto lines = linesOf(valid);
        lines[line] = text;
        LineWriter w;
        for (const auto& l : lines)
            w.line(l);
        return parseTestSettings(w.bytes(), 3, kInstall);
    };
    for (const Row& r : rows) {
        const TestSettingsRead read = withLine(r.line, r.text);
        EXPECT_EQ(read.settings.*r.field, r.expected) << "line " << r.line + 1 << ": " << r.text;
        // An out-of-range number is corrected, not treated as a bad line, so the lines after it
        // are still read.
        EXPECT_EQ(read.stoppedAtLine, 0) << r.text;
    }
    // The guess code: the list's codes and the unlisted 6..8 stay as read (shown as "Оптимальна"),
    // anything outside 0..9 reads as Optimal.
    const std::pair<const char*, int> guesses[] = {{"9", 9},  {"7", 7},  {"0", 0},
                                                   {"10", 0}, {"-3", 0}, {"2000000000", 0}};
    for (const auto& [text, expected] : guesses)
        EXPECT_EQ(guess(withLine(10, text).settings), expected) << text;
}

// Each row: a change to a valid file and the line where reading must stop (0: none). Every
// field from that line on must keep its default; every field before it must hold the file's value.
TEST(TestSettingsFile, ReadingStopsAtTheFirstBadLine) {
    // `line` counts from 0 and `stop` from 1, so a row that stops has stop = line + 1.
    struct Row {
        const char* what;
        std::size_t line; // 0-based line to replace
        std::string text;
        int stop; // expected stoppedAtLine
    };
    const Row rows[] = {
        {"short mode line", 0, bytes({2, 1}), 1},
        {"mode byte not a digit", 0,
         "A\x01"
         "A",
         1},
        {"mode digit character", 0, bytes({'0', 1, '0'}), 1},
        {"mode 9 accepted", 0, bytes({9, 1, 9}), 0},
        {"weights short", 11, bytes({28, 28, 28, 28}), 12},
        {"weight below 27", 11, bytes({28, 5, 28, 28, 28}), 12},
        {"weights longer", 11, bytes({28, 28, 28, 28, 28, 99, 99}), 0},
        {"interval count 0", 12, "0", 13},
        {"interval count 7", 12, "7", 13},
        {"interval count text", 12, "two", 13},
        {"bound not a number", 13, "1a", 14},
        {"bound empty", 14, "", 15},
        {"links short", 17, "1200", 18},
        {"links longer", 17, "120120", 0},
    };
    const TestSettings full = everyFieldSet();
    const auto fileLines = linesOf(composeTestSettings(full, 5, kInstall));
    const TestSettings defaults = defaultTestSettings(5, kInstall);
    for (const Row& r : rows) {
        auto lines = fileLines;
        lines[r.line] = r.text;
        LineWriter w;
        for (const auto& l : lines)
            w.line(l);
        const auto read = parseTestSettings(w.bytes(), 5, kInstall);
        EXPECT_EQ(read.stoppedAtLine, r.stop) << r.what;
        const TestSettings& s = read.settings;
        if (r.stop == 1) {
            EXPECT_EQ(s, defaults) << r.what;
            continue;
        }
        if (r.stop == 0) continue;
        EXPECT_EQ(s.guessProbability, full.guessProbability) << r.what; // line 11 applied
        EXPECT_EQ(s.weights, r.stop <= 12 ? defaults.weights : full.weights) << r.what;
        EXPECT_EQ(s.intervals, r.stop <= 15 ? defaults.intervals : full.intervals) << r.what;
        EXPECT_EQ(s.links, defaults.links) << r.what;
        EXPECT_EQ(s.password, defaults.password) << r.what;
    }
}

TEST(TestSettingsFile, FileCutAfterLineElevenKeepsTheRestAtDefaults) {
    const TestSettings full = everyFieldSet();
    const auto lines = linesOf(composeTestSettings(full, 5, kInstall));
    LineWriter w;
    for (std::size_t i = 0; i < 11; ++i)
        w.line(lines[i]);
    const auto r = parseTestSettings(w.bytes(), 5, kInstall);
    EXPECT_EQ(r.stoppedAtLine, 12);
    TestSettings expected = defaultTestSettings(5, kInstall);
    expected.workMode = full.workMode;
    expected.timeLimit = full.timeLimit;
    expected.personification = full.personification;
    expected.sorting = full.sorting;
    expected.delayAfterTask = full.delayAfterTask;
    expected.noFreeNavigation = full.noFreeNavigation;
    expected.reviewInComposedOrder = full.reviewInComposedOrder;
    expected.showGrade = full.showGrade;
    expected.gradingScale = full.gradingScale;
    expected.showPercent = full.showPercent;
    expected.guessProbability = full.guessProbability;
    EXPECT_EQ(r.settings, expected);
    EXPECT_FALSE(r.weightsSet);
}

TEST(TestSettingsFile, EveryTruncationKeepsEachFieldReadOrDefault) {
    const TestSettings full = everyFieldSet();
    const TestSettings defaults = defaultTestSettings(5, kInstall);
    const std::string file = composeTestSettings(full, 5, kInstall);
    for (std::size_t n = 0; n <= file.size(); ++n) {
        const TestSettings s = parseTestSettings(file.substr(0, n), 5, kInstall).settings;
        // A cut line may still read as a shorter value (a time of "4" from "45"), but arrays and
        // the password are taken whole or not at all.
        EXPECT_TRUE(s.weights == full.weights || s.weights == defaults.weights) << n;
        EXPECT_TRUE(s.intervals == full.intervals || s.intervals == defaults.intervals) << n;
        EXPECT_TRUE(s.links == full.links || s.links == defaults.links) << n;
        // Each digit takes one byte, so a cut after three of them may give 123 for 12345. The
        // check therefore also takes a leading part of the password.
        EXPECT_TRUE(s.password == full.password || s.password == defaults.password ||
                    std::to_string(full.password).starts_with(std::to_string(s.password)))
            << n;
    }
    EXPECT_EQ(parseTestSettings(file, 5, kInstall).settings, full);
}

TEST(TestSettingsFile, GarbageNeverReadsOutsideTheLines) {
    const std::string samples[] = {
        "",
        std::string("\0\0\0", 3),
        std::string(1000, '\xFF'),
        bytes({1, 1, 1}) + "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n",
        bytes({1, 1, 1, 13, 10, 26}) + "30\r\n",
        bytes({4, 1, 4}) + "\r\n" + std::string(200, '\n'),
    };
    for (const auto& sample : samples)
        for (int n : {0, 1, 5, 50, 60, 61, -3}) {
            const auto r = parseTestSettings(sample, n, kInstall);
            EXPECT_LE(r.settings.intervals.size(), 6u);
        }
    // The end-of-file mark ends the file: nothing after it is read.
    const auto r = parseTestSettings(bytes({1, 1, 1, 13, 10, 26}) + "45\r\n", 3, kInstall);
    EXPECT_EQ(r.stoppedAtLine, 2);
    EXPECT_EQ(r.settings.timeLimit, 30);
}

// The file is written for ten tasks and read for eight. Intervals must lie within 1 to 8, in order
// and without overlap; otherwise one interval over all eight tasks takes their place. The weights
// and links lines, written for ten tasks, are longer than needed and are accepted.
TEST(TestSettingsFile, IntervalsThatDoNotFitTheTestAreReplaced) {
    struct Row {
        std::vector<std::pair<int, int>> intervals;
        bool reset;
    };
    const Row rows[] = {
        {{{1, 10}}, true}, // written for a longer version of the test
        {{{0, 4}}, true},          {{{4, 2}}, true}, {{{1, 4}, {3, 6}}, true}, // overlapping
        {{{5, 6}, {1, 4}}, true},                                              // out of order
        {{{2, 3}, {5, 7}}, false}, // gaps are allowed: those tasks keep their place
        {{{1, 8}}, false},
    };
    for (const Row& r : rows) {
        TestSettings s = defaultTestSettings(10, kInstall);
        s.intervals = r.intervals;
        s.password = 31337;
        s.links[3] = 1;
        const auto read = parseTestSettings(composeTestSettings(s, 10, kInstall), 8, kInstall);
        EXPECT_EQ(read.intervalsReset, r.reset) << r.intervals[0].first << "-" << r.intervals[0].second;
        const std::vector<std::pair<int, int>> whole = {{1, 8}};
        EXPECT_EQ(read.settings.intervals, r.reset ? whole : r.intervals);
        // The lines after the intervals are still read.
        EXPECT_EQ(read.settings.password, 31337);
        EXPECT_EQ(read.settings.links[3], 1);
        EXPECT_EQ(read.stoppedAtLine, 0);
    }
}

TEST(TestSettingsFile, WriteReusesTheExistingNameAndReadsBack) {
    test::TempFolder dir("settings-write");
    // The case of the name is the point: if the writer did not match it regardless of case, a
    // second file Config.ini would appear beside this one on a case-sensitive file system.
    ASSERT_TRUE(replaceFileAtomically(dir.path() / "CONFIG.INI", "old"));
    const TestSettings s = everyFieldSet();
    ASSERT_TRUE(WriteTestSettings(dir.path(), s, 5, kInstall));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Config.ini"));
    EXPECT_EQ(readFileBytes(dir.path() / "CONFIG.INI"), composeTestSettings(s, 5, kInstall));
    EXPECT_EQ(ReadTestSettings(dir.path(), 5, kInstall).settings, s);

    test::TempFolder fresh("settings-new");
    ASSERT_TRUE(WriteTestSettings(fresh.path(), s, 5, kInstall));
    EXPECT_TRUE(std::filesystem::exists(fresh.path() / "Config.ini"));
}

namespace {
// Expects the folder to hold just config.ini with the default settings for five tasks, and writing
// to be blocked already. The new settings differ in every field, so an overwrite shows in the
// bytes.
void expectFailedWriteKeepsOldFile(const test::TempFolder& dir) {
    const std::string old = composeTestSettings(defaultTestSettings(5, kInstall), 5, kInstall);
    const FileOutcome outcome = WriteTestSettings(dir.path(), everyFieldSet(), 5, kInstall);
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(readFileBytes(dir.path() / "config.ini"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1); // no temporary left
}
} // namespace

TEST(TestSettingsFile, FailedWriteInReadOnlyFolderKeepsOldFile) {
    test::TempFolder dir("settings-readonly");
    ASSERT_TRUE(replaceFileAtomically(dir.path() / "config.ini",
                                      composeTestSettings(defaultTestSettings(5, kInstall), 5, kInstall)));
    test::ReadOnlyFolder readOnly(dir.path());
    if (!readOnly.effective()) GTEST_SKIP() << "a read-only folder does not stop this user (root)";
    expectFailedWriteKeepsOldFile(dir);
}

TEST(TestSettingsFile, FailedWriteOnFullDiskKeepsOldFile) {
    test::TempFolder dir("settings-full");
    ASSERT_TRUE(replaceFileAtomically(dir.path() / "config.ini",
                                      composeTestSettings(defaultTestSettings(5, kInstall), 5, kInstall)));
    // Set only now, because the limit would otherwise stop the old file from being written as
    // well.
    test::TinyFileSizeLimit full;
    expectFailedWriteKeepsOldFile(dir);
}
