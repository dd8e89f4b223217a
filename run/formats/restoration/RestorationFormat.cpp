#include "RestorationFormat.h"

#include "run/formats/FormatInput.h"
#include "run/formats/entry/TypedAnswer.h"

#include <algorithm>

namespace znannia {

namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

std::uint8_t byteAt(const std::string& text, std::size_t oneBased) {
    return oneBased <= text.size() ? static_cast<std::uint8_t>(text[oneBased - 1]) : 0;
}

int raiseCode(std::uint8_t digit) {
    return digit == '1' ? 1 : digit == '2' ? 2 : 0;
}

/// A symbol is taken at the current gap: the task is open (as an open choice task, still after
/// the clock stopped), nothing is held for OK, and the pointer rests at the gap.
bool gapOpen(const Session& s) {
    const RunState& run = s.run;
    const RestorationState& st = s.restoration;
    return taskOpen(s, TaskFormat::Restoration) && !run.holdForOk && !run.answerComplete &&
           st.currentGap >= 1 && st.currentGap <= st.gapTotal && st.pointer == PointerState::AtRest;
}

void armOkForEnd(Session& s, RunEffects& fx) {
    s.run.answerComplete = true;
    s.run.awaitingOk = true;
    s.run.skipArmed = false;
    showOk(s.run, fx, OkPicture::Armed);
}

/// The answer record of a symbol given by key or by keyboard: the symbol, "_" for a space, "«"
/// for the erase key.
void recordSymbol(TaskRecord& task, std::uint8_t given) {
    constexpr char kSpaceRecorded = '_';
    constexpr char kEraseRecorded = static_cast<char>(0xAB); // «
    task.answerRecord += given == ' '              ? kSpaceRecorded
                         : given == kBackspaceCode ? kEraseRecorded
                                                   : static_cast<char>(given);
}

/// The key a typed character stands for: itself, or — when no key shows it — the key whose
/// symbol looks the same in the other alphabet (a Latin H typed in the Ukrainian layout is the
/// H on the keyboard of a chemistry task).
std::uint8_t paletteSymbolTyped(const RestorationState& st, std::uint8_t ch) {
    if (st.palette.find(static_cast<char>(ch)) != std::string::npos) return ch;
    for (const char key : st.palette)
        if (lookAlike(ch, static_cast<std::uint8_t>(key))) return static_cast<std::uint8_t>(key);
    return ch;
}

/// After the pointer left a gap: the last one arms OK, otherwise the answer timer moves on.
void afterGapLeft(Session& s, AfterSymbolChange& change) {
    change.currentGap = s.restoration.currentGap;
    if (s.restoration.currentGap > s.restoration.gapTotal) {
        armOkForEnd(s, change.effects);
        change.effects.skip = SkipPicture::NotArmed;
        change.allGapsFilled = true;
    } else if (s.restoration.pointer != PointerState::Stopped) {
        // Between gaps until the pointer rests at the next one: a symbol given now would land in
        // a gap the pointer is not at yet.
        if (!change.endsTask) s.restoration.pointer = PointerState::Moving;
        change.effects.startAnswerTimer = true;
    }
}

/// Deletes the cell of the current gap: the rest of its row moves one cell left.
ClosingUp closeUp(RestorationState& st) {
    const int cell = st.gaps[at(st.currentGap)].cell;
    const int row = cellRow(cell);
    const int rowEnd = (row + 1) * kGridColumns; // last cell of the row, 1-based
    for (int c = cell; c < rowEnd; ++c) {
        st.cells[at(c)] = st.cells[at(c + 1)];
        st.raise[at(c)] = st.raise[at(c + 1)];
    }
    st.cells[at(rowEnd)] = kEmptyCell;
    st.raise[at(rowEnd)] = 0;
    for (int g = st.currentGap + 1; g <= st.gapTotal; ++g) {
        GridGap& later = st.gaps[at(g)];
        if (cellRow(later.cell) == row && later.cell > cell) later.cell -= 1;
    }
    return {row, cellColumn(cell)};
}

} // namespace

void SetUpRestoration(RestorationState& st, const TaskRecord& task) {
    const int slowness = st.slowness;
    st = RestorationState{};
    st.slowness = slowness;
    const std::string& body = task.options[2];
    for (int c = 1; c <= kRestorationCells; ++c) {
        st.cells[at(c)] = byteAt(body, at(c));
        st.raise[at(c)] = raiseCode(byteAt(body, kRestorationRaiseStart - 1 + at(c)));
    }
    st.closingUp =
        body.size() >= kRestorationClosingFlag && body[kRestorationClosingFlag - 1] != kNoClosingUpMark;
    for (std::size_t pos = kRestorationGapsStart; pos <= body.size() && st.gapTotal < kMaxRestorationGaps;
         pos += kRestorationGapBytes) {
        GridGap& gap = st.gaps[at(++st.gapTotal)];
        gap.cell =
            std::clamp(static_cast<int>(byteAt(body, pos)) - kRestorationCellOffset, 1, kRestorationCells);
        gap.symbol = pos + 1 <= body.size() ? byteAt(body, pos + 1) : static_cast<std::uint8_t>(' ');
        gap.raise = raiseCode(byteAt(body, pos + 2));
    }
    st.palette = task.rightItems[1];
}

bool needsSpecialKeys(const RestorationState& st) {
    for (int g = 1; g <= st.gapTotal; ++g) {
        if (st.gaps[at(g)].symbol == ' ' || st.gaps[at(g)].symbol == kEraseSymbol) return true;
    }
    return false;
}

RunEffects StartPointer(Session& s) {
    RunEffects fx;
    RestorationState& st = s.restoration;
    st.currentGap = 1;
    st.pointer = PointerState::Moving;
    st.justHinted = false;
    if (st.gapTotal == 0) armOkForEnd(s, fx); // nothing to restore: OK finishes the task
    return fx;
}

RunEffects PointerArrived(Session& s) {
    RunEffects fx;
    RestorationState& st = s.restoration;
    if (st.pointer != PointerState::Moving) return fx;
    st.pointer = PointerState::AtRest;
    s.answerAreaEnabled = true;
    if (modeRules(s.mode()).pointerArmsSkip && !s.run.skipArmed) {
        s.run.skipArmed = true;
        fx.skip = SkipPicture::Armed;
    }
    return fx;
}

void ChangeSlowness(Session& s, int delta) {
    s.restoration.slowness = std::clamp(s.restoration.slowness + delta, 0, kMaxSlowness);
}

SymbolVerdict JudgeSymbol(Session& s, std::uint8_t symbol) {
    SymbolVerdict v;
    RestorationState& st = s.restoration;
    if (st.currentGap < 1 || st.currentGap > st.gapTotal) return v;
    RunState& run = s.run;
    const ModeRules& rules = modeRules(s.mode());
    const int k = run.position;
    const GridGap& gap = st.gaps[at(st.currentGap)];
    v.accepted = true;
    v.gap = st.currentGap;
    v.symbol = symbol == kBackspaceCode ? kEraseSymbol : symbol;
    const bool atRest = st.pointer == PointerState::AtRest;
    v.counted = st.pointer != PointerState::Moving && !st.justHinted;
    v.right = v.symbol == gap.symbol;
    if (v.right) {
        v.ink = rules.rightSymbolInk;
        if (st.pointer == PointerState::Stopped) st.pointer = PointerState::AtRest;
    } else {
        if (v.counted) {
            run.errorTotal += 1;
            run.errorPoints[at(k)] += 1;
            if (run.skipArmed) run.wrongPicks[at(k)] += 1;
            v.errorCounted = true;
        }
        if (rules.pointerStopsOnWrong) {
            st.pointer = PointerState::Stopped;
            v.pointerStopped = true;
        }
        v.ink = rules.wrongSymbolInk;
        v.redHook = rules.eraseHook && v.symbol == kEraseSymbol;
    }
    s.current().keyTexts[1] += static_cast<char>(v.symbol);
    if (v.counted) {
        run.attemptedPoints += 1;
        v.showRunningResult = true;
    }
    if (v.ink != SymbolInk::None) {
        if (v.symbol == kEraseSymbol && st.closingUp && atRest && !run.holdForOk) {
            v.closingUp = closeUp(st);
        } else {
            st.cells[at(gap.cell)] = v.symbol;
        }
    }
    return v;
}

AfterSymbolChange AfterSymbol(Session& s) {
    AfterSymbolChange change;
    RestorationState& st = s.restoration;
    const bool stopped = st.pointer == PointerState::Stopped;
    if (!stopped) {
        st.currentGap += 1;
        st.justHinted = false;
    } else if (modeRules(s.mode()).wrongEndsAttempt) {
        armOkForEnd(s, change.effects);
        st.pointer = PointerState::AtRest;
        change.endsTask = true;
    } else {
        st.blinkCount = 0;
        change.startBlink = true;
    }
    afterGapLeft(s, change);
    return change;
}

SymbolInput KeyboardSymbol(Session& s, std::uint8_t ch, bool keyboardAllowed) {
    SymbolInput input;
    // Control keys (Enter, Escape, Ctrl+letters) are no symbols: judged, they would cost a point
    // and put line ends or the end-of-file byte into the typed symbols the result file stores.
    // Backspace is the erase key.
    constexpr std::uint8_t kFirstPrintable = ' ';
    if (ch < kFirstPrintable && ch != kBackspaceCode) return input;
    if (!keyboardAllowed || !gapOpen(s)) return input;
    const std::uint8_t given = paletteSymbolTyped(s.restoration, ch);
    input.verdict = JudgeSymbol(s, given);
    recordSymbol(s.current(), given);
    input.after = AfterSymbol(s);
    return input;
}

SymbolInput ClickSymbolKey(Session& s, SymbolKeyKind kind, std::uint8_t symbol) {
    SymbolInput input;
    if (!s.answerAreaEnabled || !gapOpen(s)) return input;
    s.run.windowFlags[1] = false;
    TaskRecord& task = s.current();
    const std::uint8_t given = kind == SymbolKeyKind::Palette ? symbol
                               : kind == SymbolKeyKind::Space ? std::uint8_t{' '}
                                                              : kBackspaceCode;
    input.verdict = JudgeSymbol(s, given);
    recordSymbol(task, given);
    s.answerAreaEnabled = false;
    input.after = AfterSymbol(s);
    return input;
}

BlinkStep HintBlinkTick(Session& s) {
    BlinkStep step;
    RestorationState& st = s.restoration;
    if (st.pointer != PointerState::Stopped) return step;
    step.count = ++st.blinkCount;
    step.clearPointer = step.count % 2 == 1;
    step.drawExpected = !step.clearPointer;
    if (step.count >= kHintBlinkCounts) {
        step.finished = true;
        st.blinkCount = 0;
        st.pointer = PointerState::AtRest;
        st.justHinted = true;
        s.run.windowFlags[1] = true;
        s.answerAreaEnabled = true;
    }
    return step;
}

AfterSymbolChange SkipRestorationGap(Session& s) {
    AfterSymbolChange change;
    RestorationState& st = s.restoration;
    JudgeSymbol(s, kSkipSymbol);
    if (st.pointer == PointerState::Stopped) st.pointer = PointerState::AtRest;
    st.currentGap += 1;
    st.justHinted = false;
    afterGapLeft(s, change);
    return change;
}

namespace restoration {

void prepare(Session& s, RunEffects& fx) {
    SetUpRestoration(s.restoration, s.current());
    fx.add(StartPointer(s));
}

void skip(Session& s, RunEffects& fx) {
    // Only a gap the pointer rests at is skipped: between gaps the press would skip a gap the
    // pupil has not been shown yet. The pointer's arrival arms "=>" again.
    if (s.restoration.pointer != PointerState::AtRest) return;
    fx.add(SkipRestorationGap(s).effects);
}

void hint(Session& s, HintShow& hint) {
    hint.restorationSymbolsShown = true;
    s.run.holdForOk = true;
}

void judge(Session& s, Verdict& verdict) {
    RunState& run = s.run;
    run.windowFlags[1] = true;
    if (!run.answerComplete) {
        verdict.movePointerTo = s.restoration.currentGap;
        s.restoration.pointer = PointerState::Moving;
        return;
    }
    verdict.next.sounds.push_back("Next");
    run.answerComplete = false;
    run.awaitingOk = false;
    armOk(s, verdict.next, false);
    if (modeRules(s.mode()).skip) armSkip(s, verdict.next, true);
}

} // namespace restoration
} // namespace znannia
