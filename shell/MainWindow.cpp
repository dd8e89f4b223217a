/*
 * Builds the main window around its model, runs the start-up and then carries events between Qt
 * and the objects that do the work. Clicks and keys go to the run, menu, review or title code,
 * which changes m_model; the model reports back through the MainView methods, and these schedule
 * repaints or lay the captions out again. The order in the constructor matters: controls come
 * before StartUp, the menu before the run, and the run before the leave handlers. With a deferred
 * start the first paint finishes what the constructor left out. ExitProgram sets m_exiting, which
 * also decides whether a close event is let through.
 */
#include "MainWindow.h"

#include "content/ui/AttachmentWindow.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/MessageText.h"
#include "run/formats/restoration/RestorationFormat.h"
#include "shell/Appearance.h"
#include "shell/BackdropWindow.h"
#include "shell/ClassListUse.h"
#include "shell/ExitConfirmation.h"
#include "shell/FormatCaption.h"
#include "shell/MenuCommands.h"
#include "shell/PictureBox.h"
#include "shell/ProblemLog.h"
#include "shell/ResultReview.h"
#include "shell/ResumeDialog.h"
#include "shell/RunController.h"
#include "shell/SoundCues.h"
#include "shell/StartUp.h"
#include "shell/TitleAnimation.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSessionManager>
#include <QTimer>

namespace znannia {

namespace {

constexpr const char* kCaptionFamily = "Arial";

// The highlight colour goes into the palette every time but shows only while the label fills its
// background, so turning a highlight on or off comes down to setAutoFillBackground.
void colourCaption(QLabel& label, const CaptionState& state) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, toQColor(MenuCaptions::fontColour(state.colour)));
    palette.setColor(QPalette::Window, toQColor(kCaptionHighlight));
    label.setPalette(palette);
    label.setAutoFillBackground(state.highlighted);
    label.setText(QString::fromStdString(state.text));
}

} // namespace

MainWindow::MainWindow(DesktopShell& desktop, Options options)
    : QWidget(nullptr, Qt::FramelessWindowHint), m_desktop(desktop), m_options(std::move(options)) {
    setWindowTitle(QStringLiteral("Знання"));
    // Qt does not clear the window before paintEvent with this attribute set, so paintEvent has to
    // cover every exposed pixel that no opaque picture box covers.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Notifications can arrive from here on, while the boxes and labels are still null; the
    // MainView methods below test their pointers for that reason.
    m_model.view = this;
    if (m_options.randomSeed) m_model.session.random.pin(*m_options.randomSeed);
    m_model.sound.player = m_options.soundPlayer ? m_options.soundPlayer() : createSoundPlayer();

    StartupInputs in;
    in.programFolder =
        m_options.programFolder.empty() ? std::filesystem::current_path() : m_options.programFolder;
    const QSize screen = currentScreen();
    in.screenWidth = screen.width();
    in.screenHeight = screen.height();
    // The desktop is read while the first screen is built; nothing covers it before it is in.
    m_desktop.beginDesktopCapture(screen);
    in.installedFonts = fonts::installedFamilies();

    createControls();
    TitleAnimation::Options title;
    title.ticks = m_options.titleTicks;
    title.fadeMs = m_options.titleFadeMs;
    title.clock = m_options.clock;
    m_title = new TitleAnimation(m_model, title, this);
    m_title->loadClassLists = [this] {
        const std::string problem = LoadClassListsInto(m_model);
        if (!problem.empty()) showMessage(QString::fromStdString(problem));
    };
    StartUp(m_model, std::move(in));
    // Reads the layout, the captions and the visibility flags as StartUp left them, so it has to
    // follow that call.
    placeControls();
    // The menu is handed the caption labels, so createControls must have made them; createRun then
    // fills the menu's hooks, so the menu must exist before it.
    m_menu = new MenuCommands(*this, m_model, m_captions);
    createRun();
    TakeDesktopPicture(m_model, m_desktop.takeDesktopCapture());
    // When the start is deferred, paintEvent makes this call after it has built the first screen.
    if (!m_model.shell.deferredStart) m_menu->firstScreenBuilt();

    // Every way the program ends without the pupil's click on the turning mode sign first writes
    // the finished run's results.
    const auto leave = [this] {
        // This can run more than once: ExitProgram makes the same call, and the application's exit
        // then emits aboutToQuit.
        if (m_run) m_run->leaveFinishedRun(true);
    };
    connect(&m_desktop, &DesktopShell::terminationRequested, this, leave);
    connect(qApp, &QCoreApplication::aboutToQuit, this, leave);
    // The session manager sends commitDataRequest when the user's session is ending; the signal
    // belongs to QGuiApplication, hence the cast.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this, leave);
}

// Creates the run and the review and ties them to the menu, the title and the picture boxes. The
// callbacks capture this and read m_run, m_review and the other pointers when they are called, not
// when they are assigned. A hook may therefore name m_review before it is created, provided no
// hook fires until this method has finished.
void MainWindow::createRun() {
    RunController::Options run;
    run.manualTimers = m_options.manualRunTimers;
    run.clock = m_options.clock;
    run.client = m_options.resultClient;
    run.exitProgram = [this] { ExitProgram(); };
    run.showMessage = [this](const std::string& text) { showMessage(QString::fromStdString(text)); };
    run.wallClock = m_options.wallClock;
    run.transitionEnded = [this] { m_title->transitionEnded(); };
    run.prepareAttachment = [this](int n) {
        return m_attachment->PrepareAttachment(m_model.session.package.currentFolder, n, m_model.scale());
    };
    m_run = new RunController(m_model, this, std::move(run));
    // For a deferred start the layout waits for paintEvent, which calls layOut() once the first
    // screen has been built.
    if (!m_model.shell.deferredStart) m_run->layOut();
    auto box = [this](WindowControl c) { return m_boxes[static_cast<int>(c)]; };
    connect(box(WindowControl::OkButton), &PictureBox::clicked, m_run, [this] {
        // The warning has to come first, because it checks that the run still stands at position 0
        // and awaits its OK, a state to be read before the press is handled.
        warnBeforeFirstRun();
        m_run->okPressed();
    });
    connect(box(WindowControl::SkipButton), &PictureBox::clicked, m_run, [this] { m_run->skipPressed(); });
    connect(box(WindowControl::Diagram), &PictureBox::clicked, m_run,
            [this](QPoint at) { m_run->diagramPressed(at); });
    connect(box(WindowControl::AnswerArea), &PictureBox::released, m_run,
            [this](QPoint at) { m_run->answerAreaReleased(at); });

    // A reference into the menu object, not a copy, so the hooks assigned further down, after the
    // review is made, reach the menu as well.
    RunWindowHooks& hooks = m_menu->runHooks();
    hooks.presenting = [this] { return m_run->presenting(); };
    hooks.endSignTurning = [this] { return m_run->endSignTurning(); };
    hooks.stopRunWindows = [this] { m_run->stopRunWindows(); };
    // The order counts: the review stops first, then leaving the finished run writes its results,
    // and after that the run is closed to make way for the new test.
    hooks.testOpening = [this] {
        m_review->cancel();
        m_run->leaveFinishedRun(false);
        m_run->closeFinishedRun();
    };
    hooks.askResume = [this](const ResumeOffer& offer) {
        return m_options.askResume ? m_options.askResume(offer) : AskToResume(this, offer, m_model.scale());
    };
    // The wall time comes from the same source as the one given to the run above, so the time of
    // the resume can be compared with the times that the run recorded. The problem text and the
    // result are independent: a message is shown whenever there is one, even if the run was
    // resumed.
    hooks.resumeRun = [this](const InterruptedRun& found) {
        ResumeClock clock;
        clock.wallNow = m_options.wallClock ? m_options.wallClock() : systemWallSeconds();
        clock.ranWhileDown = m_model.session.install.resumeClockRuns;
        std::string problem;
        const bool resumed = ResumeInWindow(m_model, *m_run, found, clock, &problem);
        if (!problem.empty()) showMessage(QString::fromStdString(problem));
        return resumed;
    };
    hooks.applyRunEffects = [this](const RunEffects& fx) { m_run->applyEffects(fx); };
    hooks.hideRegistration = [this] { m_run->card().hide(); };
    hooks.startIdleTransition = [this] { return m_run->startIdleTransition(); };
    hooks.appearanceApplied = [this] { m_run->layOut(); };

    ResultReview::Options review;
    review.manualTimers = m_options.manualRunTimers;
    review.showMessage = [this](const std::string& text) { showMessage(QString::fromStdString(text)); };
    review.showRunChart = [this] { m_menu->ShowMonitoring(false); };
    m_review = new ResultReview(m_model, *m_run, std::move(review), this);
    hooks.openStoredRun = [this](const std::string& name) { m_review->ResultsCommand(name); };
    hooks.storedRunUnlocked = [this] { m_review->Unlocked(); };
    m_run->storedRunPetal = [this](int n) { m_review->petalPressed(n); };
    // The lambda keeps a copy of the pointer, not of the clock, so the clock must live as long as
    // the menu can ask for the time. Without a clock the menu keeps its own default.
    if (m_options.clock) m_menu->now = [clock = m_options.clock] { return clock->now(); };
    m_menu->moveResultFile = m_options.moveResultFile;
}

// With the view cleared, the model's notify calls do nothing, so a late change cannot call into a
// window that is being taken apart. The child objects go later, in the base class's destructor,
// after m_model.
MainWindow::~MainWindow() {
    m_model.view = nullptr;
}

// The constructor and the width check in paintEvent both ask here, so the size stored at start-up
// and the size compared with it come from one source.
QSize MainWindow::currentScreen() const {
    return m_options.screen ? m_options.screen() : m_desktop.screenSize();
}

void MainWindow::createControls() {
    // Created bottom to top: the bars under the captions, the captions last.
    for (int i = 0; i < kWindowControls; ++i) {
        // Qt stacks a later sibling above an earlier one, so the order of the WindowControl values
        // is also the stacking order; reordering them changes what covers what.
        const auto c = static_cast<WindowControl>(i);
        m_boxes[i] = new PictureBox(m_model.controls[c], this);
    }
    PictureBox* title = m_boxes[static_cast<int>(WindowControl::TitlePanel)];
    connect(title, &PictureBox::pointerMoved, this, &MainWindow::titlePanelPointer);
    connect(title, &PictureBox::clicked, this, &MainWindow::titlePanelClick);
    for (int i = 0; i < kMenuCaptions; ++i)
        m_captions[i] = new QLabel(this);
    m_testSetCaption = new QLabel(this);
    // QLabel has no clicked signal, so eventFilter watches this label for the release of the left
    // button.
    m_testSetCaption->installEventFilter(this);
    AttachmentWindow::Options attachment;
    // Passed on only when set; assigning an empty function would replace whatever default the
    // attachment window's options hold.
    if (m_options.showMessage) attachment.showMessage = m_options.showMessage;
    m_attachment = new AttachmentWindow(m_model.typeset, this, std::move(attachment));
}

void MainWindow::placeControls() {
    const MainLayout& l = m_model.layout;
    setFixedSize(l.window.width, l.window.height);
    for (int i = 0; i < kWindowControls; ++i)
        m_boxes[i]->setGeometry(toQRect(controlBox(l, static_cast<WindowControl>(i))));
    // Start-up visibility of the two boxes that can be hidden; controlChanged reads the same two
    // flags again whenever one of these controls is reported.
    m_boxes[static_cast<int>(WindowControl::BottomBar)]->setVisible(m_model.appearance.bottomBarShown);
    m_boxes[static_cast<int>(WindowControl::SkipButton)]->setVisible(m_model.shell.skipButtonShown);
    placeCaptions();
}

// Works in two passes, since the left edges are computed from all the widths together: the first
// gives each label its font, colours and text and measures it, the second moves it. A longer
// caption text can therefore shift its neighbours, which is why captionsChanged runs the whole
// method again.
void MainWindow::placeCaptions() {
    const MainLayout& l = m_model.layout;
    std::array<int, kMenuCaptions> widths{};
    for (int i = 0; i < kMenuCaptions; ++i) {
        QLabel& label = *m_captions[i];
        label.setFont(fonts::toQFont(kCaptionFamily, l.menuFont, true));
        colourCaption(label, m_model.captions[static_cast<MenuCaption>(i)]);
        label.adjustSize();
        widths[i] = label.width();
    }
    const auto lefts = MenuCaptionLefts(widths, m_model.scale());
    for (int i = 0; i < kMenuCaptions; ++i)
        m_captions[i]->move(lefts[i], kFirstCaptionTop);

    const TestSetCaption& set = m_model.testSetCaption;
    // A caption font size of 0 means that none was chosen: with 0 the layout's testSetFont is
    // used, with 14 the caption gets 14.
    m_testSetCaption->setFont(
        fonts::toQFont(kCaptionFamily, set.fontSize > 0 ? set.fontSize : l.testSetFont, true));
    QPalette palette = m_testSetCaption->palette();
    palette.setColor(QPalette::WindowText, toQColor(set.colour));
    m_testSetCaption->setPalette(palette);
    m_testSetCaption->setText(QString::fromStdString(set.text));
    m_testSetCaption->adjustSize();
    m_testSetCaption->move(l.testSetCaption.x, l.testSetCaption.y);
}

void MainWindow::showAtStart(BackdropWindow* backdrop) {
    m_backdrop = backdrop;
    const Box& w = m_model.geometry.window;
    if (m_backdrop) m_backdrop->showBehind(*this);
    setGeometry(w.left, w.top, w.width, w.height);
    if (m_model.geometry.fullScreen) {
        // The findings are kept in m_kioskWarning rather than shown at once; warnBeforeFirstRun
        // fetches them when OK is pressed to start a run.
        m_kioskWarning.inspect(m_options.kioskCheck ? m_options.kioskCheck : KioskWarning::systemCheck(),
                               true, m_model.session.install.kioskWarning);
        m_desktop.enterKiosk(*this);
        if (!m_desktop.guardianProblem().empty())
            logProblem("kiosk guardian not started: " + m_desktop.guardianProblem());
        // A proportional window keeps its 4:3 box on a wider screen: on top and borderless, but
        // not in the full-screen state, which would stretch it over the backdrop.
        if (w.width != m_model.shell.screenWidth || w.height != m_model.shell.screenHeight)
            setWindowState(windowState() & ~Qt::WindowFullScreen);
        // Set a second time because entering the kiosk and changing the window state can both
        // alter the geometry given above.
        setGeometry(w.left, w.top, w.width, w.height);
    }
    show();
    raise();
    activateWindow();
}

void MainWindow::warnBeforeFirstRun() {
    // The OK that starts a run of the open test: the teacher trying the machine sees it first.
    const Session& s = m_model.session;
    // Tested before take(), so an OK that does not start a run leaves the findings where they are.
    if (!s.testLoaded || s.run.position != 0 || !s.run.awaitingOk) return;
    const std::vector<kiosk::KioskFinding> findings = m_kioskWarning.take();
    if (findings.empty()) return;
    if (m_options.showMessage)
        m_options.showMessage(QString::fromStdString(kiosk::kioskWarningText(findings)));
    else
        KioskWarning::showDialog(this, findings);
}

void MainWindow::ExitProgram() {
    // Calls can repeat: paintEvent asks again on each paint while the screen width differs, and an
    // endProcess callback may return. The first call does the work and later ones stop here.
    if (m_exiting) return;
    m_exiting = true;
    // The finished run is written while the program is still in its normal state, before the
    // ending flag tells loops to stop.
    if (m_run) m_run->leaveFinishedRun(true);
    m_model.shell.ending = true;
    // Comes before endProcess, which may not return and would then leave the desktop locked or in
    // kiosk mode.
    m_desktop.restore();
    if (m_options.endProcess) {
        m_options.endProcess();
        return;
    }
    hide();
    if (m_backdrop) m_backdrop->hide();
    // This asks the event loop to stop and returns, so the caller's remaining code still runs; a
    // caller such as paintEvent must return by itself.
    QCoreApplication::exit(0);
}

// grab() renders the window and its child widgets into a picture instead of reading the screen, so
// other windows lying over this one do not appear in it. It goes through paintEvent like an
// ordinary repaint.
Image24 MainWindow::copyClientArea() {
    return Image24::fromQImage(grab().toImage());
}

void MainWindow::showMessage(const QString& text) {
    if (m_options.showMessage) {
        m_options.showMessage(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, windowTitle(), QString(), QMessageBox::Ok, this);
    // A long file name in the text would run past the screen's edge.
    box.setText(breakLongWords(text, box.font(), messageTextWidth(this)));
    // exec() runs its own event loop: timers, paints and notifications go on while the box is
    // open, so a caller cannot assume that the model is unchanged afterwards.
    box.exec();
}

// Made on the first call and kept as a child of this window. The options are copied first, so
// filling in the message handler leaves m_options as it was given.
MonitoringWindow& MainWindow::monitoring() {
    if (!m_monitoring) {
        MonitoringWindow::Options options = m_options.monitoring;
        // Without a handler of its own the window puts its message boxes over itself.
        if (!options.showMessage) options.showMessage = m_options.showMessage;
        m_monitoring = new MonitoringWindow(this, std::move(options));
    }
    return *m_monitoring;
}

void MainWindow::hideMonitoring() {
    if (m_monitoring) m_monitoring->hide();
}

void MainWindow::showExitConfirmation() {
    // One grab serves both uses, so the picture on the clipboard is the same as the one handed to
    // the confirmation.
    ShowExitConfirmation(m_model, [this] {
        Image24 copy = copyClientArea();
        m_desktop.copyToClipboard(copy);
        return copy;
    });
}

void MainWindow::lockDesktop() {
    m_model.shell.desktopLocked = true;
    m_desktop.lockDesktop(*this);
    if (m_backdrop) m_backdrop->showBehind(*this);
    // Follows the showing of the backdrop, so that this window ends up in front of it and asks for
    // the focus last.
    raise();
    activateWindow();
}

void MainWindow::titlePanelPointer(QPoint at) {
    ExitConfirmationHover(m_model, at.x(), at.y());
}

void MainWindow::titlePanelClick(QPoint at) {
    if (ExitConfirmationClick(m_model, at.x(), at.y()) == ConfirmationAnswer::Leave) ExitProgram();
}

// Looks up the visibility flags before repainting, so code that shows or hides the bottom bar or
// the skip button sets its flag and then notifies. update() merely schedules a paint, so several
// notifications in one turn of the event loop are merged into one repaint.
void MainWindow::controlChanged(WindowControl control) {
    PictureBox* box = m_boxes[static_cast<int>(control)];
    if (!box) return;
    if (control == WindowControl::BottomBar) box->setVisible(m_model.appearance.bottomBarShown);
    if (control == WindowControl::SkipButton) box->setVisible(m_model.shell.skipButtonShown);
    box->update();
}

void MainWindow::controlAreaChanged(WindowControl control, const QRegion& area) {
    if (PictureBox* box = m_boxes[static_cast<int>(control)]) box->update(area);
}

void MainWindow::windowChanged() {
    for (PictureBox* box : m_boxes)
        if (box) box->update();
    update();
}

void MainWindow::captionsChanged() {
    // createControls makes this label after the menu captions, so once it exists placeCaptions can
    // use them all.
    if (m_testSetCaption) placeCaptions();
    // The attachment belongs to the task whose caption offers it.
    if (m_attachment && !offersAttachment(m_model.testSetCaption.colour)) m_attachment->hide();
}

// Serves two watched objects: the native window, for keys on their way to a control, and the
// test-set caption, for clicks. Returning true ends the event's journey, so a consumed hot key
// does not reach the control with the focus.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_keyWindow && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Just the address is kept, for comparison in keyPressEvent: a key that was previewed but
        // not consumed can arrive there as the same event object and must not trigger its hot key
        // twice.
        m_previewedKey = event;
        return FormKeyDown(key->key(), key->modifiers());
    }
    // Forgotten at the release, since a later event may be created at the same address and would
    // pass for one already previewed.
    if (watched == m_keyWindow && event->type() == QEvent::KeyRelease) m_previewedKey = nullptr;
    if (watched == m_testSetCaption && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        formatCaptionClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The caption's colour doubles as its state. notifyCaptions leads to captionsChanged, which hides
// the attachment unless the colour offers one, so kFormatCaptionAttached has to count as offering;
// otherwise the window just opened would vanish again.
void MainWindow::formatCaptionClicked() {
    if (!offersAttachment(m_model.testSetCaption.colour)) return;
    m_attachment->showAttachment();
    m_model.testSetCaption.colour = kFormatCaptionAttached;
    m_model.notifyCaptions();
}

void MainWindow::paintEvent(QPaintEvent* event) {
    // A screen whose width changed while the program runs ends it, before anything is painted.
    if (currentScreen().width() != m_model.shell.screenWidth) {
        ExitProgram();
        return;
    }
    // Catches up on the steps the constructor skipped, in the same order: the first screen, the
    // run's layout, then the menu's firstScreenBuilt.
    if (m_model.shell.deferredStart) {
        DeferredFirstPaint(m_model);
        if (m_run) m_run->layOut();
        if (m_menu) m_menu->firstScreenBuilt();
    }
    // Only what is repainted and not covered by a control's opaque picture (the control paints
    // over it), part by part and a band of rows at a time (a repaint of a few strips then costs a
    // few strips, and the raster engine hands no band to its threads); the colour only where the
    // background leaves it.
    constexpr int kBandRows = 64;
    QRegion shown = event->region();
    for (const PictureBox* box : m_boxes)
        if (box && box->coversOpaquely()) shown -= box->geometry();
    QPainter painter(this);
    const QImage& background = m_model.appearance.windowBackground.qimage();
    for (const QRect& exposed : shown)
        for (int top = exposed.top(); top <= exposed.bottom(); top += kBandRows) {
            // QRect::bottom() is the last row inside the rectangle, hence the <= in the loop and
            // the + 1 here. Rows 10 to 149 give bands starting at 10 and 74 with 64 rows each,
            // then one at 138 with 150 - 138 = 12 rows.
            const QRect r(exposed.left(), top, exposed.width(), std::min(kBandRows, exposed.bottom() + 1 - top));
            // One missing pixel is enough to fill the whole band; the picture then covers the part
            // it has. With a background 600 rows high, the band of rows 576 to 639 is filled first
            // and the picture is drawn over it down to row 599.
            if (background.isNull() || !background.rect().contains(r))
                painter.fillRect(r, toQColor(m_model.appearance.windowColour));
            if (!background.isNull()) painter.drawImage(r.topLeft(), background, r);
        }
    // The start music (it loads the synthesiser) waits until the first frame is up; the built-in
    // pictures the first frame does not show are drawn then, one per turn of the event loop, and
    // the start card's pictures cut from them last, so that no later screen waits for them.
    if (!m_picturesQueued) {
        // Set before queuing, so later paints do not start the music and the chain of pictures
        // again.
        m_picturesQueued = true;
        QTimer::singleShot(0, this, [this] { PlayDueMusic(m_model); });
        QTimer::singleShot(0, this, &MainWindow::drawNextPicture);
    }
}

// Each true result from drawNext() queues one more call, which leaves room for input and paints in
// between; the first false ends the chain, so BuildSchemeTexture runs once.
void MainWindow::drawNextPicture() {
    if (m_model.pictures.drawNext())
        QTimer::singleShot(0, this, &MainWindow::drawNextPicture);
    else
        BuildSchemeTexture(m_model);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window gets every key first and hands it to the control with the focus: looking
    // at it there lets the window see the keys before its controls do.
    if (windowHandle() && windowHandle() != m_keyWindow) {
        // The native window does not exist before the widget is first shown or otherwise made
        // native, so the filter is installed here and not in the constructor. Showing the same
        // window again changes nothing, while a newly created native window gets the filter too.
        m_keyWindow = windowHandle();
        m_keyWindow->installEventFilter(this);
    }
}

// A key is offered in a fixed order: the hot keys, then the run, then QWidget's default handling.
// Whoever takes it accepts the event and ends the search.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    // A key handed to the window itself rather than through its native window (another part of
    // the program, or a test, sends it here) has not been previewed yet.
    if (event != m_previewedKey && FormKeyDown(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    if (m_run && m_run->keyPressed(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Tests the pointer directly, because asking through monitoring() would create the window.
bool MainWindow::chartsShown() const {
    return m_monitoring && m_monitoring->isVisible();
}

// Collects the present states, finds the matching row and carries out its action. The result comes
// from the row and not from the action, so a key can have its effect and still go on to the
// focused control. Until both the menu and the run exist, keys pass through untouched.
bool MainWindow::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (!m_menu || !m_run) return false;
    MainModel& m = m_model;
    const HotKeyRow* row = MatchHotKey(key, modifiers, HeldKeyStates(m, m_run->presenting(), chartsShown()));
    if (!row) return false;
    switch (row->action) {
    case HotKey::Swallow:
        break;
    case HotKey::ChartsMoreBars:
        // The two bar actions use m_monitoring directly and need the window to exist;
        // chartsShown(), which goes into the match above, is true only when it does.
        m_monitoring->moreBars();
        break;
    case HotKey::ChartsFewerBars:
        m_monitoring->fewerBars();
        break;
    case HotKey::Help:
        m_menu->openHelp();
        break;
    case HotKey::ResultChart:
        m_menu->StoredRunChart();
        break;
    case HotKey::SendResult:
        m_run->ResendResult();
        break;
    case HotKey::PointerSlower:
        ChangeSlowness(m.session, 1);
        break;
    case HotKey::PointerFaster:
        ChangeSlowness(m.session, -1);
        break;
    case HotKey::ClockTint:
        m.appearance.clockTint = nextClockTint(m.appearance.clockTint);
        m_run->retintClock();
        break;
    case HotKey::DiagramTint:
        m.runPictures.diagramTextStep = nextDiagramTint(m.runPictures.diagramTextStep);
        m_run->retintDiagram();
        break;
    case HotKey::AnswerColour:
        // Checked before the colour is picked, so where no answer redraw applies the key leaves
        // the colour as it is; the style key below works alike.
        if (answerRedrawFor(row->action, m.session) == AnswerRedraw::None) break;
        PickAnswerColour(m);
        m_run->answerLookChanged(true);
        break;
    case HotKey::AnswerStyle:
        if (answerRedrawFor(row->action, m.session) == AnswerRedraw::None) break;
        m.decor.answerBold = !m.decor.answerBold;
        m_run->answerLookChanged(true);
        break;
    case HotKey::PlainAnswerBackground:
        // Unlike the colour and style keys, the setting is switched in every case, and
        // answerRedraw then decides what happens to the answers on show.
        TogglePlainAnswerBackground(m);
        answerRedraw(row->action);
        break;
    case HotKey::QuestionColour:
        PickQuestionColour(m);
        m_run->redrawQuestion();
        break;
    case HotKey::QuestionStyle:
        m.decor.questionBold = !m.decor.questionBold;
        m_run->redrawQuestion();
        break;
    case HotKey::PlainQuestionBackground:
        TogglePlainQuestionBackground(m);
        m_run->redrawQuestion();
        break;
    }
    return row->consumed;
}

// Turns the kind of redraw into a call on the run. None still reports the change, with false, and
// RestartPointer starts the restoration again in place of a redraw. There is no default branch, so
// a new AnswerRedraw value does nothing until it gets a case here.
void MainWindow::answerRedraw(HotKey key) {
    switch (answerRedrawFor(key, m_model.session)) {
    case AnswerRedraw::None:
        m_run->answerLookChanged(false);
        return;
    case AnswerRedraw::WhileUnmarked:
    case AnswerRedraw::Always:
        m_run->answerLookChanged(true);
        return;
    case AnswerRedraw::RestartPointer:
        m_run->restartRestoration();
        return;
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when the system or a key combination asks it to
    // close. After ExitProgram has set the flag the event keeps its accepted state, and the close
    // goes ahead.
    if (!m_exiting) event->ignore();
}

} // namespace znannia
