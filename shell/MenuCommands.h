#pragma once
// The main menu at work: the captions armed by the pointer and clicked, the drop-down window with
// the Test and Results lists, the dispatcher that runs the chosen entry one tick later by the
// captions' colours at that tick, the password prompt, the Settings, design and exit commands,
// StopRun with its window steps, and the open follow-up after a test is opened.
#include "platform/Clock.h"
#include "results/ResultWriter.h"
#include "run/InterruptedRuns.h"
#include "shell/MainLayout.h"
#include "shell/RunWindowHooks.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <string>

class QLabel;

namespace znannia {

class DesignCommand;
class HelpWindow;
class MainWindow;
class MenuWindow;
class PasswordPrompt;
class SettingsCommand;
struct MainModel;

class MenuCommands : public QObject {
    Q_OBJECT

  public:
    /// Takes over the window's caption labels (pointer and clicks) and creates the drop-down
    /// window and the password prompt. The dispatcher is armed once, as at start-up.
    MenuCommands(MainWindow& window, MainModel& model, const std::array<QLabel*, kMenuCaptions>& captions);
    ~MenuCommands() override;

    /// The run side of the window fills these in.
    RunWindowHooks& runHooks() { return m_hooks; }

    /// The first screen is built: the announcement comes into the question window, and the end of
    /// its transition starts the title animation (which makes "Тест" and "Оформлення" available).
    void firstScreenBuilt();

    /// The handlers.
    void pointerOverCaption(MenuCaption caption);
    void clickCaption(MenuCaption caption);
    void clickEntry(int label);
    /// A click on the main window's free area.
    void clickFreeArea();
    /// The help window, opened by "?", the Test list's "Довідка" and F1.
    void openHelp();
    HelpWindow& helpWindow() { return *m_help; }
    /// The dispatcher's tick.
    void Dispatch();
    /// The pupil stops a running test: the run's own steps and the window's.
    void StopRun();
    /// The monitoring window: the charts of all runs ("Моніторинг"), or of the stored run under
    /// review (the chosen Results entry).
    void ShowMonitoring(bool allRuns);
    /// The chart of the stored run under review, as the teacher asks for it (the Insert key):
    /// with the factory password or once the password was given it shows at once, otherwise the
    /// password prompt asks first. Only while no run's clock runs and a Training, Control work or
    /// Monitoring run is under review; false when it did nothing.
    bool StoredRunChart();

    /// The moment "Очистка " names its folder after (the system's clock unless set).
    std::function<LocalTime()> now;
    /// How "Очистка " moves a result file (a rename unless set).
    FileMover moveResultFile;
    /// At start-up: the interrupted runs of this machine in every test are offered one by one,
    /// the most recent first, until one is resumed or put off; damaged and foreign journals are
    /// reported and kept aside.
    void OfferInterruptedRuns();

    bool dispatcherArmed() const { return m_dispatcher.isActive(); }
    bool openFollowUpArmed() const { return m_openFollowUp.isActive(); }
    MenuWindow& dropDownWindow() { return *m_dropDown; }
    PasswordPrompt& passwordPrompt() { return *m_password; }
    SettingsCommand& settings() { return *m_settings; }
    DesignCommand& design() { return *m_design; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void openTestList();
    void openResultsList();
    void nextResultsPage();
    void settingsCommand();
    void settingsClosed(bool written);
    void designCommand();
    void designClosed(bool confirmed);
    void exitCommand();
    void dispatchTestEntry(const std::string& entry);
    void dispatchResultsEntry(const std::string& entry);
    void reapplyDesign();
    void openTest(const std::string& name);
    /// The interrupted runs of a test about to be opened: true when the opening goes on (none
    /// left, or each was discarded), false when one was resumed or the opening was put off.
    bool offerRunsOfTest(const std::string& name);
    enum class Offered { Resumed, Discarded, PutOff };
    Offered offerRun(const InterruptedRun& run, bool atOpening);
    void clearResults();
    void openFollowUpTick();
    void showPasswordPrompt();
    void hidePasswordPrompt();
    void passwordChanged();
    void closePasswordPrompt();
    void resetDropDown();
    void stopTitleAnimation();
    bool presenting() const;
    bool endSignTurning() const;
    QLabel& caption(MenuCaption c) const { return *m_captions[static_cast<std::size_t>(c)]; }

    MainWindow& m_window;
    MainModel& m_model;
    std::array<QLabel*, kMenuCaptions> m_captions;
    RunWindowHooks m_hooks;
    MenuWindow* m_dropDown = nullptr;
    PasswordPrompt* m_password = nullptr;
    SettingsCommand* m_settings = nullptr;
    HelpWindow* m_help = nullptr;
    DesignCommand* m_design = nullptr;
    QTimer m_dispatcher;   // one tick after an entry click
    QTimer m_openFollowUp; // one tick after a test is opened
};

} // namespace znannia
