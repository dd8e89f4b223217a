#pragma once
// The Restoration format without the pixels: the grid and gaps read from the task, the pointer's
// states, judging each symbol at the current gap as it is given, the bookkeeping after it, the
// hint blink of Hint mode, closing up a row with the erase symbol, and skipping a gap. The task
// ends when its last gap is filled and OK pressed.
#include "run/ModeRules.h"
#include "run/RunEffects.h"
#include "run/Session.h"
#include "run/formats/FormatOutcomes.h"

#include <cstdint>
#include <optional>

namespace znannia {

/// Reads the grid, the gaps and the palette of a restoration task; the pointer has not started.
void SetUpRestoration(RestorationState& state, const TaskRecord& task);

/// Whether the symbol keyboard needs its space and erase keys (some gap expects one of them).
bool needsSpecialKeys(const RestorationState& state);

/// The pointer starts towards gap 1 (a task without gaps is complete at once).
RunEffects StartPointer(Session& session);

/// The pointer has arrived at the current gap and rests there.
RunEffects PointerArrived(Session& session);

/// The arrow keys: slower (+1) or faster (-1), within 0..3.
void ChangeSlowness(Session& session, int delta);

/// A closing-up: the cell at (row, column) was deleted; the rest of the row moved left and the
/// later gaps of that row moved one cell left with it.
struct ClosingUp {
    int row = 0;
    int column = 0;
};

struct SymbolVerdict {
    bool accepted = false;   // false: no symbol is taken now
    int gap = 0;             // the gap judged
    std::uint8_t symbol = 0; // the symbol as judged (the erase key as 187)
    bool right = false;
    bool counted = false; // offered a point (not between gaps, not just hinted)
    bool errorCounted = false;
    SymbolInk ink = SymbolInk::None; // how the symbol is drawn in the gap (None: not drawn)
    bool redHook = false;            // Training: an erase where another symbol was expected
    std::optional<ClosingUp> closingUp;
    bool pointerStopped = false;
    bool showRunningResult = false;
};

/// Judges one symbol at the current gap.
SymbolVerdict JudgeSymbol(Session& session, std::uint8_t symbol);

struct AfterSymbolChange {
    int currentGap = 0;
    bool startBlink = false;    // Hint: the pointer timer blinks the hint
    bool allGapsFilled = false; // OK armed, skip hidden: OK finishes the task
    bool endsTask = false;      // Credit: the wrong symbol ends the task
    RunEffects effects;         // OK and skip pictures, the answer timer
};

/// The gap bookkeeping after a symbol was judged.
AfterSymbolChange AfterSymbol(Session& session);

/// One input symbol: judged, then the bookkeeping.
struct SymbolInput {
    SymbolVerdict verdict;
    AfterSymbolChange after;
};

/// A character typed on the computer keyboard (only when the appearance settings allow it;
/// control keys other than backspace, the erase key, are not taken). A letter no key shows is
/// taken as the key that shows its look-alike of the other alphabet.
SymbolInput KeyboardSymbol(Session& session, std::uint8_t ch, bool keyboardAllowed);

enum class SymbolKeyKind { Palette, Space, Erase };

/// A click on a key of the symbol keyboard (`symbol` for a palette key).
SymbolInput ClickSymbolKey(Session& session, SymbolKeyKind kind, std::uint8_t symbol = 0);

/// One tick of the hint blink: odd counts clear the pointer's place, even counts draw the
/// expected symbol in blue; after the last count the gap counts as just hinted.
struct BlinkStep {
    int count = 0;
    bool clearPointer = false;
    bool drawExpected = false;
    bool finished = false;
};
BlinkStep HintBlinkTick(Session& session);

/// "=>" on a restoration task: the skip symbol is judged at the current gap and the pointer
/// moves on.
AfterSymbolChange SkipRestorationGap(Session& session);

namespace restoration {

/// Presenting: the grid set up and the pointer started.
void prepare(Session& session, RunEffects& fx);
/// "=>": SkipRestorationGap.
void skip(Session& session, RunEffects& fx);
/// A free hint: every gap shows its symbol, and the run holds.
void hint(Session& session, HintShow& hint);
/// The answer timer's tick: the pointer moves on to the current gap (verdict.movePointerTo), or,
/// once the last gap is filled, the task ends (OK unarmed, "=>" raised where the mode has it).
void judge(Session& session, Verdict& verdict);

} // namespace restoration

} // namespace znannia
