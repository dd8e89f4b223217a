#pragma once
// RestorationController: a restoration task in the main window. It owns the pointer's timer
// (Timer12), turns the pupil's clicks on the symbol keyboard, the keys typed on the computer
// keyboard (where the appearance settings allow them) and the arrow keys into the run engine's
// operations (ClickSymbolKey, KeyboardSymbol, ChangeSlowness, PointerArrived, HintBlinkTick), and
// has the board draw what they decided; the answer timer's step and a free hint come from the run
// controller. The effects the engine returns (OK and "=>", the answer timer, the running result)
// go back to the run controller's applyEffects.
#include "run/Evaluation.h"
#include "run/RunFlow.h"
#include "run/ui/RestorationBoard.h"
#include "shell/RunTimer.h"

#include <QPoint>

#include <functional>
#include <string>

class QKeyEvent;
class QWidget;

namespace znannia {

struct MainModel;

class RestorationController {
  public:
    struct Hooks {
        std::function<void(const RunEffects&)> applyEffects;
        std::function<void(const std::string&)> reportError; // UTF-8
    };

    /// Draws on the answer area's canvas of `model`; `focus` takes the keyboard while a task is
    /// answered. `manualTimers`: the pointer's ticks are fired by the owner (tests, benchmarks).
    RestorationController(MainModel& model, QWidget* focus, bool manualTimers, Hooks hooks);

    /// The answer area's place and the appearance's pictures, after every appearance build.
    void layOut();

    /// PresentTask's side for restoration: a task at the current position (SetUpRestoration,
    /// DrawSymbolKeyboard, StartPointer); a walk-through step of a restoration task (`shown`, the
    /// task of that step) keeps what presentWalkThroughStep drew; for any other format and the end
    /// screens the board goes.
    void presented(const Presentation& presentation, const TaskRecord& shown);
    /// The walk-through step of a finished restoration task: its grid with the symbols recorded
    /// for it. The review of a stored run shows its steps with it too.
    void presentWalkThroughStep(const TaskRecord& task);

    /// A mouse button released over the answer area; true when a key of the symbol keyboard was
    /// under it (taken or not).
    bool released(QPoint at);
    /// A key pressed in the main window: a symbol typed or backspace (the erase key) while a
    /// restoration task is answered. True when it was taken. (The arrow keys that set the
    /// pointer's speed are the window's hot keys.)
    bool keyPressed(const QKeyEvent& event);
    /// The answer background changed (F10) while a restoration task is answered: its text and
    /// keyboard are drawn again over it and the pointer goes back to the first gap.
    void restart();

    /// The answer timer's verdict: on a restoration task the keyboard is drawn again and the
    /// pointer moves on to the next gap.
    void verdictShown(const Verdict& verdict);
    /// A free hint: every gap shows its symbol, the pointer stops.
    void hintShown(const HintShow& hint);

    /// Timer12's tick: a step of the pointer, or a count of the hint blink.
    void pointerTick();
    /// The pointer stops (the run stopped, another test opens).
    void stop();

    RunTimer& pointerTimer() { return m_pointer; }
    RestorationBoard& board() { return m_board; }
    bool blinking() const { return m_blinking; }

  private:
    void drawTask();
    void applyInput(const SymbolInput& input, int key);
    void armPointer();
    void showChanges();

    MainModel& m_model;
    QWidget* m_focus;
    Hooks m_hooks;
    RestorationBoard m_board;
    RunTimer m_pointer; // Timer12
    bool m_blinking = false;
};

} // namespace znannia
