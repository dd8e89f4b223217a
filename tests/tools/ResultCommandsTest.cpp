// review, monitor and journal over result files the program's writer made, run as the built tool.
#include "ToolTestSupport.h"

#include "results/ResultTestSupport.h"

#include "platform/Cp1251.h"
#include "results/GeneralResultFile.h"
#include "results/Grading.h"
#include "results/ResultWriter.h"

#include <QJsonArray>

using namespace znannia;
using namespace znannia::tool::testing;
using znannia::testsupport::cp;
using znannia::testsupport::finishRun;
using znannia::testsupport::kServed;
using znannia::testsupport::openedSession;
using znannia::testsupport::ProgramFolder;

namespace {

// The name is plain ASCII, so unlike the Cyrillic pupil name it goes into the run without
// utf8ToCp1251. A spreadsheet would evaluate its leading "="; the gradebook test expects an
// apostrophe in front of it.
const std::string kInjected = "=HYPERLINK(\"x\")";

/// A test folder with two Control work runs written by the program: k507 and k600, whose
/// interactive file was deleted afterwards.
class ResultCommands : public ::testing::Test {
  protected:
    // Order matters here: k507 is written first, so m_scores[0] is its score and its record comes
    // first in the journal. The session lives for one turn of the loop, which is why its score is
    // copied out.
    void SetUp() override {
        for (const char* name : {"k507", "k600"}) {
            auto s = openedSession(m_folder, static_cast<std::int32_t>(WorkMode::ControlWork));
            // The std::string makes this a comparison of text; two const char* would be compared
            // as addresses.
            finishRun(*s, name == std::string("k507") ? utf8ToCp1251("Петренко Олена") : kInjected);
            s->resultName = name;
            ASSERT_TRUE(WriteRunResults(*s, m_result, m_decor, m_clock, m_link).ok());
            m_scores.push_back(s->run.score120);
        }
        // Just the run's own file goes. The record of k600 under REZULT stays, so review and
        // monitor lose the run while journal still lists two.
        fs::remove(m_folder.testFolder() / "k600.rez");
    }
    std::string testDir() const { return m_folder.testFolder().string(); }
    // Both runs land in this one file, which bears the name of the first run and the title of the
    // test.
    std::string journal() const { return (m_folder.root() / "REZULT" / "k507_Тест.Db").string(); }

    ProgramFolder m_folder{"tool-results"};
    ScratchFolder m_scratch;
    ResultState m_result;
    DecorSettings m_decor;
    // The CSV rows show this moment as 05.09.2024 and 08:03:01.
    FixedClock m_clock{{2024, 9, 5, 8, 3, 1}};
    testsupport::RecordingClient m_client;
    // Built from m_client, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    ResultServerLink m_link{m_client};
    std::vector<int> m_scores;
};

} // namespace

TEST_F(ResultCommands, ReviewPrintsTheStoredRunAndItsRecomputedGrade) {
    // The run is asked for in capitals and with its extension, though it was written as k507; the
    // header must still give the stored spelling.
    const ToolRun run = runTool(m_scratch, {"review", testDir(), "K507.REZ"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject json = parseJsonObject(run.out);
    const QJsonObject header = json["header"].toObject();
    EXPECT_EQ(header["resultName"].toString(), "k507");
    EXPECT_EQ(header["mode"].toInt(), 2);
    EXPECT_EQ(header["tasksReached"].toInt(), 7);
    EXPECT_EQ(header["pupilName"].toString(), "Петренко Олена");
    EXPECT_EQ(header["done"].toArray().size(), 8);
    const QJsonArray served = json["servedOrder"].toArray();
    ASSERT_EQ(served.size(), 8);
    // kServed is read from index 1 and the JSON array from 0, hence p - 1.
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(served[p - 1].toInt(), kServed[p]);
    EXPECT_EQ(json["slots"].toArray().size(), 8);
    // The grade is worked out anew from the stored answers, so it has to agree with the score the
    // session held when the run was written.
    EXPECT_EQ(json["score120"].toInt(), m_scores[0]);
    EXPECT_EQ(json["taskPercent"].toArray().size(), 8);
    EXPECT_TRUE(json.contains("grade") && json.contains("gradeShown") && json.contains("percentCorrect"));
}

TEST_F(ResultCommands, ReviewOfAMissingRunIsAnAccessError) {
    const ToolRun run = runTool(m_scratch, {"review", testDir(), "k600"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Ошибка доступа "), std::string::npos) << run.err;
}

TEST_F(ResultCommands, MonitorCountsOnlyRunsWhoseFileRemains) {
    ToolRun run = runTool(m_scratch, {"monitor", testDir()});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject json = parseJsonObject(run.out);
    const QJsonArray runs = json["runs"].toArray();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].toObject()["name"].toString(), "k507");
    EXPECT_EQ(json["taskAverages"].toArray().size(), 8);
    const QJsonObject bands = json["bands"].toObject();
    EXPECT_EQ(bands.size(), 4);
    // Whatever grade the run got, it must fall into exactly one of the four bands. A band missing
    // under its expected name reads as 0, so the sum would come out short.
    int counted = 0;
    for (const char* band : {"Низький", "Середній", "Достатній", "Високий"})
        counted += bands[QString::fromUtf8(band)].toInt();
    EXPECT_EQ(counted, 1);
    // With a single run left, the average is that run's own grade.
    EXPECT_DOUBLE_EQ(json["averageGrade"].toDouble(), runs[0].toObject()["grade"].toDouble());

    // The run file is still there, but without Monitor.dm the command has nothing to start from
    // and must fail.
    fs::remove(m_folder.testFolder() / "Monitor.dm");
    run = runTool(m_scratch, {"monitor", testDir()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Ошибка открытия файла БД."), std::string::npos) << run.err;
}

TEST_F(ResultCommands, JournalDecodesEveryRunAsJsonOrSpreadsheetRows) {
    ToolRun run = runTool(m_scratch, {"journal", journal()});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonArray runs = parseJsonObject(run.out)["runs"].toArray();
    ASSERT_EQ(runs.size(), 2);
    const QJsonObject first = runs[0].toObject();
    EXPECT_EQ(first["fileName"].toString(), "k507");
    EXPECT_EQ(first["institution"].toString(), "ЗОШ12");
    EXPECT_EQ(first["pupilClass"].toString(), " -");
    EXPECT_EQ(first["testName"].toString(), "Тест");
    EXPECT_EQ(first["taskPercents"].toArray().size(), 8);
    EXPECT_EQ(first["answers"].toArray()[0].toString(), "ans1");

    EXPECT_EQ(first["resultFile"].toString(), "k507_Тест.Db");
    // The command was given no more than the path of the journal, so it has to find the test and
    // its scale from there by itself.
    EXPECT_TRUE(first["testFound"].toBool());
    EXPECT_EQ(first["gradingScale"].toInt(), 12);
    EXPECT_EQ(first["grade"].toInt(), gradeOfScore(m_scores[0], 12, false));

    // The gradebook: the columns of export, the test, its scale, the score and the result file.
    run = runTool(m_scratch, {"journal", journal(), "--csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    // rfind with position 0 tests for a prefix: the output must open with the UTF-8 byte-order
    // mark. The substr(3) below drops it, otherwise it would stick to the first heading.
    ASSERT_EQ(run.out.rfind("\xEF\xBB\xBF", 0), 0u);
    const auto rows = parseCsv(run.out.substr(3));
    ASSERT_EQ(rows.size(), 3u);
    // Thirteen fixed columns and the pair of the first task, enough to show where the task columns
    // begin.
    const std::vector<std::string> head(rows[0].begin(), rows[0].begin() + 15);
    EXPECT_EQ(head, (std::vector<std::string>{"Файл", "Учень", "Клас", "Дата", "Час", "Режим", "Оцінка",
                                              "Відсоток", "Витрачений час", "Тест", "Шкала", "Бали (зі 120)",
                                              "Файл результатів", "1: %", "1: відповідь"}));
    // Each of the 8 tasks adds a percent and an answer: 13 + 16 = 29 columns.
    EXPECT_EQ(rows[0].size(), 13u + 2 * 8);
    // The percent is taken from the JSON output above, so both forms of the journal must show the
    // same figure.
    const std::vector<std::string> cells(rows[1].begin(), rows[1].begin() + 13);
    EXPECT_EQ(cells, (std::vector<std::string>{
                         "k507", "Петренко Олена", " -", "05.09.2024", "08:03:01", "Контрольна робота",
                         std::to_string(gradeOfScore(m_scores[0], 12, false)),
                         first["percentCorrect"].toVariant().toString().toStdString(), "12:34", "Тест", "12",
                         std::to_string(m_scores[0]), "k507_Тест.Db"}));
    // A name a spreadsheet would take for a formula stays text.
    EXPECT_EQ(rows[2][1], "'" + kInjected);
}

// Answer records read in the words of the test as it stands; every file of a REZULT folder in one
// table; a test the base does not hold is graded on the 12-point scale and said so.
TEST_F(ResultCommands, JournalGradebookMergesAFolderWithAnswersInWords) {
    // This record is encoded by hand, not played through a session, so that its answers cover a
    // different kind of task in each place. Text goes through cp because the file holds
    // Windows-1251.
    GeneralResultRun run;
    run.fileName = "k700";
    run.pupilName = cp("Коваль Іра");
    run.pupilClass = cp("7-Б");
    run.date = "06.09.24";
    run.time = "09:00:00";
    run.mode = 2;
    run.testName = cp("Тест");
    run.percentCorrect = 75;
    run.score = 60;
    run.taskPercents = {100, 50, 50, 0, 100, 100, 50, 50};
    // One answer code per task. Letters pick items by position, so "CAB" reads "c → a → b"; "|"
    // parts the fields of an entry task, and "_" is a place left empty, shown as a dash.
    run.answers = {"A", "AC", "5|_", "CAB", "BA", "=", "AB", "A_"};
    writeFile(m_folder.root() / "REZULT" / "other.Db",
              encodeGeneralResult(run, InstallSettings().resultShift));
    // The same run again under a test name the base does not hold; the answers stay equal, so the
    // two rows differ just in how they can be read.
    run.testName = cp("Зниклий");
    run.fileName = "k701";
    writeFile(m_folder.root() / "REZULT" / "zzz.Db", encodeGeneralResult(run, InstallSettings().resultShift));

    const ToolRun out = runTool(m_scratch, {"journal", (m_folder.root() / "REZULT").string(), "--csv"});
    ASSERT_EQ(out.status, 0) << out.err;
    const auto rows = parseCsv(out.out.substr(3));
    // The row numbers below rest on the order of the files: k507_Тест.Db fills rows 1 and 2,
    // other.Db row 3 and zzz.Db row 4.
    ASSERT_EQ(rows.size(), 1u + 2 + 1 + 1); // k507_Тест.Db (2 runs), other.Db, zzz.Db
    const std::vector<std::string>& words = rows[3];
    EXPECT_EQ(words[0], "k700");
    EXPECT_EQ(words[6], "6"); // 60 of 120 on the 12-point scale of the test
    EXPECT_EQ(words[12], "other.Db");
    // The answer of task t stands in column 12 + 2t: 14 for the first task, 28 for the eighth. The
    // odd columns between them hold the percents.
    const std::vector<std::string> answers = {words[14], words[16], words[18], words[20],
                                              words[22], words[24], words[26], words[28]};
    EXPECT_EQ(answers, (std::vector<std::string>{"Київ", "2; 4", "Сума: 5; Різниця: —", "c → a → b",
                                                 "Fe → мідь; Cu → залізо",
                                                 "'=" /* a formula sign stays text */, "x; z", "бачу; —"}));
    EXPECT_EQ(rows[4][9], "Зниклий");
    EXPECT_EQ(rows[4][14], "A"); // as stored
    // The unknown test is mentioned on the error output, yet the status above stays 0, since every
    // record could be read.
    EXPECT_NE(out.err.find("тест «Зниклий» не знайдено"), std::string::npos) << out.err;

    const fs::path xlsx = m_scratch / "журнал.xlsx";
    EXPECT_EQ(runTool(m_scratch, {"journal", (m_folder.root() / "REZULT").string(), "--xlsx", xlsx.string()})
                  .status,
              0);
    // A workbook is a zip package, and those begin with "PK".
    EXPECT_EQ(readFile(xlsx).rfind("PK", 0), 0u);
}

TEST_F(ResultCommands, JournalReportsACutFileAfterTheRunsBeforeTheCut) {
    const std::string bytes = readFile(journal());
    // Taking 100 bytes off the end cuts into the second record and leaves the first whole, so one
    // run is still printed although the status is 1.
    const fs::path cut = m_scratch / "cut.Db";
    znannia::tool::testing::writeFile(cut, bytes.substr(0, bytes.size() - 100));
    const ToolRun run = runTool(m_scratch, {"journal", cut.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(parseJsonObject(run.out)["runs"].toArray().size(), 1);
    EXPECT_NE(run.err.find("ends inside"), std::string::npos) << run.err;
    EXPECT_EQ(runTool(m_scratch, {"journal", (m_scratch / "none.Db").string()}).status, 1);
}
