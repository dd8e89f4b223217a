/*
 * Gathers facts about the computer from its environment, its files and its X server, and passes
 * them on to be judged. The X part runs over one connection: probeX11 fills a single X11Facts,
 * first from the two trial grabs, then through the helpers for the key map, the monitors and the
 * window manager. A fact that can't be read keeps its default or stays empty, and the probe goes
 * on. Protocol errors are counted in g_errorCount, which all traps share, so the probing belongs
 * on one thread at a time.
 */
#include "platform/kiosk/SystemKiosk.h"

#include "platform/DataFile.h"

#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#define XK_XKB_KEYS
#include <X11/keysymdef.h>

#include <cstdlib>
#include <filesystem>

namespace znannia::kiosk {
namespace {

// Xlib reports protocol errors through one process-wide handler; the probe counts them instead
// of letting the default handler end the program.
int g_errorCount = 0;

extern "C" int countXError(Display*, XErrorEvent*) {
    ++g_errorCount;
    return 0;
}

/// Counts the X errors of a stretch of calls and restores the previous handler afterwards.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display) : m_display(display) {
        // Errors of requests sent earlier arrive during this sync and go to the handler that was
        // in force then, so they aren't counted here. The count is shared and starts again at
        // zero, so an enclosing trap must be asked before an inner one is set.
        XSync(m_display, False);
        g_errorCount = 0;
        m_previous = XSetErrorHandler(countXError);
    }
    ~ErrorTrap() {
        // X errors arrive later than the calls that cause them. Without this sync, an error from
        // the last requests could reach the restored handler, and the default one ends the
        // program.
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    /// Whether a call since the trap was set failed (the requests are flushed first).
    bool failed() {
        XSync(m_display, False);
        return g_errorCount > 0;
    }

  private:
    Display* m_display;
    XErrorHandler m_previous = nullptr;
};

GrabOutcome grabOutcome(int status) {
    switch (status) {
    case GrabSuccess:
        return GrabOutcome::Held;
    case AlreadyGrabbed:
        return GrabOutcome::TakenByAnother;
    case GrabFrozen:
        return GrabOutcome::Frozen;
    // The remaining statuses, such as GrabNotViewable and GrabInvalidTime, mean that no grab was
    // made although no other client holds one.
    default:
        return GrabOutcome::Refused;
    }
}

/// The first 32-bit item of a window property of the given type; nullopt when it is missing.
std::optional<unsigned long> cardinalProperty(Display* display, Window window, const char* name, Atom type) {
    // With True the atom is looked up and not created: a name the server has never seen can't be a
    // property of any window.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None) return std::nullopt;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    // Success alone isn't enough: a property of another type also returns Success, but with no
    // items, so the count of 1 is what rejects it.
    if (XGetWindowProperty(display, window, atom, 0, 1, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 1)
        value = *reinterpret_cast<unsigned long*>(data); // Xlib hands 32-bit items out as longs
    if (data) XFree(data);
    return value;
}

std::string textProperty(Display* display, Window window, const char* name, const char* typeName) {
    const Atom atom = XInternAtom(display, name, True);
    const Atom type = XInternAtom(display, typeName, True);
    if (atom == None || type == None) return {};
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length is in 32-bit units, so at most 1024 bytes are read and longer text is cut there.
    // A missing property and an empty one both give an empty string.
    if (XGetWindowProperty(display, window, atom, 0, 256, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return text;
}

void probeKeymap(Display* display, X11Facts& facts) {
    const auto note = [&](KeySym sym) {
        if (sym >= XF86XK_Switch_VT_1 && sym <= XF86XK_Switch_VT_12) facts.vtSwitchKeys = true;
        if (sym == XK_Terminate_Server) facts.terminateKey = true;
    };
    int major = XkbMajorVersion, minor = XkbMinorVersion;
    // A server without XKB and a failed map request both leave this null, which leads to the core
    // lookup below.
    XkbDescPtr keymap = XkbQueryExtension(display, nullptr, nullptr, nullptr, &major, &minor)
                            ? XkbGetMap(display, XkbKeySymsMask, XkbUseCoreKbd)
                            : nullptr;
    if (keymap) {
        // Every level of every group: the console keys sit on the Ctrl+Alt level of F1..F12.
        for (int code = keymap->min_key_code; code <= keymap->max_key_code; ++code) {
            // The count is groups times the widest group's levels: two groups of five levels give
            // 10 entries, and a key with no symbols gives 0, so its entries aren't read.
            const int count = XkbKeyNumSyms(keymap, code);
            const KeySym* syms = XkbKeySymsPtr(keymap, code);
            for (int i = 0; i < count; ++i)
                note(syms[i]);
        }
        XkbFreeKeyboard(keymap, 0, True);
        return;
    }
    // The core lookup gives keycode 0 when no key carries the symbol. NoSymbol then matches
    // neither test in note, and the flags stay as they were. Here the first console key stands for
    // all twelve.
    note(XKeysymToKeycode(display, XF86XK_Switch_VT_1) ? XF86XK_Switch_VT_1 : NoSymbol);
    note(XKeysymToKeycode(display, XK_Terminate_Server) ? XK_Terminate_Server : NoSymbol);
}

void probeMonitors(Display* display, Window root, X11Facts& facts) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // XRRGetMonitors needs RandR 1.5: a server that reports 1.4 returns here with the monitor list
    // empty, and 1.5 goes on.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
        (major == 1 && minor < 5))
        return;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
    for (int i = 0; i < count; ++i) {
        char* name = monitors[i].name != None ? XGetAtomName(display, monitors[i].name) : nullptr;
        // A monitor without a readable name is numbered from 1, so index 1 becomes "monitor 2".
        facts.monitors.emplace_back(name ? name : "monitor " + std::to_string(i + 1));
        if (name) XFree(name);
    }
    if (monitors) XRRFreeMonitors(monitors);
}

void probeWindowManager(Display* display, Window root, int screen, X11Facts& facts) {
    // A window manager is the one client that redirects the root window's children.
    XWindowAttributes attributes{};
    // all_event_masks joins the selections of all clients, so another client's redirect shows up
    // here.
    if (XGetWindowAttributes(display, root, &attributes))
        facts.windowManager = (attributes.all_event_masks & SubstructureRedirectMask) != 0;
    if (const auto check = cardinalProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)) {
        ErrorTrap trap(display); // the window may be gone (a window manager that has ended)
        const Window child = static_cast<Window>(*check);
        const auto self = cardinalProperty(display, child, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        // The window named by the root must carry the same property naming itself. A stale id may
        // since have passed to an unrelated window, which would fail this comparison.
        if (!trap.failed() && self && *self == child) {
            facts.windowManagerName = textProperty(display, child, "_NET_WM_NAME", "UTF8_STRING");
            // The window can also go away between the check and the reading of its name, so the
            // same trap is asked again.
            if (trap.failed()) facts.windowManagerName.clear();
        }
    }
    const std::string selection = "_NET_WM_CM_S" + std::to_string(screen);
    // A compositing manager owns this per-screen selection, "_NET_WM_CM_S0" on screen 0. The atom
    // is created if need be, since asking for the owner of atom None would be a protocol error.
    facts.compositor = XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}

} // namespace

std::optional<std::string> SystemKiosk::environment(const std::string& name) const {
    const char* value = std::getenv(name.c_str());
    // An unset variable gives nullopt, while one set to nothing gives an empty string.
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> SystemKiosk::readFile(const std::string& path) const {
    return readFileBytes(path);
}

std::vector<std::string> SystemKiosk::listFolder(const std::string& path) const {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms don't throw on a file system error: a folder that is missing or can't
    // be opened gives an empty list, and an error midway ends the list with the names read so far.
    // The order of the names is unspecified.
    for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

std::optional<X11Facts> SystemKiosk::probeX11() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    X11Facts facts;
    {
        // The trap's destructor still syncs the display, so this block has to end before
        // XCloseDisplay.
        ErrorTrap trap(display);
        const int screen = DefaultScreen(display);
        const Window root = RootWindow(display, screen);
        const int keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        // Ungrabbed only when the grab was granted; the status is kept and translated below.
        if (keyboard == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
        const int pointer = XGrabPointer(display, root, False, ButtonPressMask | ButtonReleaseMask,
                                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        if (pointer == GrabSuccess) XUngrabPointer(display, CurrentTime);
        facts.keyboard = grabOutcome(keyboard);
        facts.pointer = grabOutcome(pointer);
        if (const auto vt = cardinalProperty(display, root, "XFree86_VT", XA_INTEGER); vt && *vt > 0)
            facts.serverVt = static_cast<int>(*vt);
        probeKeymap(display, facts);
        probeMonitors(display, root, facts);
        probeWindowManager(display, root, screen, facts);
    }
    XCloseDisplay(display);
    return facts;
}

std::vector<KioskFinding> checkThisMachine() {
    SystemKiosk system;
    return inspectKiosk(gatherKioskFacts(system));
}

} // namespace znannia::kiosk
