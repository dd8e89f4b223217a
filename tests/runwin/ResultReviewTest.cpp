// The review of stored runs in the real main window: runs of every work mode written through the
// window and opened again from the Results list, redisplayed, stepped through with "=>" and by
// petal clicks, with the pupil's answers read back from what the window shows; the teacher's
// password for a stored Monitoring run; the pupils' names and the count of the Results list; a
// damaged or vanished result file; "Очистка " with a file that cannot be moved.
#include "RunWindowSupport.h"

#include "platform/DataFile.h"
#include "platform/gui/Fonts.h"
#include "results/ui/FlowerDiagram.h"
#include "run/ui/LetterDropDown.h"
#include "run/ui/LetterPanel.h"
#include "run/ui/MatchingListWindow.h"
#include "run/ui/RunColours.h"

#include "shell/PasswordPrompt.h"
#include <cstring>

namespace znannia::runwin {
namespace {

constexpr int kTeacherPassword = 31415;
constexpr const char* kPupil = "Петренко Іван";
constexpr std::uint64_t kShuffleSeed = 3; // serves the three tasks out of their composed order

ComposedTask sequenceTask() {
    ComposedTask t;
    t.format = TaskFormat::Sequence;
    t.question = cp("Розташуйте за зростанням.");
    t.options = {"1", "2", "3", "4"};
    return t;
}

ComposedTask matchingTask() {
    ComposedTask t;
    t.format = TaskFormat::Matching;
    t.question = cp("Країна і столиця.");
    t.options = {cp("Україна"), cp("Польща"), cp("Франція")};
    t.matches = {cp("Київ"), cp("Варшава"), cp("Париж")};
    t.extraRightItem = cp("Берлін");
    return t;
}

std::vector<ComposedTask> threeFormats() {
    return {single("Два плюс два?", {"три", "чотири", "п'ять"}, 2), sequenceTask(), matchingTask()};
}

/// What the pupil left at one position of the live run, to be read back in the review.
struct Answered {
    std::string question;
    int marked = 0;                 // choice: the window marked
    std::vector<std::string> order; // sequence: the windows' texts at OK
    std::vector<QString> letters;   // matching: the letters of items 1..3
};

/// Answers the task on show: the right choice window, one exchange of a sequence, or item 1 of a
/// matching task its own letter and items 2 and 3 each other's; then OK and what follows.
Answered answerTask(RunWindow& w) {
    const TaskRecord& task = w.session().current();
    Answered a;
    a.question = task.question;
    switch (familyOf(task.format)) {
    case FormatFamily::Choice:
        a.marked = w.windowWith("чотири");
        w.clickWindow(a.marked);
        break;
    case FormatFamily::Sequence:
        w.clickWindow(1);
        w.clickWindow(2);
        for (int i = 1; i <= task.itemCount; ++i)
            a.order.push_back(w.session().current().options[static_cast<std::size_t>(i)]);
        break;
    case FormatFamily::Matching: {
        auto letterOf = [&](int c) {
            for (int s = 1; s <= task.itemCount; ++s)
                if (task.rightItems[static_cast<std::size_t>(s)] ==
                    task.keyTexts[static_cast<std::size_t>(c)])
                    return s;
            return 0;
        };
        const int letters[] = {letterOf(1), letterOf(3), letterOf(2)};
        for (int c = 1; c <= 3; ++c)
            Q_EMIT w.run().answers().matching().dropDown(c).activated(letters[c - 1] - 1);
        for (int c = 1; c <= 3; ++c)
            a.letters.push_back(w.run().answers().matching().panel(c).letter());
        break;
    }
    default:
        ADD_FAILURE() << "no answer for this format";
    }
    w.ok();
    return a;
}

/// A run of the open test from the card to its results: every task answered as answerTask does.
std::vector<Answered> runToTheResults(RunWindow& w, int tasks) {
    w.registerPupil();
    std::vector<Answered> answered;
    for (int k = 1; k <= tasks; ++k)
        answered.push_back(answerTask(w));
    w.finishAtTheSign();
    return answered;
}

/// The step on show holds what the pupil answered there.
void expectStepShows(RunWindow& w, const Answered& a) {
    const TaskRecord& shown = w.run().answers().presentedTask();
    EXPECT_EQ(cp1251ToUtf8(shown.question), cp1251ToUtf8(a.question));
    if (a.marked != 0) {
        EXPECT_EQ(w.model().testSetCaption.text, "Одиничний вибір");
        // The marked window is tinted yellow (no blue left), the others are not.
        for (int i = 1; i <= shown.itemCount; ++i)
            EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(i)).b == 0, i == a.marked) << i;
    }
    for (std::size_t i = 0; i < a.order.size(); ++i)
        EXPECT_EQ(shown.options[i + 1], a.order[i]) << "sequence window " << i + 1;
    if (!a.letters.empty()) {
        MatchingListWindow& list = w.run().answers().matching().list();
        for (int tick = 0; list.opening() && tick < 1000; ++tick)
            list.animationTick();
        EXPECT_TRUE(list.isVisible());
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(w.run().answers().matching().panel(c).letter(),
                      a.letters[static_cast<std::size_t>(c - 1)])
                << "item " << c;
            EXPECT_FALSE(w.run().answers().matching().panel(c).arrowEnabled());
        }
    }
}

std::string storedName(RunWindow& w) {
    return cp1251ToUtf8(w.model().result.shownName);
}

TEST(ResultReview, StoredRunsWithTaskRecordsAreRedisplayedAndSteppedThrough) {
    struct Case {
        WorkMode mode;
        bool shuffled;
    };
    for (const Case c : {Case{WorkMode::Training, false}, Case{WorkMode::ControlWork, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RunFolder folder("review-" + std::to_string(static_cast<int>(c.mode)));
        folder.writeDecor();
        TestSettings settings = settingsFor(c.mode);
        settings.sorting = c.shuffled;
        folder.addTest("Огляд", threeFormats(), settings);
        RunWindow w(folder);
        w.session().random.pin(kShuffleSeed);
        w.openTest("Огляд");
        const std::vector<Answered> answered = runToTheResults(w, 3);
        // The shuffled run was served out of the composed order.
        if (c.shuffled) {
            EXPECT_NE(answered[0].question, threeFormats()[0].question);
        }
        const int liveGrade = w.state().grade;
        const int liveErrors = w.state().errorTotal;
        const std::string name = storedName(w);

        // The Results list has the run at once, with the pupil beside its name.
        EXPECT_EQ(w.model().captions[MenuCaption::Results].text, "Результат 1");
        EXPECT_EQ(w.model().captions[MenuCaption::Results].colour, CaptionColour::Navy);
        w.openResults();
        const int entry = w.resultsEntry(name);
        ASSERT_NE(entry, 0);
        EXPECT_EQ(w.model().menu.dropDown[entry].note, kPupil);
        w.cues.clear();
        w.chooseEntry(name);
        w.settleReview();

        ASSERT_TRUE(w.model().result.storedRunShown);
        EXPECT_TRUE(w.messages.empty());
        EXPECT_EQ(w.state().errorTotal, liveErrors);
        EXPECT_EQ(w.state().grade, liveGrade);
        EXPECT_TRUE(w.cuePlayed(std::to_string(liveGrade))) << "the grade's sound";
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(w.petal(k), kPetalAnsweredColour) << k;
        EXPECT_TRUE(w.box(WindowControl::SkipButton).isVisible());
        EXPECT_EQ(w.model().testSetCaption.text, "Набір");

        // "=>" shows each served position with the pupil's answers; its petal turns the replay colour.
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(k);
            w.pressSkip();
            w.run().settle();
            ASSERT_EQ(w.state().position, k);
            EXPECT_EQ(w.petal(k), kPetalReplayColour);
            expectStepShows(w, answered[static_cast<std::size_t>(k - 1)]);
        }
        // The last step: "=>" goes no further, and the stored run's sign does not turn.
        w.pressSkip();
        w.run().settle();
        EXPECT_EQ(w.state().position, 3);
        EXPECT_FALSE(w.run().endSignTurning());

        // A petal click shows that step; the other petals are answered again.
        w.clickPetal(2);
        w.run().settle();
        ASSERT_EQ(w.state().position, 2);
        EXPECT_EQ(w.petal(2), kPetalReplayColour);
        EXPECT_EQ(w.petal(1), kPetalAnsweredColour);
        EXPECT_EQ(w.petal(3), kPetalAnsweredColour);
        expectStepShows(w, answered[1]);
        w.pressSkip();
        w.run().settle();
        EXPECT_EQ(w.state().position, 3);
        expectStepShows(w, answered[2]);

        // The next pupil opens the test again: a live run, not the stored one, ends at the sign.
        w.openTest("Огляд");
        EXPECT_FALSE(w.model().result.storedRunShown);
        runToTheResults(w, 3);
        EXPECT_EQ(w.model().captions[MenuCaption::Results].text, "Результат 2");
    }
}

TEST(ResultReview, TotalsOnlyRunsShowTheirGradeAndAreNotSteppedThrough) {
    for (const WorkMode mode : {WorkMode::Hint, WorkMode::Credit}) {
        SCOPED_TRACE(static_cast<int>(mode));
        RunFolder folder("totals-" + std::to_string(static_cast<int>(mode)));
        folder.writeDecor();
        folder.addTest("Підсумок",
                       {single("Два плюс два?", {"три", "чотири", "п'ять"}, 2),
                        single("Двічі два?", {"чотири", "шість"}, 1)},
                       settingsFor(mode));
        RunWindow w(folder);
        w.openTest("Підсумок");
        runToTheResults(w, 2);
        const std::string name = storedName(w);
        w.cues.clear();
        w.openStoredRun(name);

        EXPECT_EQ(w.state().errorTotal, 0);
        EXPECT_EQ(w.state().grade, 12);
        EXPECT_TRUE(w.cuePlayed("12"));
        EXPECT_EQ(w.petal(1), kPetalAnsweredColour);
        EXPECT_EQ(w.petal(2), kPetalAnsweredColour);
        if (mode == WorkMode::Credit) {
            EXPECT_EQ(w.state().creditAttempt, 1);
        }
        // "=>" is there but does nothing, and so does a petal.
        EXPECT_TRUE(w.box(WindowControl::SkipButton).isVisible());
        w.pressSkip();
        w.clickPetal(1);
        w.run().settle();
        EXPECT_EQ(w.state().position, 0);
        EXPECT_EQ(w.petal(1), kPetalAnsweredColour);
        // The stored run holds the slots: OK starts nothing until the test is opened again.
        w.ok();
        EXPECT_FALSE(w.state().running);
        EXPECT_FALSE(w.run().card().shown());
    }
}

TEST(ResultReview, AStoredMonitoringRunWaitsForThePasswordAndIsThenShownAsControlWork) {
    RunFolder folder("review-monitoring");
    folder.writeDecor();
    TestSettings settings = settingsFor(WorkMode::Monitoring);
    settings.password = kTeacherPassword;
    folder.addTest("Моніторинг", threeFormats(), settings);
    RunWindow w(folder);
    w.openTest("Моніторинг");
    const std::vector<Answered> answered = runToTheResults(w, 3);
    const std::string name = storedName(w);
    w.cues.clear();
    w.openStoredRun(name);

    // No grade, no "=>", no petal steps: a pupil sees nothing of the answers.
    EXPECT_TRUE(w.cuePlayed("Last"));
    EXPECT_FALSE(w.box(WindowControl::SkipButton).isVisible());
    w.clickPetal(1);
    w.run().settle();
    EXPECT_EQ(w.state().position, 0);

    // The chart asks for the password first.
    MenuCommands& menu = w.window->menu();
    QLineEdit& box = menu.passwordPrompt().box();
    ASSERT_TRUE(menu.StoredRunChart());
    ASSERT_TRUE(box.isVisible());
    EXPECT_FALSE(w.window->monitoring().isVisible());
    struct Typing {
        const char* keys;
        int key;           // or a key without text
        const char* typed; // what the prompt holds afterwards
    };
    const Typing typings[] = {
        {"3141", 0, "3141"},          // digits are kept, each shown as the masking symbol
        {"", Qt::Key_Left, "3141"},   // navigation keys do nothing
        {"", Qt::Key_Delete, "3141"}, // nor do editing keys
        {"", Qt::Key_Backspace, ""},  // backspace empties the box
        {"98765", 0, "98765"},        // five digits
        {"4", 0, ""},                 // a sixth empties it
        {"12a", 0, ""},               // so does any other character
        {"31", 0, "31"},
    };
    for (const Typing& t : typings) {
        if (*t.keys) QTest::keyClicks(&box, t.keys);
        if (t.key) QTest::keyClick(&box, static_cast<Qt::Key>(t.key));
        EXPECT_EQ(w.model().menu.password.typed(), t.typed) << t.keys << t.key;
        EXPECT_EQ(box.text(), fonts::displayText("Webdings", std::string(std::strlen(t.typed), '=')))
            << t.keys << t.key;
        EXPECT_TRUE(box.isVisible());
        EXPECT_FALSE(w.model().shell.resultsUnlocked);
    }
    QTest::keyClick(&box, Qt::Key_Backspace);
    w.cues.clear();
    QTest::keyClicks(&box, "31415");
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(w.model().shell.resultsUnlocked);
    // The run is redisplayed as Control work: its grade sounds, "=>" steps, the chart follows.
    w.settleReview();
    EXPECT_EQ(w.state().workMode(), WorkMode::ControlWork);
    EXPECT_TRUE(w.cuePlayed(std::to_string(w.state().grade)));
    EXPECT_TRUE(w.window->monitoring().isVisible());
    EXPECT_TRUE(w.box(WindowControl::SkipButton).isVisible());
    w.window->monitoring().hide();
    w.pressSkip();
    w.run().settle();
    ASSERT_EQ(w.state().position, 1);
    expectStepShows(w, answered[0]);
    // Once given, the password is not asked again for this run.
    ASSERT_TRUE(menu.StoredRunChart());
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(w.window->monitoring().isVisible());
    // Opening the run again takes the password back.
    w.window->monitoring().hide();
    w.openStoredRun(name);
    EXPECT_FALSE(w.model().shell.resultsUnlocked);
    EXPECT_FALSE(w.box(WindowControl::SkipButton).isVisible());
    ASSERT_TRUE(menu.StoredRunChart());
    EXPECT_TRUE(box.isVisible());
}

TEST(ResultReview, ADamagedOrVanishedResultFileIsReportedAndTheWindowStaysUsable) {
    RunFolder folder("review-damaged");
    folder.writeDecor();
    folder.addTest("Пошкоджений", threeFormats(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Пошкоджений");
    const std::vector<Answered> answered = runToTheResults(w, 3);
    const std::string name = storedName(w);
    const fs::path test = folder.testFolder("Пошкоджений");
    const std::string bytes = *readFileBytes(test / (name + ".rez"));
    // A copy cut inside the second task's record, and one with a task number that cannot be.
    std::ofstream(test / "T101.rez", std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);
    std::string wrong = bytes;
    const std::size_t firstRecord = wrong.find("09:30:00\r\n") + 10; // after the time of writing
    ASSERT_LT(firstRecord, wrong.size());
    wrong.replace(firstRecord, wrong.find("\r\n", firstRecord) - firstRecord, "99");
    std::ofstream(test / "T102.rez", std::ios::binary) << wrong;
    w.openTest("Пошкоджений");

    for (const char* damaged : {"T101", "T102"}) {
        SCOPED_TRACE(damaged);
        w.messages.clear();
        w.openStoredRun(damaged);
        ASSERT_EQ(w.messages.size(), 1u);
        EXPECT_NE(w.messages[0].find("Помилка введення-виведення: рядок"), std::string::npos)
            << w.messages[0];
        // What was read is on display, and the window goes on: the good run opens next.
        EXPECT_TRUE(w.model().result.storedRunShown);
        w.messages.clear();
        w.openStoredRun(name);
        EXPECT_TRUE(w.messages.empty());
        w.pressSkip();
        w.run().settle();
        expectStepShows(w, answered[0]);
    }

    // A file that went away after the list was made: "Ошибка доступа ".
    w.openResults();
    fs::remove(test / "T101.rez");
    w.chooseEntry("T101");
    w.settleReview();
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0], "Ошибка доступа ");
    EXPECT_FALSE(w.model().result.storedRunShown);
    w.openTest("Пошкоджений");
    EXPECT_TRUE(w.state().okArmed);
}

TEST(ResultReview, ClearingMovesTheResultsAsideAndAFileThatCannotBeMovedStays) {
    RunFolder folder("review-clear");
    folder.writeDecor();
    folder.addTest("Очистка", threeFormats(), settingsFor(WorkMode::Training));
    RunWindow w(folder, QSize(1024, 768), RunWindow::Timers::Manual, [](MainWindow::Options& o) {
        o.moveResultFile = [](const fs::path& from, const fs::path& to) {
            if (from.extension() == ".dm") return false; // held open by another program
            fs::rename(from, to);
            return true;
        };
    });
    w.openTest("Очистка");
    const std::vector<Answered> answered = runToTheResults(w, 3);
    const std::string name = storedName(w);
    const fs::path test = folder.testFolder("Очистка");
    const std::string monitor = *readFileBytes(test / "Monitor.dm");

    w.openResults();
    w.chooseEntry(kClearEntry); // the factory password: at once
    const fs::path aside = test / "Очищено 2026-12-21 09-30-00";
    ASSERT_EQ(w.messages.size(), 2u);
    EXPECT_EQ(w.messages[0], "Помилка");
    EXPECT_NE(w.messages[1].find(aside.string()), std::string::npos) << w.messages[1];
    EXPECT_NE(w.messages[1].find("Не перенесено файлів: 1"), std::string::npos) << w.messages[1];
    // Nothing is lost: the run is in the dated folder, the monitoring file where it was.
    EXPECT_TRUE(fs::exists(aside / (name + ".rez")));
    EXPECT_FALSE(fs::exists(test / (name + ".rez")));
    EXPECT_EQ(*readFileBytes(test / "Monitor.dm"), monitor);
    EXPECT_EQ(w.model().captions[MenuCaption::Results].text, "Результат");
    EXPECT_EQ(w.model().captions[MenuCaption::Results].colour, CaptionColour::Grey);
    // The captions to its right move up to it.
    const QRect results = w.caption("Результат").geometry();
    EXPECT_EQ(w.caption("Оформлення").x(), results.x() + results.width() + w.model().scale().sx(20));

    // Moving the file back restores the run.
    fs::rename(aside / (name + ".rez"), test / (name + ".rez"));
    w.openTest("Очистка");
    EXPECT_EQ(w.model().captions[MenuCaption::Results].text, "Результат 1");
    w.messages.clear();
    w.openStoredRun(name);
    EXPECT_TRUE(w.messages.empty());
    w.pressSkip();
    w.run().settle();
    expectStepShows(w, answered[0]);
}

} // namespace
} // namespace znannia::runwin
