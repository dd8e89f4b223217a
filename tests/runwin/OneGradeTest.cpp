// One grade everywhere: a run over all eight formats, answered partly right in the real main
// window, graded on screen, and graded again from what it wrote — `znannia-tool review` over its
// interactive file, `znannia-tool monitor` over the monitoring file and the general result file
// as `znannia-tool journal` reads it — must give the same score and grade.
#include "RunWindowSupport.h"
#include "TypedFormatsSupport.h"

#include "results/Grading.h"
#include "run/ui/RestorationBoard.h"

namespace znannia::runwin {
namespace {

using tool::testing::parseJsonObject;
using tool::testing::runTool;
using tool::testing::ScratchFolder;

std::vector<ComposedTask> everyFormat() {
    ComposedTask sequence;
    sequence.format = TaskFormat::Sequence;
    sequence.question = cp("Розташуйте за зростанням.");
    sequence.options = {"1", "2", "3", "4"};
    ComposedTask matching;
    // Options and matches pair up by position: "Україна" with "Київ", "Польща" with "Варшава".
    // "Берлін" belongs to neither and is there only as a distractor.
    matching.format = TaskFormat::Matching;
    matching.question = cp("Країна і столиця.");
    matching.options = {cp("Україна"), cp("Польща")};
    matching.matches = {cp("Київ"), cp("Варшава")};
    matching.extraRightItem = cp("Берлін");
    ComposedTask restoration;
    restoration.format = TaskFormat::Restoration;
    restoration.question = cp("Відновіть записи.");
    restoration.baseCount = 1;
    restoration.cells = "2+2=4 3+3=6";
    // Gap positions count the characters of `cells` from 1, the space included: in "2+2=4 3+3=6"
    // the 4 is character 5 and the 6 is character 11. The palette must hold both of these symbols
    // and also the 1 that answerPartly clicks as a wrong one.
    restoration.restorationGaps = {RestorationGap{5, '4', 0}, RestorationGap{11, '6', 0}};
    restoration.palette = "123456";
    return {single("Два плюс два?", {"три", "чотири", "п'ять"}, 2),
            choice(TaskFormat::MultipleChoice, "Прості числа?", {"2", "4", "7", "9"}, {1, 3}),
            choice(TaskFormat::MultipleChoiceCounted, "Два парні?", {"2", "3", "4", "5"}, {1, 3}),
            entryTask("Столиця і число.", {{"Місто", {"Київ"}}, {"Число", {"2"}}}),
            sequence,
            matching,
            restoration,
            completionTask("Доповніть.", "Дніпро — це ‹, Говерла — ‹.",
                           {{{"річка", "гора"}, 1}, {{"річка", "гора"}, 2}})};
}

/// Answers the task on show, partly right, and confirms it.
void answerPartly(RunWindow& w) {
    // Between them the branches must lose some points and keep others, so that the grade is
    // neither full nor empty. Windows are mostly found by their text, which does not depend on the
    // order in which they are shown.
    Session& s = w.session();
    TaskRecord& task = s.current();
    switch (task.format) {
    case TaskFormat::SingleChoice:
        w.clickWindow(w.windowWith("чотири"));
        break;
    case TaskFormat::MultipleChoice:
        // Of the right options 2 and 7 only the first is picked, together with the wrong 4: one
        // wrong pick and one miss.
        w.clickWindow(w.windowWith("2"));
        w.clickWindow(w.windowWith("4"));
        break;
    case TaskFormat::MultipleChoiceCounted:
        w.clickWindow(w.windowWith("2"));
        w.clickWindow(w.windowWith("4"));
        break;
    case TaskFormat::DirectEntry:
        // The first field is expected to have the focus when the task appears, so only the second
        // needs a click. The 3 typed there is wrong, as the key is 2.
        typeIntoFocus(QString::fromUtf8("Київ"));
        QTest::mouseClick(&w.run().answers().entries().field(2), Qt::LeftButton);
        typeIntoFocus(QStringLiteral("3"));
        break;
    case TaskFormat::Sequence:
        w.clickWindow(1);
        w.clickWindow(2);
        break;
    case TaskFormat::Matching:
        // Each drop-down gets the item whose text equals its key, so this task is answered right.
        // The signal is emitted directly because Qt sends activated() only for a user's choice; r
        // counts from 1 and the list index from 0, hence r - 1.
        for (int c = 1; c <= 2; ++c) {
            for (int r = 1; r <= task.itemCount; ++r)
                if (task.rightItems[static_cast<std::size_t>(r)] ==
                    task.keyTexts[static_cast<std::size_t>(c)])
                    Q_EMIT w.run().answers().matching().dropDown(c).activated(r - 1);
        }
        break;
    case TaskFormat::Restoration: {
        // The first gap right, the second wrong, clicked on the symbol keyboard as the pointer
        // rests at each.
        RestorationController& restoration = w.run().restoration();
        for (int g = 1; g <= 2; ++g) {
            // Fires the timer until it has nothing more to do, which brings the pointer to rest at
            // the gap. The click on the keyboard is meant for the gap where the pointer stands.
            while (restoration.pointerTimer().fire()) {
            }
            const std::uint8_t expected = s.restoration.gaps[static_cast<std::size_t>(g)].symbol;
            const SymbolKeyboardLayout& keys = restoration.board().keyboard();
            // The first gap gets its own symbol, 4, and the second gets 1 where 6 is expected.
            // Keys are numbered from 1, and 0 means that the keyboard has no such symbol.
            const int key = keys.keyFor(g == 1 ? expected : '1');
            ASSERT_NE(key, 0);
            QTest::mouseClick(&w.box(WindowControl::AnswerArea), Qt::LeftButton, {},
                              keys.keys[static_cast<std::size_t>(key - 1)].rect.center());
            w.run().settle();
        }
        EXPECT_EQ(s.run.errorPoints[static_cast<std::size_t>(s.run.position)], 1) << "one symbol lost";
        break;
    }
    case TaskFormat::Completion:
        // Both gaps get the first option of their lists. The key of the first gap is option 1 and
        // that of the second is option 2, so one gap is right and one is lost.
        chooseGapOption(w.run().answers().gaps().list(1), "річка");
        chooseGapOption(w.run().answers().gaps().list(2), "річка");
        break;
    }
    // An answer that does not arm OK would leave the run on the same task, so the test stops here
    // with the format's number.
    ASSERT_TRUE(w.state().okArmed) << static_cast<int>(task.format);
    w.ok();
}

class OneGrade : public testing::TestWithParam<WorkMode> {};

TEST_P(OneGrade, TheScreenTheReviewTheMonitoringAndTheGeneralResultAgree) {
    const WorkMode mode = GetParam();
    // The mode's number is part of the folder name, so the three instances of the test do not
    // share a name.
    RunFolder folder("one-grade-" + std::to_string(static_cast<int>(mode)));
    folder.writeDecor([](DecorSettings& d) { d.resultFile = "journal"; });
    TestSettings settings = settingsFor(mode);
    settings.showGrade = true;
    folder.addTest("Усі", everyFormat(), settings);
    RunWindow w(folder);
    w.openTest("Усі");
    w.registerPupil();
    std::vector<TaskFormat> served;
    while (w.state().running) {
        served.push_back(w.session().current().format);
        answerPartly(w);
        // Keeps the loop finite. A failed ASSERT in answerPartly returns only from that helper, so
        // the same task could come round again; the ninth pass ends the test.
        ASSERT_LE(served.size(), 8u);
    }
    ASSERT_EQ(served.size(), 8u);
    // Lost: a wrong pick and the missed 7, the wrong pick of the counted task, a line, the
    // misplaced windows, a symbol and a gap.
    EXPECT_GT(w.state().errorTotal, 5);
    // Together with the check above, this keeps the result between the extremes, where a mistake
    // in one of the graders could go unnoticed.
    EXPECT_LT(w.state().errorTotal, w.state().attemptedPoints);
    w.finishAtTheSign();
    const int score = w.state().score120;
    const int grade = w.state().grade;
    ASSERT_GT(grade, 0);
    // The expected grade comes from the score and the same scale the test was composed with, so
    // the screen is checked against the grading rule before the tools are checked against the
    // screen.
    EXPECT_EQ(grade, gradeOfScore(score, settings.gradingScale, false));

    ScratchFolder scratch;
    const std::string name = cp1251ToUtf8(w.model().result.shownName);
    const std::string testDir = folder.testFolder("Усі").string();

    const tool::testing::ToolRun review = runTool(scratch, {"review", testDir, name});
    ASSERT_EQ(review.status, 0) << review.err;
    const QJsonObject reviewed = parseJsonObject(review.out);
    EXPECT_EQ(reviewed["score120"].toInt(), score);
    EXPECT_EQ(reviewed["grade"].toInt(), grade);

    const tool::testing::ToolRun monitor = runTool(scratch, {"monitor", testDir});
    ASSERT_EQ(monitor.status, 0) << monitor.err;
    const QJsonArray runs = parseJsonObject(monitor.out)["runs"].toArray();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].toObject()["grade"].toInt(), grade);
    // Every task's percent, as the monitoring charts average them, is the run's own.
    const QJsonArray averages = parseJsonObject(monitor.out)["taskAverages"].toArray();
    const QJsonArray percents = reviewed["taskPercent"].toArray();
    ASSERT_EQ(averages.size(), percents.size());
    for (int t = 0; t < percents.size(); ++t)
        EXPECT_DOUBLE_EQ(averages[t].toDouble(), percents[t].toDouble()) << "task " << t + 1;

    // Modes whose rules write no general result have nothing more to compare, and the test passes
    // here for them.
    if (!resultRules(mode).writesGeneralResult) return;
    // The name "journal" comes from the resultFile setting given to writeDecor above; the two must
    // be changed together.
    const fs::path general = folder.path() / "REZULT" / "journal.Db";
    const tool::testing::ToolRun journal = runTool(scratch, {"journal", general.string()});
    ASSERT_EQ(journal.status, 0) << journal.err;
    const QJsonArray written = parseJsonObject(journal.out)["runs"].toArray();
    ASSERT_EQ(written.size(), 1);
    const QJsonObject run = written[0].toObject();
    EXPECT_EQ(run["score"].toInt(), score);
    // The grade is worked out here from the score read back from the general file, with the scale
    // of the test.
    EXPECT_EQ(gradeOfScore(run["score"].toInt(), settings.gradingScale, false), grade);
    const QJsonArray taskPercents = run["taskPercents"].toArray();
    ASSERT_EQ(taskPercents.size(), percents.size());
    for (int t = 0; t < percents.size(); ++t)
        EXPECT_EQ(taskPercents[t].toInt(), percents[t].toInt()) << "task " << t + 1;
}

INSTANTIATE_TEST_SUITE_P(RunWindow, OneGrade,
                         testing::Values(WorkMode::Training, WorkMode::ControlWork, WorkMode::Monitoring));

} // namespace
} // namespace znannia::runwin
