// The rules that depend on both the work mode and the task format, one table per operation: how
// a presented task opens its answer, which formats take a hint while OK is awaited, what the
// hint shows, how fixing the results differs by mode, and the mode rules of the matching and
// restoration judges.
#include "run/Evaluation.h"
#include "run/RunFlow.h"
#include "run/RunningSession.h"
#include "run/formats/choice/ChoiceFormat.h"
#include "run/formats/matching/MatchingFormat.h"
#include "run/formats/restoration/RestorationFormat.h"
#include "run/formats/sequence/SequenceFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace znannia;

namespace {

// Casts a 1-based item or window number to the unsigned type the slot arrays are indexed with.
// There is no range check, so a negative number would wrap to a huge index.
std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// The order matters: the per-mode columns of the tables below (`skip`, `byMode`) are read with the
// index of this array, so moving a mode here pairs it with another mode's expectations.
constexpr std::array<WorkMode, 5> kModes{WorkMode::Hint, WorkMode::Training, WorkMode::ControlWork,
                                         WorkMode::Credit, WorkMode::Monitoring};
// Only the hint acceptance test walks this list; the other tables name their formats row by row.
// The size is written out, so adding a format means changing both the count and the list.
constexpr std::array<TaskFormat, 8> kFormats{
    TaskFormat::SingleChoice, TaskFormat::MultipleChoice, TaskFormat::MultipleChoiceCounted,
    TaskFormat::DirectEntry,  TaskFormat::Sequence,       TaskFormat::Matching,
    TaskFormat::Restoration,  TaskFormat::Completion};

/// A small task of each format: three windows with window 2 right; one entry line; a sequence
/// shown as "c a b"; two matching items over three right items; a restoration line with one gap
/// at cell 2 expecting 'b'; a completion text with one gap.
TaskRecord taskOf(TaskFormat format) {
    // Slots are filled from 1, as the run code numbers items; slot 0 keeps its default. Sequence
    // raises the single point set here to 3, one for each window.
    TaskRecord t;
    t.format = format;
    t.points = 1;
    switch (format) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted:
        t.itemCount = 3;
        t.correctCount = 1;
        for (int i = 1; i <= 3; ++i) {
            t.options[at(i)] = "o" + std::to_string(i);
            t.optionLetters[at(i)] = static_cast<std::uint8_t>('A' + i - 1);
        }
        // Only window 2 gets a key text. Windows 1 and 3 are left without one, which is what makes
        // marking them an error.
        t.keyTexts[2] = t.options[2];
        break;
    case TaskFormat::DirectEntry:
        t.itemCount = 1;
        t.variantCounts[1] = 1;
        // For typed lines the first index is the entry line and the second the accepted variant.
        // Completion below uses the same array the other way round.
        t.variants[1][1] = "Kyiv";
        break;
    case TaskFormat::Sequence: {
        t.itemCount = 3;
        t.points = 3;
        // The leading empty strings fill slot 0, so that the loop can use one 1-based index for
        // both the arrays and the record.
        const char* shown[] = {"", "c", "a", "b"};
        const char* key[] = {"", "a", "b", "c"};
        for (int i = 1; i <= 3; ++i) {
            t.options[at(i)] = shown[i];
            t.keyTexts[at(i)] = key[i];
            // The letter follows the text and not the place: "c" in window 1 gives 'c' - 'a' + 'A'
            // = 'C', so the windows carry C, A, B. After an exchange the answer record can thus be
            // read off as letters.
            t.optionLetters[at(i)] = static_cast<std::uint8_t>(shown[i][0] - 'a' + 'A');
        }
        break;
    }
    case TaskFormat::Matching:
        // The ready-made record replaces the one begun above, so its own format and points apply,
        // not those set before the switch.
        return test::ironAndCopper();
    case TaskFormat::Restoration: {
        std::string body(kRestorationCells, ' ');
        // Overwrites three cells instead of inserting them, so the line stays exactly
        // `kRestorationCells` long and the parts appended after it begin at the expected offsets.
        // Cell 2 is the underscore, between 'a' and 'c'.
        body.replace(0, 3, "a_c");
        body += std::string(kRestorationCells, '0');
        body += '+';
        // The gap's cell number is stored as a single character, shifted by
        // `kRestorationCellOffset`. It has to name the cell of the underscore above, and the 'b'
        // that follows is the symbol expected there.
        body += static_cast<char>(2 + kRestorationCellOffset);
        body += "b0";
        t.options[2] = body;
        t.rightItems[1] = "bq";
        t.itemCount = 2;
        break;
    }
    case TaskFormat::Completion:
        // A hex escape swallows every hex digit that follows it. The full stop ends this one; a
        // letter from a to f or a digit in its place would become part of the escape.
        t.options[1] = "The capital is \x8B.";
        t.gapCount = 1;
        t.gapOptionCount = 2;
        // Here the first index is the option and the second the gap, so both lines describe gap 1:
        // option 1 is "river" and option 2 "Kyiv". The key text below matches option 2, which
        // makes it the right one.
        t.variants[1][1] = "river";
        t.variants[2][1] = "Kyiv";
        t.variantLetters[1][1] = 'A';
        t.variantLetters[2][1] = 'B';
        t.keyTexts[1] = "Kyiv";
        break;
    }
    return t;
}

// Takes a format where `test::runningWith` takes a record, and passes on the small task built for
// it. That task sits at position 1 with another one after it, which is why judging it can move the
// run to position 2.
std::unique_ptr<Session> runningWith(TaskFormat format, WorkMode mode) {
    return test::runningWith(taskOf(format), mode);
}

// Prints the enumerators' numeric values, which need not equal the row or column a failing case
// has in its table.
std::string trace(WorkMode mode, TaskFormat format) {
    return "mode " + std::to_string(static_cast<int>(mode)) + ", format " +
           std::to_string(static_cast<int>(format));
}

} // namespace

// Each format is presented in each mode on a fresh session. Whether the answer counts as complete
// depends on the format alone: a typed line or a starting order can be confirmed at once, so OK is
// armed, while a choice task first needs a mark. The skip depends on both mode and format.
TEST(ModeFormatRules, APresentedTaskOpensItsAnswerByFormatAndOffersTheSkipByMode) {
    struct Skip {
        SkipPicture picture;
        bool armed;
    };
    // Picture and flag are checked separately because they do not go in step. `Unchanged` and
    // `NotArmed` both come with the skip unarmed, but only the second sets a picture, and `Idle`
    // comes with the skip armed.
    constexpr Skip kNone{SkipPicture::Unchanged, false};
    constexpr Skip kArmed{SkipPicture::Armed, true};
    constexpr Skip kHidden{SkipPicture::NotArmed, false};
    constexpr Skip kIdleRaised{SkipPicture::Idle, true};
    struct Row {
        TaskFormat format;
        bool complete;            // answerComplete, awaitingOk and OK armed as presented
        std::array<Skip, 5> skip; // Hint, Training, ControlWork, Credit, Monitoring
    };
    // clang-format off
    const Row rows[] = {
        {TaskFormat::SingleChoice,          false, {kNone,   kArmed,      kArmed,      kNone,   kArmed}},
        {TaskFormat::MultipleChoice,        false, {kNone,   kArmed,      kArmed,      kNone,   kArmed}},
        {TaskFormat::MultipleChoiceCounted, false, {kNone,   kArmed,      kArmed,      kNone,   kArmed}},
        {TaskFormat::DirectEntry,           true,  {kHidden, kHidden,     kHidden,     kHidden, kHidden}},
        {TaskFormat::Sequence,              true,  {kArmed,  kIdleRaised, kIdleRaised, kArmed,  kArmed}},
        {TaskFormat::Matching,              false, {kNone,   kArmed,      kArmed,      kNone,   kArmed}},
        {TaskFormat::Restoration,           false, {kNone,   kArmed,      kArmed,      kNone,   kArmed}},
        {TaskFormat::Completion,            false, {kHidden, kHidden,     kHidden,     kHidden, kHidden}},
    };
    // clang-format on
    for (const Row& row : rows) {
        for (std::size_t m = 0; m < kModes.size(); ++m) {
            SCOPED_TRACE(trace(kModes[m], row.format));
            auto s = runningWith(row.format, kModes[m]);
            // Switched off first so that the check below proves the presentation turned it on, and
            // does not just see a value left from the setup.
            s->answerAreaEnabled = false;
            const Presentation p = PrepareTaskPresentation(*s);
            // A failed ASSERT leaves the whole test, so the remaining modes and rows are not run
            // either; the EXPECT checks after it let the table go on.
            ASSERT_EQ(p.kind, PresentationKind::Task);
            EXPECT_EQ(p.position, 1);
            EXPECT_EQ(p.effects.highlightPetal, 1);
            EXPECT_TRUE(s->answerAreaEnabled);
            EXPECT_EQ(s->run.answerComplete, row.complete);
            EXPECT_EQ(s->run.awaitingOk, row.complete);
            EXPECT_EQ(s->run.okArmed, row.complete);
            EXPECT_EQ(p.effects.ok, row.complete ? OkPicture::Armed : OkPicture::Unarmed);
            EXPECT_EQ(p.effects.skip, row.skip[m].picture);
            EXPECT_EQ(s->run.skipArmed, row.skip[m].armed);
        }
    }
}

TEST(ModeFormatRules, ThePointerAtRestArmsTheSkipInTrainingAndControlWorkOnly) {
    for (WorkMode mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto s = runningWith(TaskFormat::Restoration, mode);
        PrepareTaskPresentation(*s);
        // Presenting a restoration task arms the skip in Training, ControlWork and Monitoring.
        // Without this reset Monitoring would still be armed and look as if the pointer had done
        // it.
        s->run.skipArmed = false; // as after a symbol was judged with the skip down
        const RunEffects fx = PointerArrived(*s);
        const bool arms = mode == WorkMode::Training || mode == WorkMode::ControlWork;
        EXPECT_EQ(s->run.skipArmed, arms);
        EXPECT_EQ(fx.skip, arms ? SkipPicture::Armed : SkipPicture::Unchanged);
        // The pointer comes to rest in each mode, including those where the skip stays as it was.
        EXPECT_EQ(s->restoration.pointer, PointerState::AtRest);
    }
}

TEST(ModeFormatRules, AHintWhileOkIsAwaitedIsTakenOnlyByFormatsOpenToIt) {
    for (TaskFormat format : kFormats) {
        // DirectEntry and Sequence have to be open, since they are presented with OK already
        // awaited and could otherwise not be hinted at that point. Completion is open too,
        // although it is presented without awaiting OK.
        const bool open = format == TaskFormat::DirectEntry || format == TaskFormat::Sequence ||
                          format == TaskFormat::Completion;
        for (bool awaiting : {false, true}) {
            SCOPED_TRACE(trace(WorkMode::Hint, format) + (awaiting ? ", OK awaited" : ""));
            auto s = runningWith(format, WorkMode::Hint);
            PrepareTaskPresentation(*s);
            // Set by hand after the presentation, so that both states are tried whatever the
            // format starts with.
            s->run.awaitingOk = awaiting;
            const HintShow hint = RequestHint(*s);
            // A hint is refused in one case only: SingleChoice with OK awaited gives `!true ||
            // false`, which is false. The same state with DirectEntry gives `!true || true`, and
            // the hint is taken.
            ASSERT_EQ(hint.accepted, !awaiting || open);
            if (!hint.accepted) {
                // A refused hint must not be charged to the pupil. The checks after this block
                // describe an accepted one and would fail here.
                EXPECT_EQ(s->run.hintsUsed, 0);
                continue;
            }
            EXPECT_EQ(s->run.hintsUsed, 1);
            EXPECT_TRUE(s->run.holdForOk);
            EXPECT_TRUE(s->run.awaitingOk);
            EXPECT_TRUE(s->run.okArmed);
            EXPECT_EQ(hint.effects.ok, OkPicture::Armed);
            EXPECT_TRUE(hint.effects.redrawDiagram);
            EXPECT_FALSE(s->answerAreaEnabled);
            // DirectEntry and Sequence were presented with this flag set, so for them the check
            // shows that the hint clears it. OK then confirms having seen the hint, not an answer.
            EXPECT_FALSE(s->run.answerComplete);
            EXPECT_EQ(s->run.position, 0) << "the hinted task moved later: the next OK serves position 1";
        }
    }
}

TEST(ModeFormatRules, WhatAHintShowsByFormat) {
    struct Row {
        TaskFormat format;
        Slots13<bool> windows;
        // `nullopt` means the hint leaves the entry's text alone, which is not the same as showing
        // an empty text.
        std::optional<std::string> entry1;
        // The window flag is separate from the windows shown: Matching shows windows 1 and 2
        // without setting flag 1, while DirectEntry and Completion show no window and do set it.
        bool keyOrder, arrowsOff, symbols, windowFlag1;
    };
    Slots13<bool> second{};
    second[2] = true;
    Slots13<bool> firstThree{};
    firstThree[1] = firstThree[2] = firstThree[3] = true;
    Slots13<bool> firstTwo{};
    firstTwo[1] = firstTwo[2] = true;
    // Matching item 1 (iron) is right item 3 of the list: the letter "В".
    const std::string thirdLetter(1, static_cast<char>(matchingDisplayLetter(3)));
    // clang-format off
    const Row rows[] = {
        {TaskFormat::SingleChoice,          second,     std::nullopt, false, false, false, false},
        {TaskFormat::MultipleChoice,        second,     std::nullopt, false, false, false, false},
        {TaskFormat::MultipleChoiceCounted, second,     std::nullopt, false, false, false, false},
        {TaskFormat::DirectEntry,           {},         "Kyiv",       false, false, false, true},
        {TaskFormat::Sequence,              firstThree, std::nullopt, true,  false, false, true},
        {TaskFormat::Matching,              firstTwo,   thirdLetter,  false, true,  false, false},
        {TaskFormat::Restoration,           {},         std::nullopt, false, false, true,  false},
        {TaskFormat::Completion,            {},         "Kyiv",       false, false, false, true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(trace(WorkMode::Hint, row.format));
        auto s = runningWith(row.format, WorkMode::Hint);
        PrepareTaskPresentation(*s);
        // DirectEntry and Sequence come out of the presentation awaiting OK. Clearing the flag
        // gives each format the same start, so this table tests only what is shown and not whether
        // the hint is taken.
        s->run.awaitingOk = false;
        const HintShow hint = RequestHint(*s);
        ASSERT_TRUE(hint.accepted);
        // Compares all the slots at once, so a window shown beyond those expected fails as well as
        // a missing one.
        EXPECT_EQ(hint.windowsShown, row.windows);
        EXPECT_EQ(hint.entryTexts[1], row.entry1);
        EXPECT_EQ(hint.sequenceInKeyOrder, row.keyOrder);
        EXPECT_EQ(hint.disableLetterArrows, row.arrowsOff);
        EXPECT_EQ(hint.restorationSymbolsShown, row.symbols);
        EXPECT_EQ(s->run.windowFlags[1], row.windowFlag1);
    }
}

// Two calls are checked in their order of use: `FixResults` stores the outcome of an ended run,
// then `FinishGradeAnimation` returns to the start and decides about sending and walking through.
TEST(ModeFormatRules, FixingTheResultsByMode) {
    struct Row {
        WorkMode mode;
        bool runningResult; // shown again with the closed sign
        bool creditPetals;  // Credit: the best attempt kept, the petals redrawn
        bool sent;          // the result goes to the journal after the grade animation
        bool walkThrough;   // "=>" then steps through the run
    };
    const Row rows[] = {
        {WorkMode::Hint, true, false, true, false},       {WorkMode::Training, true, false, true, true},
        {WorkMode::ControlWork, true, false, true, true}, {WorkMode::Credit, false, true, false, false},
        {WorkMode::Monitoring, false, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        auto s = runningWith(TaskFormat::SingleChoice, row.mode);
        s->run.running = false;
        // The run has passed both tasks, so the position is one beyond the last and the tasks
        // reached come to 3 - 1 = 2. With 3 points attempted and 1 lost, the Credit attempt is
        // worth 3 - 1 = 2, which beats the best of 0 set below.
        s->run.position = 3;
        s->run.attemptedPoints = 3;
        s->run.errorTotal = 1;
        s->run.creditBest = 0;
        s->run.modeSignActive = true;
        s->endScreenShown = true;
        s->endAnimationRunning = true;
        s->run.pupilName = "Ivan";
        const FixResultsEffects fixed = FixResults(*s);
        ASSERT_TRUE(fixed.accepted);
        EXPECT_EQ(fixed.showRunningResult, row.runningResult);
        // The optional must be present in Credit and absent in the other modes; the `if` after it
        // keeps those from reading an empty optional.
        ASSERT_EQ(fixed.creditCentre.has_value(), row.creditPetals);
        if (fixed.creditCentre) {
            EXPECT_EQ(fixed.creditCentre->attempts, 1);
            EXPECT_FALSE(fixed.creditCentre->lastAttemptFinished) << "the attempt lost a point";
        }
        // Outside Credit the best attempt stays at the 0 it was given, although the same 2 points
        // were earned.
        EXPECT_EQ(s->run.creditBest, row.creditPetals ? 2 : 0);
        EXPECT_EQ(s->run.tasksReached, 2);
        EXPECT_FALSE(s->run.modeSignActive);
        // Cleared between the two calls so that an armed skip afterwards can only come from
        // `FinishGradeAnimation`.
        s->run.skipArmed = false;
        const GradeAnimationEnd end = FinishGradeAnimation(*s);
        EXPECT_EQ(end.sendResult, row.sent);
        EXPECT_EQ(s->run.position, 0);
        EXPECT_EQ(s->run.skipArmed, row.walkThrough);
        EXPECT_EQ(end.effects.skip, row.walkThrough ? SkipPicture::Armed : SkipPicture::Unchanged);
    }
    // Training would arm the skip here, as its row above shows, so the difference comes from the
    // error total alone. That field doubles as a marker: `kInterruptedRun` in it means the run was
    // broken off and is not a count of errors.
    auto interrupted = runningWith(TaskFormat::SingleChoice, WorkMode::Training);
    interrupted->run.errorTotal = kInterruptedRun;
    interrupted->run.skipArmed = false;
    FinishGradeAnimation(*interrupted);
    EXPECT_FALSE(interrupted->run.skipArmed) << "an interrupted run is not walked through";
}

TEST(ModeFormatRules, MatchingLetterArrowsStayOffWhileTheRunHolds) {
    struct Row {
        WorkMode mode;
        bool delay;
        bool wrong;
        bool arrowsOff;
    };
    // Two things make the run hold in these rows: the delay setting in Training, and an error in
    // Hint. The delay changes nothing in ControlWork, Credit or Monitoring, and an error without
    // the delay does not hold Training.
    const Row rows[] = {
        {WorkMode::Training, true, false, true},  {WorkMode::Training, false, false, false},
        {WorkMode::Training, false, true, false}, {WorkMode::ControlWork, true, false, false},
        {WorkMode::Hint, false, false, false},    {WorkMode::Hint, false, true, true},
        {WorkMode::Credit, true, true, false},    {WorkMode::Monitoring, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.mode)) + (row.delay ? " delay" : "") +
                     (row.wrong ? " wrong" : ""));
        auto s = runningWith(TaskFormat::Matching, row.mode);
        s->settings.delayAfterTask = row.delay;
        // The letters are written straight into the session, without presenting the task. Copper
        // is right in each row, so `wrong` alone decides whether there is an error.
        s->matching.letters[1] = matchingDisplayLetter(row.wrong ? 1 : 3); // iron: gold or iron
        s->matching.letters[2] = matchingDisplayLetter(2);                 // copper: right
        const Verdict v = EvaluateAnswer(*s);
        EXPECT_EQ(v.disableLetterArrows, row.arrowsOff);
        // Compared with the same column as the arrows: they are switched off exactly when the run
        // holds, so that the letters cannot be changed while the result is on view.
        EXPECT_EQ(v.holdForOk, row.arrowsOff);
    }
}

TEST(ModeFormatRules, AFinishedRestorationMarksItsPetalUnlessACreditErrorEndedTheAttempt) {
    for (WorkMode mode : kModes) {
        for (int errors : {0, 1}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + " errors " + std::to_string(errors));
            auto s = runningWith(TaskFormat::Restoration, mode);
            PrepareTaskPresentation(*s);
            // The error count is set by hand, as if a symbol had been judged wrong earlier. Credit
            // is the only mode in which it changes the outcome.
            s->run.errorTotal = errors;
            s->run.answerComplete = true; // the last gap was filled
            s->run.skipArmed = false;
            const Verdict v = EvaluateAnswer(*s);
            ASSERT_TRUE(v.judged);
            const bool failed = mode == WorkMode::Credit && errors > 0;
            // The value is the number of the task just finished, with 0 for no petal. It is still
            // 1 although the run's own position has already moved to 2.
            EXPECT_EQ(v.next.markPetalAnswered, failed ? 0 : 1);
            EXPECT_EQ(v.next.ok, OkPicture::Unarmed);
            EXPECT_FALSE(s->run.okArmed);
            // These are the modes in which presenting a restoration task offers the skip. The
            // pointer's rule tested above is narrower and leaves Monitoring out.
            const bool skips =
                mode == WorkMode::Training || mode == WorkMode::ControlWork || mode == WorkMode::Monitoring;
            EXPECT_EQ(s->run.skipArmed, skips);
            EXPECT_EQ(s->run.position, 2);
            ASSERT_TRUE(v.next.question);
            // A question is returned in each case, even when nothing ended the attempt, so the
            // reason has to be read to tell a failed Credit from an ordinary move to the next
            // task.
            EXPECT_EQ(v.next.question->reason, failed ? EndReason::CreditFailed : EndReason::None);
        }
    }
}

TEST(ModeFormatRules, AWrongEraseGetsTheRedHookInTrainingOnly) {
    for (WorkMode mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto s = runningWith(TaskFormat::Restoration, mode);
        PrepareTaskPresentation(*s);
        PointerArrived(*s);
        // The only gap expects 'b', so erasing is a wrong answer. It is accepted as input and
        // judged wrong in each mode; the mode decides only about the hook.
        const SymbolInput in = ClickSymbolKey(*s, SymbolKeyKind::Erase);
        ASSERT_TRUE(in.verdict.accepted);
        EXPECT_FALSE(in.verdict.right);
        EXPECT_EQ(in.verdict.redHook, mode == WorkMode::Training);
    }
}

TEST(ModeFormatRules, AJudgedItemIsShadedByModeAndFormat) {
    // One answer per format with a right item (1) and a wrong one (2): the windows (item windows
    // of Matching) and the entries (typed lines, gaps, Matching's letter panels) as shown, and
    // whether the run holds to show the correct answer.
    constexpr Shade N = Shade::None, RW = Shade::RightWindow, WP = Shade::WrongPick, WL = Shade::WrongPlace,
                    SW = Shade::ShownWindow, RE = Shade::RightEntry, WE = Shade::WrongEntry,
                    SE = Shade::ShownEntry;
    struct Shown {
        Shade window1, window2, entry1, entry2;
        bool holds;
    };
    // In Hint a wrong item gets a "shown" shade where the key is put in its place, and that is the
    // only mode that holds. ControlWork and Monitoring shade nothing. Credit depends on the
    // format: the right window stays plain in Sequence but is shaded in Matching.
    struct Row {
        TaskFormat format;
        std::array<Shown, 5> byMode; // Hint, Training, ControlWork, Credit, Monitoring
    };
    // SingleChoice: window 1 marked but wrong, window 2 the right one left unmarked.
    // clang-format off
    const Row rows[] = {
        {TaskFormat::SingleChoice, {{{WP, SW, N, N, true},  {WP, N, N, N, false}, {N, N, N, N, false}, {WP, N, N, N, false}, {N, N, N, N, false}}}},
        {TaskFormat::DirectEntry,  {{{N, N, RE, SE, true},  {N, N, RE, WE, false}, {N, N, N, N, false}, {N, N, RE, WE, false}, {N, N, N, N, false}}}},
        {TaskFormat::Sequence,     {{{RW, SW, N, N, true},  {RW, WL, N, N, false}, {N, N, N, N, false}, {N, WL, N, N, false},  {N, N, N, N, false}}}},
        {TaskFormat::Matching,     {{{RW, WL, N, SE, true}, {RW, WL, N, N, false}, {N, N, N, N, false}, {RW, WL, N, N, false}, {N, N, N, N, false}}}},
        {TaskFormat::Completion,   {{{N, N, RE, SE, true},  {N, N, RE, WE, false}, {N, N, N, N, false}, {N, N, RE, WE, false}, {N, N, N, N, false}}}},
    };
    // clang-format on
    for (const Row& row : rows) {
        for (std::size_t m = 0; m < kModes.size(); ++m) {
            SCOPED_TRACE(trace(kModes[m], row.format));
            // A copy that can be widened: the small typed and completion tasks have one item, and
            // this test needs a right and a wrong one side by side.
            TaskRecord task = taskOf(row.format);
            if (row.format == TaskFormat::DirectEntry) {
                task.itemCount = 2;
                task.variantCounts[2] = 1;
                task.variants[2][1] = "Lviv";
            }
            if (row.format == TaskFormat::Completion) {
                task.gapCount = 2;
                // The second index is the gap, so these are the two options of gap 2. The pupil's
                // "sea" below is option 1, while the key is "town", option 2.
                task.variants[1][2] = "sea";
                task.variants[2][2] = "town";
                task.keyTexts[2] = "town";
            }
            auto s = test::runningWith(task, kModes[m]);
            PrepareTaskPresentation(*s);
            // Refers to the session's own record, so the answers written through it are the ones
            // judged. Changing `task` at this point would come too late, as the session has
            // already been built from it.
            TaskRecord& t = s->tasks[1];
            switch (row.format) {
            case TaskFormat::SingleChoice:
                ClickChoiceWindow(*s, 1);
                break;
            case TaskFormat::DirectEntry:
                t.rightItems[1] = "Kyiv";
                t.rightItems[2] = "Odesa";
                break;
            case TaskFormat::Sequence: // "c a b": picking 2 then 1 gives "a c b" against "a b c"
                ClickSequenceWindow(*s, 2);
                ClickSequenceWindow(*s, 1);
                break;
            case TaskFormat::Matching: // Fe takes iron (right), Cu gold (wrong)
                ChooseMatchingLetter(*s, 1, matchingDisplayLetter(3));
                ChooseMatchingLetter(*s, 2, matchingDisplayLetter(1));
                break;
            case TaskFormat::Completion:
                t.rightItems[1] = "Kyiv";
                t.rightItems[2] = "sea";
                break;
            // The formats that reach this have no row in the table, so no answer is prepared for
            // them; a new row needs its own case here.
            default:
                break;
            }
            const Shown& want = row.byMode[m];
            const Verdict v = EvaluateAnswer(*s);
            ASSERT_TRUE(v.judged);
            EXPECT_EQ(v.windows[1].shade, want.window1);
            EXPECT_EQ(v.windows[2].shade, want.window2);
            EXPECT_EQ(v.entries[1].shade, want.entry1);
            EXPECT_EQ(v.entries[2].shade, want.entry2);
            EXPECT_EQ(v.holdForOk, want.holds);
            // A typed line always shows what was judged; other entries change only to show the key.
            EXPECT_EQ(v.entries[2].text.has_value(), want.entry2 == SE || row.format == TaskFormat::DirectEntry);
            // The mistake is counted even in the modes that show nothing. The check is a lower
            // bound because the formats differ: the single choice loses 1, while "a c b" against
            // "a b c" has two windows out of place.
            EXPECT_GE(s->run.errorTotal, 1);
        }
    }
}
