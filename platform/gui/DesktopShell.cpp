#include "platform/gui/DesktopShell.h"

#include "platform/gui/Painter.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

namespace znannia {
namespace {

// The write end of the signal pipe. A signal handler can reach nothing else, so this one value
// lives at file scope; it is set while a DesktopShell holds the handlers.
volatile std::sig_atomic_t g_signalWriteFd = -1;

extern "C" void onTerminationSignal(int signalNumber) {
    const int fd = g_signalWriteFd;
    if (fd < 0) return;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
}

// The endings a process can catch: each restores the desktop before the program quits.
constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr const char* kGuardianProgram = "znannia-kiosk-guardian";

constexpr Rgb kNoDesktopColour{128, 128, 128};
constexpr int kKeyboardGrabAttempts = 20;
constexpr int kKeyboardGrabRetryMs = 100;
const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

Display* x11Display() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// The root window's pixels over a connection of the caller's own, for a thread that is not the
// GUI thread: the same bytes as Qt's grab for the usual 24-bit true-colour screen (each pixel
// opaque), null for any other screen or when anything fails.
QImage rootPixels(const std::string& displayName, QSize size) {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(displayName.c_str(), &screenNumber);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(c, xcb_disconnect);
    if (xcb_connection_has_error(c)) return {};
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return {};
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) return {};
    const xcb_screen_t* screen = screens.data;
    if (screen->root_depth != 24) return {};
    bool thirtyTwoBits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) thirtyTwoBits = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    const xcb_visualtype_t* visual = nullptr;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual) visual = v.data;
    if (!thirtyTwoBits || !visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR ||
        visual->red_mask != 0xFF0000u || visual->green_mask != 0xFF00u || visual->blue_mask != 0xFFu)
        return {};
    const int width = std::min<int>(size.width(), screen->width_in_pixels);
    const int height = std::min<int>(size.height(), screen->height_in_pixels);
    if (width <= 0 || height <= 0) return {};
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull()) return {};
    out.fill(kNoDesktopColour.pixel());
    // One request per band of rows keeps each reply well under the server's request size limit.
    const int bandRows = std::max(1, (1 << 20) / (width * 4));
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        const xcb_get_image_cookie_t cookie =
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, static_cast<int16_t>(top),
                          static_cast<uint16_t>(width), static_cast<uint16_t>(rows), ~0u);
        const std::unique_ptr<xcb_get_image_reply_t, void (*)(void*)> reply(
            xcb_get_image_reply(c, cookie, nullptr), std::free);
        if (!reply || xcb_get_image_data_length(reply.get()) < width * rows * 4) return {};
        const auto* data = reinterpret_cast<const quint32*>(xcb_get_image_data(reply.get()));
        for (int y = 0; y < rows; ++y) {
            auto* row = reinterpret_cast<quint32*>(out.scanLine(top + y));
            const quint32* in = data + std::size_t(y) * std::size_t(width);
            for (int x = 0; x < width; ++x)
                row[x] = in[x] | 0xFF000000u;
        }
    }
    return out;
}

} // namespace

DesktopShell::DesktopShell(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance())
        m_guardianProgram =
            (QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kGuardianProgram))
                .toStdString();
}

DesktopShell::~DesktopShell() {
    restore();
    if (m_signalPipe[0] >= 0) {
        for (const int s : kTerminationSignals)
            std::signal(s, SIG_DFL);
        g_signalWriteFd = -1;
        ::close(m_signalPipe[0]);
        ::close(m_signalPipe[1]);
    }
}

QSize DesktopShell::screenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(800, 600);
}

void DesktopShell::enterKiosk(QWidget& window) {
    takeOver(window, true);
}

void DesktopShell::lockDesktop(QWidget& window) {
    if (!m_kiosk) takeOver(window, false);
}

void DesktopShell::takeOver(QWidget& window, bool fullScreen) {
    if (!m_kiosk) {
        m_savedFlags = window.windowFlags();
        m_savedFullScreen = window.isFullScreen();
        m_savedGeometry = window.geometry();
    }
    m_window = &window;
    m_kiosk = true;
    const QRect place = window.geometry();
    window.setWindowFlags(m_savedFlags | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (fullScreen) {
        // Without a window manager nobody acts on the full-screen request: the window is sized
        // to the screen first.
        if (const QScreen* screen = window.screen()) window.setGeometry(screen->geometry());
        window.showFullScreen();
    } else {
        window.setGeometry(place);
        window.show();
    }
    window.raise();
    window.activateWindow();
    inhibitScreenSaver();
    grabKeyboard(kKeyboardGrabAttempts);
    if (qApp) qApp->installEventFilter(this);
}

bool DesktopShell::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && m_kiosk && m_keyboardGrabbed) {
        const auto* closed = qobject_cast<QWindow*>(watched);
        if (closed && closed->type() == Qt::Popup) {
            // The popup's own release comes on its way out: the grab is taken back after it.
            m_keyboardGrabbed = false;
            QTimer::singleShot(0, this, [this] { grabKeyboard(kKeyboardGrabAttempts); });
        }
    }
    return QObject::eventFilter(watched, event);
}

// The grab needs the window mapped, which can take a moment after showing it.
void DesktopShell::grabKeyboard(int attemptsLeft) {
    if (!m_kiosk || !m_window || m_keyboardGrabbed) return;
    QWindow* handle = m_window->windowHandle();
    if (handle && handle->isExposed() && handle->setKeyboardGrabEnabled(true)) {
        m_keyboardGrabbed = true;
        return;
    }
    if (attemptsLeft > 1)
        QTimer::singleShot(kKeyboardGrabRetryMs, this,
                           [this, attemptsLeft] { grabKeyboard(attemptsLeft - 1); });
}

void DesktopShell::restore() {
    if (!m_kiosk) return;
    m_kiosk = false;
    if (qApp) qApp->removeEventFilter(this);
    if (m_window) {
        if (m_keyboardGrabbed && m_window->windowHandle())
            m_window->windowHandle()->setKeyboardGrabEnabled(false);
        const bool visible = m_window->isVisible();
        m_window->setWindowFlags(m_savedFlags);
        if (visible) {
            if (m_savedFullScreen)
                m_window->showFullScreen();
            else
                m_window->showNormal();
        }
        if (!m_savedFullScreen) m_window->setGeometry(m_savedGeometry);
    }
    m_keyboardGrabbed = false;
    releaseScreenSaver();
}

void DesktopShell::inhibitScreenSaver() {
    if (Display* display = x11Display(); display && !m_savedScreenSaver) {
        ScreenSaverSettings saved;
        XGetScreenSaver(display, &saved.timeout, &saved.interval, &saved.blanking, &saved.exposures);
        m_savedScreenSaver = saved;
        XSetScreenSaver(display, 0, saved.interval, saved.blanking, saved.exposures);
        XResetScreenSaver(display);
        XFlush(display);
        // The X server keeps this after the program is gone: the guardian puts it back should the
        // program end by a crash or SIGKILL.
        m_guardianProblem.clear();
        if (!m_guardianProgram.empty()) m_guardian.start(m_guardianProgram, saved, &m_guardianProblem);
    }
    // A desktop with a screen-saver service (GNOME, KDE, Xfce) is asked as well, without waiting
    // for its answer: the bus drops the inhibition by itself when the program's connection ends.
    if (m_dbusState == DbusInhibit::Unwanted) {
        m_dbusState = DbusInhibit::Asked; // wanted again before the answer came
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (m_dbusState != DbusInhibit::NotAsked || !bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                                       kScreenSaverService, QStringLiteral("Inhibit"));
    call << QStringLiteral("znannia") << QStringLiteral("A test is in progress");
    m_dbusState = DbusInhibit::Asked;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answered) {
        answered->deleteLater();
        const QDBusPendingReply<quint32> reply = *answered;
        const bool wanted = m_dbusState == DbusInhibit::Asked;
        m_dbusState = DbusInhibit::NotAsked;
        if (!reply.isValid()) return; // no such service
        m_dbusCookie = reply.value();
        m_dbusState = DbusInhibit::Held;
        if (!wanted) uninhibitBus(); // kiosk mode ended while the answer was on its way
    });
}

void DesktopShell::uninhibitBus() {
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                                       kScreenSaverService, QStringLiteral("UnInhibit"));
    call << m_dbusCookie;
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
    m_dbusState = DbusInhibit::NotAsked;
}

void DesktopShell::releaseScreenSaver() {
    if (Display* display = x11Display(); display && m_savedScreenSaver) {
        const ScreenSaverSettings& s = *m_savedScreenSaver;
        XSetScreenSaver(display, s.timeout, s.interval, s.blanking, s.exposures);
        XFlush(display);
    }
    m_savedScreenSaver.reset();
    m_guardian.disarm(); // after the restore: an ending in between still finds it armed
    switch (m_dbusState) {
    case DbusInhibit::NotAsked:
        break;
    case DbusInhibit::Asked:
        m_dbusState = DbusInhibit::Unwanted; // released as soon as the answer comes
        break;
    case DbusInhibit::Unwanted:
        break;
    case DbusInhibit::Held:
        uninhibitBus();
        break;
    }
}

Image24 DesktopShell::captureDesktop(QSize size) const {
    Image24 out(size, kNoDesktopColour);
    if (out.isNull()) return out;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return out;
    const QPixmap grab = screen->grabWindow(0, 0, 0, size.width(), size.height());
    if (grab.isNull()) return out;
    Painter painter(out);
    painter.drawImage(QPoint(0, 0), Image24::fromQImage(grab.toImage()));
    return out;
}

void DesktopShell::beginDesktopCapture(QSize size) {
    m_captureSize = size;
    Display* display = x11Display();
    if (!display || size.isEmpty()) {
        std::promise<Image24> now;
        now.set_value(captureDesktop(size));
        m_capture = now.get_future();
        return;
    }
    m_capture = std::async(std::launch::async, [name = std::string(XDisplayString(display)), size] {
        return Image24::fromQImage(rootPixels(name, size));
    });
}

Image24 DesktopShell::takeDesktopCapture() {
    if (!m_capture.valid()) return captureDesktop(m_captureSize);
    Image24 picture = m_capture.get();
    // A screen the thread cannot read the same way is taken through Qt.
    return picture.isNull() ? captureDesktop(m_captureSize) : picture;
}

void DesktopShell::copyToClipboard(const Image24& picture) {
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard && !picture.isNull())
        clipboard->setImage(picture.qimage());
}

bool DesktopShell::installSignalHandlers() {
    if (m_signalPipe[0] >= 0) return true;
    if (g_signalWriteFd >= 0) return false;
    if (::pipe2(m_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_signalPipe[0] = m_signalPipe[1] = -1;
        return false;
    }
    g_signalWriteFd = m_signalPipe[1];
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kTerminationSignals)
        sigaction(s, &action, nullptr);
    m_signalNotifier = new QSocketNotifier(m_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, &DesktopShell::onSignalPipe);
    return true;
}

void DesktopShell::onSignalPipe() {
    unsigned char byte = 0;
    int signalNumber = 0;
    while (::read(m_signalPipe[0], &byte, 1) == 1)
        signalNumber = byte;
    if (signalNumber == 0) return;
    restore();
    Q_EMIT terminationRequested(signalNumber);
    QCoreApplication::exit(128 + signalNumber);
}

} // namespace znannia
