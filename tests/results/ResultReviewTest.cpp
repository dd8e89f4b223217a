// The review of a stored run without a window: which slot each step shows, which modes step
// through and which wait for the password, what the redisplay shows of a Credit run, the petal
// jump's refusals, and the pupils' names of the Results list read from the files' headers,
// damaged and oversized files included.
#include "ResultTestSupport.h"

#include "results/InteractiveResultFile.h"
#include "results/ResultReview.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace znannia;
using namespace znannia::testsupport;

namespace {

/// The finished run of ResultTestSupport written and read back into a fresh session of the test.
struct ReadBack {
    explicit ReadBack(const std::string& name) : folder("review-read-" + name) {}
    ProgramFolder folder;
    std::unique_ptr<Session> session;
    ResultState result;
};

std::unique_ptr<ReadBack> readBack(WorkMode mode, const std::string& name = "run") {
    auto r = std::make_unique<ReadBack>(name);
    auto live = openedSession(r->folder, static_cast<std::int32_t>(mode));
    finishRun(*live);
    const std::string bytes = encodeInteractiveFile(live->run, live->tasks, storedState());
    r->session = openedSession(r->folder, static_cast<std::int32_t>(mode));
    clearForStoredRun(r->session->run, r->session->tasks, r->result);
    EXPECT_EQ(parseInteractiveFile(bytes, r->session->run, r->session->tasks, r->result, false).status,
              StoredRunStatus::Read);
    r->result.storedRunShown = true;
    return r;
}

} // namespace

TEST(StoredRunReview, AStepShowsTheTaskServedThereAndAfterALiveRunTheStepItself) {
    auto r = readBack(WorkMode::ControlWork);
    for (int p = 1; p <= 8; ++p) {
        EXPECT_EQ(walkThroughSlot(*r->session, r->result, p), kServed[p]) << p;
        EXPECT_EQ(r->session->tasks[walkThroughSlot(*r->session, r->result, p)].answerRecord,
                  "ans" + std::to_string(kServed[p]));
    }
    ResultState live;
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(walkThroughSlot(*r->session, live, p), p);
}

TEST(StoredRunReview, ModesThatStepThroughAndTheOneThatWaitsForThePassword) {
    struct Case {
        WorkMode mode;
        bool steps;
        bool unlocks; // the password changes how it is shown
    };
    const Case cases[] = {
        {WorkMode::Hint, false, false},       {WorkMode::Training, true, false},
        {WorkMode::ControlWork, true, false}, {WorkMode::Credit, false, false},
        {WorkMode::Monitoring, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(storedRunSteps(c.mode), c.steps);
        Session s;
        s.run.mode = static_cast<std::int32_t>(c.mode);
        s.run.taskCount = 3;
        s.run.tasksReached = 3;
        const StoredRunDisplay shown = PrepareStoredRunDisplay(s, ResultState{});
        EXPECT_EQ(shown.skipShown, !c.unlocks);
        EXPECT_EQ(shown.skipActive, c.steps);
        EXPECT_EQ(UnlockStoredRun(s), c.unlocks);
        if (c.unlocks) {
            EXPECT_EQ(s.run.workMode(), WorkMode::ControlWork);
            EXPECT_TRUE(storedRunSteps(s.run.workMode()));
            EXPECT_FALSE(UnlockStoredRun(s)); // once is enough
        }
    }
}

TEST(StoredRunReview, TheRedisplayOfACreditRunShowsItsAttemptsAndBest) {
    struct Case {
        int attempts;
        int reached; // of 4 tasks
        int errors;  // of the last attempt
        bool lastFinished;
    };
    const Case cases[] = {
        {1, 4, 0, true},  // the first attempt went through
        {3, 4, 0, true},  // the third did
        {2, 2, 1, false}, // the last attempt failed at task 3
        {1, 2, 0, false}, // the time ran out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attempts * 100 + c.reached * 10 + c.errors);
        Session s;
        s.run.mode = static_cast<std::int32_t>(WorkMode::Credit);
        s.run.taskCount = 4;
        for (int t = 1; t <= 4; ++t)
            s.tasks[t].points = 2;
        s.run.creditAttempt = c.attempts;
        s.run.tasksReached = c.reached;
        s.run.errorTotal = c.errors;
        s.run.attemptedPoints = 2 * c.reached;
        s.run.creditBest = 5;
        ResultState result;
        result.storedReached = c.reached;
        const StoredRunDisplay shown = PrepareStoredRunDisplay(s, result);
        ASSERT_TRUE(shown.creditCentre);
        EXPECT_EQ(shown.creditCentre->attempts, c.attempts);
        EXPECT_EQ(shown.creditCentre->lastAttemptFinished, c.lastFinished);
        EXPECT_TRUE(shown.creditBest);
        EXPECT_EQ(shown.totalPoints, 8);
        EXPECT_EQ(s.run.creditBest, 5); // the best of the attempts stays as stored
        EXPECT_EQ(shown.reachedPetals, c.reached);
        EXPECT_FALSE(shown.runningResult);
        EXPECT_EQ(shown.gradeSound, std::to_string(s.run.grade * 12 / s.settings.gradingScale));
    }
    // Outside Credit the best is 1, as the writer leaves it.
    Session training;
    training.run.mode = static_cast<std::int32_t>(WorkMode::Training);
    training.run.creditBest = 7;
    EXPECT_FALSE(PrepareStoredRunDisplay(training, ResultState{}).creditCentre);
    EXPECT_EQ(training.run.creditBest, 1);
}

TEST(StoredRunReview, APetalStepsThroughAStoredRunOnlyWhenItsModeAllows) {
    auto r = readBack(WorkMode::Training);
    r->result.storedReached = 7;
    const auto jump = JumpInStoredRun(*r->session, r->result, 5, false);
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->reachedPetals, 7);
    EXPECT_EQ(jump->effects.highlightPetal, 5);
    EXPECT_TRUE(jump->effects.startAnswerTimer);
    EXPECT_EQ(r->session->run.position, 5);
    EXPECT_TRUE(r->session->run.walkThrough);

    struct Refusal {
        const char* why;
        std::function<void(Session&, ResultState&, int&, bool&)> make;
    };
    const Refusal refusals[] = {
        {"no stored run on display",
         [](Session&, ResultState& res, int&, bool&) { res.storedRunShown = false; }},
        {"a presentation runs", [](Session&, ResultState&, int&, bool& presenting) { presenting = true; }},
        {"no such petal", [](Session&, ResultState&, int& n, bool&) { n = 9; }},
        {"petal 0", [](Session&, ResultState&, int& n, bool&) { n = 0; }},
        {"a Monitoring run before the password",
         [](Session& s, ResultState&, int&, bool&) {
             s.run.mode = static_cast<std::int32_t>(WorkMode::Monitoring);
         }},
        {"a Hint run has no tasks", [](Session& s, ResultState&, int&,
                                       bool&) { s.run.mode = static_cast<std::int32_t>(WorkMode::Hint); }},
    };
    for (const Refusal& c : refusals) {
        auto fresh = readBack(WorkMode::Training, "refused");
        int n = 3;
        bool presenting = false;
        c.make(*fresh->session, fresh->result, n, presenting);
        EXPECT_FALSE(JumpInStoredRun(*fresh->session, fresh->result, n, presenting)) << c.why;
        EXPECT_FALSE(fresh->session->run.walkThrough) << c.why;
    }
}

TEST(StoredRunReview, ThePupilsOfTheResultsListComeFromTheHeadersAndABadFileGivesNone) {
    ProgramFolder folder("review-pupils");
    const fs::path test = folder.testFolder();
    auto s = openedSession(folder, static_cast<std::int32_t>(WorkMode::Training));
    finishRun(*s, cp("Петренко Олена "));
    const std::string good = encodeInteractiveFile(s->run, s->tasks, storedState());
    s->run.pupilName.clear();
    const std::string anonymous = encodeInteractiveFile(s->run, s->tasks, storedState());

    writeFile(test / "a101.rez", good);
    writeFile(test / "a102.rez", anonymous);
    writeFile(test / "a103.rez", good.substr(0, good.find(cp("Петренко")))); // ends before the name
    writeFile(test / "a104.rez", std::string("\x01\x02\xff garbage\r\n", 13));
    // A huge file whose header is good: only its first bytes are read.
    writeFile(test / "a105.rez", good + std::string(20 * 1024 * 1024, 'x'));
    // A name longer than four characters: the entry is its first four, and no "a106.rez" is there.
    writeFile(test / "a106 копія.rez", good);
    // The file of such an entry is a named pipe (which held the list up in open() for good) or a
    // link to an endless device: nothing is read.
    writeFile(test / "a107 копія.rez", good);
    ASSERT_EQ(::mkfifo((test / "a107.rez").c_str(), 0644), 0);
    writeFile(test / "a108 копія.rez", good);
    fs::create_symlink("/dev/zero", test / "a108.rez");

    const ResultFileCount files = CountResultFiles(test);
    ASSERT_EQ(files.count, 8);
    const StoredRunPupils pupils = ReadStoredRunPupils(test, files);
    for (int i = 1; i <= files.count; ++i) {
        const std::string& prefix = files.prefixes[static_cast<std::size_t>(i)];
        const std::string& pupil = pupils[static_cast<std::size_t>(i)];
        SCOPED_TRACE(prefix);
        if (prefix == "a101" || prefix == "a105")
            EXPECT_EQ(pupil, cp("Петренко Олена ")); // as the file keeps it
        else
            EXPECT_TRUE(pupil.empty());
    }
}
