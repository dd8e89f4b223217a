// The kiosk pre-flight from fake machines: what the environment, the files and the X server say,
// and the findings (what is open, what to change) the check draws from them.
#include "platform/kiosk/KioskInspection.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace znannia::kiosk;

namespace {

/// A machine made of maps: environment variables, files, folders and the X server's answers.
class FakeMachine final : public KioskSystem {
  public:
    std::map<std::string, std::string> env;
    std::map<std::string, std::string> files;
    // While this is empty the probe answers as if no X server replied.
    std::optional<X11Facts> x11;
    // Counts the probes, so that a test can tell "not asked" from "asked without an answer".
    int x11Probes = 0;

    /// Adds a running process with its command line.
    void process(int pid, const std::string& name, const std::vector<std::string>& args = {}) {
        // The kernel ends comm with a newline, so the fake does too. The paths are keyed by pid: a
        // second call with the same pid replaces the process, which is how the cases below restart
        // Xorg (412) with other arguments.
        files["/proc/" + std::to_string(pid) + "/comm"] = name + "\n";
        std::string line = name;
        // In cmdline each argument ends with a NUL, as in "Xorg\0:0\0vt7\0". The one-character
        // string is needed because a "\0" literal would append nothing.
        for (const std::string& a : args)
            line += std::string(1, '\0') + a;
        files["/proc/" + std::to_string(pid) + "/cmdline"] = line + std::string(1, '\0');
    }

    // An unset variable gives nullopt, while one set to nothing gives an empty string;
    // waylandSession uses the latter for the desktop's name.
    std::optional<std::string> environment(const std::string& name) const override {
        const auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    }
    // Only a path missing from the map gives nullopt; a file without contents, such as the getty
    // units below, still exists.
    std::optional<std::string> readFile(const std::string& path) const override {
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    // Folders are not stored: the direct children are worked out from the full paths of the files.
    // "/proc/412/comm" and "/proc/412/cmdline" both give "412" for "/proc". A folder that is
    // missing looks the same as an empty one.
    std::vector<std::string> listFolder(const std::string& path) const override {
        std::vector<std::string> names;
        // The closing slash keeps a longer sibling out: "/etc/X11/xorg.conf" is not a child of
        // "/etc/X11/xorg.conf.d".
        const std::string prefix = path + "/";
        for (const auto& [file, bytes] : files) {
            if (file.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string rest = file.substr(prefix.size());
            const std::string name = rest.substr(0, rest.find('/'));
            // The map is sorted, so the files under one child stand together and comparing with
            // the last name is enough to drop repeats.
            if (names.empty() || names.back() != name) names.push_back(name);
        }
        return names;
    }
    // Counted before answering, so a probe of a server that is not there counts too.
    std::optional<X11Facts> probeX11() override {
        ++x11Probes;
        return x11;
    }
};

// The remark after the value belongs to the test: the option has to be recognised although more
// text follows it on the line.
const char* const kDontVtSwitch = "Section \"ServerFlags\"\n"
                                  "    Option \"DontVTSwitch\" \"true\"   # no text consoles\n"
                                  "EndSection\n";
// With both at zero logind offers no console login, so a machine with this file gets no advice
// about the consoles.
const char* const kNoLogins = "[Login]\nNAutoVTs=0\nReserveVT=0\n";

/// An X11 classroom session: Xorg on console 7 with the console keys in its keymap, grabs that
/// hold, one screen, no window manager.
FakeMachine x11Session() {
    // This machine yields no findings as it stands, so whatever a case expects comes from that
    // case's own changes.
    FakeMachine m;
    m.env["DISPLAY"] = ":0";
    m.env["XDG_SESSION_TYPE"] = "x11";
    X11Facts x;
    x.keyboard = x.pointer = GrabOutcome::Held;
    x.serverVt = 7;
    // The keymap can switch consoles, so it is the server's -novtswitch that keeps them shut.
    // Cases that start process 412 without it get an open finding unless a configuration file
    // forbids switching.
    x.vtSwitchKeys = true;
    x.monitors = {"HDMI-1"};
    m.x11 = x;
    m.process(412, "Xorg", {":0", "-seat", "seat0", "vt7", "-novtswitch"});
    m.files["/sys/class/tty/tty0/active"] = "tty7\n";
    m.files["/etc/systemd/logind.conf"] = kNoLogins;
    return m;
}

// A Wayland session known by its compositor's process name. It names no DISPLAY and has no
// logind.conf, so cases built on it expect the advice about tty1 unless they add kNoLogins.
FakeMachine waylandSession(const std::string& compositor, const std::vector<std::string>& args = {}) {
    FakeMachine m;
    m.env["WAYLAND_DISPLAY"] = "wayland-0";
    m.env["XDG_SESSION_TYPE"] = "wayland";
    // Empty for the other compositors, which leaves the process list as the only thing that names
    // them.
    m.env["XDG_CURRENT_DESKTOP"] = compositor == "gnome-shell" ? "GNOME" : "";
    m.process(980, compositor, args);
    m.files["/sys/class/tty/tty0/active"] = "tty2\n";
    return m;
}

// Both texts are matched as substrings, so the wording around them may change without breaking a
// case.
struct Expected {
    FindingLevel level;
    const char* inWhat;   // a piece of the finding's text
    const char* inChange; // a piece of what to change
};

// The machine is a function rather than a value, so each case builds a fresh one and its changes
// stay its own. An empty list of findings means that nothing at all may be reported.
struct Case {
    const char* name;
    std::function<FakeMachine()> machine;
    std::vector<Expected> findings; // in order: the open ones first
};

// Prints all findings when their number is not the expected one, as comparing them one by one
// would then say little.
std::string describe(const std::vector<KioskFinding>& findings) {
    std::string out;
    for (const KioskFinding& k : findings)
        out += std::string(k.level == FindingLevel::Open ? "[open] " : "[advice] ") + k.what + " / " +
               k.change + "\n";
    return out;
}

} // namespace

// Every case runs the whole way from the fake machine through the gathered facts to the findings,
// so it covers both the reading of the files and the conclusions.
TEST(KioskInspection, FindingsFollowFromTheMachine) {
    const Case cases[] = {
        {"a locked X11 session", [] { return x11Session(); }, {}},
        {"another client holds the keyboard, the pointer is frozen",
         [] {
             FakeMachine m = x11Session();
             // A frozen grab counts like a taken one: each device gets an open finding of its own,
             // the keyboard's first.
             m.x11->keyboard = GrabOutcome::TakenByAnother;
             m.x11->pointer = GrabOutcome::Frozen;
             return m;
         },
         {{FindingLevel::Open, "Клавіатуру вже захопила інша програма", "окремому сеансі"},
          {FindingLevel::Open, "Вказівник миші утримує інша програма", "Закрийте програму"}}},
        {"Xorg may switch to the consoles, where logins wait",
         [] {
             FakeMachine m = x11Session();
             m.process(412, "Xorg", {":0", "vt7"});
             // Without the file logind's default of six consoles applies, hence tty1 to tty6 in
             // the advice. The getty unit wanted on tty1 falls within that range.
             m.files.erase("/etc/systemd/logind.conf");
             m.files["/etc/systemd/system/getty.target.wants/getty@tty1.service"] = "";
             return m;
         },
         {{FindingLevel::Open, "консолі 7)", "DontVTSwitch"},
          {FindingLevel::Advice, "tty1, tty2, tty3, tty4, tty5, tty6", "NAutoVTs=0"}}},
        {"DontVTSwitch in a configuration folder forbids it",
         [] {
             FakeMachine m = x11Session();
             m.process(412, "Xorg", {":0", "vt7"});
             m.files["/etc/X11/xorg.conf.d/10-znannia.conf"] = kDontVtSwitch;
             return m;
         },
         {}},
        {"xorg.conf switches DontVTSwitch off again (spelt as Xorg allows)",
         [] {
             FakeMachine m = x11Session();
             m.process(412, "Xorg", {":0", "vt7"});
             m.files["/etc/X11/xorg.conf.d/10-znannia.conf"] = kDontVtSwitch;
             // Both files set the option and xorg.conf outweighs the folder. Xorg ignores
             // underscores in option names, so Dont_VT_Switch is the same option, and "off" turns
             // it off.
             m.files["/etc/X11/xorg.conf"] =
                 "Section \"ServerFlags\"\n Option \"Dont_VT_Switch\" \"off\"\nEndSection\n";
             return m;
         },
         {{FindingLevel::Open, "Ctrl+Alt+F1", "DontVTSwitch"}}},
        {"an option outside ServerFlags does not count",
         [] {
             FakeMachine m = x11Session();
             m.process(412, "Xorg", {":0", "vt7"});
             // To Xorg an option without a value is on, so it is the section alone that keeps this
             // one from counting.
             m.files["/etc/X11/xorg.conf"] = "Section \"Device\"\n Option \"DontVTSwitch\"\nEndSection\n";
             return m;
         },
         {{FindingLevel::Open, "Ctrl+Alt+F1", "DontVTSwitch"}}},
        {"the server of another display is not this one's",
         [] {
             FakeMachine m = x11Session();
             // The pids put a foreign server on either side of 412, so taking the first or the
             // last Xorg found would be wrong. The -novtswitch of display :2 must not be credited
             // to :0.
             m.process(300, "Xorg", {":1", "vt8"});
             m.process(412, "Xorg", {":0", "vt7"});
             m.process(500, "Xorg", {":2", "-novtswitch"});
             return m;
         },
         {{FindingLevel::Open, "Ctrl+Alt+F1", "DontVTSwitch"}}},
        {"a server with no console cannot switch to one",
         [] {
             FakeMachine m = x11Session();
             m.x11->serverVt.reset();
             // This removes -novtswitch and the logind settings as well, so the empty result rests
             // on the missing console number and not on a file that forbids switching.
             m.files.clear();
             return m;
         },
         {}},
        {"Ctrl+Alt+Backspace ends the server unless DontZap",
         [] {
             FakeMachine m = x11Session();
             m.x11->terminateKey = true;
             return m;
         },
         {{FindingLevel::Open, "Ctrl+Alt+Backspace", "terminate:ctrl_alt_bksp"}}},
        {"DontZap keeps Ctrl+Alt+Backspace harmless",
         [] {
             FakeMachine m = x11Session();
             m.x11->terminateKey = true;
             // The folder under /usr/share counts as well as the one under /etc, and "yes" is as
             // good as "true".
             m.files["/usr/share/X11/xorg.conf.d/20-zap.conf"] =
                 "Section \"ServerFlags\"\nOption \"DontZap\" \"yes\"\nEndSection\n";
             return m;
         },
         {}},
        {"a second screen shows the desktop",
         [] {
             FakeMachine m = x11Session();
             // The order matters: the advice mirrors the second screen onto the first, so HDMI-1
             // is told to show the same as eDP-1.
             m.x11->monitors = {"eDP-1", "HDMI-1"};
             return m;
         },
         {{FindingLevel::Open, "2 екрани (eDP-1, HDMI-1)", "xrandr --output HDMI-1 --same-as eDP-1"}}},
        {"a compositing window manager keeps its pointer actions",
         [] {
             FakeMachine m = x11Session();
             // The grabs still hold here, so a window manager earns advice and not an open
             // finding.
             m.x11->windowManager = true;
             m.x11->windowManagerName = "GNOME Shell";
             m.x11->compositor = true;
             return m;
         },
         {{FindingLevel::Advice, "«GNOME Shell» (з композитором)", "enable-hot-corners false"}}},
        {"Wayland: no lockdown from inside, whatever Xwayland says",
         [] {
             FakeMachine m = waylandSession("gnome-shell");
             m.env["DISPLAY"] = ":0";
             X11Facts xwayland;
             // Xwayland grants both grabs, but they bind X clients and not the compositor, so the
             // session still counts as open.
             xwayland.keyboard = xwayland.pointer = GrabOutcome::Held;
             xwayland.monitors = {"XWAYLAND0"};
             m.x11 = xwayland;
             return m;
         },
         {{FindingLevel::Open, "композитор GNOME Shell", "cage"},
          {FindingLevel::Advice, "tty1", "NAutoVTs=0"}}},
        {"Wayland outputs give the session away though the variables are gone",
         [] {
             FakeMachine m = x11Session();
             m.env.erase("XDG_SESSION_TYPE");
             // With XDG_SESSION_TYPE gone and WAYLAND_DISPLAY never set, the output names are what
             // marks this as Wayland. Two outputs also make the finding about screens, whose
             // remedy here is mirroring in general instead of an xrandr command.
             m.x11->monitors = {"XWAYLAND0", "XWAYLAND1"};
             m.process(700, "kwin_wayland");
             return m;
         },
         {{FindingLevel::Open, "KWin", "cage"}, {FindingLevel::Open, "2 екрани", "дзеркальний показ"}}},
        {"sway: a configuration of its own can lock it",
         [] { return waylandSession("sway"); },
         {{FindingLevel::Open, "композитор sway", "bindsym"}, {FindingLevel::Advice, "tty1", "NAutoVTs=0"}}},
        {"the cage kiosk compositor locks the machine",
         [] {
             FakeMachine m = waylandSession("cage", {"--", "/usr/local/bin/znannia-session"});
             // Without this file the case would get the advice about tty1, as the next one does.
             m.files["/etc/systemd/logind.conf"] = kNoLogins;
             return m;
         },
         {}},
        {"cage with -s lets the consoles in",
         [] {
             // The -s stands before the "--" and so is an option of cage itself; what follows
             // belongs to the program it starts.
             return waylandSession("cage", {"-s", "--", "znannia"});
         },
         {{FindingLevel::Open, "параметром -s", "Приберіть -s"},
          {FindingLevel::Advice, "tty1", "NAutoVTs=0"}}},
        {"no graphical session: only the system's settings are read",
         [] {
             // Neither display variable is set, so a single piece of advice is expected, with no
             // word about console logins although logind.conf is missing.
             FakeMachine m;
             m.files["/etc/X11/xorg.conf.d/10-znannia.conf"] = kDontVtSwitch;
             return m;
         },
         {{FindingLevel::Advice, "Графічного сеансу не знайдено", "kiosk-check"}}},
        {"DISPLAY names a server that does not answer",
         [] {
             FakeMachine m = x11Session();
             // DISPLAY stays set, so the probe is made and comes back empty. That is advice, not
             // an open finding, because nothing is known of the session.
             m.x11.reset();
             return m;
         },
         {{FindingLevel::Advice, "не відповідає", "в тому сеансі"}}},
    };
    for (const Case& c : cases) {
        FakeMachine machine = c.machine();
        const std::vector<KioskFinding> findings = inspectKiosk(gatherKioskFacts(machine));
        // This must stop the test on a mismatch: the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(findings.size(), c.findings.size()) << c.name << "\n" << describe(findings);
        for (std::size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(findings[i].level, c.findings[i].level) << c.name << " #" << i;
            EXPECT_NE(findings[i].what.find(c.findings[i].inWhat), std::string::npos)
                << c.name << " #" << i << ": " << findings[i].what;
            EXPECT_NE(findings[i].change.find(c.findings[i].inChange), std::string::npos)
                << c.name << " #" << i << ": " << findings[i].change;
        }
    }
}

TEST(KioskInspection, TheX11ServerIsProbedOnlyWhenADisplayIsNamed) {
    // This session has no DISPLAY, so there is no X server to ask and the count has to stay at
    // zero.
    FakeMachine wayland = waylandSession("sway");
    const KioskFacts facts = gatherKioskFacts(wayland);
    EXPECT_EQ(wayland.x11Probes, 0);
    EXPECT_EQ(facts.session, SessionKind::Wayland);
    EXPECT_EQ(facts.waylandCompositor, "sway");

    FakeMachine x11 = x11Session();
    const KioskFacts read = gatherKioskFacts(x11);
    EXPECT_EQ(x11.x11Probes, 1);
    EXPECT_EQ(read.session, SessionKind::X11);
    EXPECT_EQ(read.vtSwitch, VtSwitchRule::Forbidden); // -novtswitch on the server's command line
    EXPECT_EQ(read.autoVts, 0);
    EXPECT_EQ(read.reserveVt, 0);
}

TEST(KioskInspection, LogindDropInsOverrideTheMainFile) {
    FakeMachine m = x11Session();
    // The commented-out 6 must be skipped, which leaves 2 as the main file's value.
    m.files["/etc/systemd/logind.conf"] = "[Login]\n#NAutoVTs=6\nNAutoVTs=2\n";
    m.files["/etc/systemd/logind.conf.d/90-kiosk.conf"] = "[Login]\nNAutoVTs=0\n";
    // Drop-ins apply in the order of their file names, whatever folder they are in: 10-vendor sets
    // 4, then 90-kiosk sets 0. ReserveVT stays 1, because no later file names it.
    m.files["/usr/lib/systemd/logind.conf.d/10-vendor.conf"] = "[Login]\nNAutoVTs=4\nReserveVT=1\n";
    m.files["/etc/systemd/system/getty.target.wants/getty@tty3.service"] = "";
    // A serial line is not a text console, so only tty3 is left in the list.
    m.files["/etc/systemd/system/getty.target.wants/serial-getty@ttyS0.service"] = "";
    const KioskFacts facts = gatherKioskFacts(m);
    EXPECT_EQ(facts.autoVts, 0);
    EXPECT_EQ(facts.reserveVt, 1);
    EXPECT_EQ(facts.gettyTtys, std::vector<int>{3});
}

TEST(KioskInspection, TheTeachersWarningListsEveryFindingWithItsChange) {
    FakeMachine m = x11Session();
    // One open finding and one piece of advice, so that the numbering and the order, open first,
    // both show in the text.
    m.x11->keyboard = GrabOutcome::TakenByAnother;
    m.x11->windowManager = true;
    const std::vector<KioskFinding> findings = inspectKiosk(gatherKioskFacts(m));
    ASSERT_TRUE(anyOpen(findings));
    const std::string text = kioskWarningText(findings);
    // Found at position 0 means that the text begins with this sentence.
    EXPECT_EQ(text.find("Повноекранний режим не замикає цей комп'ютер"), 0u);
    EXPECT_NE(text.find("1. Клавіатуру"), std::string::npos);
    EXPECT_NE(text.find("2. Працює менеджер вікон без назви"), std::string::npos);
    EXPECT_NE(text.find("kioskWarning=0"), std::string::npos);
    EXPECT_EQ(kioskWarningText({}), "");

    // With advice alone the text opens differently: it says the mode can be made more reliable,
    // not that the computer is unlocked.
    FakeMachine adviceOnly = x11Session();
    adviceOnly.x11->windowManager = true;
    const std::vector<KioskFinding> advice = inspectKiosk(gatherKioskFacts(adviceOnly));
    EXPECT_FALSE(anyOpen(advice));
    EXPECT_EQ(kioskWarningText(advice).find("Повноекранний режим можна зробити надійнішим"), 0u);
}
