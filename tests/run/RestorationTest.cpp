// Restoration rules: symbols judged at the current gap by mode, the pointer's states, the hint
// blink, closing up a row with the erase symbol, and the skip.
#include "run/formats/restoration/RestorationFormat.h"

#include <gtest/gtest.h>

#include <memory>

using namespace znannia;

namespace {

/// "ab?d" + "x?" on row 2; gaps: cell 3 expects 'c', cell 17 expects the erase symbol, cell 20 'z'.
TaskRecord restorationTask(bool closingUp) {
    TaskRecord t;
    t.format = TaskFormat::Restoration;
    std::string body(90, ' ');
    body.replace(0, 4, "ab_d");
    body.replace(15, 6, "x_yz_w");
    body += std::string(90, '0');
    body += closingUp ? '-' : '+';
    for (auto [cell, symbol] : {std::pair<int, char>{3, 'c'}, {17, '\xBB'}, {20, 'z'}}) {
        body += static_cast<char>(cell + 40);
        body += symbol;
        body += '0';
    }
    t.options[2] = body;
    t.rightItems[1] = "cz\xBB___";
    t.points = 3;
    t.itemCount = 5;
    return t;
}

std::unique_ptr<Session> atGap(WorkMode mode, bool closingUp = false) {
    auto s = std::make_unique<Session>();
    s->settings.workMode = static_cast<int>(mode);
    s->run.mode = static_cast<int>(mode);
    s->run.taskCount = 1;
    s->run.position = 1;
    s->run.running = true;
    s->run.clockRunning = true;
    s->tasks[1] = restorationTask(closingUp);
    SetUpRestoration(s->restoration, s->tasks[1]);
    StartPointer(*s);
    PointerArrived(*s);
    return s;
}

} // namespace

TEST(Restoration, GridAndGapsAreReadFromTheBody) {
    auto s = atGap(WorkMode::Training);
    EXPECT_EQ(s->restoration.gapTotal, 3);
    EXPECT_EQ(s->restoration.gaps[2].cell, 17);
    EXPECT_EQ(s->restoration.gaps[2].symbol, kEraseSymbol);
    EXPECT_TRUE(needsSpecialKeys(s->restoration));
    EXPECT_FALSE(s->restoration.closingUp);
    EXPECT_EQ(s->restoration.pointer, PointerState::AtRest);
    EXPECT_TRUE(s->answerAreaEnabled);
    EXPECT_TRUE(s->run.skipArmed) << "Training arms the skip when the pointer arrives";
}

TEST(Restoration, WrongSymbolByMode) {
    struct Case {
        WorkMode mode;
        SymbolInk ink;
        bool stops;
    };
    const Case cases[] = {
        {WorkMode::Hint, SymbolInk::None, true},         {WorkMode::Training, SymbolInk::Red, false},
        {WorkMode::ControlWork, SymbolInk::Navy, false}, {WorkMode::Credit, SymbolInk::Red, true},
        {WorkMode::Monitoring, SymbolInk::Navy, false},
    };
    for (const Case& c : cases) {
        auto s = atGap(c.mode);
        s->answerAreaEnabled = true;
        const SymbolInput in = ClickSymbolKey(*s, SymbolKeyKind::Palette, 'q');
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_FALSE(in.verdict.right);
        EXPECT_EQ(in.verdict.ink, c.ink);
        EXPECT_EQ(in.verdict.pointerStopped, c.stops);
        EXPECT_EQ(s->run.errorTotal, 1);
        EXPECT_EQ(s->run.attemptedPoints, 1);
        EXPECT_EQ(s->tasks[1].keyTexts[1], "q");
        EXPECT_EQ(s->tasks[1].answerRecord, "q");
        EXPECT_EQ(in.after.startBlink, c.mode == WorkMode::Hint);
        EXPECT_EQ(in.after.endsTask, c.mode == WorkMode::Credit);
        EXPECT_EQ(s->restoration.currentGap, c.stops ? 1 : 2);
        // Credit ends the task at once; the modes that go on move the pointer.
        EXPECT_EQ(in.after.effects.startAnswerTimer, c.mode != WorkMode::Hint);
    }
}

TEST(Restoration, HintBlinksAndTheHintedGapCostsNothingMore) {
    auto s = atGap(WorkMode::Hint);
    ClickSymbolKey(*s, SymbolKeyKind::Palette, 'q');
    EXPECT_FALSE(ClickSymbolKey(*s, SymbolKeyKind::Palette, 'c').verdict.accepted)
        << "no input while blinking";
    EXPECT_FALSE(KeyboardSymbol(*s, 'c', true).verdict.accepted);
    BlinkStep step;
    int symbolsDrawn = 0;
    for (int t = 1; t <= kHintBlinkCounts; ++t) {
        step = HintBlinkTick(*s);
        EXPECT_EQ(step.count, t);
        symbolsDrawn += step.drawExpected ? 1 : 0;
    }
    EXPECT_TRUE(step.finished);
    EXPECT_EQ(symbolsDrawn, 10);
    EXPECT_TRUE(s->restoration.justHinted);
    EXPECT_TRUE(s->run.windowFlags[1]);
    // A second wrong symbol on the hinted gap costs nothing; the right one is free too.
    ClickSymbolKey(*s, SymbolKeyKind::Palette, 'q');
    for (int t = 1; t <= kHintBlinkCounts; ++t)
        HintBlinkTick(*s);
    const SymbolInput right = KeyboardSymbol(*s, 'c', true);
    EXPECT_TRUE(right.verdict.right);
    EXPECT_FALSE(right.verdict.counted);
    EXPECT_EQ(s->run.errorTotal, 1);
    EXPECT_EQ(s->run.attemptedPoints, 1);
    EXPECT_EQ(s->restoration.currentGap, 2);
    EXPECT_FALSE(s->restoration.justHinted);
    EXPECT_FALSE(KeyboardSymbol(*s, 'z', false).verdict.accepted) << "typing can be forbidden";
}

TEST(Restoration, ControlKeysOfTheComputerKeyboardAreNoSymbols) {
    // Enter, a line feed, the end-of-file byte or Escape would cost a point and break the line of
    // typed symbols that the result file stores.
    auto s = atGap(WorkMode::Training);
    for (const std::uint8_t key :
         {std::uint8_t{'\r'}, std::uint8_t{'\n'}, std::uint8_t{26}, std::uint8_t{27}}) {
        EXPECT_FALSE(KeyboardSymbol(*s, key, true).verdict.accepted) << int{key};
    }
    EXPECT_EQ(s->run.errorTotal, 0);
    EXPECT_EQ(s->run.attemptedPoints, 0);
    EXPECT_TRUE(s->tasks[1].keyTexts[1].empty());
    EXPECT_EQ(s->restoration.currentGap, 1);
    // Backspace is the erase key.
    EXPECT_EQ(KeyboardSymbol(*s, kBackspaceCode, true).verdict.symbol, kEraseSymbol);
}

TEST(Restoration, BetweenGapsNoSymbolAndNoSkipIsTaken) {
    // A symbol or "=>" given after one gap and before the pointer rests at the next would land in
    // a gap the pupil has not been shown, or take it out of the count for nothing.
    auto s = atGap(WorkMode::Training);
    const SymbolInput first = KeyboardSymbol(*s, 'c', true);
    ASSERT_TRUE(first.verdict.right);
    EXPECT_EQ(s->restoration.pointer, PointerState::Moving);
    EXPECT_EQ(s->tasks[1].answerRecord, "c") << "typed symbols are recorded as clicked ones";
    EXPECT_FALSE(KeyboardSymbol(*s, 'q', true).verdict.accepted);
    s->answerAreaEnabled = true;
    EXPECT_FALSE(ClickSymbolKey(*s, SymbolKeyKind::Palette, 'q').verdict.accepted);
    RunEffects fx;
    restoration::skip(*s, fx);
    EXPECT_EQ(s->restoration.currentGap, 2);
    EXPECT_FALSE(fx.startAnswerTimer);
    EXPECT_EQ(s->run.errorTotal, 0);
    EXPECT_EQ(s->run.attemptedPoints, 1);
    PointerArrived(*s);
    const SymbolInput space = KeyboardSymbol(*s, ' ', true);
    EXPECT_TRUE(space.verdict.accepted);
    EXPECT_EQ(s->tasks[1].answerRecord, "c_");
    EXPECT_EQ(s->tasks[1].keyTexts[1], "c ");
}

TEST(Restoration, ALetterTypedInTheOtherAlphabetIsTheKeyThatLooksTheSame) {
    // The palette shows a Latin c; the pupil's keyboard is in the Ukrainian layout.
    auto s = atGap(WorkMode::Training);
    const SymbolInput in = KeyboardSymbol(*s, 0xF1, true); // Cyrillic с
    EXPECT_TRUE(in.verdict.right);
    EXPECT_EQ(s->tasks[1].keyTexts[1], "c");
    PointerArrived(*s);
    EXPECT_FALSE(KeyboardSymbol(*s, 0xE4, true).verdict.right) << "д looks like no key";
}

TEST(Restoration, AfterTheTimeIsUpTheOpenTaskCanStillBeFinished) {
    // As an open choice task: the clock stopped, the task is answered and OK leads to the end.
    auto s = atGap(WorkMode::Training);
    s->run.running = false;
    s->run.clockRunning = false;
    EXPECT_TRUE(KeyboardSymbol(*s, 'c', true).verdict.accepted);
}

TEST(Restoration, EraseClosesUpTheRowAndMovesLaterGapsOfThatRow) {
    auto s = atGap(WorkMode::Training, true);
    ClickSymbolKey(*s, SymbolKeyKind::Palette, 'c');
    PointerArrived(*s);
    s->restoration.pointer = PointerState::AtRest;
    s->answerAreaEnabled = true;
    const SymbolInput erase = ClickSymbolKey(*s, SymbolKeyKind::Erase);
    ASSERT_TRUE(erase.verdict.right);
    ASSERT_TRUE(erase.verdict.closingUp);
    EXPECT_EQ(erase.verdict.closingUp->row, 1);
    EXPECT_EQ(erase.verdict.closingUp->column, 1);
    const RestorationState& st = s->restoration;
    EXPECT_EQ(st.cells[16], 'x');
    EXPECT_EQ(st.cells[17], 'y'); // the rest of the row moved left
    EXPECT_EQ(st.cells[18], 'z');
    EXPECT_EQ(st.cells[30], kEmptyCell);
    EXPECT_EQ(st.cells[3], 'c'); // the first row is untouched
    EXPECT_EQ(st.gaps[3].cell, 19);
    EXPECT_EQ(s->tasks[1].answerRecord, "c\xAB");
    EXPECT_EQ(s->tasks[1].keyTexts[1], "c\xBB");
}

TEST(Restoration, WrongEraseInTrainingGetsTheHookAndNoClosingUpWithoutTheFlag) {
    auto s = atGap(WorkMode::Training, false);
    const SymbolInput in = ClickSymbolKey(*s, SymbolKeyKind::Erase);
    EXPECT_TRUE(in.verdict.redHook);
    EXPECT_FALSE(in.verdict.closingUp);
}

TEST(Restoration, SkipCountsTheGapLostAndTheLastGapArmsOk) {
    auto s = atGap(WorkMode::Training);
    s->run.skipArmed = false; // the press lowered it
    for (int g = 1; g <= 3; ++g) {
        s->restoration.pointer = PointerState::AtRest;
        const AfterSymbolChange change = SkipRestorationGap(*s);
        EXPECT_EQ(change.allGapsFilled, g == 3);
    }
    EXPECT_EQ(s->run.errorTotal, 3);
    EXPECT_EQ(s->run.wrongPicks[1], 0);
    EXPECT_TRUE(s->run.answerComplete);
    EXPECT_TRUE(s->run.okArmed);
    EXPECT_FALSE(KeyboardSymbol(*s, 'c', true).verdict.accepted) << "nothing after the last gap";
}

TEST(Restoration, TaskWithoutGapsIsCompleteAtOnce) {
    auto s = std::make_unique<Session>();
    s->run.running = true;
    s->run.taskCount = 1;
    s->run.position = 1;
    s->tasks[1].format = TaskFormat::Restoration;
    s->tasks[1].options[2] = std::string(181, '0');
    SetUpRestoration(s->restoration, s->tasks[1]);
    EXPECT_EQ(s->restoration.gapTotal, 0);
    const RunEffects fx = StartPointer(*s);
    EXPECT_TRUE(s->run.answerComplete);
    EXPECT_EQ(fx.ok, OkPicture::Armed);
    EXPECT_FALSE(JudgeSymbol(*s, 'a').accepted);
}
