#pragma once
// RunController: the run in the main window, from the OK press that starts it to the send of its
// result. It owns the run's timers (start, answer, presentation, clock, grade animation, run-end
// sign), turns the pupil's presses on OK, "=>", the answer area and the diagram into the run
// engine's operations, and applies what they return in one place (applyEffects): cues, the
// question window and its transition, the OK and skip pictures, the petals, the clock, the format
// caption and the result displays. The answer windows are drawn by the answer panel, the
// registration card by its own class; the pictures live in the model (MainModel::pictures...).
// What each applied step did goes to the run journal at the same place (run/RunJournal.h), and
// the journal goes when the results are written.
#include "platform/Clock.h"
#include "platform/TcpClient.h"
#include "results/ResultServerLink.h"
#include "results/ResultWriter.h"
#include "run/Evaluation.h"
#include "run/RunFlow.h"
#include "run/RunJournal.h"
#include "run/ui/AnswerPanel.h"
#include "run/ui/LanguageSelector.h"
#include "run/ui/FormatWalkThroughs.h"
#include "shell/RegistrationCard.h"
#include "shell/RestorationController.h"
#include "shell/RunTimer.h"

#include <QLabel>
#include <QObject>
#include <QPoint>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QKeyEvent;
class QWidget;

namespace znannia {

struct MainModel;

class RunController : public QObject {
    Q_OBJECT

  public:
    struct Options {
        /// Tests and benchmarks: no real timer runs; ticks are fired with fire...() or settle().
        bool manualTimers = false;
        /// The date and time of the result files and the card; the system's when null.
        const Clock* clock = nullptr;
        /// The journal link's client; a TCP client of the platform when null.
        TcpClient* client = nullptr;
        /// Ends the program (a link error ends it there, the results being written already).
        std::function<void()> exitProgram;
        /// Shows a failure to the pupil (UTF-8) in a modal box; a message box when null.
        std::function<void(const std::string&)> showMessage;
        /// PrepareAttachment for composed task n when a task is presented: whether it has one.
        /// Without it the test folder is only looked at.
        std::function<bool(int n)> prepareAttachment;
        /// A transition of the question window has brought its picture (the first one starts the
        /// title animation).
        std::function<void()> transitionEnded;
        /// The time the run journal stamps its records with; the system's when empty.
        WallClock wallClock;
    };

    /// The controls the run places (the card, the letter drop-downs, the prompt) are children
    /// of `window`, the main window; the model outlives the controller.
    RunController(MainModel& model, QWidget* window, Options options);
    ~RunController() override;

    /// Sizes and backs the diagram, the clock, the banner, the transition and the answer panel
    /// after the appearance was applied.
    void layOut();

    // The pupil's presses.
    void okPressed();   // PressOk
    void skipPressed(); // PressSkip
    /// A mouse button pressed on the diagram (box pixels): the mode sign's centre goes to
    /// FixResults or RequestHint, a petal to JumpToTask.
    void diagramPressed(QPoint at);
    /// A mouse button released over the answer area (its pixels).
    void answerAreaReleased(QPoint at);
    /// A key pressed in the main window that the run takes (a symbol typed for a restoration
    /// task); false when it is not the run's.
    bool keyPressed(const QKeyEvent& event);

    // What the menus need of the run.
    /// Applies what a run operation returned (see the header comment).
    void applyEffects(const RunEffects& effects);
    /// Disarms the answer, presentation and clock timers and the grade animation.
    void disarmRunTimers();
    /// The run side of StopRun: the timers above disarmed, the registration card and the matching
    /// list hidden. (The menu runs the engine's StopRun and applies its effects here.)
    void stopRunWindows();
    /// A test is about to be opened: what the window still shows of the finished run (the sign
    /// turning again after a walk-through step, its prompt, a pending step, the answer inputs)
    /// goes with it.
    void closeFinishedRun();
    /// The program is about to leave the end screen of a finished run whose mode sign nobody
    /// clicked (another test opened, the program ending): its results are fixed and written now,
    /// without the grade animation, so that the run is not lost. `quiet`: failures go to the log
    /// instead of a message box (the program is ending on a signal). False when no such run waits.
    bool leaveFinishedRun(bool quiet);
    /// The journal of the run under way.
    RunJournal& journal() { return m_journal; }
    /// Brings the idle picture (the announcement of the test or its set, a hatched frame, or the
    /// plain window) into the question window with the transition; OK is armed at its end.
    bool startIdleTransition();
    /// A presentation step or transition runs.
    bool presenting() const;
    /// The pointer shows whether the answers are taken yet (a busy pointer in the first second).
    void showInputReadiness();
    /// The run-end sign turns, waiting for the pupil's click.
    bool endSignTurning() const { return m_endSign.armed(); }
    /// Timer6 with "Оформлення" blue: the design dialog's deferred opening (the menus').
    std::function<void()> designTick;
    /// A click on petal n while a stored run is on display (the review steps through it).
    std::function<void(int n)> storedRunPetal;
    /// The walk-through step of each format family (see FormatWalkThroughs).
    FormatWalkThroughs& walkThroughs() { return m_walkThroughs; }

    // What the hot keys redraw once they have changed the appearance.
    /// The current task's question drawn again at once (its colour, style or background changed);
    /// the transition takes the effect the appearance settings hold now.
    void redrawQuestion();
    /// The answer colour, style or background changed: the answer windows take them, and are
    /// drawn again at once when `redrawWindows`.
    void answerLookChanged(bool redrawWindows);
    /// Restoration: its text drawn again and its pointer back at the first gap.
    void restartRestoration();
    /// The clock's face rebuilt in the clock tint of now and drawn for the elapsed time.
    void retintClock();
    /// The running result (in Credit the best attempt's) in the diagram tint of now, and the
    /// diagram drawn.
    void retintDiagram();
    /// END on a result under review: the journal link opened now, the result sent and the link
    /// closed 20 ticks of the run-end sign timer later (about a second). Only the runs the link
    /// re-sends are taken (see ResultServerLink::beginResend).
    void ResendResult();

    // The ticks; public so that tests and benchmarks can drive the run without waiting.
    void startTick();        // StartRun one tick after OK
    void answerTick();       // EvaluateAnswer
    void presentationTick(); // the transition's steps, then PresentTask
    void clockTick();        // ClockTick and DrawClock
    void gradeTick();        // one step of the grade animation
    void endSignTick();      // the turning mode sign

    /// Fires the start, answer, presentation, grade and pointer timers while any is armed (at
    /// most `maxTicks` ticks); returns the ticks fired. The clock and the run-end sign are left.
    int settle(int maxTicks = 100000);

    RunTimer& startTimer() { return m_start; }
    RunTimer& clockTimer() { return m_clock; }
    RunTimer& endSignTimer() { return m_endSign; }
    RunTimer& answerTimer() { return m_answer; }
    RunTimer& presentationTimer() { return m_present; }
    RunTimer& gradeTimer() { return m_grade; }
    AnswerPanel& answers() { return *m_answers; }
    LanguageSelector& language() { return *m_language; }
    RegistrationCard& card() { return *m_card; }
    RestorationController& restoration() { return *m_restoration; }
    QLabel& okPrompt() { return *m_okPrompt; }
    ResultServerLink& link() { return *m_link; }

  private:
    void applyTransitionSettings();
    const Image24& renderQuestion(const QuestionShow& show);
    void showQuestion(const QuestionShow& show);
    void startTransition(const Image24& picture);
    void presentTask();
    void presentFormatCaption(int position);
    void presentKeyboardLanguage(const Presentation& presentation);
    void showWalkThroughStep(int step);
    void startEndSign();
    void fixResults();
    void showFixedRun(const FixResultsEffects& fixed);
    void showWritten(const WriteOutcome& written);
    void finishGradeAnimation();
    void requestHint();
    void showDiagram();
    void showClock(int seconds, bool countdown);
    void setOkPicture(OkPicture picture);
    void setSkipPicture(SkipPicture picture);
    void greyRunMenus();
    void report(const std::string& utf8);
    void recordJournal(JournalEvent event);
    void journalFailed(const FileOutcome& failure);
    void journalWritten(const WriteOutcome& written);
    const TaskRecord& taskShownAt(int k) const;

    MainModel& m_model;
    QWidget* m_window;
    Options m_options;
    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<TcpClient> m_ownClient;
    std::unique_ptr<ResultServerLink> m_link;
    std::unique_ptr<AnswerPanel> m_answers;
    std::unique_ptr<LanguageSelector> m_language;
    std::unique_ptr<RegistrationCard> m_card;
    std::unique_ptr<RestorationController> m_restoration;
    QLabel* m_okPrompt = nullptr;
    std::filesystem::path m_runFolder; // the folder of the run's test (kept after it is closed)
    FormatWalkThroughs m_walkThroughs;

    RunTimer m_start;   // Timer6
    RunTimer m_answer;  // Timer1
    RunTimer m_present; // Timer2
    RunTimer m_clock;   // Timer3
    RunTimer m_grade;   // Timer5
    RunTimer m_endSign; // Timer8

    RunJournal m_journal;
    bool m_journalFailureShown = false; // once per run

    double m_signAngle = 0;
    int m_signTicks = 0;
};

} // namespace znannia
