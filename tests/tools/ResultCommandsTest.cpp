// review, monitor and journal over result files the program's writer made, run as the built tool.
#include "ToolTestSupport.h"

#include "results/ResultTestSupport.h"

#include "platform/Cp1251.h"
#include "results/ResultWriter.h"

#include <QJsonArray>

using namespace znannia;
using namespace znannia::tool::testing;
using znannia::testsupport::finishRun;
using znannia::testsupport::kServed;
using znannia::testsupport::openedSession;
using znannia::testsupport::ProgramFolder;

namespace {

const std::string kInjected = "=HYPERLINK(\"x\")";

/// A test folder with two Control work runs written by the program: k507 and k600, whose
/// interactive file was deleted afterwards.
class ResultCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"k507", "k600"}) {
            auto s = openedSession(m_folder, static_cast<std::int32_t>(WorkMode::ControlWork));
            finishRun(*s, name == std::string("k507") ? utf8ToCp1251("Петренко Олена") : kInjected);
            s->resultName = name;
            ASSERT_TRUE(WriteRunResults(*s, m_result, m_decor, m_clock, m_link).ok());
            m_scores.push_back(s->run.score120);
        }
        fs::remove(m_folder.testFolder() / "k600.rez");
    }
    std::string testDir() const { return m_folder.testFolder().string(); }
    std::string journal() const { return (m_folder.root() / "REZULT" / "k507_Тест.Db").string(); }

    ProgramFolder m_folder{"tool-results"};
    ScratchFolder m_scratch;
    ResultState m_result;
    DecorSettings m_decor;
    FixedClock m_clock{{2024, 9, 5, 8, 3, 1}};
    testsupport::RecordingClient m_client;
    ResultServerLink m_link{m_client};
    std::vector<int> m_scores;
};

} // namespace

TEST_F(ResultCommands, ReviewPrintsTheStoredRunAndItsRecomputedGrade) {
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
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(served[p - 1].toInt(), kServed[p]);
    EXPECT_EQ(json["slots"].toArray().size(), 8);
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
    int counted = 0;
    for (const char* band : {"Низький", "Середній", "Достатній", "Високий"})
        counted += bands[QString::fromUtf8(band)].toInt();
    EXPECT_EQ(counted, 1);
    EXPECT_DOUBLE_EQ(json["averageGrade"].toDouble(), runs[0].toObject()["grade"].toDouble());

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

    run = runTool(m_scratch, {"journal", journal(), "--csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> rows;
    for (std::size_t start = 0, end; (end = run.out.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        rows.push_back(run.out.substr(start, end - start));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].rfind("fileName,institution,password,elapsedSeconds,time,mode", 0), 0u);
    EXPECT_NE(rows[0].find(",task8,answer1,"), std::string::npos);
    EXPECT_EQ(rows[1].rfind("k507,ЗОШ12,,754,08:03:01,2,1,1,Петренко Олена, -,05.09.24,Тест,", 0), 0u)
        << rows[1];
    // A name a spreadsheet would take for a formula stays text.
    EXPECT_NE(rows[2].find(",\"'=HYPERLINK(\"\"x\"\")\","), std::string::npos) << rows[2];
}

TEST_F(ResultCommands, JournalReportsACutFileAfterTheRunsBeforeTheCut) {
    const std::string bytes = readFile(journal());
    const fs::path cut = m_scratch / "cut.Db";
    znannia::tool::testing::writeFile(cut, bytes.substr(0, bytes.size() - 100));
    const ToolRun run = runTool(m_scratch, {"journal", cut.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(parseJsonObject(run.out)["runs"].toArray().size(), 1);
    EXPECT_NE(run.err.find("ends inside"), std::string::npos) << run.err;
    EXPECT_EQ(runTool(m_scratch, {"journal", (m_scratch / "none.Db").string()}).status, 1);
}
