/*
 * Drives a run in the main window: presses and timer ticks become calls to the run engine, and the
 * RunEffects it returns are carried out in one place, applyEffects. An effect with a question
 * starts a transition; presentationTick steps it and then presents the task, and the answer timer,
 * armed by a later effect, evaluates the answer and applies what comes next. At the end fixResults
 * writes the result files and starts the grade animation, whose last step sends the result and
 * frees the menus. All of it works on the shared MainModel, and applyEffects journals a step
 * before drawing it.
 */
#include "RunController.h"

#include "platform/Cp1251.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/ImageOps.h"
#include "platform/net/QtTcpClient.h"
#include "results/Grading.h"
#include "results/ResultReview.h"
#include "results/ResultWriter.h"
#include "results/ui/ResultDisplays.h"
#include "run/ModeRules.h"
#include "run/PupilName.h"
#include "shell/AnswerAreaView.h"
#include "shell/Appearance.h"
#include "shell/CaptionRules.h"
#include "shell/FormatCaption.h"
#include "shell/MainModel.h"
#include "shell/ProblemLog.h"
#include "shell/SoundCues.h"
#include "shell/TestOpening.h"
#include "shell/TextBackdrop.h"

#include <QMessageBox>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace znannia {

namespace {

constexpr int kStartInterval = 1; // Timer6
constexpr int kAnswerInterval = 200;
constexpr int kPresentationInterval = 1;
constexpr int kClockInterval = 1000;
constexpr int kEndSignInterval = 50;
constexpr int kEndSignCueTick = 8;       // "Dia" on this tick
constexpr int kEndSignFirstTurn = 10;    // the sign turns after this many ticks
// The angle grows by pi/16 a tick, so 6 pi take 96 ticks from an angle of 0, which is 4.8 seconds
// at 50 ms.
constexpr double kTurnsBeforePrompt = 6; // the prompt shows once the angle passes 6 pi
// Twenty ticks of 50 ms give the connection one second. The count is negative because the resend
// shares the timer with the turning sign, whose count starts at 0 and is raised before it is
// tested, so the sign does not meet the value 0.
constexpr int kResendCountdown = -20;    // END: run-end sign ticks before the resend goes out
constexpr double kPi = std::numbers::pi;

// The mode sign's centre area on the diagram (design base): a click there fixes the results or
// asks for a hint.
constexpr int kSignAreaLeft = 20, kSignAreaRight = 60, kSignAreaTop = 115, kSignAreaBottom = 155;

constexpr int kPromptFont = 8; // its arrow then ends over the sign
constexpr Rgb kPromptColour{0, 0, 128};

/// Σ points of the test's tasks (the best a Credit attempt can reach).
int totalPoints(const Session& s) {
    // Bounded by kMaxTasks so that a larger task count does not run past the table. The qualified
    // name reaches the two-argument function of the enclosing namespace, which this helper's name
    // would otherwise hide.
    return znannia::totalPoints(s.tasks, std::min(s.run.taskCount, kMaxTasks));
}

} // namespace

RunController::RunController(MainModel& model, QWidget* window, Options options)
    : QObject(window), m_model(model), m_window(window), m_options(std::move(options)),
      m_start(kStartInterval, RunTimer::Shots::One, m_options.manualTimers, [this] { startTick(); }),
      m_answer(kAnswerInterval, RunTimer::Shots::One, m_options.manualTimers, [this] { answerTick(); }),
      m_present(kPresentationInterval, RunTimer::Shots::Repeating, m_options.manualTimers,
                [this] { presentationTick(); }),
      m_clock(kClockInterval, RunTimer::Shots::Repeating, m_options.manualTimers, [this] { clockTick(); }),
      m_grade(GradeAnimation::kIntervalMs, RunTimer::Shots::Repeating, m_options.manualTimers,
              [this] { gradeTick(); }),
      m_endSign(kEndSignInterval, RunTimer::Shots::Repeating, m_options.manualTimers,
                [this] { endSignTick(); }),
      m_journal(m_options.wallClock) {
    // The caller may supply the clock and the TCP client. What is absent is created here and owned
    // by the controller; either way the rest of the code uses the pointers in m_options.
    if (!m_options.clock) {
        m_ownClock = std::make_unique<SystemClock>();
        m_options.clock = m_ownClock.get();
    }
    if (!m_options.client) {
        m_ownClient = std::make_unique<QtTcpClient>();
        m_options.client = m_ownClient.get();
    }
    m_link = std::make_unique<ResultServerLink>(*m_options.client);
    // Any error of the link ends the program; the results are on disk by then.
    m_link->setErrorHandler([this](const std::string&) {
        if (m_options.exitProgram) m_options.exitProgram();
    });

    // The answer panel and the restoration controller do not carry out effects themselves. Both
    // hand them back to applyEffects, so journalling and drawing keep one order whatever the
    // source of the step.
    AnswerPanel::Hooks hooks;
    hooks.areaChanged = [this] { m_model.notify(WindowControl::AnswerArea); };
    hooks.applyEffects = [this](const RunEffects& fx) { applyEffects(fx); };
    hooks.reportError = [this](const std::string& message) { report(message); };
    m_answers = std::make_unique<AnswerPanel>(m_model.session, m_model.typeset,
                                              m_model.controls[WindowControl::AnswerArea], window, hooks);
    m_card = std::make_unique<RegistrationCard>(m_model, window);
    m_language = std::make_unique<LanguageSelector>(*m_model.keyboard, window);
    RestorationController::Hooks restoration;
    restoration.applyEffects = [this](const RunEffects& fx) { applyEffects(fx); };
    restoration.reportError = [this](const std::string& message) { report(message); };
    m_restoration = std::make_unique<RestorationController>(m_model, window, m_options.manualTimers,
                                                            std::move(restoration));

    // The walk-through of each family: the answer panel draws the windows of the closed formats,
    // the typed lines and the chosen gap options, the restoration board its grid.
    const auto panelWalkThrough = [this](const WalkThroughStep& step) {
        m_answers->ShowWalkThroughStep(*step.task, *step.answerCodes);
    };
    m_walkThroughs.set(FormatFamily::Choice, panelWalkThrough);
    m_walkThroughs.set(FormatFamily::Sequence, panelWalkThrough);
    m_walkThroughs.set(FormatFamily::Matching, panelWalkThrough);
    m_walkThroughs.set(FormatFamily::Entry, panelWalkThrough);
    m_walkThroughs.set(FormatFamily::Completion, panelWalkThrough);
    m_walkThroughs.set(FormatFamily::Restoration, [this](const WalkThroughStep& step) {
        m_restoration->presentWalkThroughStep(*step.task);
    });

    m_okPrompt = new QLabel(QStringLiteral("Натисніть -->"), window);
    m_okPrompt->hide();

    FadeHooks fade;
    fade.setBusy = [this](bool busy) {
        // While the fade is busy its frames arrive through showFrame, so the presentation timer
        // rests. Arming it again lets presentationTick finish the change and present the task.
        if (busy)
            m_present.disarm();
        else
            m_present.arm();
    };
    fade.showFrame = [this](const Image24& frame) {
        ShowOnControl(m_model, WindowControl::QuestionWindow, frame);
        m_model.controls[WindowControl::QuestionWindow].setTransparent(true);
    };
    fade.closing = [this] { return m_model.shell.ending; };
    m_model.runPictures.transition.setFadeHooks(std::move(fade));
}

RunController::~RunController() = default;

void RunController::layOut() {
    MainModel& m = m_model;
    const MainLayout& l = m.layout;
    const ScaleFactors& sc = m.scale();
    const WindowAppearance& a = m.appearance;
    RunPictures& r = m.runPictures;

    r.diagram.setLayout(QSize(l.diagram.width, l.diagram.height), sc);
    // The null checks let the layout run before the appearance pictures exist; a picture without
    // its piece keeps the background it had.
    if (!a.pieces.diagramClean.isNull())
        r.diagram.setBackground(a.pieces.diagramClean, a.schemeTextured ? &a.diagramCanvas : nullptr);
    r.diagram.setSeeThrough(!a.schemeTextured);
    r.banner.setLayout(QSize(l.infoStrip.width, l.infoStrip.height), sc);
    if (!a.pieces.infoStrip.isNull()) r.banner.setBackground(a.pieces.infoStrip);
    r.clock.setLayout(QSize(l.clock.width, l.clock.height), sc);
    if (!a.pieces.clockClean.isNull())
        r.clock.setBackground(a.pieces.clockClean, a.schemeTextured ? &a.clockCanvas : nullptr);
    r.clock.setLook(ClockLook{a.clockTint, false});

    applyTransitionSettings();

    m_answers->setGeometry(AnswerGeometryOf(m));
    m_answers->setLook(AnswerLookOf(m));
    m_language->place(toQRect(l.keyboardIndicator), l.keyboardIndicatorFont, a.windowColour);
    m_restoration->layOut();

    m_okPrompt->setFont(fonts::toQFont("Arial", sc.sm(kPromptFont), true));
    QPalette palette = m_okPrompt->palette();
    palette.setColor(QPalette::WindowText, toQColor(kPromptColour));
    m_okPrompt->setPalette(palette);
    // The size depends on the font set just above, so it is fitted only now.
    m_okPrompt->adjustSize();
    m_okPrompt->move(l.okPrompt.x, l.okPrompt.y);
}

// Copies the present decor and colours into the transition. Both layOut and redrawQuestion call
// it, so a changed look is in place before the question is drawn with it.
void RunController::applyTransitionSettings() {
    MainModel& m = m_model;
    TransitionSettings t;
    t.effect = m.decor.transitionEffect;
    t.scale = m.scale();
    t.frame.frameColour = m.appearance.frameColour;
    t.frame.windowColour = m.appearance.windowColour;
    t.frame.seeThroughQuestion = m.decor.questionBackground.is(BuiltInBackground::Clear);
    m.runPictures.transition.setSettings(t);
}

bool RunController::presenting() const {
    // Both tests are needed: a fade disarms the timer while its transition is still active, and
    // the timer can be armed when no transition is left and only the task remains to be presented.
    return m_present.armed() || m_model.runPictures.transition.transitionActive();
}

// --- the pupil's presses --------------------------------------------------------------------

void RunController::okPressed() {
    if (m_model.uiBusy()) return;
    applyEffects(PressOk(m_model.session, !m_model.uiBusy(), presenting()));
}

void RunController::skipPressed() {
    if (m_model.uiBusy()) return;
    // The button exists only where the test offers guessing.
    if (!m_model.shell.skipButtonShown) return;
    applyEffects(PressSkip(m_model.session, presenting()));
}

void RunController::diagramPressed(QPoint at) {
    MainModel& m = m_model;
    Session& s = m.session;
    // Any click on the diagram takes the prompt away, even one that the busy test below then
    // ignores.
    m_okPrompt->hide();
    if (m_model.uiBusy()) return;
    const ScaleFactors& sc = m.scale();
    // The area is given in design units and scaled here, edges included: at scale 1 it covers x
    // from 20 to 60 and y from 115 to 155.
    const bool onSign = at.x() >= sc.sx(kSignAreaLeft) && at.x() <= sc.sx(kSignAreaRight) &&
                        at.y() >= sc.sy(kSignAreaTop) && at.y() <= sc.sy(kSignAreaBottom);
    if (onSign) {
        // The order of the tests decides. An active sign fixes the results once the end animation
        // runs, and before that it asks for a hint. The last branch wants a count above 0, because
        // a resend counts up from a negative value on the same timer and must not be stopped by a
        // click.
        if (s.run.modeSignActive && s.endAnimationRunning && m_endSign.armed()) {
            fixResults();
        } else if (s.run.modeSignActive) {
            requestHint();
        } else if (m_endSign.armed() && m_signTicks > 0) {
            // The results are fixed already (the sign turns again after a walk-through step):
            // the click only stops the sign.
            m_endSign.disarm();
            s.endAnimationRunning = false;
            m.runPictures.diagram.refresh();
            showDiagram();
        }
        // A click in the sign's area ends here whatever came of it, so it is not also taken for a
        // petal.
        return;
    }
    // PetalAt is asked in coordinates multiplied by kThreeTimes, not in the control's own pixels;
    // 0 means that no petal was hit.
    const int n = m.runPictures.diagram.PetalAt(at.x() * kThreeTimes, at.y() * kThreeTimes);
    if (n == 0) return;
    // Petals of a stored run go to the storedRunPetal callback, not to JumpToTask, which serves
    // the run of the opened test.
    if (m.result.storedRunShown) {
        if (storedRunPetal) storedRunPetal(n);
        return;
    }
    const auto jump = JumpToTask(s, n, jumpGapSeconds(m.decor.transitionEffect), presenting());
    if (jump) applyEffects(*jump);
}

void RunController::answerAreaReleased(QPoint at) {
    if (m_model.uiBusy() || presenting() || !m_model.session.answerAreaEnabled) return;
    // The symbol keyboard is asked first. It reports true for a key under the pointer even when
    // the key was not taken, so such a click does not also reach the answer panel.
    if (m_restoration->released(at)) return;
    m_answers->click(at);
}

bool RunController::keyPressed(const QKeyEvent& event) {
    if (m_model.uiBusy() || presenting()) return false;
    return m_restoration->keyPressed(event);
}

void RunController::requestHint() {
    MainModel& m = m_model;
    const HintShow hint = RequestHint(m.session, !m.uiBusy(), presenting());
    // A refused hint leaves the sign, the answers and the pointer untouched.
    if (!hint.accepted) return;
    m_answers->applyHint(hint);
    m_restoration->hintShown(hint);
    m.runPictures.diagram.ClearModeSign();
    applyEffects(hint.effects);
    // applyEffects shows the diagram only when its own effects changed it, so the cleared mode
    // sign needs this call.
    showDiagram();
}

// --- the ticks ------------------------------------------------------------------------------

void RunController::startTick() {
    // The same timer serves the design command: with a blue Design caption and a handler set, the
    // tick goes there and no run starts.
    if (m_model.captions[MenuCaption::Design].colour == CaptionColour::Blue && designTick) {
        designTick();
        return;
    }
    // The class stands on the card when its OK starts the run: the run's journal begins with it.
    if (m_card->shown()) RecordClass(m_model.session.run, m_card->classNumber(), m_card->classLetter());
    applyEffects(StartRun(m_model.session));
}

void RunController::answerTick() {
    // The verdict is drawn by the panel and by the restoration controller before its next effects
    // are applied, since those may already start the change to another question.
    const Verdict verdict = EvaluateAnswer(m_model.session);
    m_answers->applyVerdict(verdict);
    m_restoration->verdictShown(verdict);
    applyEffects(verdict.next);
}

void RunController::presentationTick() {
    QuestionTransition& t = m_model.runPictures.transition;
    // Kept in a local because the step below may end the transition, and the hook at the end still
    // has to know that there was one.
    const bool transition = t.transitionActive();
    if (transition) {
        Image24& area = m_model.controls[WindowControl::QuestionWindow];
        const bool wasTransparent = area.transparent();
        const bool goesOn = t.TransitionStep(area);
        // The frame's corners are the window's: they show what lies under the question window.
        area.setTransparent(true);
        // The first frame makes the control transparent, which affects all of it, so all of it is
        // repainted. Later frames repaint only the area that the step changed, or nothing when
        // that is empty.
        if (!wasTransparent)
            m_model.notify(WindowControl::QuestionWindow);
        else if (!t.changedArea().isEmpty())
            m_model.notify(WindowControl::QuestionWindow, t.changedArea());
        if (goesOn) return;
    }
    // Reached on the tick that ends a transition, or at once when none is active. presentTask
    // disarms the timer first, so one arming presents one task.
    presentTask();
    if (transition && m_options.transitionEnded) m_options.transitionEnded();
}

void RunController::clockTick() {
    MainModel& m = m_model;
    const ClockTickEffects e = ClockTick(m.session);
    if (e.armOk) ShowOkButton(m, true);
    if (e.greyRunMenus) greyRunMenus();
    if (e.blinkCaption) {
        const Rgb blinked = blinkedCaptionColour(m.testSetCaption.colour);
        // The captions are redrawn only when blinking really gives another colour.
        if (!(blinked == m.testSetCaption.colour)) {
            m.testSetCaption.colour = blinked;
            m.notifyCaptions();
        }
    }
    if (!e.timeWarningPetals.empty()) {
        {
            FlowerDiagram::RefreshBatch batch(m.runPictures.diagram);
            for (int k : e.timeWarningPetals)
                m.runPictures.diagram.MarkPetal(k, kPetalTimeWarningColour);
        }
        showDiagram();
    }
    // Recorded after ClockTick, so the journal gets the session as this tick left it. A failure is
    // reported and the run goes on.
    if (FileOutcome kept = m_journal.RecordClock(m.session); !kept) journalFailed(kept);
    showClock(e.drawSeconds, e.showCountdown);
    // Disarmed after the drawing above, so the last second still appears on the clock face.
    if (e.stopClock) m_clock.disarm();
    setSkipPicture(e.skip);
    // Called on each tick so that the busy pointer goes away as soon as the elapsed time has left
    // 0.
    showInputReadiness();
}

void RunController::gradeTick() {
    GradeAnimation& g = m_model.runPictures.grade;
    // The animation draws straight into the control's image; only the repaint has to be asked for.
    const bool goesOn = g.step(m_model.controls[WindowControl::Diagram]);
    m_model.notify(WindowControl::Diagram);
    if (!goesOn) finishGradeAnimation();
}

void RunController::endSignTick() {
    MainModel& m = m_model;
    const Session& s = m.session;
    // Raised before the tests: a turning sign sees 1 on its first tick, while a resend goes from
    // -19 up to 0 and finishes on its twentieth tick.
    ++m_signTicks;
    if (m_signTicks == 0) {
        // Only the resend's countdown comes up to 0: the connection has had its time.
        m_endSign.disarm();
        m_link->finishResend(m.session, m.result, m.decor);
        return;
    }
    // Tick 8 falls 0.4 seconds after the start; the sign begins to turn on tick 11, so the cue is
    // heard before the movement.
    if (m_signTicks == kEndSignCueTick) PlayCue(m, "Dia");
    if (m_signTicks > kEndSignFirstTurn) {
        if (m_signAngle > kTurnsBeforePrompt * kPi) m_okPrompt->show();
        m_signAngle += kPi / 16;
        const TurningSignColours c = turningSignColours(s.mode());
        // Once the prompt is due the sign changes between two colours. The product rises by about
        // 0.31 a tick, so its rounded value turns from even to odd or back every three or four
        // ticks. An angle of 19.05 gives 29.92, rounds to 30, is even and takes the blink colour.
        const bool blink =
            m_signAngle > kTurnsBeforePrompt * kPi && std::lround(m_signAngle * kPi / 2) % 2 == 0;
        m.runPictures.diagram.TurnModeSign(s.mode(), s.run.hintsUsed, m_signAngle,
                                           SignColours{blink ? c.blinkColour : c.modeColour, c.outline});
        showDiagram();
    }
}

// Fires the due timers without waiting, one a round, since the || chain stops at the first that
// fired; a pending presentation therefore goes before an answer. The clock and the end sign are
// left out. The limit guards against timers that keep being armed again, so a return value equal
// to maxTicks may mean that work is left.
int RunController::settle(int maxTicks) {
    int fired = 0;
    while (fired < maxTicks) {
        if (m_present.fire() || m_answer.fire() || m_start.fire() || m_grade.fire() ||
            m_restoration->pointerTimer().fire())
            ++fired;
        else
            break;
    }
    return fired;
}

// --- presentation ---------------------------------------------------------------------------

const TaskRecord& RunController::taskShownAt(int k) const {
    // A position in the run is not an index into tasks: walkThroughSlot maps it, taking a stored
    // run into account. The question text and the format caption both come through here and so
    // refer to the same task.
    return m_model.session.tasks[walkThroughSlot(m_model.session, m_model.result, k)];
}

void RunController::showWalkThroughStep(int step) {
    const Session& s = m_model.session;
    WalkThroughStep shown;
    shown.step = step;
    // The task and its answer codes must come from the same slot, or one task would appear with
    // the answers of another. Both pointers refer into the session and are meant for the duration
    // of the show call.
    shown.slot = walkThroughSlot(s, m_model.result, step);
    shown.task = &s.tasks[shown.slot];
    shown.answerCodes = &s.run.answerCodes[static_cast<std::size_t>(shown.slot)];
    shown.storedRun = m_model.result.storedRunShown;
    m_walkThroughs.show(shown);
}

void RunController::showQuestion(const QuestionShow& q) {
    startTransition(renderQuestion(q));
}

// Renders the question text into the typesetter's question slot and returns a reference to that
// slot. The next rendering reuses it, so callers pass the picture on at once. An error is
// reported, and the slot's image is returned all the same.
const Image24& RunController::renderQuestion(const QuestionShow& q) {
    MainModel& m = m_model;
    const Session& s = m.session;
    // A task's text is looked up by its position; the other kinds of question bring their text
    // with them.
    const std::string text =
        q.kind == QuestionShow::Kind::TaskText ? taskShownAt(q.position).question : q.text;
    const SlotBackdrop backdrop = TextBackdrop(m);
    TaskTextRequest request;
    request.text = text;
    // The walk-through comes after the writer closed the test: its pictures are still the run's.
    if (s.package.testOpen()) m_runFolder = s.package.currentFolder;
    request.testFolder = m_runFolder;
    request.width = m.layout.questionWindow.width;
    request.height = m.layout.questionWindow.height;
    request.boldStyle = m.decor.questionBold;
    request.slot = slot::kQuestion;
    request.colour = m.appearance.questionTextColour;
    const TaskTextOutcome outcome = RenderTaskText(m.typeset, backdrop, request);
    if (!outcome.error.empty()) report(outcome.error);
    return m.typeset.bitmaps.image(slot::kQuestion);
}

void RunController::startTransition(const Image24& picture) {
    MainModel& m = m_model;
    Image24& area = m.controls[WindowControl::QuestionWindow];
    // Before the first question the control may have no image, and the transition needs one of the
    // right size to draw on.
    if (area.isNull()) area = Image24(m.layout.questionWindow.width, m.layout.questionWindow.height);
    // Only prepares the change; presentationTick then moves it on step by step.
    m.runPictures.transition.StartTransition(area, picture, m.session.random);
    m_present.arm();
}

bool RunController::startIdleTransition() {
    MainModel& m = m_model;
    // Without the question window's picture there is nothing to show, and false tells the caller
    // that no transition was started.
    if (m.appearance.pieces.questionWindow.isNull()) return false;
    std::string error;
    const Image24 picture = NextIdlePicture(m, true, &error);
    if (!error.empty()) report(error);
    startTransition(picture);
    return true;
}

void RunController::presentFormatCaption(int position) {
    MainModel& m = m_model;
    const Session& s = m.session;
    const TaskRecord& task = taskShownAt(position);
    // A closed test shows no attachment, and testing that first keeps its folder from being used.
    // With prepareAttachment set, the hook decides; otherwise the folder is searched for the
    // task's servedOrder.
    const bool attached =
        s.package.testOpen() &&
        (m_options.prepareAttachment ? m_options.prepareAttachment(task.servedOrder)
                                     : taskHasAttachment(s.package.currentFolder, task.servedOrder));
    m.testSetCaption = formatCaption(task, attached, m.scale().min);
    m.notifyCaptions();
}

void RunController::presentTask() {
    MainModel& m = m_model;
    Session& s = m.session;
    // Disarmed before anything else, because the effects applied at the end may start a new
    // transition and arm the timer again. Disarming later would cancel that question.
    m_present.disarm();
    m_answers->hideMatchingList();
    // Exit becomes available again with the first presentation after it was greyed; a caption in
    // another colour is left alone.
    if (m.captions[MenuCaption::Exit].colour == CaptionColour::Grey) {
        m.captions[MenuCaption::Exit].colour = CaptionColour::Navy;
        m.notifyCaptions();
    }
    // The card's controls are reset with the other inputs; what it shows is recorded first.
    const bool cardWasShown = m_card->shown();
    const std::string classNumber = m_card->classNumber();
    const std::string classLetter = m_card->classLetter();
    m_card->hide();

    const Presentation p = PrepareTaskPresentation(s);
    m_answers->present(p);
    presentKeyboardLanguage(p);
    switch (p.kind) {
    case PresentationKind::RegistrationCard:
        m_card->Show(m_options.clock->now());
        break;
    case PresentationKind::Task:
        // Only the first task after the registration card comes here. The class goes from the card
        // into the run, and the banner and the result name are drawn anew for the pupil who has
        // just signed in.
        if (cardWasShown) {
            RecordClass(s.run, classNumber, classLetter);
            m.runPictures.banner.Draw(s.run.pupilName);
            ShowOnControl(m, WindowControl::InfoStrip, m.runPictures.banner.picture());
            m.runPictures.diagram.DrawResultName(s.resultName, s.settings.sorting, true);
            showDiagram();
        }
        presentFormatCaption(p.position);
        break;
    case PresentationKind::WalkThroughStep:
        presentFormatCaption(p.position);
        showWalkThroughStep(p.position);
        break;
    case PresentationKind::EndState:
        break;
    }
    // Called for each kind of presentation and not only for restoration tasks, because the
    // restoration board also has to disappear when something else is shown.
    m_restoration->presented(p, taskShownAt(p.position));
    if (p.startEndSignAnimation) {
        // A stored run was fixed long ago: its sign has no click to wait for and stays still.
        if (m.result.storedRunShown)
            s.endAnimationRunning = false;
        else
            startEndSign();
    }
    applyEffects(p.effects);
}

// --- the hot keys' redraws -----------------------------------------------------------------

void RunController::redrawQuestion() {
    MainModel& m = m_model;
    applyTransitionSettings();
    QuestionShow q;
    q.position = m.session.run.position;
    const Image24& picture = renderQuestion(q);
    Image24& area = m.controls[WindowControl::QuestionWindow];
    if (area.isNull()) area = Image24(m.layout.questionWindow.width, m.layout.questionWindow.height);
    // Draws without a transition. When the picture cannot be shown at once, the control stays as
    // it is and no repaint is asked for.
    if (!m.runPictures.transition.ShowAtOnce(area, picture)) return;
    area.setTransparent(true);
    m.notify(WindowControl::QuestionWindow);
}

void RunController::answerLookChanged(bool redrawWindows) {
    m_answers->setLook(AnswerLookOf(m_model));
    m_restoration->layOut();
    // The windows are redrawn with the look set above, so the order of these calls matters.
    if (redrawWindows) m_answers->redrawWindows();
}

void RunController::restartRestoration() {
    m_answers->setLook(AnswerLookOf(m_model));
    m_restoration->restart();
}

void RunController::retintClock() {
    MainModel& m = m_model;
    m.runPictures.clock.setLook(ClockLook{m.appearance.clockTint, false});
    // The clock runs: its countdown shows where it is due.
    showClock(m.session.run.elapsedSeconds, true);
}

void RunController::retintDiagram() {
    MainModel& m = m_model;
    const Session& s = m.session;
    const RunState& run = s.run;
    RunPictures& r = m.runPictures;
    {
        FlowerDiagram::RefreshBatch batch(r.diagram);
        // Repeats only what is drawn in the changed tint. Modes in which a wrong answer ends the
        // attempt have their best result redrawn, the others their running result: with 10 points
        // attempted, 3 lost points are redrawn, while 0 or 10 are not.
        if (modeRules(s.mode()).wrongEndsAttempt) {
            // The best attempt shows from the second attempt on.
            if (run.creditAttempt >= 2)
                ShowCreditBest(r.diagram, run.creditBest, totalPoints(s), s.settings.showPercent,
                               r.diagramTextStep);
        } else if (RunningResultShown(s.mode(), run.clockRunning, false) && run.errorTotal > 0 &&
                   run.errorTotal < run.attemptedPoints) {
            // Only the figure beside a part-lost disc is drawn in the tint.
            ShowRunningResult(r.diagram, run.attemptedPoints, run.errorTotal, s.settings.showPercent,
                              r.diagramTextStep);
        }
    }
    showDiagram();
}

void RunController::ResendResult() {
    MainModel& m = m_model;
    // Only begins the resend. endSignTick completes it once the countdown set below has reached 0.
    if (!m_link->beginResend(m.session, m.result, m.decor)) return;
    // The run-end sign's timer counts the delay: the sign is not drawn meanwhile.
    m_signTicks = kResendCountdown;
    m_endSign.arm();
}

void RunController::presentKeyboardLanguage(const Presentation& p) {
    MainModel& m = m_model;
    // Hidden first, so that each early return below leaves the panel hidden.
    m_language->showPanel(false);
    if (p.kind != PresentationKind::Task) return;
    const KeyboardLanguage language = formatTraits(m.session.current().format).language;
    if (language == KeyboardLanguage::None) return;
    // The layout is switched for a task that names a language even when the panel itself is not
    // going to be shown.
    m_language->applyLayout();
    // Where the system's own indicator is hidden, the pupil sees and changes the language here.
    const bool indicatorHidden = m.shell.screenWidth <= kDesignWidth || m.shell.fullScreenAtStartup;
    m_language->showPanel(languagePanelShown(language, indicatorHidden, m.decor.onScreenKeyboard));
}

// --- the end of the run ---------------------------------------------------------------------

void RunController::startEndSign() {
    m_signAngle = signStartAngle(m_model.session.mode());
    // Starting at 0 keeps the sign's count positive from its first tick, which is how
    // diagramPressed tells it from a resend.
    m_signTicks = 0;
    m_endSign.arm();
}

// The pupil's click that ends the run. The run is fixed and drawn, the files are written, the
// journal is dropped or kept according to what was stored, and the grade animation starts. The
// sending and the release of the menus wait for finishGradeAnimation.
void RunController::fixResults() {
    MainModel& m = m_model;
    Session& s = m.session;
    FlowerDiagram& d = m.runPictures.diagram;
    m_endSign.disarm();
    m_okPrompt->hide();
    const FixResultsEffects fixed = FixResults(s);
    if (!fixed.accepted) return;
    showFixedRun(fixed);
    const std::filesystem::path folder = testFolderOf(s); // the writer closes the test
    const WriteOutcome written = WriteRunResults(s, m.result, m.decor, *m_options.clock, *m_link);
    journalWritten(written);
    showWritten(written);
    // The Results list has the new run at once; its caption comes back after the grade animation.
    ListResultFiles(m, folder, CountResultFiles(folder));
    d.refresh();
    showDiagram();
    GradeAnimationSpec setup;
    setup.gradeShown = GradeShown(s.run, s.settings);
    setup.grade = s.run.grade;
    setup.wingdingsAvailable = m.shell.wingdingsAvailable;
    setup.scale = m.scale();
    // Started after showDiagram, since the animation works on the control's image and needs the
    // finished diagram there.
    m.runPictures.grade.start(m.controls[WindowControl::Diagram], setup);
    m_grade.arm();
}

// Writes a finished run whose results were not yet fixed by a click, without the grade animation.
// False means that there was no such run and that nothing was written.
bool RunController::leaveFinishedRun(bool quiet) {
    MainModel& m = m_model;
    Session& s = m.session;
    if (!m_endSign.armed()) return false;
    const FixResultsEffects fixed = FixResults(s);
    // An armed timer alone does not prove that results are waiting, because a resend and the sign
    // after a walk-through step use it too. FixResults decides, and the timer is stopped only when
    // it agrees.
    if (!fixed.accepted) return false;
    m_endSign.disarm();
    m_okPrompt->hide();
    const WriteOutcome written = WriteRunResults(s, m.result, m.decor, *m_options.clock, *m_link);
    journalWritten(written);
    for (const ResultFailure& failure : written.failures) {
        const std::string text = cp1251ToUtf8(resultFailureText(failure));
        // With quiet set the failure goes to the problem log together with its detail, and no
        // message box holds up the caller.
        if (quiet)
            logProblem(text + ": " + failure.detail);
        else
            report(text);
    }
    // The run is closed as the grade animation's end closes it. The journal program is not sent
    // the result: its connection had no time to come up, and the result files hold the run.
    FinishGradeAnimation(s);
    m_link->close();
    EnableTestCaption(m);
    return true;
}

void RunController::journalWritten(const WriteOutcome& written) {
    // Only the interactive file counts as stored. A failure of another output does not keep the
    // journal, and the success of another output does not remove it.
    const bool stored = std::find(written.written.begin(), written.written.end(),
                                  ResultOutput::InteractiveFile) != written.written.end();
    // Until the run's own result file is on the disk the journal stays: a program started again
    // offers the finished run, and its click writes the results again.
    if (!stored) {
        m_journal.Release();
        return;
    }
    // By now the results are on the disk, so a journal that cannot be removed is logged and the
    // pupil sees no message.
    if (FileOutcome removed = m_journal.Remove(); !removed)
        logProblem("run journal not removed: " + removed.error);
}

void RunController::recordJournal(JournalEvent event) {
    // A new run may show its own message about the journal, even if the run before it has shown
    // one.
    if (event == JournalEvent::Start) m_journalFailureShown = false;
    if (FileOutcome kept = m_journal.Record(m_model.session, event); !kept) journalFailed(kept);
}

void RunController::journalFailed(const FileOutcome& failure) {
    logProblem("run journal: " + failure.error);
    if (m_journalFailureShown) return;
    // Set before the message appears. The standard message box runs an event loop, so the clock
    // can tick under it, and a second failure would otherwise open another box.
    m_journalFailureShown = true;
    report("Не вдалося вести журнал цього прогону (" + failure.error +
           "). Тест триває, але після збою програми його не можна буде продовжити з того самого місця.");
}

void RunController::finishGradeAnimation() {
    MainModel& m = m_model;
    Session& s = m.session;
    // Stopped before the closing steps, so that a message shown during them cannot let another
    // grade tick in.
    m_grade.disarm();
    const GradeAnimationEnd end = FinishGradeAnimation(s);
    FinalGradeView view;
    view.gradeShown = GradeShown(s.run, s.settings);
    view.grade = s.run.grade;
    view.gradingScale = s.settings.gradingScale;
    view.mode = s.mode();
    ShowFinalGrade(m.runPictures.diagram, view);
    showDiagram();
    applyEffects(end.effects);
    // The one send of the run: the writer only opened the connection (see openWhenWritten).
    if (end.sendResult) m_link->sendAfterGradeAnimation(s, m.result, m.decor);
    // The link is closed whether or not there was a result to send, and it has to come after the
    // send.
    m_link->close();
    // The Test menu is available again: the next pupil opens a test without a restart. So is the
    // Results list, with the run just written.
    EnableTestCaption(m);
    SetResultCaption(m, m.menu.resultFiles.count);
    m.notifyCaptions();
}

void RunController::showFixedRun(const FixResultsEffects& fixed) {
    MainModel& m = m_model;
    const Session& s = m.session;
    const RunState& run = s.run;
    FlowerDiagram& d = m.runPictures.diagram;
    FlowerDiagram::RefreshBatch batch(d);
    if (fixed.creditCentre) {
        // The flower is redrawn before the centre and the sign, which are drawn over it.
        RedrawFlower(m, run.tasksReached, false, 0);
        DrawCreditCentre(d, fixed.creditCentre->attempts, fixed.creditCentre->lastAttemptFinished);
    }
    d.DrawModeSign(s.mode(), run.hintsUsed);
    if (fixed.showRunningResult)
        ShowRunningResult(d, run.attemptedPoints, std::max(0, run.errorTotal), s.settings.showPercent,
                          m.runPictures.diagramTextStep);
}

void RunController::showWritten(const WriteOutcome& written) {
    MainModel& m = m_model;
    const Session& s = m.session;
    FlowerDiagram& d = m.runPictures.diagram;
    // The writer gives a name here only when the one on the diagram has to be replaced.
    if (written.redrawnName) d.DrawResultName(*written.redrawnName, s.settings.sorting, false);
    if (written.creditBestShown)
        ShowCreditBest(d, s.run.creditBest, totalPoints(s), s.settings.showPercent,
                       m.runPictures.diagramTextStep);
    if (written.gradeShown) DrawScaleNumber(d, s.settings.gradingScale, s.mode());
    PlayCue(m, written.gradeSound);
    // Messages come after the drawing and the cue, since a box may wait for the user; each failure
    // has its own.
    for (const ResultFailure& failure : written.failures)
        report(cp1251ToUtf8(resultFailureText(failure)));
}

// --- applying effects -----------------------------------------------------------------------

void RunController::showDiagram() {
    ShowOnControl(m_model, WindowControl::Diagram, std::as_const(m_model.runPictures.diagram).picture());
}

void RunController::showClock(int seconds, bool countdown) {
    ShowOnControl(m_model, WindowControl::Clock, m_model.runPictures.clock.DrawClock(seconds, countdown));
}

void RunController::setOkPicture(OkPicture picture) {
    switch (picture) {
    case OkPicture::Unchanged:
        return;
    case OkPicture::Idle:
    // A finished run and a button at rest share one picture.
    case OkPicture::Finished:
        ShowOkIdle(m_model);
        return;
    case OkPicture::Unarmed:
        ShowOkButton(m_model, false);
        return;
    case OkPicture::Armed:
        ShowOkButton(m_model, true);
        return;
    }
}

void RunController::setSkipPicture(SkipPicture picture) {
    MainModel& m = m_model;
    // Unchanged lets an effect that does not concern the button leave its picture alone. A button
    // that is not on the window gets the idle look even when the armed one is asked for.
    if (picture == SkipPicture::Unchanged) return;
    // Only the picture: the flag is the run's own (a skip keeps it raised for the evaluation that
    // follows while the button shows not armed).
    if (!m.shell.skipButtonShown || picture == SkipPicture::Idle)
        ShowSkipIdle(m);
    else
        ShowSkipButton(m, picture == SkipPicture::Armed);
}

void RunController::greyRunMenus() {
    for (MenuCaption c : {MenuCaption::Test, MenuCaption::Settings, MenuCaption::Results})
        m_model.captions[c].colour = CaptionColour::Grey;
    m_model.notifyCaptions();
}

void RunController::report(const std::string& utf8) {
    // The hook replaces the message box altogether. The text is expected in UTF-8, so the engine's
    // CP1251 texts are converted by the callers.
    if (m_options.showMessage) {
        m_options.showMessage(utf8);
        return;
    }
    QMessageBox::warning(m_window, QStringLiteral("Знання"), QString::fromStdString(utf8));
}

// Carries out one engine step in a fixed order: journal, sounds and load message, clock, buttons
// and captions, diagram, and at the end the timers and the next question. Timers come late so that
// what they lead to builds on a window that already shows this step.
void RunController::applyEffects(const RunEffects& fx) {
    MainModel& m = m_model;
    Session& s = m.session;
    RunPictures& r = m.runPictures;
    // The journal first: it records the step as the domain left it.
    recordJournal(fx.journal);
    for (const std::string& cue : fx.sounds)
        PlayCue(m, cue);
    if (!fx.loadMessage.empty()) report(cp1251ToUtf8(fx.loadMessage));
    switch (fx.clock) {
    case ClockChange::Start:
        // The limit is set before the clock is drawn, as the first face already shows the
        // countdown.
        r.clock.setTimeLimit(s.settings.timeLimit);
        showClock(s.run.elapsedSeconds, true);
        m_clock.arm();
        break;
    case ClockChange::Stop:
        m_clock.disarm();
        break;
    case ClockChange::Unchanged:
        break;
    }
    setOkPicture(fx.ok);
    setSkipPicture(fx.skip);
    if (fx.greyRunMenus) greyRunMenus();
    if (fx.formatCaptionShowsSet) {
        m.testSetCaption = testSetCaption(s.package.currentSet, m.scale().min);
        m.notifyCaptions();
    }

    // The diagram.
    const bool diagramChanged = fx.refillUnansweredPetals || !fx.timeWarningPetals.empty() ||
                                fx.markPetalAnswered || fx.highlightPetal || fx.showCreditAttempt ||
                                fx.redrawDiagram || fx.showRunningResult;
    // redrawDiagram draws nothing in this block; it only makes sure that the diagram is shown
    // again. The batch ends with the block, before showDiagram hands the picture on.
    if (diagramChanged) {
        FlowerDiagram::RefreshBatch batch(r.diagram);
        const int n = std::clamp(s.run.taskCount, 0, kMaxTasks);
        // Must be the first drawing here: the flower is rebuilt for the new attempt, and petals
        // marked earlier would be painted over.
        if (fx.showCreditAttempt) {
            RedrawFlower(m, 0, true, s.run.creditAttempt);
            ShowCreditBest(r.diagram, s.run.creditBest, totalPoints(s), s.settings.showPercent,
                           r.diagramTextStep);
        }
        // The petal steps run from weakest to strongest, the later one winning. An unanswered
        // petal with a time warning is painted pale and then in the warning colour, and if it is
        // also highlighted it ends in the chosen colour. Petals and done are counted from 1.
        if (fx.refillUnansweredPetals) {
            for (int k = 1; k <= n; ++k)
                if (!s.run.done[static_cast<std::size_t>(k)]) r.diagram.MarkPetal(k, kPetalPaleColour);
        }
        for (int k : fx.timeWarningPetals)
            r.diagram.MarkPetal(k, kPetalTimeWarningColour);
        if (fx.markPetalAnswered) r.diagram.MarkPetal(fx.markPetalAnswered, kPetalAnsweredColour);
        if (fx.highlightPetal) {
            // Stepping through a finished or stored run marks the steps in the replay colour.
            r.diagram.MarkPetal(fx.highlightPetal,
                                s.run.walkThrough ? kPetalReplayColour : kPetalChosenColour);
            r.diagram.DrawTaskNumber(fx.highlightPetal);
        }
        // The effect alone is not enough: the mode's rules can still withhold the running result.
        // Lost points below 0 are shown as 0.
        if (fx.showRunningResult &&
            RunningResultShown(s.mode(), s.run.clockRunning, s.resultsOnShow && !s.run.walkThrough))
            ShowRunningResult(r.diagram, s.run.attemptedPoints, std::max(0, s.run.errorTotal),
                              s.settings.showPercent, r.diagramTextStep);
    }
    if (diagramChanged) showDiagram();

    if (fx.startAnswerTimer) m_answer.arm();
    if (fx.startRunNextTick) m_start.arm();
    if (fx.question) showQuestion(*fx.question);
    showInputReadiness();
}

void RunController::showInputReadiness() {
    // Answers count from the clock's first second on: until then the pointer says so, and a
    // click that is not taken is not mistaken for a lost one.
    const RunState& run = m_model.session.run;
    // At 0 elapsed seconds the pointer is busy; clockTick calls this again after counting, and the
    // normal pointer returns once the time is above 0.
    if (run.clockRunning && run.elapsedSeconds == 0)
        m_window->setCursor(Qt::BusyCursor);
    else
        m_window->unsetCursor();
}

// --- for the menus --------------------------------------------------------------------------

void RunController::disarmRunTimers() {
    // Stops the run's pointer, answer, presentation, clock and grade timers. The start timer and
    // the end sign's timer are not touched, so a caller that needs them stopped has to do it
    // itself.
    m_restoration->stop();
    m_answer.disarm();
    m_present.disarm();
    m_clock.disarm();
    m_grade.disarm();
}

void RunController::stopRunWindows() {
    // The timers stop first, so that no tick presents a task into the inputs that are being
    // cleared below.
    disarmRunTimers();
    m_window->unsetCursor();
    m_card->hide();
    m_answers->resetInputs();
    m_language->showPanel(false);
}

void RunController::closeFinishedRun() {
    // A journal still open belongs to a run that cannot go on here (its results could not be
    // written, its test could not be read again): its file stays for a later resume.
    m_journal.Release();
    // This also ends a resend countdown, which runs on the same timer.
    m_endSign.disarm();
    m_okPrompt->hide();
    m_answer.disarm();
    m_restoration->stop();
    m_answers->resetInputs();
}

} // namespace znannia
