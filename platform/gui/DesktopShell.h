#pragma once
// The desktop shell as the program needs it for kiosk mode: the main window full screen and on top
// of everything (so the desktop's panels are covered), the keyboard grabbed so that the desktop's
// task switching cannot be reached, and the screen saver held off. `restore` undoes all of it; the
// program calls it on every way out, and SIGINT, SIGTERM, SIGHUP and SIGQUIT lead there too (once
// the handlers are installed) before the application quits. The endings no process can catch (a
// crash, SIGKILL) end the program's connections, which releases the keyboard, the window and the
// screen-saver service's inhibition; the X server's own screen saver setting stays, so kiosk mode
// starts a guardian process (platform/KioskGuardian.h) that puts it back. Qt's popup lists grab
// the keyboard while open and release it when they close; kiosk mode takes it back each time.
// Nothing here waits on the desktop: the screen-saver service is asked without waiting for its
// answer. It also reads the screen size, copies the desktop's pixels and puts a picture on the
// clipboard.
//
// What the system does not offer (no X11, no screen-saver service) is left out silently: kiosk
// mode then does what it can.
#include "platform/KioskGuardian.h"
#include "platform/gui/Image24.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <future>
#include <optional>
#include <string>

class QSocketNotifier;
class QWidget;

namespace znannia {

class DesktopShell : public QObject {
    Q_OBJECT

  public:
    explicit DesktopShell(QObject* parent = nullptr);
    /// Restores the desktop when kiosk mode is still on.
    ~DesktopShell() override;

    /// Size of the primary screen in pixels.
    QSize screenSize() const;

    /// Full screen, staying on top, keyboard grabbed, screen saver held off.
    void enterKiosk(QWidget& window);
    /// The desktop locked around a window that keeps its place and size: staying on top, keyboard
    /// grabbed, screen saver held off (kiosk mode without the full screen). Nothing more in kiosk
    /// mode.
    void lockDesktop(QWidget& window);
    /// Undoes everything `enterKiosk` did; calling it again, or without kiosk mode, does nothing.
    void restore();
    bool kioskActive() const { return m_kiosk; }

    /// The desktop's pixels from its top-left corner, `size` large (the parts the screen cannot
    /// give are filled with a neutral grey).
    Image24 captureDesktop(QSize size) const;
    /// The same pixels, taken while the caller goes on: on X11 they are read on a thread of its
    /// own over a display connection of its own, elsewhere at once. `takeDesktopCapture` waits for
    /// them; the desktop must stay uncovered until then.
    void beginDesktopCapture(QSize size);
    Image24 takeDesktopCapture();

    /// Puts a picture on the system clipboard.
    void copyToClipboard(const Image24& picture);

    /// Makes SIGINT, SIGTERM, SIGHUP and SIGQUIT restore the desktop, emit `terminationRequested`
    /// and quit the application. Only one shell can hold the handlers; false when they cannot be
    /// installed.
    bool installSignalHandlers();

    /// The kiosk guardian executable; by default znannia-kiosk-guardian beside the program's own.
    void setGuardianProgram(std::string path) { m_guardianProgram = std::move(path); }
    /// Why the guardian of the last kiosk entry could not be started; empty when it runs or was
    /// not needed (no X display).
    const std::string& guardianProblem() const { return m_guardianProblem; }

  Q_SIGNALS:
    /// A termination signal arrived; the desktop is already restored, the application quits next.
    void terminationRequested(int signalNumber);

  protected:
    /// While kiosk mode holds the keyboard: a popup list that closes took the grab with it, so
    /// it is taken back.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void takeOver(QWidget& window, bool fullScreen);
    void onSignalPipe();
    void grabKeyboard(int attemptsLeft);
    void inhibitScreenSaver();
    void releaseScreenSaver();
    void uninhibitBus();

    /// The screen-saver service's inhibition: not asked, asked and wanted, asked but no longer
    /// wanted (released when the answer comes), held under m_dbusCookie.
    enum class DbusInhibit { NotAsked, Asked, Unwanted, Held };

    QPointer<QWidget> m_window;
    bool m_kiosk = false;
    Qt::WindowFlags m_savedFlags;
    bool m_savedFullScreen = false;
    QRect m_savedGeometry;
    bool m_keyboardGrabbed = false;
    std::optional<ScreenSaverSettings> m_savedScreenSaver; // X11's, while kiosk mode changed them
    KioskGuardian m_guardian;
    std::string m_guardianProgram;
    std::string m_guardianProblem;
    quint32 m_dbusCookie = 0;
    DbusInhibit m_dbusState = DbusInhibit::NotAsked;
    QSocketNotifier* m_signalNotifier = nullptr;
    int m_signalPipe[2] = {-1, -1};
    QSize m_captureSize;
    std::future<Image24> m_capture;
};

} // namespace znannia
