// The run's flow on hand-made sessions: the end message chosen, the time-out's scoring, the
// clock's ticks, the skip's scoring per format and the rules of a petal jump.
#include "run/RunFlow.h"

#include <gtest/gtest.h>

#include <memory>

using namespace znannia;

namespace {

/// A running session of three tasks worth 2, 1 and 3 points, at position 2.
std::unique_ptr<Session> running(WorkMode mode) {
    auto s = std::make_unique<Session>();
    s->settings.workMode = static_cast<int>(mode);
    s->run.mode = static_cast<int>(mode);
    s->settings.timeLimit = 1;
    s->run.taskCount = 3;
    const int points[] = {2, 1, 3};
    for (int k = 1; k <= 3; ++k) {
        s->tasks[k].format = TaskFormat::SingleChoice;
        s->tasks[k].itemCount = 3;
        s->tasks[k].points = points[k - 1];
    }
    s->run.running = true;
    s->run.clockRunning = true;
    s->run.modeSignActive = true;
    s->run.position = 2;
    s->run.elapsedSeconds = 10;
    s->testLoaded = true;
    return s;
}

} // namespace

TEST(RunFlow, EndMessageByState) {
    struct Case {
        WorkMode mode;
        int elapsed;
        int errors;
        int k;
        EndReason reason;
        const char* sound;
    };
    const Case cases[] = {
        {WorkMode::Training, 10, 0, 2, EndReason::None, ""},
        {WorkMode::Training, 56, 0, 2, EndReason::None, ""},
        {WorkMode::Training, 57, 0, 2, EndReason::Time, "time"}, // the last four seconds are up
        {WorkMode::Training, 10, 0, 4, EndReason::Completed, "test"},
        {WorkMode::Credit, 10, 1, 3, EndReason::CreditFailed, "Return"},
        {WorkMode::Training, 10, 1, 3, EndReason::None, ""},
        {WorkMode::Training, 10, -1, 2, EndReason::Interrupted, "Break"},
        {WorkMode::Training, 58, -1, 2, EndReason::Interrupted, "Break"}, // a stop in the last seconds
    };
    for (const Case& c : cases) {
        auto s = running(c.mode);
        s->run.elapsedSeconds = c.elapsed;
        s->run.errorTotal = c.errors;
        s->run.okArmed = true;
        const RunEffects fx = ShowNextOrFinish(*s, c.k);
        SCOPED_TRACE(testing::Message() << "elapsed " << c.elapsed << " errors " << c.errors << " k " << c.k);
        ASSERT_TRUE(fx.question);
        EXPECT_EQ(fx.question->reason, c.reason);
        EXPECT_EQ(fx.sounds.empty() ? "" : fx.sounds.front(), std::string(c.sound));
        // The finished picture goes with OK lowered; the pictures themselves set no flag.
        const bool finished = c.reason == EndReason::Time || c.reason == EndReason::Completed;
        EXPECT_EQ(fx.ok, finished ? OkPicture::Finished : OkPicture::Unchanged);
        EXPECT_EQ(s->run.okArmed, !finished);
        if (c.reason == EndReason::Interrupted) {
            EXPECT_EQ(s->run.errorTotal, -1);
            EXPECT_FALSE(s->run.modeSignActive);
            EXPECT_EQ(s->run.position, 1);
        }
    }
}

TEST(RunFlow, TimeOutScoresTheTasksNotDoneExceptInCredit) {
    auto s = running(WorkMode::Training);
    s->run.done[1] = true;
    s->run.attemptedPoints = 1;
    s->run.elapsedSeconds = 60;
    ShowNextOrFinish(*s, 2);
    EXPECT_EQ(s->run.attemptedPoints, 1 + 1 + 3);
    EXPECT_EQ(s->run.errorTotal, 4);
    EXPECT_EQ(s->run.errorPoints[3], 3);
    EXPECT_EQ(s->run.tasksReached, 1);
    EXPECT_FALSE(s->run.running);

    auto c = running(WorkMode::Credit);
    c->run.tasksReached = 2;
    c->run.elapsedSeconds = 60;
    ShowNextOrFinish(*c, 2);
    EXPECT_EQ(c->run.errorTotal, 0);
    EXPECT_EQ(c->run.tasksReached, 2) << "Credit keeps the tasks reached by its attempts";
}

TEST(RunFlow, ClockTicks) {
    auto s = running(WorkMode::Training);
    s->run.elapsedSeconds = 1;
    ClockTickEffects tick = ClockTick(*s);
    EXPECT_TRUE(tick.greyRunMenus);
    EXPECT_TRUE(tick.showCountdown);
    EXPECT_EQ(tick.drawSeconds, 2);
    s->run.elapsedSeconds = 60;
    tick = ClockTick(*s);
    EXPECT_FALSE(tick.stopClock);
    tick = ClockTick(*s);
    EXPECT_TRUE(tick.stopClock);
    EXPECT_FALSE(s->run.running);
    EXPECT_FALSE(s->run.clockRunning);
    EXPECT_EQ(tick.skip, SkipPicture::Idle);
}

TEST(RunFlow, AHugeTimeLimitOfAHandEditedFileIsNoTimeOut) {
    // 50 000 000 minutes do not fit in 32-bit seconds; wrapped, they ended the run at once.
    auto s = running(WorkMode::Training);
    s->settings.timeLimit = 50'000'000;
    const RunEffects fx = ShowNextOrFinish(*s, 2);
    ASSERT_TRUE(fx.question);
    EXPECT_EQ(fx.question->reason, EndReason::None);
    EXPECT_FALSE(ClockTick(*s).stopClock);
    EXPECT_TRUE(JumpToTask(*s, 3, 1, false).has_value());

    s->settings.timeLimit = -50'000'000; // below 0: the time is up at once
    EXPECT_EQ(ShowNextOrFinish(*s, 2).question->reason, EndReason::Time);
}

TEST(RunFlow, SkipScoresByFormat) {
    struct Case {
        TaskFormat format;
        int points;
        int itemCount;
        int lost;
        bool timer;
    };
    const Case cases[] = {
        {TaskFormat::SingleChoice, 1, 3, 1, true},
        {TaskFormat::MultipleChoice, 2, 4, 2, true},
        {TaskFormat::MultipleChoiceCounted, 3, 4, 3, true},
        {TaskFormat::Matching, 3, 4, 3, true},
        {TaskFormat::Sequence, 3, 3, 0, true}, // judged by evaluation
        {TaskFormat::DirectEntry, 1, 1, 0, false},
        {TaskFormat::Completion, 2, 1, 0, false},
    };
    for (const Case& c : cases) {
        auto s = running(WorkMode::ControlWork);
        s->tasks[2].format = c.format;
        s->tasks[2].points = c.points;
        s->tasks[2].itemCount = c.itemCount;
        s->run.skipArmed = true;
        const RunEffects fx = PressSkip(*s);
        SCOPED_TRACE(static_cast<int>(c.format));
        EXPECT_EQ(s->run.errorTotal, c.lost);
        EXPECT_EQ(s->run.attemptedPoints, c.lost);
        EXPECT_EQ(s->run.errorPoints[2], c.lost);
        EXPECT_EQ(fx.startAnswerTimer, c.timer);
        if (c.format == TaskFormat::Matching) {
            EXPECT_EQ(s->run.answerCodes[2][1], 13);
        }
    }
    auto credit = running(WorkMode::Credit);
    credit->run.skipArmed = true;
    PressSkip(*credit);
    EXPECT_EQ(credit->run.errorTotal, 0) << "Credit offers no skip";
}

TEST(RunFlow, PetalJumpRules) {
    struct Case {
        const char* what;
        void (*change)(Session&);
        int target;
        bool accepted;
    };
    const Case cases[] = {
        {"allowed", [](Session&) {}, 3, true},
        {"current petal", [](Session&) {}, 2, false},
        {"no task", [](Session&) {}, 4, false},
        {"done target", [](Session& s) { s.run.done[3] = true; }, 3, false},
        {"current marked", [](Session& s) { s.run.marks[2][1] = true; }, 3, false},
        {"current done", [](Session& s) { s.run.done[2] = true; }, 3, false},
        {"navigation banned", [](Session& s) { s.settings.noFreeNavigation = true; }, 3, false},
        {"last seconds", [](Session& s) { s.run.elapsedSeconds = 50; }, 3, false},
        {"too soon", [](Session& s) { s.run.lastJumpSecond = 9; }, 3, false},
        {"clock stopped", [](Session& s) { s.run.clockRunning = false; }, 3, false},
        {"hint mode", [](Session& s) { s.run.mode = 0; }, 3, false},
        {"credit mode", [](Session& s) { s.run.mode = 3; }, 3, false},
        {"mode above 4", [](Session& s) { s.run.mode = 7; }, 3, true},
    };
    for (const Case& c : cases) {
        auto s = running(WorkMode::Training);
        c.change(*s);
        const auto fx = JumpToTask(*s, c.target, 2, false);
        EXPECT_EQ(fx.has_value(), c.accepted) << c.what;
        if (fx) {
            EXPECT_EQ(s->run.position, c.target);
            EXPECT_EQ(s->run.lastJumpSecond, 10);
            EXPECT_TRUE(fx->refillUnansweredPetals);
        }
    }
    EXPECT_EQ(jumpGapSeconds(TransitionEffect::FadeIn), 3);
    EXPECT_EQ(jumpGapSeconds(TransitionEffect::DriveIn), 2);
    EXPECT_EQ(jumpGapSeconds(TransitionEffect::Fall), 2);
    EXPECT_EQ(jumpGapSeconds(TransitionEffect::None), 1);
    EXPECT_EQ(jumpGapSeconds(TransitionEffect::Tear), 1);
}

TEST(RunFlow, EmptyTestFinishesAtOnce) {
    auto s = running(WorkMode::Training);
    s->run.taskCount = 0;
    s->run.position = 1;
    const RunEffects fx = ShowNextOrFinish(*s, 1);
    ASSERT_TRUE(fx.question);
    EXPECT_EQ(fx.question->reason, EndReason::Completed);
    EXPECT_EQ(s->run.tasksReached, 0);
}
