// analyse and export over the stored runs of the worked example (docs/item-analysis.md), written
// with the program's own writer of interactive result files, run as the built tool.
#include "ToolTestSupport.h"

#include "results/ExampleStoredRuns.h"

#include "platform/Cp1251.h"
#include "tools/ComposeCommand.h"

#include <QJsonArray>

#include <cmath>

using namespace znannia;
using namespace znannia::testsupport;
using namespace znannia::tool::testing;

namespace {

/// A program folder with the worked example's test and its ten Control work runs (a101..a110,
/// served in composed order or, for every second run, backwards) and one earlier Hint run X500.
class StoredRunCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        Random random;
        random.pin(3);
        const auto composed = tool::composeTestFolder(kData / "analysis.txt", testFolder(), random);
        ASSERT_TRUE(composed.ok) << composed.error;
        for (int r = 0; r < kExampleRuns; ++r)
            writeRun(r);
        writeHintRun();
    }

    fs::path testFolder() const { return m_scratch / "Base_M" / "Набір" / "Аналіз"; }
    std::string dir() const { return testFolder().string(); }

    void writeRun(int r) { writeFile(testFolder() / (exampleRunName(r) + ".rez"), exampleRunFile(r)); }
    void writeHintRun() { writeFile(testFolder() / "X500.rez", exampleHintRunFile()); }

    ScratchFolder m_scratch;
};

} // namespace

// The analysis of the stored runs gives the figures of the worked example; the Hint run is
// counted apart.
TEST_F(StoredRunCommands, AnalyseGivesTheWorkedExampleFromTheStoredRuns) {
    ToolRun run = runTool(m_scratch, {"analyse", dir(), "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject json = parseJsonObject(run.out);
    EXPECT_EQ(json["runs"].toInt(), 10);
    EXPECT_EQ(json["runsWithoutTasks"].toInt(), 1);
    EXPECT_EQ(json["groups"].toString(), "halves");
    EXPECT_EQ(json["groupSize"].toInt(), 5);
    const QJsonArray tasks = json["tasks"].toArray();
    ASSERT_EQ(tasks.size(), 5);
    const double facility[] = {1.0, 0.5, 0.55, 0.4, 0.4};
    const double discrimination[] = {0.0, 0.6, 0.7, -0.4, 0.8};
    for (int t = 0; t < 5; ++t) {
        const QJsonObject task = tasks[t].toObject();
        EXPECT_EQ(task["task"].toInt(), t + 1);
        EXPECT_NEAR(task["facility"].toDouble(), facility[t], 1e-4) << t;
        EXPECT_NEAR(task["discrimination"].toDouble(), discrimination[t], 1e-4) << t;
    }
    EXPECT_TRUE(tasks[0].toObject()["pointBiserial"].isNull());
    EXPECT_NEAR(tasks[1].toObject()["pointBiserial"].toDouble(), 0.5 / std::sqrt(1.09), 1e-4);
    EXPECT_EQ(tasks[3].toObject()["flags"].toArray(), (QJsonArray{"wrong-key", "weak"}));
    EXPECT_EQ(tasks[0].toObject()["flags"].toArray(), (QJsonArray{"too-easy"}));
    EXPECT_TRUE(tasks[4].toObject()["options"].isNull());

    // Task 4's options by text, the key first: the class chose 6, the key says 8.
    const QJsonArray options = tasks[3].toObject()["options"].toArray();
    ASSERT_EQ(options.size(), 3);
    const char* const texts[] = {"8", "6", "4"};
    const int chosen[] = {4, 5, 1};
    for (int o = 0; o < 3; ++o) {
        EXPECT_EQ(options[o].toObject()["text"].toString(), texts[o]);
        EXPECT_EQ(options[o].toObject()["chosen"].toInt(), chosen[o]);
        EXPECT_EQ(options[o].toObject()["right"].toBool(), o == 0);
    }
    const QJsonObject test = json["test"].toObject();
    EXPECT_NEAR(test["mean"].toDouble(), 3.4, 1e-4);
    EXPECT_NEAR(test["sd"].toDouble(), std::sqrt(1.84), 1e-4);
    EXPECT_NEAR(test["alpha"].toDouble(), 1.25 * (1 - 1.42 / 1.84), 1e-4);

    run = runTool(m_scratch, {"analyse", dir()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("половини"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ваги вчителя не враховано"), std::string::npos);
    EXPECT_NE(run.out.find("0,55"), std::string::npos);
    EXPECT_NE(run.out.find("хибний ключ?, слабке"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("альфа Кронбаха 0,29"), std::string::npos) << run.out;
}

// The export: one row per stored run, oldest first, every cell as a spreadsheet reads it.
TEST_F(StoredRunCommands, ExportWritesOneSpreadsheetRowPerStoredRun) {
    const ToolRun run = runTool(m_scratch, {"export", dir()});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 with a byte-order mark";
    const auto rows = parseCsv(run.out.substr(3));
    ASSERT_EQ(rows.size(), 12u);
    const std::vector<std::string> header = {
        "Файл",         "Учень",        "Клас",         "Дата",           "Час",
        "Режим",        "Оцінка",       "Відсоток",     "Витрачений час", "1: бали",
        "1: відповідь", "2: бали",      "2: відповідь", "3: бали",        "3: відповідь",
        "4: бали",      "4: відповідь", "5: бали",      "5: відповідь"};
    EXPECT_EQ(rows[0], header);
    // The Hint run, written a day earlier, comes first; it stores no tasks. Hint grades by the
    // share of errors: 120 − 120 / 6 · 2 = 80, 8 on the 12-point scale.
    const std::vector<std::string> hint = {
        "X500", "'=Учень 11", "", "04.09.2024", "13:00:00", "Підказка", "8", "67", "01:05", "",
        "",     "",           "", "",           "",         "",         "",  "",   ""};
    EXPECT_EQ(rows[1], hint);
    // Run 1 (5 of 6 points): the monitoring grade 120 − 120 / 6 · 1 = 100, 10 on the scale.
    const std::vector<std::string> first = {
        "a101",   "Учень 1", "10-А",  "05.09.2024", "08:00:00", "Контрольна робота",
        "10",     "84",      "12:34", "1",          "Київ",     "1",
        "Дніпро", "2",       "2; 3",  "0",          "6",        "1",
        "Париж"};
    EXPECT_EQ(rows[2], first);
    // Run 8, served backwards: the cells still follow the composed tasks.
    const std::vector<std::string> eighth = {
        "a108",  "Учень 8", "10-А",  "05.09.2024", "08:07:00", "Контрольна робота",
        "4",     "34",      "12:41", "1",          "Київ",     "0",
        "Десна", "0",       "4; 9",  "1",          "8",        "0",
        "Лондон"};
    EXPECT_EQ(rows[9], eighth);
    for (std::size_t r = 1; r < rows.size(); ++r)
        EXPECT_EQ(rows[r].size(), header.size()) << r;
}

// --xlsx writes a workbook instead (a zip package with the worksheet), nothing on the standard
// output but where it went.
TEST_F(StoredRunCommands, ExportWritesAnXlsxWorkbook) {
    const fs::path xlsx = m_scratch / "результати.xlsx";
    const ToolRun run = runTool(m_scratch, {"export", dir(), "--xlsx", xlsx.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("11 запусків"), std::string::npos) << run.out;
    const std::string bytes = readFile(xlsx);
    ASSERT_EQ(bytes.rfind("PK\x03\x04", 0), 0u);
    EXPECT_NE(bytes.find("xl/worksheets/sheet1.xml"), std::string::npos);
    // A folder that cannot take the file: refused, nothing left behind.
    const ToolRun bad =
        runTool(m_scratch, {"export", dir(), "--xlsx", (m_scratch / "нема" / "x.xlsx").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_FALSE(bad.err.empty());
}

// A stored run cut short: the others are exported and analysed, the damaged one is named and the
// status says the folder was not read whole.
TEST_F(StoredRunCommands, ADamagedRunIsNamedAndTheRestIsKept) {
    const std::string bytes = readFile(testFolder() / "a103.rez");
    writeFile(testFolder() / "a103.rez", bytes.substr(0, bytes.size() / 2));
    ToolRun run = runTool(m_scratch, {"export", dir()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("a103.rez: файл пошкоджено"), std::string::npos) << run.err;
    EXPECT_EQ(parseCsv(run.out.substr(3)).size(), 12u); // what was read of it stays in the table

    run = runTool(m_scratch, {"analyse", dir(), "--json"});
    EXPECT_EQ(run.status, 1);
    const QJsonObject json = parseJsonObject(run.out);
    EXPECT_EQ(json["runs"].toInt(), 9);
    EXPECT_EQ(json["leftOut"].toArray().size(), 1);
    EXPECT_NE(run.err.find("a103"), std::string::npos);

    EXPECT_EQ(runTool(m_scratch, {"export", (m_scratch / "нема").string()}).status, 1);
}
