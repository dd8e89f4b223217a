// Interrupted runs in the real main window: the journal beside the test while the run goes on and
// gone with its results; the offer at start-up and when the test is opened, resumed, discarded
// with the teacher's password or put off; a damaged journal reported; and a finished run nobody
// clicked written once, whichever way the program leaves its end screen.
#include "RunWindowSupport.h"

#include "results/ui/FlowerDiagram.h"
#include "run/formats/choice/ChoiceFormat.h"
#include "shell/ResumeDialog.h"

namespace znannia::runwin {
namespace {

// The last argument of single() is the number, counted from 1, of the right option: 2 names
// "чотири" in the first task. Tests here rely on there being three tasks of one point each: two
// answers leave the run on task 3 with 2 points attempted, and a third answer brings up the end
// screen.
std::vector<ComposedTask> threeSingles() {
    return {single("Два плюс два?", {"три", "чотири", "п'ять"}, 2),
            single("Столиця України?", {"Київ", "Львів"}, 1),
            single("Скільки днів у тижні?", {"сім", "шість", "вісім", "п'ять"}, 1)};
}

/// Marks the right (or a wrong) window of the current choice task and presses OK.
void answer(RunWindow& w, bool right) {
    // The windows are looked up by windowIsRight rather than by fixed numbers, so the helper does
    // not depend on where the right option stands on screen. The marks come first and ok() last,
    // because OK confirms what is marked.
    const TaskRecord& task = w.session().current();
    for (int i = 1; i <= task.itemCount; ++i) {
        if (windowIsRight(task, i) == right) {
            w.clickWindow(i);
            // One mark is enough for a single choice, and one wrong window is enough to spoil any
            // answer. Only a right answer to a task with several right windows goes on, since each
            // of them must be marked.
            if (task.format == TaskFormat::SingleChoice || !right) break;
        }
    }
    w.ok();
}

// The ending is compared with the end of the whole file name, not searched for inside it. So
// ".jrn" does not match "x.jrn.discarded" or "x.jrn.damaged", and the tests can tell a live
// journal from one set aside. The order of the paths found is that of the directory iterator,
// which is unspecified.
std::vector<fs::path> filesEndingIn(const fs::path& folder, const std::string& ending) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().ends_with(ending)) found.push_back(entry.path());
    return found;
}

/// A window whose offers of interrupted runs are answered by `answers` in turn (then "later"),
/// each offer kept in `offers`.
struct Offers {
    // Used up from the front, one for each offer. A test may refill it after the window is built,
    // because the callback reads it only when an offer comes.
    std::vector<ResumeAnswer> answers;
    std::vector<ResumeOfferText> offers;
    // Runs parallel to `offers` and `passwordNeeded`: the same index in all three describes the
    // same offer. False stands for an offer made at start-up, true for one made when the test is
    // opened.
    std::vector<bool> atOpening;
    std::vector<bool> passwordNeeded;

    // The callback captures `this`, so the Offers object must stay in place and outlive the
    // window. That is why the tests declare it before their RunWindow.
    std::function<void(MainWindow::Options&)> adjust() {
        return [this](MainWindow::Options& o) {
            o.askResume = [this](const ResumeOffer& offer) {
                offers.push_back(resumeOfferText(*offer.run, offer.passwordNeeded));
                atOpening.push_back(offer.atOpening);
                passwordNeeded.push_back(offer.passwordNeeded);
                // With nothing left in the list the default answer is given. It is the "later"
                // answer: the test stays closed and its journal stays for the next offer.
                if (answers.empty()) return ResumeAnswer{};
                const ResumeAnswer a = answers.front();
                answers.erase(answers.begin());
                return a;
            };
        };
    }
};

ResumeAnswer resume() {
    return {ResumeAnswer::Kind::Resume, {}};
}
ResumeAnswer discard(const char* password) {
    return {ResumeAnswer::Kind::Discard, password};
}

/// A run of "Тренінг" begun and two tasks answered (the first right, the second wrong); then the
/// window goes as a crash takes it: the journal stays as it was written.
std::string interruptedRun(const RunFolder& folder) {
    // The window is local and is destroyed at the return with no finish and no stop, which is what
    // leaves the journal behind. The returned name is in CP1251: callers convert it before
    // building a path, but compare it unconverted with session().resultName.
    RunWindow w(folder);
    w.openTest("Тренінг");
    w.registerPupil();
    answer(w, true);
    answer(w, false);
    w.seconds(4);
    return w.session().resultName;
}

/// "Тест", then the test's entry, and the dispatcher's tick.
void chooseTest(RunWindow& w, const std::string& name) {
    // An ASSERT that fails in this helper returns only from the helper, so the calling test goes
    // on to its own checks.
    QLabel& test = w.caption("Тест");
    // The pointer first goes to the middle of the window, so that the next move comes onto the
    // caption from elsewhere, wherever an earlier call left it.
    QTest::mouseMove(w.window.get(), QPoint(w.window->width() / 2, w.window->height() / 2));
    QTest::mouseMove(&test, QPoint(5, 5));
    QTest::mouseClick(&test, Qt::LeftButton, {}, QPoint(5, 5));
    const DropDownMenu& menu = w.model().menu.dropDown;
    // Entries are numbered from 1, which leaves 0 free to mean that the name is not among the
    // shown entries.
    int entry = 0;
    for (int n = 1; n <= kListEntries; ++n)
        if (menu[n].shown && menu[n].text == name) entry = n;
    ASSERT_NE(entry, 0) << name;
    const Box b = dropDownLabelBox(menu, entry);
    QTest::mouseClick(&w.window->menu().dropDownWindow(), Qt::LeftButton, {}, QPoint(b.left + 3, b.top + 3));
    // The opening happens later than the click, through the dispatcher and a follow-up. Both must
    // be at rest before the caller reads the session; otherwise it would see the state from before
    // the choice.
    ASSERT_TRUE(pumpUntil(
        [&] { return !w.window->menu().dispatcherArmed() && !w.window->menu().openFollowUpArmed(); }));
}

std::string fact(const ResumeOfferText& offer, const std::string& label) {
    for (const auto& [l, v] : offer.facts)
        if (l == label) return v;
    return "<none>";
}

} // namespace

TEST(RunJournalWindow, TheJournalLiesBesideTheTestWhileTheRunGoesOnAndGoesWithItsResults) {
    RunFolder folder("journal");
    folder.writeDecor();
    folder.addTest("Тренінг", threeSingles(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Тренінг");
    // The result name is already set once the test is open, so the journal's path is known before
    // there is a journal. This lets the test check that the file is absent while the card is on
    // show.
    const fs::path journal = folder.testFolder("Тренінг") / (cp1251ToUtf8(w.session().resultName) + ".jrn");
    w.ok(); // the card: no run yet, no journal
    EXPECT_FALSE(fs::exists(journal));
    // The name is typed by hand instead of through registerPupil, so that the journal can be
    // checked on both sides of the OK that starts the run.
    typeText(w.run().card().nameBox(), QString::fromUtf8("петренко іван"));
    w.ok();
    ASSERT_TRUE(fs::exists(journal));
    // Each call reads the file from disk again, so it counts what has already been written while
    // the window is still open, not what the window holds in memory.
    const auto records = [&journal] {
        return ReplayJournal(readFileBytes(journal).value_or("")).run.steps.size();
    };
    // The start of the run is the first record. The clock's second and the answer then add one
    // each: 1 + 2 = 3.
    EXPECT_EQ(records(), 1u);
    w.seconds(1);
    answer(w, true);
    EXPECT_EQ(records(), 3u) << "the clock's second and the answer";
    answer(w, true);
    answer(w, false);
    ASSERT_TRUE(w.run().endSignTurning());
    EXPECT_TRUE(fs::exists(journal)) << "the finished run waits for its results";
    w.finishAtTheSign();
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(filesEndingIn(folder.testFolder("Тренінг"), ".rez").size(), 1u);
    EXPECT_TRUE(w.messages.empty());
}

TEST(RunJournalWindow, ARunThePupilStopsLeavesNoJournal) {
    RunFolder folder("stopped");
    folder.writeDecor();
    folder.addTest("Тренінг", threeSingles(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Тренінг");
    w.registerPupil();
    answer(w, true);
    const fs::path test = folder.testFolder("Тренінг");
    // The journal must be seen here first; otherwise its absence at the end would not show that
    // stopping the run removed it.
    ASSERT_EQ(filesEndingIn(test, ".jrn").size(), 1u);
    w.clickCaption("Вихід"); // StopRun: " Тест перервано", neither written nor kept
    w.run().settle();
    EXPECT_EQ(w.state().errorTotal, kInterruptedRun);
    EXPECT_TRUE(filesEndingIn(test, ".jrn").empty());
    EXPECT_TRUE(filesEndingIn(test, ".rez").empty());
}

TEST(RunJournalWindow, AtStartUpTheInterruptedRunIsOfferedAndResumesWhereItWas) {
    RunFolder folder("resume");
    folder.writeDecor();
    folder.addTest("Тренінг", threeSingles(), settingsFor(WorkMode::Training));
    const std::string name = interruptedRun(folder);

    Offers offers;
    offers.answers = {resume()};
    // The offer is made while the window is being constructed, so the answer has to be in the list
    // and the callback in the options before this line.
    RunWindow w(folder, QSize(1024, 768), RunWindow::Timers::Manual, offers.adjust());
    ASSERT_EQ(offers.offers.size(), 1u);
    const ResumeOfferText& offer = offers.offers[0];
    EXPECT_EQ(offer.headline, "Роботу з тестом «Тренінг» перервано");
    EXPECT_EQ(fact(offer, "Учень:"), "Петренко Іван, клас 10-Б");
    EXPECT_EQ(fact(offer, "Виконано завдань:"), "2 з 3");
    EXPECT_EQ(fact(offer, "Час роботи:"), "5 с із 30 хв");
    EXPECT_EQ(fact(offer, "Файл результату:"), cp1251ToUtf8(name));
    EXPECT_FALSE(offers.atOpening[0]);
    EXPECT_TRUE(offers.passwordNeeded[0]);

    // The run as it was: the third task, the pupil, the petals, the time, the result name.
    EXPECT_TRUE(w.session().testLoaded);
    EXPECT_EQ(w.session().resultName, name);
    // Two of the three tasks were answered, one right and one wrong: the run stands at task 3 with
    // 2 points attempted and 1 lost.
    EXPECT_EQ(w.state().position, 3);
    EXPECT_EQ(w.state().elapsedSeconds, 5);
    EXPECT_EQ(w.state().attemptedPoints, 2);
    EXPECT_EQ(w.state().errorTotal, 1);
    EXPECT_EQ(w.state().pupilName, cp("Петренко Іван"));
    EXPECT_TRUE(w.run().clockTimer().armed());
    EXPECT_EQ(w.petal(1), kPetalAnsweredColour);
    EXPECT_EQ(w.petal(2), kPetalAnsweredColour);
    EXPECT_EQ(w.petal(3), kPetalChosenColour);
    EXPECT_EQ(w.model().captions[MenuCaption::Test].colour, CaptionColour::Grey);
    EXPECT_EQ(w.session().current().question, cp("Скільки днів у тижні?"));
    EXPECT_TRUE(w.state().answerComplete == false && w.session().answerAreaEnabled);

    answer(w, true);
    w.finishAtTheSign();
    // The path is built from the name the first window gave the run, so this also shows that the
    // resumed run writes its results under the old name.
    const fs::path rez = folder.testFolder("Тренінг") / (cp1251ToUtf8(name) + ".rez");
    ASSERT_TRUE(fs::exists(rez));
    EXPECT_TRUE(filesEndingIn(folder.testFolder("Тренінг"), ".jrn").empty());
    EXPECT_TRUE(w.messages.empty());
}

TEST(RunJournalWindow, DiscardingTakesTheTeachersPasswordUnlessTheInstallationLetsAnyone) {
    RunFolder folder("discard");
    folder.writeDecor();
    TestSettings settings = settingsFor(WorkMode::Training);
    settings.password = 12345;
    folder.addTest("Тренінг", threeSingles(), settings);
    interruptedRun(folder);
    const fs::path test = folder.testFolder("Тренінг");
    {
        Offers offers;
        // A wrong password must leave everything as it was: the journal keeps its name, and the
        // next block is offered the same run.
        offers.answers = {discard("54321")};
        RunWindow w(folder, QSize(1024, 768), RunWindow::Timers::Manual, offers.adjust());
        ASSERT_EQ(w.messages.size(), 1u);
        EXPECT_EQ(w.messages[0], "Пароль неправильний: прогін не відкинуто.");
        EXPECT_FALSE(w.session().testLoaded);
        EXPECT_EQ(filesEndingIn(test, ".jrn").size(), 1u);
    }
    {
        Offers offers;
        offers.answers = {discard("12345")};
        RunWindow w(folder, QSize(1024, 768), RunWindow::Timers::Manual, offers.adjust());
        EXPECT_TRUE(w.messages.empty());
        EXPECT_FALSE(w.session().testLoaded);
        EXPECT_TRUE(filesEndingIn(test, ".jrn").empty());
        // Discarding renames the journal instead of deleting it, so the pupil's work can still be
        // found in the test's folder.
        EXPECT_EQ(filesEndingIn(test, ".jrn.discarded").size(), 1u);
    }
    // An installation that lets the pupil discard asks for no password.
    interruptedRun(folder);
    fs::create_directories(folder.path() / "Decor");
    // The temporary stream is closed at the end of this statement, so the setting is on disk
    // before the window below is built.
    std::ofstream(folder.path() / "Decor" / "install.ini") << "[install]\r\npupilDiscardsRun=1\r\n";
    Offers offers;
    offers.answers = {discard("")};
    RunWindow w(folder, QSize(1024, 768), RunWindow::Timers::Manual, offers.adjust());
    // One offer, although a journal discarded earlier still lies in the folder: the
    // ".jrn.discarded" ending takes a run out of the offers.
    ASSERT_EQ(offers.passwordNeeded.size(), 1u);
    EXPECT_FALSE(offers.passwordNeeded[0]);
    EXPECT_TRUE(filesEndingIn(test, ".jrn").empty());
    // One from the block above and one from now; the second discard has not overwritten the first.
    EXPECT_EQ(filesEndingIn(test, ".jrn.discarded").size(), 2u);
}

TEST(RunJournalWindow, OpeningTheTestOffersItsInterruptedRunAndLaterKeepsTheTestClosed) {
    RunFolder folder("opening");
    folder.writeDecor();
    folder.addTest("Тренінг", threeSingles(), settingsFor(WorkMode::Training));
    folder.addTest("Інший", threeSingles(), settingsFor(WorkMode::Training));
    const std::string name = interruptedRun(folder);

    Offers offers; // start-up: later
    RunWindow w(folder, QSize(1024, 768), RunWindow::Timers::Manual, offers.adjust());
    ASSERT_EQ(offers.offers.size(), 1u);
    EXPECT_FALSE(w.session().testLoaded);
    w.openTest("Інший"); // another test opens as ever
    EXPECT_EQ(offers.offers.size(), 1u);

    // Its own test: offered again; "Скасувати" keeps the test closed.
    chooseTest(w, "Тренінг");
    ASSERT_EQ(offers.offers.size(), 2u);
    EXPECT_TRUE(offers.atOpening[1]);
    EXPECT_NE(w.session().package.currentTestName, "Тренінг");

    // Opened again and resumed.
    offers.answers = {resume()};
    chooseTest(w, "Тренінг");
    w.run().settle();
    // One offer at start-up and one at each opening of the test: answering "later" does not stop
    // the run from being offered again.
    EXPECT_EQ(offers.offers.size(), 3u);
    EXPECT_EQ(w.session().package.currentTestName, "Тренінг");
    EXPECT_EQ(w.session().resultName, name);
    EXPECT_EQ(w.state().position, 3);
}

TEST(RunJournalWindow, ADamagedJournalIsReportedAndKeptAside) {
    RunFolder folder("damaged");
    folder.writeDecor();
    folder.addTest("Тренінг", threeSingles(), settingsFor(WorkMode::Training));
    const std::string name = interruptedRun(folder);
    const fs::path journal = folder.testFolder("Тренінг") / (cp1251ToUtf8(name) + ".jrn");
    std::string bytes = readFileBytes(journal).value();
    // The byte is taken from the middle of the part that replays as whole, so the damage is inside
    // the journal and not at its very end. XOR with a nonzero mask is certain to change it.
    bytes[ReplayJournal(bytes).wholeBytes / 2] ^= 0x11;
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;

    Offers offers;
    RunWindow w(folder, QSize(1024, 768), RunWindow::Timers::Manual, offers.adjust());
    EXPECT_TRUE(offers.offers.empty());
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_NE(w.messages[0].find("пошкоджено"), std::string::npos) << w.messages[0];
    EXPECT_NE(w.messages[0].find(cp1251ToUtf8(name) + ".jrn.damaged"), std::string::npos) << w.messages[0];
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_TRUE(fs::exists(journal.string() + ".damaged"));
}

TEST(FinishedRunNobodyClicked, EachWayOfLeavingTheEndScreenWritesTheResultsOnce) {
    enum class Way { Click, ExitProgram, ScreenWidthChanged, AnotherTestOpened };
    const std::pair<Way, const char*> ways[] = {
        {Way::Click, "the click on the sign"},
        {Way::ExitProgram, "the program ends"},
        {Way::ScreenWidthChanged, "the screen's width changed"},
        {Way::AnotherTestOpened, "another test opened"},
    };
    for (const auto& [way, name] : ways) {
        SCOPED_TRACE(name);
        RunFolder folder("leave");
        folder.writeDecor();
        folder.addTest("Тренінг", threeSingles(), settingsFor(WorkMode::Training));
        folder.addTest("Інший", threeSingles(), settingsFor(WorkMode::Training));
        // The options hold a reference to this variable, so changing it later changes what the
        // window is told about the screen. It is declared before the window in order to outlive
        // it.
        QSize screen(1024, 768);
        RunWindow w(folder, screen, RunWindow::Timers::Manual,
                    [&screen](MainWindow::Options& o) { o.screen = [&screen] { return screen; }; });
        w.openTest("Тренінг");
        w.registerPupil();
        for (int i = 0; i < 3; ++i)
            answer(w, i != 1);
        ASSERT_TRUE(w.run().endSignTurning());
        // Taken now because opening another test replaces what the session holds, and the file
        // names are compared only after that.
        const std::string result = cp1251ToUtf8(w.session().resultName);
        switch (way) {
        case Way::Click:
            w.finishAtTheSign();
            break;
        case Way::ExitProgram:
            w.window->ExitProgram();
            EXPECT_EQ(w.ended, 1);
            break;
        case Way::ScreenWidthChanged:
            screen = QSize(1280, 1024);
            // The new width is noticed when the window paints. repaint() paints at once, so the
            // program has already ended by the next check.
            w.window->repaint();
            EXPECT_EQ(w.ended, 1);
            break;
        case Way::AnotherTestOpened:
            // The Test menu is not offered on the end screen; a command that opens a test all the
            // same leaves the finished run written first.
            w.model().captions[MenuCaption::Test].colour = CaptionColour::Navy;
            chooseTest(w, "Інший");
            w.run().settle();
            EXPECT_EQ(w.session().package.currentTestName, "Інший");
            break;
        }
        const fs::path test = folder.testFolder("Тренінг");
        ASSERT_EQ(filesEndingIn(test, ".rez").size(), 1u);
        EXPECT_EQ(filesEndingIn(test, ".rez")[0].filename().string(), result + ".rez");
        // For three tasks this is (3 × 3 + 1) × 44 = 440 bytes. The same size is expected after
        // the second attempt to leave, so a repeated write would show here as well as in the count
        // of result files.
        EXPECT_EQ(fs::file_size(test / "Monitor.dm"), (3u * 3 + 1) * 44) << "one run's records";
        EXPECT_TRUE(filesEndingIn(test, ".jrn").empty());
        EXPECT_TRUE(w.messages.empty());
        // Nothing is written twice: a click now, the program's end now.
        if (way != Way::Click) w.clickModeSign();
        w.window->ExitProgram();
        EXPECT_EQ(filesEndingIn(test, ".rez").size(), 1u);
        EXPECT_EQ(fs::file_size(test / "Monitor.dm"), (3u * 3 + 1) * 44);
    }
}

} // namespace znannia::runwin
