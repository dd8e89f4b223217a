// import: hand-written GIFT, Aiken and Moodle XML banks (tests/data/tools/import) with every
// construct the import maps and every one it lists, the line-numbered list, the tests written,
// and the refusals (--strict, no task, an existing test, a file that is no bank).
#include "ToolTestSupport.h"

#include "tools/BankImport.h"

#include "config/TestSettingsFile.h"
#include "content/TestFile.h"
#include "platform/Cp1251.h"

#include <memory>
#include <set>

using namespace znannia;
using namespace znannia::tool;
using namespace znannia::tool::testing;

namespace {

// The expected lists below name lines of these banks, so a line added to a bank moves every number
// after it.
const fs::path kBanks = kData / "import";

// Expected texts are written in UTF-8 here, while loaded records hold CP1251. Plain ASCII is the
// same in both and is compared without the conversion.
std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

/// The right and the wrong option texts of a loaded choice task.
std::pair<std::set<std::string>, std::set<std::string>> choice(const TaskRecord& r) {
    // Sets make the result independent of the order in which the options were served. As in the
    // record itself, a filled key text marks a right option and an empty one a wrong option.
    std::set<std::string> right, wrong;
    for (int j = 1; j <= r.itemCount; ++j)
        (r.keyTexts[j].empty() ? wrong : right).insert(r.options[j]);
    return {right, wrong};
}

/// Every line the import listed, as "line: fragment" checks.
void expectListed(const std::string& err, const std::string& bank,
                  const std::vector<std::pair<int, std::string>>& expected) {
    const std::vector<std::string> got = splitLines(err);
    std::size_t listed = 0;
    for (const std::string& l : got)
        listed += l.rfind(bank + ":", 0) == 0;
    // Makes the list exact: an item the import reports beyond the expected ones fails here,
    // although the loop below would not notice it.
    EXPECT_EQ(listed, expected.size()) << err;
    for (const auto& [line, fragment] : expected) {
        const std::string prefix = bank + ":" + std::to_string(line) + ": ";
        const bool found = std::any_of(got.begin(), got.end(), [&](const std::string& l) {
            return l.rfind(prefix, 0) == 0 && l.find(fragment) != std::string::npos;
        });
        EXPECT_TRUE(found) << prefix << fragment << "\n" << err;
    }
}

} // namespace

TEST(Import, GiftBankBecomesOneTestPerCategory) {
    ScratchFolder scratch;
    const std::string bank = (kBanks / "bank.gift").string();
    const ToolRun run = runTool(scratch, {"import", bank, (scratch / "set").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Some items are only a loss of detail and the question is still imported; others drop the
    // question. The five dropped ones, at 25, 27, 29, 37 and 43, are the difference between the 17
    // questions and the 12 tasks.
    expectListed(run.err, bank,
                 {{5, "«Столиця»: відгуки"},
                  {25, "«Допуск»: числова відповідь із допуском не переноситься: пропущено"},
                  {27, "«Есе»: есе"},
                  {29, "опис без запитання"},
                  {31, "«HTML»: теги HTML без розмітки в програмі вилучено: span"},
                  {33, "«TeX»: формули TeX залишено текстом"},
                  {33, "знак $ подвоює висоту"},
                  {37, "«Багато»: варіантів 8, а завдання з вибором вміщує 7: пропущено"},
                  {39, "«Частки»: частки балів правильних варіантів різні"},
                  {41, "«Смайлик»: символ U+1F600"},
                  {43, "блок відповідей не закрито «}»: питання пропущено"}});
    EXPECT_NE(run.out.find("імпортовано 12 завдань з 17 питань банку"), std::string::npos) << run.out;

    const LoadedTestFolder cities = loadTestForCheck(scratch / "set" / "Міста");
    // An ASSERT, since the checks below index the table up to this count. The six tasks here and
    // the six of the other category make up the 12 reported.
    ASSERT_EQ(cities.tasks, 6);
    const TaskTable& c = *cities.table;
    EXPECT_EQ(c.title, cp("Міста"));
    EXPECT_EQ(c[1].format, TaskFormat::SingleChoice);
    EXPECT_EQ(choice(c[1]).first, std::set<std::string>{cp("Київ")});
    EXPECT_EQ(choice(c[2]).first, std::set<std::string>{cp("Правильно")}); // {T}
    EXPECT_EQ(choice(c[2]).second, std::set<std::string>{cp("Неправильно")});
    EXPECT_EQ(c[3].format, TaskFormat::MultipleChoice); // weighted answers
    EXPECT_EQ(choice(c[3]).first, (std::set<std::string>{cp("Львів"), cp("Харків")}));
    EXPECT_EQ(c[4].format, TaskFormat::DirectEntry);
    // Letter case did not count on the platform: the usual forms are accepted as well.
    std::set<std::string> accepted;
    // The accepted forms are the answer as written, all in lower case, and with only the first
    // letter a capital. «р. Дніпро» gives three forms; for «Дніпро» the third equals the first,
    // which leaves five in all.
    for (int v = 1; v <= c[4].variantCounts[1]; ++v)
        accepted.insert(c[4].variants[1][v]);
    EXPECT_EQ(accepted, (std::set<std::string>{cp("Дніпро"), cp("дніпро"), cp("р. Дніпро"), cp("р. дніпро"),
                                               cp("Р. дніпро")}));
    EXPECT_EQ(c[5].format, TaskFormat::Matching);
    EXPECT_EQ(c[5].options[2], cp("Ужгород"));
    EXPECT_EQ(c[5].keyTexts[2], cp("Уж"));
    EXPECT_TRUE(c[5].noExtraRightItem);
    EXPECT_EQ(c[6].format, TaskFormat::Completion); // the missing word
    // The gap mark is added after the conversion, because the single byte \x8B is not valid UTF-8
    // and cannot pass through cp. It stands where the answers stood in the middle of the sentence.
    EXPECT_EQ(c[6].options[1],
              cp("Київ розташований на берегах ") + "\x8B" + cp(", найбільшої річки країни."));
    EXPECT_EQ(c[6].keyTexts[1], cp("Дніпра"));
    EXPECT_EQ(c[6].gapOptionCount, 3);

    const LoadedTestFolder maths = loadTestForCheck(scratch / "set" / "Математика");
    ASSERT_EQ(maths.tasks, 6);
    const TaskTable& m = *maths.table;
    EXPECT_EQ(m[1].question, cp("Число `p з двома знаками після коми?"));
    // A number with a decimal part is accepted with a point and with a comma, so 3.14 makes two
    // variants. The whole number 300 in the XML bank is checked by its first variant alone.
    EXPECT_EQ(m[1].variantCounts[1], 2);
    EXPECT_EQ(m[1].variants[1][1], "3.14");
    EXPECT_EQ(m[1].variants[1][2], "3,14");
    // HTML: bold per word, sub- and superscripts; the span's text stays.
    EXPECT_EQ(m[2].question, cp("Формула ") + "\xA4" + cp("води — H[2]O, а x]2[."));
    // The program's markup characters show as written.
    EXPECT_EQ(m[4].question, cp("Що означає [[a]] у C`#?"));
    EXPECT_EQ(choice(m[4]).second, std::set<std::string>{"`{x`}"});
    EXPECT_EQ(m[6].question, cp("Смайлик ? означає?"));
}

TEST(Import, AikenBankGoesIntoTheTestFolderItself) {
    ScratchFolder scratch;
    const std::string bank = (kBanks / "bank.txt").string();
    const ToolRun run = runTool(scratch, {"import", bank, (scratch / "test").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Both items drop their question: one answer names a letter without an option, the other
    // question has no answer line. The remaining two become the tasks below.
    expectListed(run.err, bank, {{7, "ANSWER: C — такого варіанта немає"}, {12, "питання без рядка ANSWER"}});
    const LoadedTestFolder t = loadTestForCheck(scratch / "test");
    ASSERT_EQ(t.tasks, 2);
    // There is no category to name the test, so the title comes from the file name without its
    // extension. For the same reason the test lies in the target folder itself and not in a
    // subfolder.
    EXPECT_EQ(t.table->title, "bank");
    EXPECT_EQ(choice((*t.table)[1]).first, std::set<std::string>{cp("Говерла")});
    EXPECT_EQ(choice((*t.table)[1]).second, (std::set<std::string>{cp("Петрос"), cp("Піп Іван")}));
    EXPECT_EQ(choice((*t.table)[2]).first, std::set<std::string>{cp("Париж")});
}

TEST(Import, MoodleXmlBankWithPicturesGradesAndEveryType) {
    ScratchFolder scratch;
    const std::string bank = (kBanks / "bank.xml").string();
    const ToolRun run = runTool(scratch, {"import", bank, (scratch / "set").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The skipped questions leave no gap in the numbering: the tasks of each category are numbered
    // from 1 in what remains.
    expectListed(run.err, bank,
                 {{7, "«Одиниця сили»: відгуки не переносяться"},
                  {38, "«Прилад»: відповідь із частковим балом"},
                  {45, "«Швидкість світла»: одиниці вимірювання"},
                  {51, "«Наближено»: числова відповідь із допуском"},
                  {63, "«Есе»: есе"},
                  {67, "«Вступ»: опис"},
                  {71, "«Пропуски»: тип питання «multianswer» не переноситься"}});

    const fs::path mechanics = scratch / "set" / "Механіка";
    const LoadedTestFolder t = loadTestForCheck(mechanics);
    ASSERT_EQ(t.tasks, 3);
    const TaskTable& r = *t.table;
    EXPECT_EQ(r[1].question, cp("Яка одиниця ") + "\x9F" + cp("сили?"));
    // The attachment is named after the task's number, 1 here, and keeps the extension. Comparing
    // the bytes shows that the picture went through decoding unharmed.
    EXPECT_EQ(choice(r[1]).first, std::set<std::string>{cp("Ньютон")});
    // The picture of the question text is the task's attachment.
    EXPECT_EQ(readFile(mechanics / "D1.png"), readFile(kData / "picture.png"));
    EXPECT_EQ(r[2].format, TaskFormat::MultipleChoice); // <single>false</single>
    EXPECT_EQ(choice(r[2]).first, (std::set<std::string>{cp("швидкість"), cp("сила")}));
    EXPECT_EQ(choice(r[3]).first, std::set<std::string>{cp("Неправильно")});
    EXPECT_EQ(r[3].question, cp("Маса й вага —") + "\xB6" + cp("одне й те саме."));
    // Questions worth different points are weighed by them.
    const TestSettingsRead s = ReadTestSettings(mechanics, 3, InstallSettings());
    // The weights are indexed by task from 1, and reading them needs the count of 3 checked above.
    EXPECT_EQ(s.settings.weights[1], 2);
    EXPECT_EQ(s.settings.weights[2], 1);

    const LoadedTestFolder optics = loadTestForCheck(scratch / "set" / "Оптика");
    ASSERT_EQ(optics.tasks, 4);
    const TaskTable& o = *optics.table;
    // The counterpart of the river question in the GIFT bank, where one answer was widened to its
    // usual letter cases. Here a widened list would accept answers that the bank calls wrong.
    EXPECT_EQ(o[1].variantCounts[1], 1); // letter case counts here: only the answer as written
    EXPECT_EQ(o[1].variants[1][1], cp("Телескоп"));
    EXPECT_EQ(o[2].variants[1][1], "300");
    EXPECT_EQ(o[3].format, TaskFormat::Matching);
    // Two pairs fill slots 1 and 2, so the right item without a partner comes third. The flag
    // below must then be false, or the program would treat the task as having no extra item.
    EXPECT_EQ(o[3].keyTexts[3], cp("маса")); // the item without a partner is the extra one
    EXPECT_FALSE(o[3].noExtraRightItem);
    EXPECT_EQ(o[4].question, cp("Позначте «правильне»: a < b & c"));
}

TEST(Import, RefusesWithoutWritingAnything) {
    ScratchFolder scratch;
    const fs::path target = scratch / "set";
    // --strict: any listed item refuses the whole bank.
    ToolRun run = runTool(scratch, {"import", (kBanks / "bank.gift").string(), target.string(), "--strict"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--strict"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(target));
    // A bank that gives no task.
    writeFile(scratch / "essays.gift", "::Е:: Опишіть літо. {}\n\nПросто текст.\n");
    run = runTool(scratch, {"import", (scratch / "essays.gift").string(), target.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("жодне питання не стало завданням"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(target));
    // A test that is there already is not replaced without --force.
    writeFile(target / "test.txt", "previous");
    run = runTool(scratch, {"import", (kBanks / "bank.txt").string(), target.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--force"), std::string::npos);
    EXPECT_EQ(readFile(target / "test.txt"), "previous");
    EXPECT_EQ(runTool(scratch, {"import", (kBanks / "bank.txt").string(), target.string(), "--force"}).status,
              0);
    EXPECT_NE(readFile(target / "test.txt"), "previous");
    // A file that is no bank of the format it is read as.
    writeFile(scratch / "broken.xml", "<quiz><question type=\"multichoice\">");
    run = runTool(scratch, {"import", (scratch / "broken.xml").string(), (scratch / "x").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("broken.xml: рядок"), std::string::npos) << run.err;
    run = runTool(scratch,
                  {"import", (kBanks / "bank.gift").string(), (scratch / "x").string(), "--format", "aiken"});
    EXPECT_EQ(run.status, 1); // read as Aiken the GIFT bank has no question
    // An unknown format name is refused as well, before the question of what the bank holds
    // arises.
    EXPECT_EQ(runTool(scratch, {"import", (kBanks / "bank.gift").string(), "x", "--format", "csv"}).status,
              1);
    // 0xE9 opens a three-byte sequence in UTF-8, and the blank after it cannot continue one, so
    // the file is refused instead of being read with wrong letters.
    writeFile(scratch / "latin1.gift", "caf\xE9 {=a ~b}\n");
    run = runTool(scratch, {"import", (scratch / "latin1.gift").string(), (scratch / "x").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("UTF-8"), std::string::npos) << run.err;
    // One check for all the runs above that were given this folder: none of them may have created
    // it.
    EXPECT_FALSE(fs::exists(scratch / "x"));
}

// A category of more than 50 questions is split into parts; names that a folder cannot hold are
// mended.
TEST(Import, LargeCategoriesAreSplitAndNamesMended) {
    ScratchFolder scratch;
    // The leading $course$/top is not part of the name. What is left holds characters that a
    // folder name cannot have, so this one bank tests the mending and the splitting together.
    std::string gift = "$CATEGORY: $course$/top/Історія: 5 клас? <1>\n\n";
    for (int i = 1; i <= 120; ++i)
        gift += "Питання " + std::to_string(i) + "? {=так ~ні}\n\n";
    writeFile(scratch / "big.gift", gift);
    const ToolRun run =
        runTool(scratch, {"import", (scratch / "big.gift").string(), (scratch / "set").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("поділено на 3 частини"), std::string::npos) << run.out;
    // 120 questions at 50 to a part make 50, 50 and 20: the parts are filled in order, and the
    // last takes the rest.
    const int expected[] = {50, 50, 20};
    for (int part = 1; part <= 3; ++part) {
        // The colon, the question mark and both angle brackets each become an underscore, and the
        // part number follows after a blank. The title, checked below, keeps the characters as the
        // bank has them.
        const fs::path folder = scratch / "set" / ("Історія_ 5 клас_ _1_ " + std::to_string(part));
        ASSERT_TRUE(fs::exists(folder / "test.txt")) << folder;
        const LoadedTestFolder t = loadTestForCheck(folder);
        EXPECT_EQ(t.tasks, expected[part - 1]);
        EXPECT_EQ(t.table->title, cp("Історія: 5 клас? <1> ") + std::to_string(part));
    }

    struct Case {
        const char* name;
        const char* folder;
    } const cases[] = {
        {"Алгебра", "Алгебра"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"..приховане", "__приховане"},
        {"Дуже довга назва категорії питань з історії", "Дуже довга назва категорі"},
        {"Emoji 😀", "Emoji _"},
        {"   ", "Тест"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(folderNameFor(c.name, 25), c.folder) << c.name;
}
