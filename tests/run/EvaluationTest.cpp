// Judging one answer per format on hand-made tasks: the counts, the answer record and codes,
// how windows and lines are shown in each mode, and whether the run holds for OK.
#include "run/Evaluation.h"
#include "platform/Cp1251.h"
#include "run/RunningSession.h"
#include "run/formats/matching/MatchingFormat.h"
#include "run/formats/sequence/SequenceFormat.h"

#include <gtest/gtest.h>

#include <memory>

using namespace znannia;

namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

/// A running session with `task` at position 1 of a two-task test.
std::unique_ptr<Session> running(WorkMode mode, const TaskRecord& task) {
    return test::runningWith(task, mode);
}

/// A choice task whose windows hold "o1".."on"; `right` lists the windows holding their key.
TaskRecord choiceTask(TaskFormat format, int n, std::initializer_list<int> right) {
    TaskRecord t;
    t.format = format;
    t.itemCount = n;
    t.points = static_cast<int>(right.size());
    t.correctCount = static_cast<int>(right.size());
    for (int i = 1; i <= n; ++i) {
        t.options[at(i)] = "o" + std::to_string(i);
        t.optionLetters[at(i)] = static_cast<std::uint8_t>('A' + n - i); // letters not in window order
    }
    for (int i : right)
        t.keyTexts[at(i)] = t.options[at(i)];
    return t;
}

void mark(Session& s, std::initializer_list<int> windows) {
    for (int i : windows)
        s.run.marks[1][at(i)] = true;
}

} // namespace

TEST(Evaluation, SingleChoiceShadesFollowTheMode) {
    struct Case {
        WorkMode mode;
        int marked; // window 2 is right, window 1 wrong
        Shade markedShade;
        Shade rightShade;
        bool holds;
        int errors;
    };
    const Case cases[] = {
        {WorkMode::Hint, 1, Shade::WrongPick, Shade::ShownWindow, true, 1},
        {WorkMode::Training, 1, Shade::WrongPick, Shade::None, false, 1},
        {WorkMode::ControlWork, 1, Shade::None, Shade::None, false, 1},
        {WorkMode::Credit, 1, Shade::WrongPick, Shade::None, false, 1},
        {WorkMode::Monitoring, 1, Shade::None, Shade::None, false, 1},
        {WorkMode::Hint, 2, Shade::RightWindow, Shade::RightWindow, false, 0},
        {WorkMode::Training, 2, Shade::RightWindow, Shade::RightWindow, false, 0},
        {WorkMode::Credit, 2, Shade::None, Shade::None, false, 0},
        {WorkMode::ControlWork, 2, Shade::None, Shade::None, false, 0},
    };
    for (const Case& c : cases) {
        auto s = running(c.mode, choiceTask(TaskFormat::SingleChoice, 3, {2}));
        mark(*s, {c.marked});
        const Verdict v = EvaluateAnswer(*s);
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.marked);
        EXPECT_TRUE(v.judged);
        EXPECT_EQ(v.windows[at(c.marked)].shade, c.markedShade);
        EXPECT_EQ(v.windows[2].shade, c.rightShade);
        EXPECT_EQ(v.holdForOk, c.holds);
        EXPECT_EQ(s->run.attemptedPoints, 1);
        EXPECT_EQ(s->run.errorTotal, c.errors);
        EXPECT_EQ(s->run.wrongPicks[1], c.errors);
        EXPECT_EQ(v.answerRecord, std::string(1, static_cast<char>('A' + 3 - c.marked)));
        EXPECT_EQ(v.answerCodes[at(c.marked)], '1');
        EXPECT_EQ(v.answerCodes[at(3)], '0');
        EXPECT_TRUE(s->run.done[1]);
        // Holding keeps the position and arms OK; otherwise the next task comes.
        EXPECT_EQ(s->run.position, c.holds ? 1 : 2);
        EXPECT_EQ(s->run.okArmed, c.holds);
    }
}

TEST(Evaluation, MultipleChoiceCountsMarkedAndRightWindows) {
    // Four windows, 1 and 3 right; the pupil marks 1 (right) and 2 (wrong): three windows count,
    // two are lost (the wrong pick and the missed right one).
    auto s = running(WorkMode::Training, choiceTask(TaskFormat::MultipleChoice, 4, {1, 3}));
    mark(*s, {1, 2});
    const Verdict v = EvaluateAnswer(*s);
    EXPECT_EQ(s->run.attemptedPoints, 3);
    EXPECT_EQ(s->run.errorTotal, 2);
    EXPECT_EQ(s->run.countedPoints[1], 3);
    EXPECT_EQ(s->run.wrongPicks[1], 2);
    EXPECT_EQ(v.answerRecord, "CD"); // letters of windows 2 and 1, in alphabetical order
    EXPECT_EQ(v.windows[1].shade, Shade::RightWindow);
    EXPECT_EQ(v.windows[2].shade, Shade::WrongPick);
    EXPECT_EQ(v.windows[3].shade, Shade::None);

    // In Hint the missed right window is shown and the run holds.
    auto h = running(WorkMode::Hint, choiceTask(TaskFormat::MultipleChoice, 4, {1, 3}));
    mark(*h, {1});
    const Verdict hv = EvaluateAnswer(*h);
    EXPECT_EQ(hv.windows[3].shade, Shade::ShownWindow);
    EXPECT_TRUE(hv.holdForOk);
    EXPECT_TRUE(h->run.windowFlags[3]);
    EXPECT_FALSE(h->run.windowFlags[1]);
}

TEST(Evaluation, CountedChoiceCountsOnlyMarkedWindows) {
    auto s = running(WorkMode::Training, choiceTask(TaskFormat::MultipleChoiceCounted, 3, {1, 2}));
    mark(*s, {1, 3});
    EvaluateAnswer(*s);
    EXPECT_EQ(s->run.attemptedPoints, 2);
    EXPECT_EQ(s->run.errorTotal, 1);
    EXPECT_EQ(s->run.countedPoints[1], 0);
}

TEST(Evaluation, DirectEntryTidiesLinesAndMatchesLookAlikes) {
    TaskRecord t;
    t.format = TaskFormat::DirectEntry;
    t.itemCount = 3;
    t.points = 3;
    for (int j = 1; j <= 3; ++j) {
        t.variantCounts[at(j)] = 2;
        t.variants[at(j)][1] = utf8ToCp1251("Київ");
        t.variants[at(j)][2] = utf8ToCp1251("Kиїв столиця");
    }
    struct Case {
        WorkMode mode;
        Shade wrongShade;
        bool holds;
    };
    for (const Case& c :
         {Case{WorkMode::Training, Shade::WrongEntry, false}, Case{WorkMode::Hint, Shade::ShownEntry, true},
          Case{WorkMode::ControlWork, Shade::None, false}}) {
        auto s = running(c.mode, t);
        s->tasks[1].rightItems[1] = utf8ToCp1251("  Київ  ");   // becomes "Київ " and fails
        s->tasks[1].rightItems[2] = "K" + utf8ToCp1251("иїв "); // Latin K, one trailing space
        s->tasks[1].rightItems[3] = "";
        const Verdict v = EvaluateAnswer(*s);
        EXPECT_EQ(s->run.attemptedPoints, 3);
        EXPECT_EQ(s->run.errorTotal, 2);
        EXPECT_EQ(cp1251ToUtf8(v.answerRecord), "Київ |Kиїв|_");
        EXPECT_EQ(v.entries[1].shade, c.wrongShade);
        EXPECT_EQ(v.entries[2].shade, c.mode == WorkMode::ControlWork ? Shade::None : Shade::RightEntry);
        EXPECT_EQ(v.entries[3].shade, c.wrongShade);
        EXPECT_EQ(v.holdForOk, c.holds);
        // Each line shows what was judged, a wrong one in Hint the first accepted answer.
        EXPECT_EQ(cp1251ToUtf8(*v.entries[1].text), c.holds ? "Київ" : "Київ ");
        EXPECT_EQ(cp1251ToUtf8(*v.entries[2].text), "Kиїв");
        EXPECT_EQ(cp1251ToUtf8(*v.entries[3].text), c.holds ? "Київ" : "_");
        EXPECT_TRUE(v.entriesReadOnly);
    }
}

TEST(Evaluation, SequenceSkippedWithoutExchangeLosesEveryWindow) {
    TaskRecord t;
    t.format = TaskFormat::Sequence;
    t.itemCount = 3;
    t.points = 3;
    const char* key[] = {"", "a", "b", "c"};
    const char* shown[] = {"", "c", "a", "b"};
    for (int i = 1; i <= 3; ++i) {
        t.keyTexts[at(i)] = key[i];
        t.options[at(i)] = shown[i];
        t.optionLetters[at(i)] = static_cast<std::uint8_t>(shown[i][0] - 'a' + 'A');
    }
    auto s = running(WorkMode::Training, t);
    s->run.skipArmed = false; // "=>" was pressed
    EvaluateAnswer(*s);
    EXPECT_EQ(s->run.attemptedPoints, 3);
    EXPECT_EQ(s->run.errorTotal, 3);
    EXPECT_EQ(s->tasks[1].answerRecord, "");

    // Confirmed after exchanging windows 2 and 1: "a c b" — one in place.
    auto e = running(WorkMode::Training, t);
    e->run.skipArmed = true; // as presented: OK armed, the starting order complete
    e->run.answerComplete = true;
    ClickSequenceWindow(*e, 2);
    ClickSequenceWindow(*e, 1);
    const Verdict v = EvaluateAnswer(*e);
    EXPECT_EQ(e->run.errorTotal, 2);
    EXPECT_EQ(v.answerRecord, "ACB");
    EXPECT_EQ(v.windows[1].shade, Shade::RightWindow);
    EXPECT_EQ(v.windows[2].shade, Shade::WrongPlace);
    EXPECT_EQ(e->tasks[1].rightItems[2], "c"); // the pupil's order is kept for the result file
    EXPECT_EQ(e->tasks[1].options[2], "b");    // the windows now hold the correct order
    EXPECT_EQ(e->run.wrongPicks[1], 2);
}

TEST(Evaluation, MatchingRecordsRightLettersAndShowsTheRightOneInHint) {
    auto s = running(WorkMode::Hint, test::ironAndCopper());
    s->matching.letters[1] = matchingDisplayLetter(1); // Fe → gold: wrong
    s->matching.letters[2] = matchingDisplayLetter(2); // Cu → copper: right
    const Verdict v = EvaluateAnswer(*s);
    EXPECT_EQ(s->run.attemptedPoints, 2);
    EXPECT_EQ(s->run.errorTotal, 1);
    EXPECT_EQ(v.answerRecord, "CB");
    EXPECT_EQ(v.answerCodes[1], 14);
    EXPECT_EQ(v.answerCodes[2], 15);
    EXPECT_EQ(v.windows[1].shade, Shade::WrongPlace);
    EXPECT_EQ(v.windows[2].shade, Shade::RightWindow);
    EXPECT_EQ(v.entries[1].shade, Shade::ShownEntry);
    EXPECT_EQ(*v.entries[1].text, std::string(1, static_cast<char>(matchingDisplayLetter(3))));
    EXPECT_TRUE(v.holdForOk);
}

TEST(Evaluation, CompletionRecordsOptionLettersAndNeverCountsAnEmptyGapRight) {
    TaskRecord t;
    t.format = TaskFormat::Completion;
    t.gapCount = 3;
    t.gapOptionCount = 2;
    t.points = 3;
    for (int g = 1; g <= 3; ++g) {
        t.variants[1][at(g)] = "no" + std::to_string(g);
        t.variants[2][at(g)] = "yes" + std::to_string(g);
        t.variantLetters[1][at(g)] = 'B';
        t.variantLetters[2][at(g)] = 'A';
        t.keyTexts[at(g)] = "yes" + std::to_string(g);
    }
    t.keyTexts[3] = ""; // a gap whose right option is empty: an untouched gap is not right
    auto s = running(WorkMode::Credit, t);
    s->tasks[1].rightItems[1] = "yes1";
    s->tasks[1].rightItems[2] = "no2";
    const Verdict v = EvaluateAnswer(*s);
    EXPECT_EQ(v.answerRecord, "AB_");
    EXPECT_EQ(s->run.attemptedPoints, 3);
    EXPECT_EQ(s->run.errorTotal, 2);
    EXPECT_EQ(v.entries[1].shade, Shade::RightEntry); // Credit colours right typed formats
    EXPECT_EQ(v.entries[2].shade, Shade::WrongEntry);
    // Credit: the error ends the attempt.
    ASSERT_TRUE(v.next.question);
    EXPECT_EQ(v.next.question->reason, EndReason::CreditFailed);
}

TEST(Evaluation, AfterASkipOnlyTheSkipButtonIsHidden) {
    auto s = running(WorkMode::Training, choiceTask(TaskFormat::SingleChoice, 3, {2}));
    s->run.skipArmed = true; // the skip scored the task already
    s->run.attemptedPoints = 1;
    s->run.errorTotal = 1;
    const Verdict v = EvaluateAnswer(*s);
    EXPECT_TRUE(v.skipOnly);
    EXPECT_EQ(s->run.attemptedPoints, 1);
    EXPECT_EQ(s->run.errorTotal, 1);
    EXPECT_FALSE(s->run.skipArmed);
    EXPECT_EQ(s->run.position, 2);
}
