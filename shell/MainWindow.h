#pragma once
// The main window: one borderless window designed on an 800 x 600 grid and scaled to the screen.
// Its creation runs the start-up sequence; it paints the window background and shows the model's
// control canvases and captions. ExitProgram is the only way out.
#include "platform/Clock.h"
#include "platform/TcpClient.h"
#include "platform/TickSource.h"
#include "platform/gui/DesktopShell.h"
#include "platform/gui/SoundPlayer.h"
#include "results/ResultWriter.h"
#include "results/ui/MonitoringWindow.h"
#include "shell/HotKeys.h"
#include "shell/KioskWarning.h"
#include "shell/MainModel.h"
#include "shell/MainView.h"
#include "shell/RunResume.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace znannia {

class AttachmentWindow;
class PictureBox;
class BackdropWindow;
class MenuCommands;
class ResultReview;
class RunController;
class TitleAnimation;

class MainWindow : public QWidget, public MainView {
    Q_OBJECT

  public:
    struct Options {
        /// The program folder; the current directory when empty.
        std::filesystem::path programFolder;
        /// The screen to lay out for, and the screen size the paint check reads; the desktop's
        /// own when not given (tests and benchmarks give one).
        std::function<QSize()> screen;
        /// Ends the process after the desktop is restored; by default the application quits.
        std::function<void()> endProcess;
        /// Shows a message (modal, with an OK button, by default).
        std::function<void(const QString&)> showMessage;
        /// The run's timers are fired by the caller (tests and benchmarks) instead of running.
        bool manualRunTimers = false;
        /// The clock of the result files and the registration card; the system's when null.
        const Clock* clock = nullptr;
        /// The journal link's TCP client; the platform's when null.
        TcpClient* resultClient = nullptr;
        /// Makes the sound player; the system's (or a silent one) when empty.
        std::function<std::unique_ptr<SoundPlayer>()> soundPlayer;
        /// The kiosk pre-flight run before full-screen mode takes the keyboard; the machine's own
        /// on X11 and Wayland when empty.
        KioskWarning::Check kioskCheck;
        /// The monitoring window's tick source and printing (its messages go to showMessage).
        MonitoringWindow::Options monitoring;
        /// Timer9 of the title animation; the window's own timer when null.
        TickSource* titleTicks = nullptr;
        /// How long the start card's cross-fade takes.
        int titleFadeMs = 1000;
        /// How "Очистка " moves a result file into its dated folder (a rename when empty).
        FileMover moveResultFile;
        /// Asks what to do with an interrupted run; the offer's dialog when empty.
        ResumeAsk askResume;
        /// The time of the run journal's records and of a resume; the system's when empty.
        WallClock wallClock;
        /// Pins the program's random generator before anything is drawn (the screenshot
        /// programs, whose pictures must come out the same on every run); seeded from the clock
        /// when empty.
        std::optional<std::uint64_t> randomSeed;
    };

    /// Runs the start-up sequence. The desktop shell must outlive the window.
    MainWindow(DesktopShell& desktop, Options options);
    explicit MainWindow(DesktopShell& desktop) : MainWindow(desktop, Options()) {}
    ~MainWindow() override;

    MainModel& model() { return m_model; }
    const MainModel& model() const { return m_model; }

    /// Shows the window (full screen in kiosk mode, else centred) with its backdrop behind it.
    void showAtStart(BackdropWindow* backdrop);

    /// Restores the desktop and ends the program at once; nothing is saved on the way out.
    void ExitProgram();

    /// The exit confirmation on the title panel (the exit command with a test open).
    void showExitConfirmation();

    /// The design dialog cleared "Робочій стіл": the desktop stays locked until the program ends
    /// (the window on top, the keyboard held, the screen saver off) and the backdrop covers it
    /// with its orange frame.
    void lockDesktop();

    /// The window's client area as it shows now.
    Image24 copyClientArea();

    /// A failure's message box with its short fixed text and an OK button.
    void showMessage(const QString& text);

    /// The main menu: captions, drop-down window, dispatcher, password prompt.
    MenuCommands& menu() { return *m_menu; }
    /// The run: OK and skip presses, its timers, the answer area, the diagram's clicks.
    RunController& run() { return *m_run; }
    /// The title animation on Timer9.
    TitleAnimation& title() { return *m_title; }
    /// The review of a stored run chosen in the Results list.
    ResultReview& review() { return *m_review; }
    /// The monitoring window, made when it is first shown.
    MonitoringWindow& monitoring();
    /// Hides the monitoring window when it was made.
    void hideMonitoring();
    /// The attachment window "Додаток" of the task on show.
    AttachmentWindow& attachment() { return *m_attachment; }

    /// The key-down handler: every key that reaches the window, before its controls see it, is
    /// matched against the hot keys (shell/HotKeys.h). Returns whether the key is consumed, so
    /// that the control with the focus does not get it.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

    // MainView
    void controlChanged(WindowControl control) override;
    void controlAreaChanged(WindowControl control, const QRegion& area) override;
    void windowChanged() override;
    void captionsChanged() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void createControls();
    void createRun();
    void placeControls();
    void placeCaptions();
    QSize currentScreen() const;
    void titlePanelPointer(QPoint at);
    void titlePanelClick(QPoint at);
    void warnBeforeFirstRun();
    void formatCaptionClicked();
    bool chartsShown() const;
    void answerRedraw(HotKey key);
    void drawNextPicture();

    DesktopShell& m_desktop;
    Options m_options;
    MainModel m_model;
    std::array<PictureBox*, kWindowControls> m_boxes{};
    std::array<QLabel*, kMenuCaptions> m_captions{};
    QLabel* m_testSetCaption = nullptr;
    BackdropWindow* m_backdrop = nullptr;
    MenuCommands* m_menu = nullptr;
    RunController* m_run = nullptr;
    TitleAnimation* m_title = nullptr;
    ResultReview* m_review = nullptr;
    KioskWarning m_kioskWarning;
    MonitoringWindow* m_monitoring = nullptr;
    AttachmentWindow* m_attachment = nullptr;
    QPointer<QWindow> m_keyWindow;          // the native window whose keys FormKeyDown previews
    const QEvent* m_previewedKey = nullptr; // the key press it previewed, until its release
    bool m_exiting = false;
    bool m_picturesQueued = false; // the built-in pictures the first frame left undrawn
};

} // namespace znannia
