#pragma once
// Whether full-screen mode can really keep a pupil inside the program on this machine, and what
// to change where it cannot. Full-screen mode is only as strong as the desktop lets it be: on X11
// the program takes the keyboard, but the X server may still switch to a text console, end itself
// on Ctrl+Alt+Backspace, or show a second screen beside the program; a window manager keeps its
// own pointer actions; on Wayland the compositor never hands the keyboard to a program at all.
//
// The inspection reads the machine through `KioskSystem` (environment, files, folders, the X
// server), gathers what it learns into `KioskFacts` and turns them into findings, each saying what
// is open and what to change. The system's own `KioskSystem` is in SystemKiosk.h; tests give a fake
// one.
#include <optional>
#include <string>
#include <vector>

namespace znannia::kiosk {

/// What became of one grab the probe tried on the root window.
enum class GrabOutcome {
    Untested,
    Held,           // the grab was taken (and let go at once)
    TakenByAnother, // another client holds it
    Frozen,         // another client froze the device
    Refused,        // the server refused for another reason
};

/// What the X server tells about itself and its clients.
struct X11Facts {
    GrabOutcome keyboard = GrabOutcome::Untested;
    GrabOutcome pointer = GrabOutcome::Untested;
    /// The virtual terminal the server runs on (Xorg's root property XFree86_VT); none for a
    /// server without a console (Xvfb, Xwayland, a nested server).
    std::optional<int> serverVt;
    bool vtSwitchKeys = false;         // the keymap binds XF86Switch_VT_n (Ctrl+Alt+Fn)
    bool terminateKey = false;         // the keymap binds Terminate_Server (Ctrl+Alt+Backspace)
    std::vector<std::string> monitors; // the active monitors, by output name
    bool windowManager = false;        // a client manages the root window's children
    std::string windowManagerName;     // its EWMH name, when it gives one
    bool compositor = false;           // the compositing-manager selection has an owner
};

/// The seam to the machine. Paths are absolute; texts are UTF-8 or plain bytes as the files
/// hold them.
class KioskSystem {
  public:
    virtual ~KioskSystem() = default;
    /// An environment variable; nullopt when unset.
    virtual std::optional<std::string> environment(const std::string& name) const = 0;
    /// A file's whole content; nullopt when it cannot be read.
    virtual std::optional<std::string> readFile(const std::string& path) const = 0;
    /// The names of a folder's entries (without "." and ".."); empty when it cannot be read.
    virtual std::vector<std::string> listFolder(const std::string& path) const = 0;
    /// Connects to the X display that DISPLAY names and probes it; nullopt when none answers.
    virtual std::optional<X11Facts> probeX11() = 0;
};

enum class SessionKind { None, X11, Wayland };

/// Whether the X server is told not to switch to a text console.
enum class VtSwitchRule {
    Unknown,   // no X server process was found to read its command line
    Allowed,   // neither its command line nor its configuration forbids it
    Forbidden, // -novtswitch, or Option "DontVTSwitch" in ServerFlags
};

/// Everything the inspection learnt.
struct KioskFacts {
    SessionKind session = SessionKind::None;
    std::string desktop;             // XDG_CURRENT_DESKTOP
    std::optional<X11Facts> x11;     // the X display (Xwayland too), when one answers
    bool xwayland = false;           // that X display belongs to a Wayland compositor
    std::string waylandCompositor;   // the compositor's process name, when one is known
    bool cageAllowsVtSwitch = false; // cage runs with -s

    bool xorgRunning = false;
    VtSwitchRule vtSwitch = VtSwitchRule::Unknown;
    bool dontZap = false; // Option "DontZap" in ServerFlags

    bool consolesExist = false; // the machine has virtual terminals
    int autoVts = 6;            // logind's NAutoVTs
    int reserveVt = 6;          // logind's ReserveVT
    std::vector<int> gettyTtys; // getty@ttyN units enabled at boot
};

/// Reads the machine through the seam.
KioskFacts gatherKioskFacts(KioskSystem& system);

enum class FindingLevel {
    Open,   // a way out of the program, or onto the desktop, stays open
    Advice, // not a way out by itself, but worth closing
};

/// One finding, in Ukrainian: what is open, and what to change.
struct KioskFinding {
    FindingLevel level = FindingLevel::Open;
    std::string what;
    std::string change;
};

/// The findings, the open ones first.
std::vector<KioskFinding> inspectKiosk(const KioskFacts& facts);

/// Whether any finding leaves a way out open.
bool anyOpen(const std::vector<KioskFinding>& findings);

/// The findings as the text the program shows the teacher before the first run in full-screen
/// mode; empty when there is nothing to say.
std::string kioskWarningText(const std::vector<KioskFinding>& findings);

/// Readable names for the facts (JSON and text output of the tool).
const char* sessionName(SessionKind kind);
const char* grabName(GrabOutcome outcome);
const char* vtSwitchName(VtSwitchRule rule);

} // namespace znannia::kiosk
