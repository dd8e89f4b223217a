/*
 * Runs a restoration task in the answer area, where a pointer travels to a gap and the pupil fills
 * it with a symbol. Mouse and keyboard input meet in applyInput, which shows the symbol and hands
 * the effects to the hooks; verdictShown then sends the pointer to the next gap, and pointerTick
 * reports its arrival. One timer drives both the pointer and the hint blink, and m_blinking says
 * whose tick it is. Drawing collects on the board until showChanges passes the changed rectangle
 * on.
 */
#include "RestorationController.h"

#include "platform/Cp1251.h"
#include "shell/AnswerAreaView.h"
#include "shell/MainModel.h"

#include <QKeyEvent>
#include <QWidget>

namespace znannia {

namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

bool isRestoration(const TaskRecord& task) {
    return familyOf(task.format) == FormatFamily::Restoration;
}

/// The cp1251 byte a key gives as a symbol: backspace is the erase key; -1 for none.
int typedSymbol(const QKeyEvent& event) {
    // Handled before the text is read, so that erasing does not depend on what text the platform
    // gives this key.
    if (event.key() == Qt::Key_Backspace) return kBackspaceCode;
    const QString text = event.text();
    // Keys such as Shift give no text, and one giving several characters is no single symbol; both
    // count as none.
    if (text.size() != 1) return -1;
    return unicodeToCp1251(text.at(0).unicode());
}

} // namespace

// The hooks and `focus` may be left empty; each is tested before use.
RestorationController::RestorationController(MainModel& model, QWidget* focus, bool manualTimers, Hooks hooks)
    : m_model(model), m_focus(focus), m_hooks(std::move(hooks)),
      m_board(model.controls[WindowControl::AnswerArea]),
      m_pointer(kPointerTickMs, RunTimer::Shots::Repeating, manualTimers, [this] { pointerTick(); }) {}

void RestorationController::layOut() {
    m_board.setGeometry(AnswerGeometryOf(m_model));
    m_board.setLook(AnswerLookOf(m_model));
}

// Stops the timer for every kind, since a tick left over from the last task would draw on the new
// screen. A case that returns keeps the board, and one that breaks falls through to clearing it.
void RestorationController::presented(const Presentation& p, const TaskRecord& shown) {
    Session& s = m_model.session;
    stop();
    switch (p.kind) {
    case PresentationKind::Task:
        if (!isRestoration(s.current())) break;
        drawTask();
        return;
    case PresentationKind::WalkThroughStep:
        // The run controller's walk-through of the formats drew the step of a restoration task.
        if (isRestoration(shown)) return;
        break;
    case PresentationKind::EndState:
        // The end screen after a walk-through step keeps the step's answer area.
        if (s.run.walkThrough) return;
        break;
    case PresentationKind::RegistrationCard:
        break;
    }
    m_board.clear();
}

void RestorationController::drawTask() {
    Session& s = m_model.session;
    const std::filesystem::path folder =
        s.package.testOpen() ? std::filesystem::path(s.package.currentFolder) : std::filesystem::path();
    // A picture that fails is reported and the task is still shown.
    for (const std::string& e : m_board.present(s.current(), s.restoration, s.mode(), folder))
        if (m_hooks.reportError) m_hooks.reportError(e);
    // Gaps are numbered from 1, so gaps[1] is the first and needs gapTotal of at least 1. With the
    // answer already complete there is nothing to point at.
    if (s.restoration.gapTotal > 0 && !s.run.answerComplete) {
        m_board.startPointer(s.restoration.gaps[1].cell);
        armPointer();
    }
    if (m_focus) m_focus->setFocus();
    showChanges();
}

void RestorationController::restart() {
    Session& s = m_model.session;
    // Before the early return, so that a new size or look is taken over even when no task is being
    // answered.
    layOut();
    if (!m_board.answering() || !isRestoration(s.current())) return;
    stop();
    // Changes the session before drawTask reads it; its effects wait until the fresh board has
    // been drawn.
    const RunEffects fx = StartPointer(s);
    drawTask();
    if (m_hooks.applyEffects) m_hooks.applyEffects(fx);
}

void RestorationController::presentWalkThroughStep(const TaskRecord& task) {
    stop();
    const Session& s = m_model.session;
    // The walk-through comes after the writer closed the test: the pictures are still in its folder.
    const std::filesystem::path folder =
        s.package.testOpen() ? std::filesystem::path(s.package.currentFolder) : std::filesystem::path();
    for (const std::string& e : m_board.presentWalkThrough(task, folder))
        if (m_hooks.reportError) m_hooks.reportError(e);
    showChanges();
}

// Returns true once the click lands on a key, even if the symbol is then refused. keyAt counts
// from 1 and gives 0 for none, hence key - 1 for the array.
bool RestorationController::released(QPoint p) {
    if (!m_board.answering()) return false;
    const int key = m_board.keyboard().keyAt(p);
    if (key == 0) return false;
    const SymbolKey& k = m_board.keyboard().keys[at(key - 1)];
    applyInput(ClickSymbolKey(m_model.session, k.kind, k.symbol), key);
    return true;
}

// Unlike a click, a refused symbol returns false, so the caller can still use the key for
// something else.
bool RestorationController::keyPressed(const QKeyEvent& event) {
    Session& s = m_model.session;
    if (!m_board.answering()) return false;
    const int symbol = typedSymbol(event);
    if (symbol < 0) return false;
    const auto ch = static_cast<std::uint8_t>(symbol);
    const SymbolInput input = KeyboardSymbol(s, ch, m_model.decor.onScreenKeyboard);
    if (!input.verdict.accepted) return false;
    // The key the symbol was taken as (a look-alike letter stands for its key).
    applyInput(input, m_board.keyboard().keyFor(ch == kBackspaceCode ? ch : input.verdict.symbol));
    return true;
}

void RestorationController::applyInput(const SymbolInput& input, int key) {
    if (!input.verdict.accepted) return;
    Session& s = m_model.session;
    // The key shows pressed until the keyboard is drawn again as the pointer moves on (or the
    // blink ends); after the last gap nothing draws it again.
    if (key != 0 && !input.after.allGapsFilled) m_board.pressKey(key);
    m_board.showSymbol(input.verdict, s.restoration);
    if (input.after.startBlink) {
        m_blinking = true;
        // The pointer's last pace may still be set on the timer; the blink runs at its own fixed
        // interval.
        m_pointer.setInterval(kPointerTickMs);
        m_pointer.arm();
    }
    showChanges();
    RunEffects fx = input.after.effects;
    // Either the step after the symbol or the verdict itself can ask for the running result. The
    // effects are copied because `input` is const.
    fx.showRunningResult = fx.showRunningResult || input.verdict.showRunningResult;
    if (m_hooks.applyEffects) m_hooks.applyEffects(fx);
}

void RestorationController::verdictShown(const Verdict& verdict) {
    const Session& s = m_model.session;
    // Only a gap number from 1 to gapTotal moves the pointer: with 5 gaps, 0 and 6 are both
    // ignored.
    if (!verdict.judged || !m_board.answering() || familyOf(verdict.format) != FormatFamily::Restoration ||
        verdict.movePointerTo < 1 || verdict.movePointerTo > s.restoration.gapTotal)
        return;
    // Drawing the keyboard again releases the key that applyInput left pressed.
    m_board.drawKeyboard();
    m_board.movePointerTo(s.restoration.gaps[at(verdict.movePointerTo)].cell);
    armPointer();
    showChanges();
}

void RestorationController::hintShown(const HintShow& hint) {
    if (!hint.accepted || !hint.restorationSymbolsShown) return;
    // All the symbols are about to appear, so neither the pointer nor a blink may go on drawing
    // over them.
    stop();
    m_board.showAllSymbols(m_model.session.restoration);
    showChanges();
}

void RestorationController::armPointer() {
    m_pointer.setInterval(pointerPace(m_model.session.restoration.slowness).intervalMs);
    m_pointer.arm();
}

void RestorationController::pointerTick() {
    Session& s = m_model.session;
    // While the blink runs the pointer stands still. The flag is dropped with the timer, so the
    // next arming moves the pointer again.
    if (m_blinking) {
        const BlinkStep step = HintBlinkTick(s);
        m_board.showBlink(step, s.restoration);
        if (step.finished || step.count == 0) {
            m_blinking = false;
            m_pointer.disarm();
        }
        showChanges();
        return;
    }
    const bool arrived = m_board.pointerTick(s.restoration.slowness);
    if (arrived) {
        // Disarmed before the effects are applied; done afterwards, it would also stop a timer
        // that they had started.
        m_pointer.disarm();
        m_pointer.setInterval(kPointerTickMs);
        showChanges();
        if (m_hooks.applyEffects) m_hooks.applyEffects(PointerArrived(s));
        return;
    }
    // The pace is read again at each step, so a changed slowness takes effect from the next tick.
    m_pointer.setInterval(pointerPace(s.restoration.slowness).intervalMs);
    showChanges();
}

void RestorationController::stop() {
    m_pointer.disarm();
    // Without this, the next armPointer would carry on the old blink instead of moving the
    // pointer.
    m_blinking = false;
}

// An empty rectangle means nothing was drawn, and no notice is sent.
void RestorationController::showChanges() {
    const QRect changed = m_board.takeChanged();
    if (!changed.isEmpty()) m_model.notify(WindowControl::AnswerArea, changed);
}

} // namespace znannia
