// The test source parser: what each format and setting becomes, and that every error names its
// line.
#include "ToolTestSupport.h"

#include "tools/SourceText.h"
#include "tools/TestSource.h"

#include "platform/Cp1251.h"

using namespace znannia;
using namespace znannia::tool;
using namespace znannia::tool::testing;

namespace {

// This file is UTF-8 while the parser yields Windows-1251 bytes, so Cyrillic text has to be
// converted before it is compared.
std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

// Uses EXPECT because a gtest ASSERT needs a function returning void. After a failure the caller
// goes on with an empty TestSource, so tests check the number of tasks with ASSERT before they
// index into it.
TestSource parseOk(const std::string& text) {
    SourceParse p = parseTestSource(text);
    EXPECT_TRUE(p.source) << p.error.line << ": " << p.error.message;
    return p.source ? *p.source : TestSource{};
}

} // namespace

TEST(TestSource, EveryFormatBecomesItsComposedTask) {
    const TestSource s = parseOk(readFile(kData / "every-format.txt"));
    // The two title lines are joined by the byte B6. The literal is split after it because the "a"
    // that follows is a hexadecimal digit and would be taken into the escape.
    EXPECT_EQ(s.title, "Every format\xB6"
                       "and a second title line");
    ASSERT_EQ(s.tasks.size(), 9u);
    // The line of each task's heading in every-format.txt. A line added to or taken from that file
    // shifts the numbers of the tasks below it.
    EXPECT_EQ(s.taskLines, (std::vector<int>{21, 27, 34, 40, 48, 54, 62, 68, 77}));

    const ComposedTask& single = s.tasks[0];
    EXPECT_EQ(single.format, TaskFormat::SingleChoice);
    EXPECT_EQ(single.options, (std::vector<std::string>{"no", "yes", "maybe"}));
    // Options are numbered from 1, so 2 means "yes".
    EXPECT_EQ(single.correct, std::vector<int>{2});

    const ComposedTask& multiple = s.tasks[1];
    EXPECT_EQ(multiple.format, TaskFormat::MultipleChoice);
    // The fraction and root signs stay in the text as typed; conversion does not resolve them. The
    // doubled backslash is C++ spelling for a single one.
    EXPECT_EQ(multiple.question, "Multiple: {1\\2} and #2x#");
    EXPECT_EQ(multiple.correct, (std::vector<int>{1, 3}));

    const ComposedTask& counted = s.tasks[2];
    EXPECT_EQ(counted.format, TaskFormat::MultipleChoiceCounted);
    EXPECT_EQ(counted.question, "Counted: `a and `b"); // Greek letters typed directly

    const ComposedTask& entry = s.tasks[3];
    // For an entry task the options are the labels of its fields, and accepted holds one list of
    // answers per field: two alternatives for the first, one for the second.
    EXPECT_EQ(entry.options, (std::vector<std::string>{"First", "Second"}));
    // Answers are stored as the pupil's typing is compared: runs of spaces reduced, "_" a space.
    EXPECT_EQ(entry.accepted, (std::vector<std::vector<std::string>>{{cp("Київ"), cp("м. Київ")}, {"a b"}}));

    // A sequence has no separate key here: the items stand in the order they were given.
    EXPECT_EQ(s.tasks[4].options, (std::vector<std::string>{"one", "two", "three"}));

    const ComposedTask& matching = s.tasks[5];
    EXPECT_EQ(matching.options, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(matching.matches, (std::vector<std::string>{"A", "B"}));
    // The "--" is a reserved text, not an item of the source. The error table has a row that
    // refuses it as a match, so a real item cannot be mistaken for it.
    EXPECT_EQ(matching.extraRightItem, "--");
    EXPECT_EQ(s.tasks[6].extraRightItem, "spare");

    const ComposedTask& restoration = s.tasks[7];
    EXPECT_EQ(restoration.baseCount, 1);
    EXPECT_TRUE(restoration.closingUp);
    // The grid is one string of rows, 15 characters each, and the literal is split at the row's
    // end. The cells hold the text with its gaps already filled, as in "H2O".
    EXPECT_EQ(restoration.cells.substr(0, 30), "H2O 2          "
                                               "[x] {y}        ");
    // Runs parallel to cells, one digit per character: index 1, the 2 of "H2O", has code 1, and
    // index 4, the second 2, has code 2.
    EXPECT_EQ(restoration.raiseCodes.substr(0, 30), "010020000000000"
                                                    "000000000000000");
    ASSERT_EQ(restoration.restorationGaps.size(), 4u);
    // Each entry is cell, symbol and raise code, with cells counted from 1. So {2, '2', 1} is
    // index 1 of the grid and {5, '2', 2} is index 4, and their codes repeat the digits of
    // raiseCodes there.
    const std::vector<std::tuple<int, char, int>> gaps{{2, '2', 1}, {5, '2', 2}, {7, ' ', 0}, {9, '\xBB', 0}};
    for (std::size_t g = 0; g < gaps.size(); ++g) {
        EXPECT_EQ(restoration.restorationGaps[g].cell, std::get<0>(gaps[g])) << g;
        EXPECT_EQ(restoration.restorationGaps[g].symbol, std::get<1>(gaps[g])) << g;
        EXPECT_EQ(restoration.restorationGaps[g].raise, std::get<2>(gaps[g])) << g;
    }
    // The keys are stored as rows of six, with "_" filling the unused places: 18 characters make
    // three rows.
    EXPECT_EQ(restoration.palette, "2_3___O_____"
                                   "______");

    const ComposedTask& completion = s.tasks[8];
    // The byte 8B marks the place of a gap. The text has two of them, matching the two entries in
    // gaps; a source where these numbers differ is refused, as the GapCountDiffers row shows.
    EXPECT_EQ(completion.gappedText, "Gap \x8B and\xB6gap \x8B.");
    ASSERT_EQ(completion.gaps.size(), 2u);
    // Every gap offers as many options as the longest; the shorter list is filled up.
    EXPECT_EQ(completion.gaps[0].options, (std::vector<std::string>{"one", "two", ""}));
    // Counted from 1 like the other keys: 1 is "one" here, and the 3 of the second gap is "five
    // six".
    EXPECT_EQ(completion.gaps[0].correct, 1);
    EXPECT_EQ(completion.gaps[1].options, (std::vector<std::string>{"three", "four", "five six"}));
    EXPECT_EQ(completion.gaps[1].correct, 3);
}

TEST(TestSource, SettingsWeightsIntervalsAndLinks) {
    const TestSource s = parseOk(readFile(kData / "every-format.txt"));
    ASSERT_TRUE(s.setsSettings);
    const TestSettings& t = s.settings;
    EXPECT_EQ(t.workMode, 3);
    EXPECT_EQ(t.timeLimit, 40);
    EXPECT_FALSE(t.personification);
    // The switches are tested together, so a failure here tells that one of them is off but not
    // which.
    EXPECT_TRUE(t.sorting && t.delayAfterTask && t.noFreeNavigation && t.reviewInComposedOrder &&
                t.showPercent);
    EXPECT_FALSE(t.showGrade);
    EXPECT_EQ(t.gradingScale, 60);
    EXPECT_EQ(t.guessProbability, static_cast<int>(GuessProbability::VeryLow));
    // Both ends belong to the interval, and together the two must cover all nine tasks without a
    // hole.
    EXPECT_EQ(t.intervals, (std::vector<std::pair<int, int>>{{1, 4}, {5, 9}}));
    EXPECT_EQ(t.password, 12345);
    // Task 2 has its own weight; the others are weighed by the points they are worth.
    const std::vector<int> weights(t.weights.begin() + 1, t.weights.begin() + 11);
    // The slice starts at index 1, as weights are indexed by task number. Without weights of their
    // own, the entry task with two fields gets 2, the sequence of three items 3 and the
    // restoration with four gaps 4. The tenth value lies past the last task and must stay 0.
    EXPECT_EQ(weights, (std::vector<int>{1, 4, 1, 2, 3, 2, 1, 4, 2, 0}));
    const std::vector<int> links(t.links.begin() + 1, t.links.begin() + 10);
    // A number above 0 is the task's place within its linked group: tasks 2 and 3 form one group,
    // tasks 6 to 8 another, and 0 is a task on its own. Each group lies inside one interval, 1-4
    // or 5-9.
    EXPECT_EQ(links, (std::vector<int>{0, 1, 2, 0, 0, 1, 2, 3, 0}));
}

TEST(TestSource, WithoutSettingsNothingIsSetAndTheIntervalCoversAllTasks) {
    const TestSource s =
        parseOk("title: T\n[single]\nquestion: q\nright: a\n[single]\nquestion: q2\nright: b\n");
    EXPECT_FALSE(s.setsSettings);
    // Comparing whole settings catches any field the parser touches without being asked. The
    // interval is the one difference allowed: it spans the two tasks of the source.
    TestSettings defaults;
    defaults.intervals = {{1, 2}};
    EXPECT_EQ(s.settings, defaults);
}

TEST(TestSource, UkrainianSettingNamesAndByteOrderMark) {
    // The text also has CRLF line ends. Both they and the mark in front must be dropped, or
    // "title" would not be known as a key and "так" would not be read as yes.
    const TestSource s =
        parseOk("\xEF\xBB\xBFtitle: T\r\n[settings]\r\nmode: Контрольна робота\r\n"
                "guess: Дуже висока\r\nsorting: так\r\n[single]\r\nquestion: q\r\nright: a\r\n");
    EXPECT_EQ(s.settings.workMode, 2);
    EXPECT_EQ(s.settings.guessProbability, static_cast<int>(GuessProbability::VeryHigh));
    EXPECT_TRUE(s.settings.sorting);
}

TEST(TestSource, FiftyTasksAtMost) {
    std::string text = "title: T\n";
    for (int i = 0; i < 51; ++i)
        text += "[single]\nquestion: q\nright: a\n";
    const SourceParse p = parseTestSource(text);
    ASSERT_FALSE(p.source);
    EXPECT_EQ(p.error.line, 2 + 50 * 3);
}

// One row of the table is one source with a fault. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores, as gtest requires.
struct SourceErrorCase {
    const char* name;
    const char* text; // after "title: T\n" when it does not start with "title"
    // A fault of one entry names that entry's line; a fault of the task as a whole, such as two
    // right answers in a single choice, names its heading. The value 0 stands for an error that
    // has no line, as in a source without tasks.
    int line;
    // A part of the message is enough, so the wording around it can change without touching the
    // table.
    const char* fragment;
};

class SourceErrors : public ::testing::TestWithParam<SourceErrorCase> {};

TEST_P(SourceErrors, NameTheLine) {
    const SourceErrorCase& c = GetParam();
    const std::string text =
        std::string(c.text).rfind("title", 0) == 0 ? c.text : std::string("title: T\n") + c.text;
    const SourceParse p = parseTestSource(text);
    // ASSERT stops here because the error has a meaning just for a refused source.
    ASSERT_FALSE(p.source) << "accepted";
    EXPECT_EQ(p.error.line, c.line) << p.error.message;
    EXPECT_NE(p.error.message.find(c.fragment), std::string::npos) << p.error.message;
    const std::string where = c.line > 0 ? "s.txt:" + std::to_string(c.line) + ": " : "s.txt: ";
    EXPECT_EQ(formatSourceError("s.txt", p.error).rfind(where, 0), 0u);
}

// Line numbers count the "title: T" line as line 1.
INSTANTIATE_TEST_SUITE_P(
    Table, SourceErrors,
    ::testing::Values(
        SourceErrorCase{"NoTitle", "title2: x\n", 1, "тут невідомий ключ"},
        SourceErrorCase{"MissingTitle", "title\n", 1, "«ключ: значення»"},
        SourceErrorCase{"NoTasks", "", 0, "немає завдань"},
        SourceErrorCase{"UnknownSection", "[essay]\n", 2, "невідомий розділ [essay]"},
        SourceErrorCase{"UnknownKey", "[single]\nquestion: q\noption: a\n", 4, "не ключ завдання [single]"},
        SourceErrorCase{"NoQuestion", "[single]\nright: a\n", 2, "«question:»"},
        SourceErrorCase{"TwoRight", "[single]\nquestion: q\nright: a\nright: b\n", 2, "рівно один"},
        SourceErrorCase{
            "EightOptions",
            "[multiple]\nquestion: q\nright: 1\nright: 2\nright: 3\nright: 4\nright: 5\nright: 6\n"
            "right: 7\nright: 8\n",
            11, "не більше 7"},
        SourceErrorCase{"SameOptionTwice", "[single]\nquestion: q\nright: a\nwrong: a\n", 5,
                        "уже задано в рядку 4"},
        SourceErrorCase{"CountedWithoutRight", "[counted]\nquestion: q\nwrong: a\n", 2, "хоча б один"},
        SourceErrorCase{"NoColon", "[single]\nquestion q\n", 3, "«ключ: значення»"},
        SourceErrorCase{"IndentAfterBlank", "[single]\nquestion: q\n\n  more\n", 5, "відступом"},
        SourceErrorCase{"NotUtf8", "[single]\nquestion: \xC0\xC1\n", 3, "UTF-8"},
        SourceErrorCase{"NotInCp1251", "[single]\nquestion: q\n  smile \xF0\x9F\x98\x80\n", 4, "U+1F600"},
        SourceErrorCase{"UnknownMarker", "[single]\nquestion: &bold;x\n", 3, "&bold;"},
        SourceErrorCase{"GapOutsideCompletion", "[single]\nquestion: a &gap;\n", 3, "лише в тексті"},
        SourceErrorCase{"ContinuedOneLineKey", "[single]\nquestion: q\nweight: 2\n  3\nright: a\n", 5,
                        "однорядкове"},
        SourceErrorCase{"WeightOutOfRange", "[single]\nquestion: q\nweight: 100\nright: a\n", 4,
                        "від 1 до 99"},
        SourceErrorCase{"KeyTwice", "[single]\nquestion: q\nquestion: r\nright: a\n", 4,
                        "уже задано в рядку 3"},
        SourceErrorCase{"AnswerBeforeField", "[entry]\nquestion: q\nanswer: a\n", 4, "«field:»"},
        SourceErrorCase{"FieldWithoutAnswer", "[entry]\nquestion: q\nfield: f\nfield: g\nanswer: x\n", 4,
                        "хоча б одна"},
        SourceErrorCase{"AnswerTooLong",
                        "[entry]\nquestion: q\nfield: f\nanswer: abcdefghijklmnopqrstuvwxyz1\n", 5,
                        "26 символів"},
        SourceErrorCase{
            "ElevenAnswers",
            "[entry]\nquestion: q\nfield: f\nanswer: 1\nanswer: 2\nanswer: 3\nanswer: 4\nanswer: 5\n"
            "answer: 6\nanswer: 7\nanswer: 8\nanswer: 9\nanswer: 10\nanswer: 11\n",
            15, "не більше 10"},
        SourceErrorCase{"OneItemSequence", "[sequence]\nquestion: q\nitem: a\n", 2, "щонайменше два"},
        SourceErrorCase{"EqualSequenceItems", "[sequence]\nquestion: q\nitem: a\nitem: a\n", 5, "уже задано"},
        SourceErrorCase{"MatchBeforeItem", "[matching]\nquestion: q\nmatch: a\n", 4, "після свого «item:»"},
        SourceErrorCase{"ItemWithoutMatch", "[matching]\nquestion: q\nitem: a\nmatch: A\nitem: b\n", 6,
                        "не має «match:»"},
        SourceErrorCase{"DashesAsMatch", "[matching]\nquestion: q\nitem: a\nmatch: --\n", 5, "«--»"},
        SourceErrorCase{"LongGridRow", "[restoration]\nquestion: q\nrow: 1234567890123456{1}\nkeys: 1\n", 4,
                        "15 клітинок"},
        SourceErrorCase{"UnclosedLowered", "[restoration]\nquestion: q\nrow: H[2{1}\nkeys: 1\n", 4,
                        "нижнього індексу"},
        SourceErrorCase{"BadGap", "[restoration]\nquestion: q\nrow: {12}\nkeys: 1\n", 4, "один символ"},
        SourceErrorCase{"LoneBrace", "[restoration]\nquestion: q\nrow: {1} }\nkeys: 1\n", 4, "«}» без «{»"},
        SourceErrorCase{"NoGaps", "[restoration]\nquestion: q\nrow: abc\nkeys: 1\n", 2,
                        "хоча б один пропуск"},
        SourceErrorCase{"NoKeys", "[restoration]\nquestion: q\nrow: {1}\n", 2, "клавіші"},
        SourceErrorCase{"GapSymbolNotOnKeys", "[restoration]\nquestion: q\nrow: {1}\nrow: {2}\nkeys: 1\n", 5,
                        "немає серед клавіш"},
        SourceErrorCase{"SevenKeysInARow", "[restoration]\nquestion: q\nrow: {1}\nkeys: 1234567\n", 5,
                        "6 клавіш"},
        SourceErrorCase{"SevenGridRows",
                        "[restoration]\nquestion: q\nrow: {1}\nrow:\nrow:\nrow:\nrow:\nrow:\nrow:\nkeys: 1\n",
                        10, "6 рядків"},
        SourceErrorCase{"PictureNotAPicture",
                        "[restoration]\nquestion: q\npicture: p.gif\nrow: {1}\nkeys: 1\n", 4, ".png"},
        SourceErrorCase{"AmbiguousMode", "[settings]\nmode: c\n[single]\nquestion: q\nright: a\n", 3,
                        "кількох режимів"},
        SourceErrorCase{"GapCountDiffers", "[completion]\nquestion: q\ntext: a &gap; b &gap;\ngap: *x | y\n",
                        5, "пропусків: 2"},
        SourceErrorCase{"NoRightOption", "[completion]\nquestion: q\ntext: a &gap;\ngap: x | y\n", 5, "«*»"},
        SourceErrorCase{"TwoRightOptions", "[completion]\nquestion: q\ntext: a &gap;\ngap: *x | *y\n", 5,
                        "лише один"},
        SourceErrorCase{"EmptyGapOption", "[completion]\nquestion: q\ntext: a &gap;\ngap: *x || y\n", 5,
                        "порожній"},
        SourceErrorCase{"TextWithoutGaps", "[completion]\nquestion: q\ntext: a b\n", 4, "немає пропусків"},
        SourceErrorCase{"AttachmentKind", "[single]\nquestion: q\nattachment: a.doc\nright: a\n", 4,
                        "додаток"},
        SourceErrorCase{"UnknownMode", "[settings]\nmode: exam\n[single]\nquestion: q\nright: a\n", 3,
                        "режим"},
        SourceErrorCase{"TimeZero", "[settings]\ntime: 0\n[single]\nquestion: q\nright: a\n", 3,
                        "від 1 до 90"},
        SourceErrorCase{"YesNo", "[settings]\nsorting: maybe\n[single]\nquestion: q\nright: a\n", 3,
                        "yes або no"},
        SourceErrorCase{"UnknownGuess", "[settings]\nguess: some\n[single]\nquestion: q\nright: a\n", 3,
                        "ймовірність"},
        SourceErrorCase{"PasswordLeadingZero",
                        "[settings]\npassword: 0123\n[single]\nquestion: q\nright: a\n", 3, "пароль"},
        SourceErrorCase{"SettingTwice", "[settings]\ntime: 5\ntime: 6\n[single]\nquestion: q\nright: a\n", 4,
                        "уже задано в рядку 3"},
        SourceErrorCase{"SettingsTwice", "[settings]\n[settings]\n[single]\nquestion: q\nright: a\n", 3,
                        "уже задано"},
        SourceErrorCase{"UnknownSetting", "[settings]\nspeed: 3\n[single]\nquestion: q\nright: a\n", 3,
                        "невідоме налаштування"},
        SourceErrorCase{
            "IntervalsLeaveAGap",
            "[settings]\nintervals: 1-2, 4-4\n[single]\nquestion: q\nright: a\n[single]\nquestion: r\n"
            "right: a\n[single]\nquestion: s\nright: a\n[single]\nquestion: t\nright: a\n",
            3, "один за одним"},
        SourceErrorCase{"IntervalsMalformed",
                        "[settings]\nintervals: 1..2\n[single]\nquestion: q\nright: a\n", 3, "не проміжок"},
        SourceErrorCase{
            "LinkAcrossIntervals",
            "[settings]\nintervals: 1-2, 3-4\nlinks: 2-3\n[single]\nquestion: q\nright: a\n[single]\n"
            "question: r\nright: a\n[single]\nquestion: s\nright: a\n[single]\nquestion: t\nright: a\n",
            4, "одному проміжку"},
        SourceErrorCase{"LinkBeyondTasks", "[settings]\nlinks: 1-2\n[single]\nquestion: q\nright: a\n", 3,
                        "зв'язок"},
        SourceErrorCase{"WeightlessTaskWorthNothing",
                        "[single]\nquestion: q\nweight: 2\nright: a\n[multiple]\nquestion: r\nwrong: a\n", 6,
                        "«weight:»"}),
    [](const ::testing::TestParamInfo<SourceErrorCase>& info) { return std::string(info.param.name); });

// One pass names every error: the first of each line, entry or task, in line order; checks of a
// whole task whose entries were refused are not repeated.
TEST(TestSource, EveryErrorIsReportedInOnePass) {
    const std::string text = "title: T\n"                              // 1
                             "[settings]\n"                            // 2
                             "time: 0\n"                               // 3
                             "speed: 2\n"                              // 4
                             "[single]\n"                              // 5
                             "question: q\n"                           // 6
                             "right: a\n"                              // 7
                             "right: b\n"                              // 8
                             "[entry]\n"                               // 9
                             "question: &bold;q\n"                     // 10
                             "field: f\n"                              // 11
                             "answer: 12345678901234567890123456789\n" // 12
                             "[sequence]\n"                            // 13
                             "question q\n"                            // 14
                             "item: a\n"                               // 15
                             "[single]\n"                              // 16
                             "question: fine\n"                        // 17
                             "right: x\n";                             // 18
    const SourceParse p = parseTestSource(text);
    ASSERT_FALSE(p.source);
    std::vector<int> lines;
    for (const SourceError& e : p.errors)
        lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 10, 12, 14})) << p.errors.front().message;
    // The single error is the first of the list, so callers that show one message name the
    // earliest line.
    EXPECT_EQ(p.error.line, 3);
}

// What composes but will surprise is reported as a warning, with its line, and composes.
TEST(TestSource, WarnsAboutWhatComposesButSurprises) {
    const std::string text = "title: T\n"                          // 1
                             "[settings]\n"                        // 2
                             "mode: контроль\n"                    // 3: read as control work
                             "[single]\n"                          // 4
                             "question: дріб {1\\2 і корінь #2x\n" // 5
                             "  # a note meant as a comment\n"     // 6
                             "  #3y is a root, not a note\n"       // 7
                             "right: H[2O\n"                       // 8
                             "wrong: [[1]] {a\\b}\n";              // 9: balanced
    const SourceParse p = parseTestSource(text);
    // Warnings do not hold the source back: the parse must give a result and the warnings
    // together.
    ASSERT_TRUE(p.source) << p.error.message;
    EXPECT_EQ(p.source->settings.workMode, static_cast<int>(WorkMode::ControlWork));
    ASSERT_EQ(p.warnings.size(), 5u);
    EXPECT_EQ(p.warnings[0].line, 3);
    EXPECT_NE(p.warnings[0].message.find("«Контрольна робота»"), std::string::npos) << p.warnings[0].message;
    // The order within one line is fixed as well: the braces come first, the root second.
    EXPECT_EQ(p.warnings[1].line, 5);
    EXPECT_NE(p.warnings[1].message.find("фігурні дужки"), std::string::npos);
    EXPECT_EQ(p.warnings[2].line, 5);
    EXPECT_NE(p.warnings[2].message.find("корінь"), std::string::npos);
    EXPECT_EQ(p.warnings[3].line, 6);
    EXPECT_NE(p.warnings[3].message.find("коментар"), std::string::npos);
    EXPECT_EQ(p.warnings[4].line, 8);
    EXPECT_NE(p.warnings[4].message.find("індекси"), std::string::npos);
    // Full names and the known short forms are taken without a word.
    EXPECT_TRUE(parseTestSource("title: T\n[settings]\nmode: control\n[single]\nquestion: q\nright: a\n")
                    .warnings.empty());
}

// A conversion depends on where the text will stand, so each row pairs an input with a kind. A new
// row that expects refusal needs nullptr, since an empty string would mean a successful but empty
// result.
struct ConversionCase {
    const char* utf8;
    // The kind changes the outcome for the same sign: "α" becomes "`a" in markup, the byte A4 in
    // grid cells, and is refused in plain text. In markup A4 comes from "&b;", so bytes made for
    // one kind must not be used as another.
    TextKind kind;
    const char* bytes; // nullptr: refused
};

TEST(SourceText, ConvertsMarkupSignsAndLookAlikes) {
    // The refused rows at the end show that one bad sign rejects the whole text: "✓" has no place
    // in Windows-1251, and a stress mark at the very start has no letter to belong to. Some
    // literals are split because a following "a" or "b" would be read into the hexadecimal escape
    // before it.
    const ConversionCase cases[] = {
        {"&b;слово &i;два &u;три", TextKind::Markup,
         "\xA4\xF1\xEB\xEE\xE2\xEE \x9F\xE4\xE2\xE0 \xA2\xF2\xF0\xE8"},
        {"a&br;b ¶ &gap; &over;x &arc;y &amp;b;", TextKind::Markup,
         "a\xB6"
         "b \xB6 \x8B \xA1x \x99y &b;"},
        {"α+Ω ≥ ≤ ± → ≠", TextKind::Markup, "`a+`W >= <= `\xE8 `\xEC `\xB9"},
        {"ма\xCC\x81ма", TextKind::Markup,
         "\xEC\x9D\xE0\xEC\xE0"},                         // combining acute: stress mark before its letter
        {"a & b; AT&T", TextKind::Markup, "a & b; AT&T"}, // only a marker name ends with ";"
        {"пʼять − 1", TextKind::Plain, "\xEF\x92\xFF\xF2\xFC - 1"},
        {"&b;", TextKind::Plain, "&b;"},
        {"a\tb", TextKind::Plain, "a b"},
        {"α≤", TextKind::Cells, "\xA4\xA1"},
        {"α", TextKind::Plain, nullptr},
        {"&unknown;", TextKind::Markup, nullptr},
        {"\xCC\x81"
         "a",
         TextKind::Markup, nullptr},
        {"a\x01", TextKind::Plain, nullptr},
        {"€ ✓", TextKind::Markup, nullptr},
    };
    // All rows run in one test, so each check prints its input; otherwise a failure would not tell
    // which row it came from.
    for (const ConversionCase& c : cases) {
        const TextConversion r = convertSourceText(c.utf8, c.kind);
        if (c.bytes) {
            EXPECT_TRUE(r.ok) << c.utf8 << ": " << r.error;
            EXPECT_EQ(r.bytes, c.bytes) << c.utf8;
        } else {
            EXPECT_FALSE(r.ok) << c.utf8;
            // A refusal must also say why, as an empty message would leave the user with no hint.
            EXPECT_FALSE(r.error.empty()) << c.utf8;
        }
    }
}
