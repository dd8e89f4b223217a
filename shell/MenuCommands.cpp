/*
 * Carries a menu action from the pointer to its effect, with the caption colours in the shared
 * model as the deciding state. The event filter turns pointer moves and clicks on the captions
 * into handler calls; the list handlers fill the drop-down, and a clicked entry is stored as text
 * and run one timer tick later by Dispatch, which picks the command by the caption that is blue at
 * that moment. Password-protected commands leave a marker in the model, from which passwordChanged
 * later finds out what to continue. Handlers change the model first and then call notifyCaptions,
 * so that the window redraws from a finished state.
 */
#include "MenuCommands.h"

#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "results/MonitorFile.h"
#include "results/ResultWriter.h"
#include "run/RunFlow.h"
#include "shell/Appearance.h"
#include "shell/CaptionRules.h"
#include "shell/ClassListUse.h"
#include "shell/DesignCommand.h"
#include "shell/ExitConfirmation.h"
#include "shell/HelpWindow.h"
#include "shell/HotKeys.h"
#include "shell/MainWindow.h"
#include "shell/MenuWindow.h"
#include "shell/MonitoringCommand.h"
#include "shell/PasswordPrompt.h"
#include "shell/RunController.h"
#include "shell/SettingsCommand.h"
#include "shell/SoundCues.h"
#include "shell/TestOpening.h"
#include "shell/TitleAnimation.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace znannia {

namespace {

constexpr int kTimerTick = 1; // ms: the dispatcher and the open follow-up
constexpr const char* kDeleteFailed = "Помилка";

using C = MenuCaption;

bool isBlue(const MainModel& m, MenuCaption c) {
    return CaptionIs(m, c, CaptionColour::Blue);
}

// While the password in the settings still equals the factory one, the protected commands run at
// once and the prompt is skipped.
bool factoryPassword(const MainModel& m) {
    return m.session.settings.password == m.session.install.factoryPassword;
}

} // namespace

// The hooks are still empty during construction and the run side fills them in later, so code that
// uses one tests it first; offerRun is the exception and relies on its two callers for that.
MenuCommands::MenuCommands(MainWindow& window, MainModel& model,
                           const std::array<QLabel*, kMenuCaptions>& captions)
    : QObject(&window), m_window(window), m_model(model), m_captions(captions) {
    // Single-shot: one start() gives one Dispatch, and a start() while a tick is pending restarts
    // the wait, so two quick requests end in one tick.
    m_dispatcher.setSingleShot(true);
    m_dispatcher.setInterval(kTimerTick);
    connect(&m_dispatcher, &QTimer::timeout, this, &MenuCommands::Dispatch);
    m_openFollowUp.setSingleShot(true);
    m_openFollowUp.setInterval(kTimerTick);
    connect(&m_openFollowUp, &QTimer::timeout, this, &MenuCommands::openFollowUpTick);

    m_dropDown = new MenuWindow(model, &window);
    connect(m_dropDown, &MenuWindow::entryClicked, this, &MenuCommands::clickEntry);
    m_password = new PasswordPrompt(model, window);
    m_password->place();
    connect(m_password, &PasswordPrompt::changed, this, &MenuCommands::passwordChanged);
    connect(m_password, &PasswordPrompt::closeClicked, this, &MenuCommands::closePasswordPrompt);
    m_settings =
        new SettingsCommand(model, window, [&window](const QString& text) { window.showMessage(text); });
    m_settings->closed = [this](bool written) { settingsClosed(written); };
    m_help = new HelpWindow(model, &window);
    m_design = new DesignCommand(model, window);
    m_design->closed = [this](bool confirmed) { designClosed(confirmed); };

    // Without mouse tracking Qt reports moves over a label only while a button is held down, and
    // hovering along a caption would not arm it again.
    for (QLabel* label : m_captions) {
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }
    window.installEventFilter(this);
    // Armed from the start: its first tick finds no caption blue and does nothing.
    m_dispatcher.start();
}

MenuCommands::~MenuCommands() = default;

void MenuCommands::firstScreenBuilt() {
    // The announcement picture comes into the question window with the chosen effect; the end of
    // its transition starts the title animation.
    if (!m_hooks.startIdleTransition || !m_hooks.startIdleTransition()) ShowAnnouncement(m_model);
    // The window shows by now: a run this machine did not finish is offered first.
    QTimer::singleShot(0, this, [this] { OfferInterruptedRuns(); });
}

// Only a left-button release on a caption is consumed. Enter and move events arm the caption but
// still go on to the label, and releases of other buttons pass through without effect here.
bool MenuCommands::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < kMenuCaptions; ++i) {
        if (watched != m_captions[static_cast<std::size_t>(i)]) continue;
        const auto c = static_cast<MenuCaption>(i);
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) pointerOverCaption(c);
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            clickCaption(c);
            return true;
        }
        return false;
    }
    // Clicks that controls leave to the window reach it too: only the free area counts.
    if (watched == &m_window && event->type() == QEvent::MouseButtonRelease &&
        !m_window.childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
        clickFreeArea();
    return false;
}

// A hook that is not set counts as "not presenting", so the commands work before the run side is
// connected; endSignTurning follows the same rule.
bool MenuCommands::presenting() const {
    return m_hooks.presenting && m_hooks.presenting();
}

bool MenuCommands::endSignTurning() const {
    return m_hooks.endSignTurning && m_hooks.endSignTurning();
}

void MenuCommands::pointerOverCaption(MenuCaption c) {
    PointerOverCaption(m_model, c);
}

// The colour is not looked at here: the Test, Settings, Results and Design handlers check for blue
// themselves, while Exit and Help go ahead whatever the caption's colour.
void MenuCommands::clickCaption(MenuCaption c) {
    switch (c) {
    case C::Test:
        openTestList();
        break;
    case C::Settings:
        settingsCommand();
        break;
    case C::Results:
        openResultsList();
        break;
    case C::Design:
        designCommand();
        break;
    case C::Exit:
        exitCommand();
        break;
    case C::Help:
        openHelp();
        break;
    }
}

void MenuCommands::openHelp() {
    m_help->Open();
}

// With no Results highlight to take away there is nothing to redraw, so ordinary clicks on the
// free area end here.
void MenuCommands::clickFreeArea() {
    if (!m_model.captions[C::Results].highlighted) return;
    SetHighlight(m_model, {C::Results}, false);
    m_model.notifyCaptions();
}

void MenuCommands::stopTitleAnimation() {
    m_window.title().stop();
}

void MenuCommands::resetDropDown() {
    ResetDropDown(m_model.menu.dropDown, m_model.appearance.windowColour, m_model.scale());
    m_dropDown->hide();
}

void MenuCommands::showPasswordPrompt() {
    m_password->show();
}

// Also called by commands that merely want the prompt out of the way, so resumeTest() can be
// reached when no test was put aside. While the Settings dialog is open the test has to stay
// paused, hence the check.
void MenuCommands::hidePasswordPrompt() {
    m_password->hide();
    // The prompt of "Установки" given up: the test is as it was.
    if (!m_settings->dialogOpen()) m_settings->resumeTest();
}

void MenuCommands::openTestList() {
    // A caption that is grey or navy does not react to the click; only one the pointer has armed
    // opens its list.
    if (!isBlue(m_model, C::Test)) return;
    stopTitleAnimation();
    resetDropDown();
    // Without names in the chosen class list the card asks for a typed name.
    updateClassListOption(m_model);
    SetHighlight(m_model, {C::Test}, true);
    SetHighlight(m_model, {C::Settings, C::Help, C::Results}, false);
    hidePasswordPrompt();
    if (m_hooks.hideRegistration) m_hooks.hideRegistration();
    // The set's folder is read again: a test composed while the program runs is offered at once.
    listTestsOfCurrentSet(m_model);
    // The list is placed in screen coordinates. With the window's corner at (100, 50) on screen
    // its x is 102 and its y is 50 plus the scaled 23.
    const QPoint origin = m_window.mapToGlobal(QPoint(0, 0));
    FillTestList(m_model.menu.dropDown, m_model.session.package.tests, m_model.scale(),
                 {origin.x() + 2, origin.y() + m_model.scale().sy(23)});
    m_model.notifyCaptions();
    m_dropDown->showMenu();
}

void MenuCommands::openResultsList() {
    if (!isBlue(m_model, C::Results)) return;
    // A password given for an earlier result does not carry over: once the list is opened again,
    // protected charts ask for it anew.
    m_model.shell.resultsUnlocked = false;
    SetHighlight(m_model, {C::Help, C::Test, C::Settings}, false);
    hidePasswordPrompt();
    // More than a display matter: passwordChanged takes a grey "Установки" as the sign that the
    // prompt serves the Results list and not the Settings dialog.
    SetCaptionColour(m_model, {C::Settings}, CaptionColour::Grey);
    resetDropDown();
    SetHighlight(m_model, {C::Results}, true);
    m_model.menu.resultsPage = 0;
    const QPoint origin = m_window.mapToGlobal(QPoint(0, 0));
    const MenuState& menu = m_model.menu;
    // The empty folder is ruled out first, so the monitor file is looked for only when a results
    // folder is known.
    const bool monitoring = !menu.resultsFolder.empty() && MonitorFileExists(menu.resultsFolder);
    FillResultsList(m_model.menu.dropDown, menu.resultFiles, menu.resultPupils, monitoring, m_model.scale(),
                    {origin.x() + caption(C::Results).x(), origin.y() + m_model.scale().sm(21)});
    m_model.notifyCaptions();
    m_dropDown->showMenu();
}

// resultsPage is an offset into the file list, not a page number: it starts at 0 and stands at 2 *
// kResultsPageSize after two steps. The new page is built from the old offset plus one step, and
// the offset is stored afterwards.
void MenuCommands::nextResultsPage() {
    MenuState& menu = m_model.menu;
    menu.dropDown[kNextPageLabel].lit = false;
    ShowResultsPage(menu.dropDown, menu.resultFiles, menu.resultPupils, menu.resultsPage + kResultsPageSize,
                    m_model.scale());
    m_dropDown->showMenu();
    menu.resultsPage += kResultsPageSize;
}

void MenuCommands::clickEntry(int label) {
    DropDownMenu& menu = m_model.menu.dropDown;
    // The label means "next page" only while Results is armed; in the Test list the same index is
    // an ordinary entry. Paging returns before the dispatcher is started, so the list stays open
    // and no command runs.
    if (label == kNextPageLabel && isBlue(m_model, C::Results)) {
        nextResultsPage();
        return;
    }
    // Only the text is kept, because the drop-down is closed before the tick. What the text means
    // is settled by the caption colours in Dispatch.
    m_model.menu.chosenEntry = menu[label].text;
    menu.shown = false;
    m_dropDown->hide();
    m_dispatcher.start();
}

void MenuCommands::Dispatch() {
    // Dispatch can also be called directly; stopping the timer then cancels a pending tick, which
    // would otherwise run the same entry a second time.
    m_dispatcher.stop();
    m_window.hideMonitoring();
    // A copy, so that the text handed on stays intact even if a command changes chosenEntry while
    // it runs.
    const std::string entry = m_model.menu.chosenEntry;
    // Design is tested before the entry because chosenEntry is not cleared after use: the tick
    // that follows a confirmed design dialog may still find the text of an older click there.
    if (isBlue(m_model, C::Design)) {
        reapplyDesign();
    } else if (entry.empty()) {
        // No entry was clicked yet (the tick after start-up, with the pointer already on a caption).
    } else if (isBlue(m_model, C::Test)) {
        dispatchTestEntry(entry);
    } else if (isBlue(m_model, C::Results)) {
        dispatchResultsEntry(entry);
        // The list is closed by now, so its highlight goes even when the entry only brought up the
        // password prompt.
        SetHighlight(m_model, {C::Results}, false);
    }
    m_model.notifyCaptions();
}

void MenuCommands::dispatchTestEntry(const std::string& entry) {
    // Help comes before the busy check and so stays available during a presentation or while the
    // window is busy.
    if (entry == kHelpEntry) {
        openHelp();
        return;
    }
    if (m_model.uiBusy() || presenting()) return;
    // Set before the test is opened: openTest turns "Установки" grey again if loading fails, and
    // in the reverse order that result would be overwritten with navy.
    SetCaptionColour(m_model, {C::Design}, CaptionColour::Grey);
    SetCaptionColour(m_model, {C::Settings}, CaptionColour::Navy);
    openTest(entry);
}

void MenuCommands::openTest(const std::string& name) {
    if (m_hooks.testOpening) m_hooks.testOpening();
    // When a run is resumed or the offer is put off, the opening ends before OpenTestInWindow is
    // called, and the follow-up timer is not started.
    if (!offerRunsOfTest(name)) return;
    const OpenTestEffects fx = OpenTestInWindow(m_model, name);
    if (!fx.loaded) {
        // No test is open: nothing to set up, and nothing left of the previous test's run.
        SetCaptionColour(m_model, {C::Settings}, CaptionColour::Grey);
        BlankClockAndDiagram(m_model);
        m_model.notifyCaptions();
    }
    // Shown independently of fx.loaded, so a test that did load can still come with a message. The
    // text is in code page 1251 and needs converting for Qt.
    if (!fx.loadMessage.empty()) m_window.showMessage(QString::fromStdString(cp1251ToUtf8(fx.loadMessage)));
    if (fx.armOpenFollowUp) m_openFollowUp.start();
}

void MenuCommands::OfferInterruptedRuns() {
    // Asking and resuming belong together: with only one of the two hooks set, nothing is searched
    // for or offered.
    if (!m_hooks.askResume || !m_hooks.resumeRun) return;
    std::vector<std::string> reports;
    const std::vector<InterruptedRun> runs =
        SortOutInterruptedRuns(FindInterruptedRuns(m_model.programFolder(), thisHostName()), reports);
    for (const std::string& report : reports)
        m_window.showMessage(QString::fromStdString(report));
    // Only a discarded run leads on to the next. With three runs, discarding the first and
    // answering "later" to the second means that the third is not offered.
    for (const InterruptedRun& run : runs)
        if (offerRun(run, false) != Offered::Discarded) return;
}

bool MenuCommands::offerRunsOfTest(const std::string& name) {
    // Without the hooks there is nobody to ask, so the opening simply goes on.
    if (!m_hooks.askResume || !m_hooks.resumeRun) return true;
    std::vector<std::string> reports;
    // The name may come straight from a menu entry, so accelerator marks are taken out before
    // journals are looked up by it.
    const std::vector<InterruptedRun> runs =
        SortOutInterruptedRuns(FindTestJournals(m_model.programFolder(), m_model.session.package.currentSet,
                                                withoutAccelerators(name), thisHostName()),
                               reports);
    for (const std::string& report : reports)
        m_window.showMessage(QString::fromStdString(report));
    // One run that is resumed or put off blocks the opening; true is reached only when the list
    // was empty or every run in it was discarded.
    for (const InterruptedRun& run : runs)
        if (offerRun(run, true) != Offered::Discarded) return false;
    return true;
}

// Discarded is returned only after the journal was really set aside. A wrong password, a failed
// move and a failed resume all count as PutOff, so no caller goes on as if the run were gone.
MenuCommands::Offered MenuCommands::offerRun(const InterruptedRun& run, bool atOpening) {
    const ResumeOffer offer = makeResumeOffer(run, atOpening, m_model.session.install);
    const ResumeAnswer answer = m_hooks.askResume(offer);
    switch (answer.kind) {
    case ResumeAnswer::Kind::Resume:
        // The menu is cleared away before the hook takes over, so the resumed run does not start
        // with an open list or a highlighted "Тест".
        stopTitleAnimation();
        resetDropDown();
        SetHighlight(m_model, {C::Test}, false);
        return m_hooks.resumeRun(run) ? Offered::Resumed : Offered::PutOff;
    case ResumeAnswer::Kind::Discard: {
        // The journal has not been touched at this point, so after a wrong password the run can be
        // offered again.
        if (offer.passwordNeeded && !offer.passwordAccepted(answer.password)) {
            m_window.showMessage(QStringLiteral("Пароль неправильний: прогін не відкинуто."));
            return Offered::PutOff;
        }
        // The journal is put aside under the discarded suffix instead of being deleted. If that
        // fails the run still exists, and the error text is shown.
        const AsideOutcome aside = SetJournalAside(run.journal, kDiscardedJournalSuffix);
        if (!aside.outcome) {
            m_window.showMessage(QStringLiteral("Не вдалося відкинути прогін: ") +
                                 QString::fromStdString(aside.outcome.error));
            return Offered::PutOff;
        }
        return Offered::Discarded;
    }
    case ResumeAnswer::Kind::Later:
        break;
    }
    return Offered::PutOff;
}

void MenuCommands::openFollowUpTick() {
    m_openFollowUp.stop();
    if (OpenFollowUp(m_model) != FollowUpNext::StartIdleTransition) return;
    // True from the hook means the transition has started, and arming OK is then left to its end.
    if (m_hooks.startIdleTransition && m_hooks.startIdleTransition()) return;
    // Without a transition the idle picture already stands in the question window: OK is armed
    // at once, as the transition's end would arm it.
    if (m_model.session.testLoaded) {
        m_model.session.run.okArmed = true;
        ShowOkButton(m_model, true);
    }
}

// chosenResultsEntry doubles as the note of what the prompt was opened for: empty stands for
// clearing, the single character kMonitoringPending for the monitoring window, and any other text
// for the stored run under review.
void MenuCommands::dispatchResultsEntry(const std::string& entry) {
    ShellState& shell = m_model.shell;
    if (entry == kClearEntry) {
        if (factoryPassword(m_model)) {
            clearResults();
        } else {
            shell.chosenResultsEntry.clear();
            showPasswordPrompt();
        }
    } else if (entry == kMonitoringEntry) {
        if (factoryPassword(m_model)) {
            ShowMonitoring(true);
        } else {
            shell.chosenResultsEntry.assign(1, kMonitoringPending);
            showPasswordPrompt();
        }
    } else {
        // Opening a stored run needs no password here; the name is kept so that a later request
        // for its chart knows which run is meant.
        shell.chosenResultsEntry = entry;
        if (m_hooks.openStoredRun) m_hooks.openStoredRun(entry);
    }
}

void MenuCommands::clearResults() {
    MenuState& menu = m_model.menu;
    // Without a results folder there is nothing to move, and no message appears.
    if (menu.resultsFolder.empty()) return;
    const LocalTime at = now ? now() : SystemClock().now();
    const ClearOutcome outcome = ClearResults(menu.resultsFolder, at, moveResultFile);
    // One message is shown per file that could not be moved, so three failures give three messages
    // before the summary.
    for (std::size_t i = 0; i < outcome.failed.size(); ++i)
        m_window.showMessage(QString::fromUtf8(kDeleteFailed));
    // The list holds what is still there: nothing, unless a file could not be moved.
    const ResultFileCount left = CountResultFiles(menu.resultsFolder);
    ListResultFiles(m_model, menu.resultsFolder, left);
    SetResultCaption(m_model, left.count);
    m_model.notifyCaptions();
    const std::string told = clearedResultsMessage(outcome);
    if (!told.empty()) m_window.showMessage(QString::fromStdString(told));
}

void MenuCommands::passwordChanged() {
    MenuState& menu = m_model.menu;
    // Checked at each change of the typed text: a partial or wrong password just returns, and the
    // last correct character continues the command without a confirming key.
    if (menu.password.value() != m_model.session.settings.password) return;
    // From "Установки" the dialog opens first: the test stays put aside while it shows.
    if (!CaptionIs(m_model, C::Settings, CaptionColour::Grey)) m_settings->openDialog();
    hidePasswordPrompt();
    ShellState& shell = m_model.shell;
    // Grey here means the prompt was opened from the Results list or for the stored run's chart,
    // and chosenResultsEntry tells which.
    if (CaptionIs(m_model, C::Settings, CaptionColour::Grey)) {
        if (shell.chosenResultsEntry.empty()) {
            clearResults();
        } else if (shell.chosenResultsEntry == std::string(1, kMonitoringPending)) {
            shell.resultsUnlocked = true;
            // The pending marker is used up before the window opens, so it cannot be read as a
            // request again.
            shell.chosenResultsEntry.clear();
            ShowMonitoring(true);
        } else {
            // INS asked for it: the chart of the result under review.
            shell.resultsUnlocked = true;
            if (m_hooks.storedRunUnlocked) m_hooks.storedRunUnlocked();
        }
    }
}

// True means the key was acted on, which includes the case where only the prompt was shown. In
// that case chosenResultsEntry still holds the run's name, and passwordChanged ends in its last
// branch.
bool MenuCommands::StoredRunChart() {
    // The states the Insert key needs (the hot keys' table holds them).
    if (!holds(HeldKeyStates(m_model, presenting(), false), hotkeys::kReview)) return false;
    if (factoryPassword(m_model) || m_model.shell.resultsUnlocked) {
        ShowMonitoring(false);
        return true;
    }
    // The prompt acts for the Results list: "Установки" is grey while it shows.
    SetCaptionColour(m_model, {C::Settings}, CaptionColour::Grey);
    m_model.notifyCaptions();
    showPasswordPrompt();
    return true;
}

void MenuCommands::ShowMonitoring(bool allRuns) {
    // A message from reopening the folder does not stop the command; whether there is anything to
    // show is decided by PrepareMonitoring.
    const std::string reopened = ReopenResultsFolder(m_model);
    if (!reopened.empty()) m_window.showMessage(QString::fromStdString(cp1251ToUtf8(reopened)));
    const MonitoringOpening opening = PrepareMonitoring(m_model, allRuns);
    if (!opening.show) {
        m_window.showMessage(QString::fromStdString(opening.message));
        return;
    }
    const QScreen* screen = m_window.screen();
    // Without a screen the window's own size stands in for the desktop: a window of 1024 by 768
    // gives the rectangle from (0, 0) with that size.
    const QRect desktop = screen ? screen->geometry() : QRect(QPoint(0, 0), m_window.size());
    m_window.monitoring().present(opening.charts, m_model.scale(), desktop);
}

// Giving up the prompt resumes a paused test through hidePasswordPrompt; the highlight set by
// settingsCommand is then taken back.
void MenuCommands::closePasswordPrompt() {
    hidePasswordPrompt();
    SetHighlight(m_model, {C::Settings}, false);
    m_model.notifyCaptions();
}

void MenuCommands::settingsCommand() {
    if (!isBlue(m_model, C::Settings)) return;
    SetHighlight(m_model, {C::Settings}, true);
    SetHighlight(m_model, {C::Help, C::Test}, false);
    if (m_model.exitConfirmation.showing) TakeDownExitConfirmation(m_model);
    m_model.notifyCaptions();
    // The highlight is already set and is withdrawn here, before the test is paused, so a refused
    // command leaves no paused test behind.
    if (m_model.uiBusy() || presenting()) {
        SetHighlight(m_model, {C::Settings}, false);
        m_model.notifyCaptions();
        return;
    }
    // The registration card's boxes stand on the answer area: they go with what it showed.
    if (m_hooks.hideRegistration) m_hooks.hideRegistration();
    m_settings->pauseTest();
    // Text left from an earlier prompt must go, since passwordChanged compares the whole typed
    // value with the stored password.
    m_model.menu.password.clear();
    if (factoryPassword(m_model))
        m_settings->openDialog();
    else
        showPasswordPrompt();
}

void MenuCommands::settingsClosed(bool written) {
    SetHighlight(m_model, {C::Settings}, false);
    m_model.notifyCaptions();
    // The new settings take effect at once: the test is opened again, as from the Test list.
    if (written) openTest(m_model.session.package.currentTestName);
}

void MenuCommands::designCommand() {
    if (!isBlue(m_model, C::Design)) {
        SetHighlight(m_model, {C::Design}, false);
        m_model.notifyCaptions();
        return;
    }
    SetHighlight(m_model, {C::Design}, true);
    SetHighlight(m_model, {C::Help, C::Test}, false);
    stopTitleAnimation();
    m_model.session.announcementShowings = 0;
    m_model.notifyCaptions();
    // The deferred-open tick fills and opens the dialog; its acceptance arms the dispatcher, which
    // re-applies the design.
    m_design->armOpen([this] {
        // Evaluated at the deferred tick, not at the click: by then the pointer may have armed
        // another caption or a presentation may have begun, and the highlight has to be taken
        // back.
        if (isBlue(m_model, C::Design) && !m_model.uiBusy() && !presenting()) return true;
        SetHighlight(m_model, {C::Design}, false);
        m_model.notifyCaptions();
        return false;
    });
}

void MenuCommands::designClosed(bool confirmed) {
    SetHighlight(m_model, {C::Design}, false);
    m_model.notifyCaptions();
    // The design is applied through Dispatch, whose first branch requires "Оформлення" to be blue
    // still at that tick. A cancelled dialog changes only the highlight.
    if (confirmed) m_dispatcher.start();
}

void MenuCommands::reapplyDesign() {
    MainModel& m = m_model;
    ShellState& sh = m.shell;
    Session& s = m.session;
    // Every picture of the previous build is released by ApplyDecor, which starts from nothing.
    DecorSettings fresh = m.decor;
    // Read into a copy so that the old settings stay available for the background fallback below.
    // A read error is reported, and the work continues with what the copy holds.
    const FileOutcome read = ReadDecorSettings(decorFilePath(s.programFolder), fresh, true);
    if (!read) m_window.showMessage(QString::fromStdString(read.error));
    // "Прозорий" chosen after a start that was not deferred takes effect at the next start: the
    // desktop under the window is only captured then.
    if (fresh.programBackground.is(BuiltInBackground::Clear) && sh.desktopCapture.isNull())
        fresh.programBackground = m.decor.programBackground;
    m.decor = fresh;
    s.restoration.slowness = m.decor.pointerSpeed;
    // When the path does not exist, the class lists already in the model are kept.
    if (pathExists(classListsPath(s.programFolder))) {
        const std::string problem = LoadClassListsInto(m);
        if (!problem.empty()) m_window.showMessage(QString::fromStdString(problem));
    }
    updateClassListOption(m);
    // The set the dialog chose is the one read back; a set that did not come back (a file that
    // holds another) gives way to the default.
    const std::optional<std::string>& chosen = m_design->confirmedTestSet();
    const std::string set = cp1251ToUtf8(m.decor.testSet);
    // If the dialog chose "A" but the file gave "B", the default set is used; with no choice
    // recorded, "B" is accepted; an empty name also leads to the default. The comparison uses the
    // unconverted name, before it becomes UTF-8.
    s.package.currentSet =
        set.empty() || (chosen && *chosen != m.decor.testSet) ? FindDefaultTestSet(s.programFolder) : set;
    m_design->designApplied();
    ApplyDecor(m);
    m.testSetCaption = testSetCaption(s.package.currentSet, m.scale().min);
    PlayDueMusic(m);
    // "Start" is requested unless music is already playing with sound switched on, so due music is
    // not replaced by it.
    if (!(m.sound.musicPlaying && m.decor.sound)) PlayMusic(m, "Start", true);
    BuildButtonPictures(m);
    // OK is disarmed before its idle picture is shown; a transition started further down arms it
    // again at its end.
    s.run.okArmed = false;
    ShowOkIdle(m);
    ShowSkipIdle(m);
    BuildQuestionAndAnswerBackgrounds(m);
    if (m_hooks.appearanceApplied) m_hooks.appearanceApplied();
    m.notifyWindow();
    if (!m_hooks.startIdleTransition || !m_hooks.startIdleTransition()) ShowAnnouncement(m);
    m_password->place();
}

void MenuCommands::exitCommand() {
    SetHighlight(m_model, {C::Settings, C::Help, C::Test}, false);
    hidePasswordPrompt();
    // Only the vertical place and the height change; x and width are kept. The y value counts from
    // the window's top on screen, so a window at 50 puts the list at 50 plus the scaled 370.
    QWidget& matching = m_window.run().answers().matching().list();
    matching.setGeometry(matching.x(), m_window.mapToGlobal(QPoint(0, 0)).y() + m_model.scale().sy(370),
                         matching.width(), m_model.scale().sy(190));
    m_model.notifyCaptions();
    // While the end sign turns, a click gets no further than clearing the other captions and the
    // prompt; Exit is not highlighted.
    if (endSignTurning()) return;
    SetHighlight(m_model, {C::Exit}, true);
    SetHighlight(m_model, {C::Results}, false);
    m_model.notifyCaptions();
    // A second click while the confirmation is showing ends here, so it is not opened twice.
    if (presenting() || m_model.uiBusy() || m_model.exitConfirmation.showing) return;
    const Session& s = m_model.session;
    // With the clock running, the click stops the run and the program stays open; leaving takes
    // another click.
    if (s.run.clockRunning) {
        StopRun();
        return;
    }
    // With no test open there is nothing to confirm, and the program ends at once.
    if (!s.testLoaded || !s.package.testOpen()) {
        m_window.ExitProgram();
        return;
    }
    m_window.showExitConfirmation();
}

void MenuCommands::StopRun() {
    MainModel& m = m_model;
    // The two calls together leave "Тест" available and the other two grey, so a new test can be
    // chosen right after the stop.
    SetCaptionColour(m, {C::Test, C::Settings, C::Results}, CaptionColour::Grey);
    SetCaptionColour(m, {C::Test}, CaptionColour::Navy);
    if (m_hooks.stopRunWindows) m_hooks.stopRunWindows();
    // An entry clicked just before the stop must not be dispatched into the state that follows it.
    m_dispatcher.stop();
    // The qualification is required: inside the class the plain name finds this member, which
    // takes no session.
    const RunEffects fx = znannia::StopRun(m.session);
    ShowOkIdle(m);
    if (fx.skip == SkipPicture::Idle) ShowSkipIdle(m);
    // The Skip picture changes only if the effects ask for it; the whole set is then handed to the
    // hook for the run side's part.
    if (m_hooks.applyRunEffects) m_hooks.applyRunEffects(fx);
    m.notifyCaptions();
}

} // namespace znannia
