#pragma once
// The desktop shell as the program needs it for kiosk mode: the main window full screen and on top
// of everything (so the desktop's panels are covered), the keyboard grabbed so that the desktop's
// task switching cannot be reached, and the screen saver held off. `restore` undoes all of it; the
// program calls it on every way out, and SIGINT and SIGTERM lead there too (once the handlers are
// installed) before the application quits. Qt's popup lists grab the keyboard while open and
// release it when they close; kiosk mode takes it back each time. It also reads the screen size, copies the
// desktop's pixels and puts a picture on the clipboard.
//
// What the system does not offer (no X11, no screen-saver service) is left out silently: kiosk
// mode then does what it can.
#include "platform/gui/Image24.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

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

    /// Puts a picture on the system clipboard.
    void copyToClipboard(const Image24& picture);

    /// Makes SIGINT and SIGTERM restore the desktop, emit `terminationRequested` and quit the
    /// application. Only one shell can hold the handlers; false when they cannot be installed.
    bool installSignalHandlers();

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

    QPointer<QWidget> m_window;
    bool m_kiosk = false;
    Qt::WindowFlags m_savedFlags;
    bool m_savedFullScreen = false;
    QRect m_savedGeometry;
    bool m_keyboardGrabbed = false;
    // X11 screen saver settings before kiosk mode (timeout < 0: not changed).
    int m_savedTimeout = -1, m_savedInterval = 0, m_savedBlanking = 0, m_savedExposures = 0;
    quint32 m_dbusCookie = 0;
    bool m_dbusInhibited = false;
    QSocketNotifier* m_signalNotifier = nullptr;
    int m_signalPipe[2] = {-1, -1};
};

} // namespace znannia
