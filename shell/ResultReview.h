#pragma once
// ResultReview: a stored run in the main window. A file name chosen in the Results list is read
// back (ResultsCommand with ReadResultFile) and redrawn by RedisplayStoredRun in six steps on its
// own timer (Timer10): the OK button, "=>", the flower with the run's displays and grade, the
// diagram box, the clock, and at the end the run's chart when the password asked for it. "=>" then
// steps through the run as through a finished one (the run controller's walk-through), and a
// click on a petal shows that step. The teacher's password unlocks a stored Monitoring run, which
// is then shown as a Control work run.
#include "results/ResultReview.h"
#include "shell/RunTimer.h"

#include <QObject>

#include <functional>
#include <string>

namespace znannia {

class RunController;
struct MainModel;

class ResultReview : public QObject {
    Q_OBJECT

  public:
    struct Options {
        /// Tests and benchmarks fire the redisplay's ticks themselves (settle()).
        bool manualTimers = false;
        /// Shows a failure (UTF-8) in a modal box.
        std::function<void(const std::string&)> showMessage;
        /// The monitoring window with the chart of the run under review.
        std::function<void()> showRunChart;
    };

    /// The model and the run controller outlive the review.
    ResultReview(MainModel& model, RunController& run, Options options, QObject* parent = nullptr);

    /// ResultsCommand for a file name of the Results list (UTF-8, as the entry shows it): the run
    /// is read back and redisplayed; a file that cannot be opened or is damaged is reported and
    /// what could be read is shown.
    void ResultsCommand(const std::string& name);
    /// RedisplayStoredRun: the six steps, one per tick; with `thenChart` the run's chart follows.
    void RedisplayStoredRun(bool thenChart = false);
    /// The password was given for the run under review: "=>" is on the window; a Monitoring run is
    /// redisplayed as a Control work run with its chart at the end, another run's chart shows now.
    void Unlocked();
    /// A click on petal n of the run on display.
    void petalPressed(int n);
    /// A test is being opened: a redisplay still under way stops.
    void cancel();

    RunTimer& redisplayTimer() { return m_redisplay; }
    /// Fires the redisplay's ticks while it is armed; returns the ticks fired.
    int settle();

  private:
    void redisplayTick();
    void drawStoredRun();
    void report(const std::string& utf8);

    MainModel& m_model;
    RunController& m_run;
    Options m_options;
    RunTimer m_redisplay; // Timer10
    StoredRunDisplay m_display;
    int m_step = 0;
    bool m_chartAfter = false;
    bool m_wasAwaitingOk = false; // the opened test waited for OK when the stored run was chosen
};

} // namespace znannia
