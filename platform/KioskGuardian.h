#pragma once
// Kiosk mode changes desktop state that outlives the program: the X server keeps a screen saver
// switched off after its client is gone. An orderly exit and the catchable signals put it back
// (DesktopShell); a crash or SIGKILL cannot. For those the program starts a tiny guardian process
// when it enters kiosk mode. The guardian waits on a pipe whose other end only the program holds:
// when the program says it is done ("disarm") the guardian leaves without touching anything; when
// the pipe closes without that word, the program has ended some other way, and the guardian puts
// the desktop back itself. The guardian runs in its own session, so a signal sent to the
// program's process group (a closed terminal, Ctrl+C) does not take it along.
//
// What the desktop restores is behind DesktopLayer, so that a test can watch it with a fake.
#include <optional>
#include <string>
#include <sys/types.h>

namespace znannia {

/// The X server's screen saver settings (XGetScreenSaver) from before kiosk mode.
struct ScreenSaverSettings {
    int timeout = 0;
    int interval = 0;
    int blanking = 0;
    int exposures = 0;
    friend bool operator==(const ScreenSaverSettings&, const ScreenSaverSettings&) = default;
};

/// The guardian's hands on the desktop.
class DesktopLayer {
  public:
    virtual ~DesktopLayer() = default;
    /// Puts the screen saver settings back; false when the desktop cannot be reached.
    virtual bool restoreScreenSaver(const ScreenSaverSettings& saved) = 0;
};

/// The program's side: starts the guardian and disarms it on an orderly restore.
class KioskGuardian {
  public:
    KioskGuardian() = default;
    /// Disarms a guardian that is still running.
    ~KioskGuardian();
    KioskGuardian(const KioskGuardian&) = delete;
    KioskGuardian& operator=(const KioskGuardian&) = delete;

    /// Starts `program` (the guardian executable) to restore `saved` should this process end
    /// without disarming it. Does nothing while a guardian runs; false (with the reason in
    /// `error`) when it cannot be started.
    bool start(const std::string& program, const ScreenSaverSettings& saved, std::string* error = nullptr);

    /// The desktop is restored: the guardian leaves without acting.
    void disarm();

    bool running() const { return m_pid > 0; }

  private:
    pid_t m_pid = -1;
    int m_pipe = -1; // the write end; its closing without the word is what the guardian waits for
};

/// The guardian's arguments: the four screen saver values.
std::optional<ScreenSaverSettings> parseGuardianArguments(int argc, const char* const* argv);

/// The guardian's life, run by the guardian executable: leaves the program's session, waits on
/// `watchFd` and restores `saved` through `desktop` unless the program disarmed it. Returns the
/// exit status (0 when disarmed or restored, 1 when the desktop could not be reached).
int runKioskGuardian(int watchFd, const ScreenSaverSettings& saved, DesktopLayer& desktop);

} // namespace znannia
