/*
 * Gathers facts about the session, the X server and the text consoles, then turns them into
 * findings with Ukrainian advice. gatherKioskFacts takes the session kind from the environment,
 * probes the X display, and then reads processes, the Xorg configuration and the logind settings,
 * in that order, because the configuration step needs what the process scan found. inspectKiosk
 * works on the gathered facts alone and never touches the machine, so hand-made facts are enough
 * to try it. kioskWarningText turns the findings into one numbered message, and the name functions
 * at the end give short English words for the enums.
 */
#include "platform/kiosk/KioskInspection.h"

#include "platform/IniFile.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace znannia::kiosk {
namespace {

// The advice texts send the reader to this section by its title, so a renamed README section has
// to be renamed here too.
constexpr const char* kReadmeSection = "README, розділ «A locked classroom machine»";

// Read after the folders below, so that its options replace theirs.
const char* const kXorgConfigFile = "/etc/X11/xorg.conf";
const char* const kXorgConfigFolders[] = {"/etc/X11/xorg.conf.d", "/usr/share/X11/xorg.conf.d"};
const char* const kLogindConfigFile = "/etc/systemd/logind.conf";
// The order matters: readLogind goes through the folders from first to last, and a value read
// later replaces an earlier one.
const char* const kLogindDropInFolders[] = {"/usr/lib/systemd/logind.conf.d", "/run/systemd/logind.conf.d",
                                            "/etc/systemd/logind.conf.d"};
const char* const kGettyWants = "/etc/systemd/system/getty.target.wants";
// Only whether this file can be read counts, as the sign that the machine has virtual terminals;
// its content is not used.
const char* const kActiveConsole = "/sys/class/tty/tty0/active";

/// Process names of the Wayland compositors a classroom machine may run.
const char* const kWaylandCompositors[] = {"gnome-shell", "kwin_wayland", "sway",     "weston", "cage",
                                           "labwc",       "wayfire",      "Hyprland", "river",  "mutter"};

// Works byte by byte. The cast to unsigned char is required, because std::tolower is undefined for
// negative values and the bytes of UTF-8 text may be negative as plain char.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks ends here; without this check substr would get npos as its start
    // and throw.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Empty text is not a number. Callers rely on that before std::stoll and std::stoi, which throw
// when there are no digits to convert.
bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The size check comes first, because the subtraction would wrap around for text shorter than the
// tail.
bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

/// The files of a folder whose names end with `suffix`, sorted by name.
std::vector<std::string> filesIn(const KioskSystem& system, const std::string& folder,
                                 std::string_view suffix) {
    std::vector<std::string> names = system.listFolder(folder);
    std::erase_if(names, [&](const std::string& n) { return !endsWith(n, suffix); });
    // listFolder promises no order, and the callers let later files override earlier ones:
    // 10-a.conf has to come before 20-b.conf.
    std::sort(names.begin(), names.end());
    for (std::string& n : names)
        n = folder + "/" + n;
    return names;
}

/// The words of one xorg.conf line: bare words and double-quoted strings; a "#" outside quotes
/// starts a comment.
std::vector<std::string> configWords(std::string_view line) {
    // For example, the line Option "DontVTSwitch" "true" # note gives three words: Option,
    // DontVTSwitch and true. The quotes are dropped, and a quoted string stays one word even with
    // blanks or a "#" inside.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '#') break;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '"') {
            const std::size_t end = line.find('"', i + 1);
            // A missing closing quote is tolerated: the word then runs to the end of the line. An
            // empty pair of quotes still gives an empty word, so the positions of the words after
            // it hold.
            words.emplace_back(line.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
            i = end == std::string_view::npos ? line.size() : end + 1;
        } else {
            std::size_t end = i;
            // A quote ends a bare word even without a blank before it, so Option"DontZap" splits
            // into two words.
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) &&
                   line[end] != '"')
                ++end;
            words.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

/// An option name as Xorg compares them: letter case, blanks and underscores do not count.
std::string optionKey(std::string_view name) {
    // "Dont VT_Switch" and "DontVTSwitch" both become "dontvtswitch", so the callers compare
    // against names in lower case without separators.
    std::string key;
    for (char c : name)
        if (c != '_' && c != ' ') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Expects the words of an Option line: the keyword, the name and perhaps a value. A value that is
// none of the known spellings gives nullopt, which the caller takes as "leave the setting as it
// was".
std::optional<bool> optionBool(const std::vector<std::string>& words) {
    if (words.size() < 3) return true; // an option without a value is on
    const std::string v = lower(words[2]);
    if (v == "true" || v == "yes" || v == "on" || v == "1") return true;
    if (v == "false" || v == "no" || v == "off" || v == "0") return false;
    return std::nullopt;
}

/// The ServerFlags options of an xorg.conf file that matter here (the later file wins).
void readServerFlags(std::string_view text, std::optional<bool>& dontVtSwitch, std::optional<bool>& dontZap) {
    bool inFlags = false;
    std::size_t start = 0;
    // The bound is inclusive, so a last line without a newline is handled like the others. After
    // it, start is one past the size and the loop ends; empty text gives one empty line, which is
    // skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::vector<std::string> words = configWords(text.substr(start, end - start));
        start = end + 1;
        if (words.empty()) continue;
        const std::string keyword = lower(words[0]);
        if (keyword == "section") {
            // Any other section clears the flag as well, so an option of the same name outside
            // ServerFlags is ignored even when an EndSection is missing.
            inFlags = words.size() > 1 && lower(words[1]) == "serverflags";
        } else if (keyword == "endsection") {
            inFlags = false;
        } else if (inFlags && keyword == "option" && words.size() > 1) {
            const std::string key = optionKey(words[1]);
            if (key == "dontvtswitch") {
                // An unreadable value does not erase a value found earlier.
                if (auto v = optionBool(words)) dontVtSwitch = v;
            } else if (key == "dontzap") {
                if (auto v = optionBool(words)) dontZap = v;
            }
        }
    }
}

// Linux separates the arguments in this file with NUL bytes. "Xorg", ":0" and "-novtswitch", each
// followed by a NUL, give three arguments, and the last NUL adds no empty fourth. A process that
// has ended in the meantime gives an empty list.
std::vector<std::string> commandLine(const KioskSystem& system, const std::string& pid) {
    std::vector<std::string> args;
    const std::string raw = system.readFile("/proc/" + pid + "/cmdline").value_or("");
    std::size_t start = 0;
    while (start < raw.size()) {
        std::size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        args.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

bool hasArgument(const std::vector<std::string>& args, std::string_view wanted) {
    return std::find(args.begin(), args.end(), wanted) != args.end();
}

/// ":0", ":0.0", "localhost:1" → ":0", ":0", ":1": the server's own argument.
std::string displayArgument(const std::string& display) {
    // The last colon separates the host from the display number, and the dot is looked for only
    // after it, so dots in a host name do no harm. Text without a colon gives an empty result,
    // which readProcesses treats as "no display to match".
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return {};
    const std::size_t dot = display.find('.', colon);
    return display.substr(colon, dot == std::string::npos ? std::string::npos : dot - colon);
}

// Fills in the Xorg and Wayland compositor facts from one pass over /proc. novtswitch is handed
// back separately because it is only one of the two sources that readXorgConfig weighs for the
// switching rule.
void readProcesses(const KioskSystem& system, const std::string& display, KioskFacts& facts,
                   bool& novtswitch) {
    bool xorgMatched = false;
    std::vector<std::string> pids = system.listFolder("/proc");
    // The numeric folder names in /proc are the processes. The filter also keeps std::stoll in the
    // sort below from meeting text it cannot convert.
    std::erase_if(pids, [](const std::string& p) { return !allDigits(p); });
    // Sorted as numbers, so that 900 comes before 1200; as text it would come after. This makes
    // the choice of the first server or compositor repeatable.
    std::sort(pids.begin(), pids.end(),
              [](const std::string& a, const std::string& b) { return std::stoll(a) < std::stoll(b); });
    const std::string ownDisplay = displayArgument(display);
    for (const std::string& pid : pids) {
        // The kernel ends comm with a newline, which must go before names are compared. A process
        // that ended after the listing gives an empty name and matches nothing.
        const std::string name = trimmed(system.readFile("/proc/" + pid + "/comm").value_or(""));
        if (name == "Xorg") {
            const std::vector<std::string> args = commandLine(system, pid);
            // With DISPLAY ":1" and servers 900 on ":0" and 1200 on ":1", 900 is taken first as a
            // stand-by, then 1200 matches and replaces it, along with its -novtswitch answer. Any
            // server after that is skipped.
            const bool matches = !ownDisplay.empty() && hasArgument(args, ownDisplay);
            // The server of this display decides; any other one only when it is not found.
            if (facts.xorgRunning && (xorgMatched || !matches)) continue;
            facts.xorgRunning = true;
            xorgMatched = matches;
            novtswitch = hasArgument(args, "-novtswitch");
        } else if (facts.waylandCompositor.empty() &&
                   std::find(std::begin(kWaylandCompositors), std::end(kWaylandCompositors), name) !=
                       std::end(kWaylandCompositors)) {
            // The compositor with the lowest process number is kept. The -s argument is looked up
            // only for cage, since it is cage's own switch for allowing a change of console.
            facts.waylandCompositor = name;
            if (name == "cage") facts.cageAllowsVtSwitch = hasArgument(commandLine(system, pid), "-s");
        }
    }
}

// Must run after readProcesses, because both novtswitch and facts.xorgRunning decide the rule
// here.
void readXorgConfig(const KioskSystem& system, KioskFacts& facts, bool novtswitch) {
    std::optional<bool> dontVtSwitch, dontZap;
    std::vector<std::string> files;
    // Xorg reads the configuration folders first and xorg.conf last, which overrides them.
    for (const char* folder : kXorgConfigFolders) {
        std::vector<std::string> more = filesIn(system, folder, ".conf");
        files.insert(files.end(), more.begin(), more.end());
    }
    files.emplace_back(kXorgConfigFile);
    for (const std::string& file : files)
        if (auto text = system.readFile(file)) readServerFlags(*text, dontVtSwitch, dontZap);
    // An option that no file sets counts as off, so Ctrl+Alt+Backspace is then judged by the
    // keymap alone.
    facts.dontZap = dontZap.value_or(false);
    // The command line or the configuration is enough to forbid switching, so DontVTSwitch "false"
    // does not undo -novtswitch. With neither, the rule is Allowed if an Xorg runs or the option
    // was set to off; otherwise it stays Unknown.
    if (novtswitch || dontVtSwitch.value_or(false))
        facts.vtSwitch = VtSwitchRule::Forbidden;
    else if (facts.xorgRunning || dontVtSwitch.has_value())
        facts.vtSwitch = VtSwitchRule::Allowed;
}

void readLogind(const KioskSystem& system, KioskFacts& facts) {
    // The main file comes first and the drop-ins after it, so a drop-in can replace its values.
    std::vector<std::string> files{kLogindConfigFile};
    for (const char* folder : kLogindDropInFolders) {
        std::vector<std::string> more = filesIn(system, folder, ".conf");
        files.insert(files.end(), more.begin(), more.end());
    }
    for (const std::string& file : files) {
        const auto text = system.readFile(file);
        if (!text) continue;
        const IniFile ini = IniFile::fromBytes(*text);
        // A missing or negative value leaves the earlier one in place, at first the default of 6
        // from KioskFacts. Zero is accepted, as it is how an administrator turns automatic
        // consoles off.
        if (auto v = ini.intValue("Login", "NAutoVTs"); v && *v >= 0) facts.autoVts = *v;
        if (auto v = ini.intValue("Login", "ReserveVT"); v && *v >= 0) facts.reserveVt = *v;
    }
    facts.consolesExist = system.readFile(kActiveConsole).has_value();
    for (const std::string& unit : system.listFolder(kGettyWants)) {
        constexpr std::string_view prefix = "getty@tty", suffix = ".service";
        // The size check makes sure at least one character lies between prefix and suffix, so the
        // subtraction below cannot wrap around.
        if (unit.size() <= prefix.size() + suffix.size() || unit.compare(0, prefix.size(), prefix) != 0 ||
            !endsWith(unit, suffix))
            continue;
        const std::string number = unit.substr(prefix.size(), unit.size() - prefix.size() - suffix.size());
        if (allDigits(number) && number.size() < 4) facts.gettyTtys.push_back(std::stoi(number));
    }
    std::sort(facts.gettyTtys.begin(), facts.gettyTtys.end());
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

// Automatic consoles come first, then enabled login units with higher numbers, so none is named
// twice. With autoVts 2 and units 1 and 5 the result is "tty1, tty2, tty5".
std::string consoleList(const KioskFacts& f) {
    std::vector<std::string> ttys;
    for (int n = 1; n <= f.autoVts; ++n)
        ttys.push_back("tty" + std::to_string(n));
    for (int n : f.gettyTtys)
        if (n > f.autoVts) ttys.push_back("tty" + std::to_string(n));
    return joined(ttys);
}

// The process name is preferred because it was seen running; the desktop name from the environment
// stands in only when no known compositor was found.
std::string compositorTitle(const std::string& process, const std::string& desktop) {
    if (process == "gnome-shell" || process == "mutter") return "GNOME Shell";
    if (process == "kwin_wayland") return "KWin (KDE Plasma)";
    if (!process.empty()) return process;
    return desktop.empty() ? std::string("невідомий") : desktop;
}

/// What a window manager of a known desktop keeps, and how to switch it off there.
std::string windowManagerChange(const std::string& name) {
    // Matches part of the name in any letter case, so "GNOME Shell" finds "gnome". An unknown or
    // empty name still gets the general advice, without the desktop's own commands.
    const std::string n = lower(name);
    std::string specific;
    if (n.find("gnome") != std::string::npos || n.find("mutter") != std::string::npos)
        specific = " У GNOME щонайменше вимкніть гарячий кут і клавішу Super: "
                   "gsettings set org.gnome.desktop.interface enable-hot-corners false; "
                   "gsettings set org.gnome.mutter overlay-key ''.";
    else if (n.find("kwin") != std::string::npos)
        specific = " У KDE щонайменше вимкніть дії країв і кутів екрана (Системні параметри → "
                   "Поведінка робочого простору → Краї екрана).";
    else if (n.find("xfwm") != std::string::npos)
        specific = " У Xfce щонайменше вимкніть перехід на інший робочий простір біля краю екрана: "
                   "xfconf-query -c xfwm4 -p /general/wrap_workspaces -s false.";
    return "Запускайте «Знання» в окремому сеансі без менеджера вікон і панелі (" +
           std::string(kReadmeSection) + ")." + specific;
}

/// What a Wayland compositor's own settings can close, where it has such settings.
std::string compositorSettings(const std::string& process) {
    // Expects the process name as readProcesses stores it. Each text starts with a blank because
    // it is appended to a finished sentence, and other compositors add nothing.
    if (process == "gnome-shell" || process == "mutter")
        return " Якщо лишаєте GNOME, це лише зменшить вихід, а не закриє його: gsettings set "
               "org.gnome.desktop.interface enable-hot-corners false; gsettings set org.gnome.mutter "
               "overlay-key ''.";
    if (process == "kwin_wayland")
        return " Якщо лишаєте KDE, це лише зменшить вихід: вимкніть дії країв екрана і глобальні комбінації "
               "клавіш у Системних параметрах.";
    if (process == "sway")
        return " У sway сеанс замикає окремий файл налаштувань без жодного рядка bindsym, лише з рядком exec "
               "/usr/local/bin/znannia-session (sway -c цей-файл).";
    return {};
}

} // namespace

KioskFacts gatherKioskFacts(KioskSystem& system) {
    KioskFacts facts;
    // An unset variable and an empty one count the same from here on.
    const auto env = [&](const char* name) { return system.environment(name).value_or(""); };
    facts.desktop = env("XDG_CURRENT_DESKTOP");
    const std::string sessionType = lower(env("XDG_SESSION_TYPE"));
    const std::string display = env("DISPLAY");
    // Wayland is asked about first, because a Wayland session usually sets DISPLAY too, for
    // Xwayland, and would otherwise pass for X11.
    if (!env("WAYLAND_DISPLAY").empty() || sessionType == "wayland")
        facts.session = SessionKind::Wayland;
    else if (!display.empty() || sessionType == "x11")
        facts.session = SessionKind::X11;
    if (!display.empty()) facts.x11 = system.probeX11();
    if (facts.x11) {
        const auto& monitors = facts.x11->monitors;
        // Xwayland may name its outputs XWAYLAND0, XWAYLAND1 and so on. Such a name shows a
        // Wayland session even when the environment did not say so.
        const bool xwaylandOutputs = std::any_of(monitors.begin(), monitors.end(), [](const std::string& m) {
            return m.compare(0, 8, "XWAYLAND") == 0;
        });
        if (xwaylandOutputs) facts.session = SessionKind::Wayland;
        // Set only after the correction above, since it depends on the final session kind.
        // inspectKiosk uses it to skip the grab, key and window manager checks, which say nothing
        // about the real keyboard under Wayland.
        facts.xwayland = facts.session == SessionKind::Wayland;
    }
    bool novtswitch = false;
    readProcesses(system, display, facts, novtswitch);
    readXorgConfig(system, facts, novtswitch);
    readLogind(system, facts);
    return facts;
}

// Each block below adds its findings independently, so several can apply at once. The blocks also
// set consoleReachable, which the login prompt advice near the end reads, so that block has to
// come after them.
std::vector<KioskFinding> inspectKiosk(const KioskFacts& f) {
    std::vector<KioskFinding> out;
    const auto open = [&](std::string what, std::string change) {
        out.push_back({FindingLevel::Open, std::move(what), std::move(change)});
    };
    const auto advise = [&](std::string what, std::string change) {
        out.push_back({FindingLevel::Advice, std::move(what), std::move(change)});
    };
    const std::string dedicatedSession =
        "Запускайте «Знання» в окремому сеансі, що запускає лише цю програму (" +
        std::string(kReadmeSection) + ").";
    // Whether a pupil can reach a text console (and a login prompt there).
    bool consoleReachable = false;

    if (f.session == SessionKind::Wayland) {
        // cage without -s adds no finding here: it shows a single program and keeps the consoles
        // closed. Every other compositor, a not recognised one included, is reported as open.
        if (f.waylandCompositor == "cage") {
            if (f.cageAllowsVtSwitch) {
                consoleReachable = true;
                open("Кіоск-композитор cage запущено з параметром -s: Ctrl+Alt+F1…F12 перемикає на текстову "
                     "консоль.",
                     "Приберіть -s з команди, що запускає cage у сеансі дисплейного менеджера.");
            }
        } else {
            consoleReachable = true;
            open("Сеанс Wayland (композитор " + compositorTitle(f.waylandCompositor, f.desktop) +
                     "): композитор не віддає клавіатуру програмам, тож його комбінації (Super, Alt+Tab, "
                     "Ctrl+Alt+F1…F12), панелі й гарячі кути діють і в повноекранному режимі. Замкнути "
                     "робочий "
                     "стіл зсередини програми на Wayland неможливо.",
                 "Запускайте «Знання» в окремому сеансі під кіоск-композитором cage (пакет cage: він показує "
                 "лише одну програму, не має панелі й комбінацій клавіш і не перемикає консолі) або в сеансі "
                 "X11 без менеджера вікон (" +
                     std::string(kReadmeSection) + ")." + compositorSettings(f.waylandCompositor));
        }
    } else if (f.session == SessionKind::X11 && !f.x11) {
        advise("X-дисплей, названий у DISPLAY, не відповідає: захоплення клавіатури й миші не перевірено.",
               "Запустіть перевірку в тому сеансі, де працюватиме програма.");
    } else if (f.session == SessionKind::None) {
        advise("Графічного сеансу не знайдено (DISPLAY і WAYLAND_DISPLAY не задано): перевірено лише "
               "налаштування системи.",
               "Запустіть перевірку в тому сеансі, де працюватиме програма (znannia-tool kiosk-check).");
    }

    if (f.x11 && !f.xwayland) {
        const X11Facts& x = *f.x11;
        // Untested is left out because nothing was learnt. Of the remaining outcomes only Frozen
        // has wording of its own; Refused shares the text for a keyboard taken by another program.
        if (x.keyboard != GrabOutcome::Held && x.keyboard != GrabOutcome::Untested)
            open(x.keyboard == GrabOutcome::Frozen
                     ? "Клавіатуру заморожено іншою програмою: повноекранний режим не втримає клавіш."
                     : "Клавіатуру вже захопила інша програма: повноекранний режим не втримає клавіш, учень "
                       "зможе перемикати вікна комбінаціями робочого столу.",
                 "Закрийте програму, що тримає клавіатуру (відкрите меню, засіб віддаленого керування, "
                 "блокувальник екрана, інша програма тестування). " +
                     dedicatedSession);
        if (x.pointer != GrabOutcome::Held && x.pointer != GrabOutcome::Untested)
            open("Вказівник миші утримує інша програма: натискання миші дістаються їй, а не «Знанню».",
                 "Закрийте програму, що тримає мишу (відкрите меню, засіб віддаленого керування). " +
                     dedicatedSession);
        // All three must hold: the server runs on a console, the keymap has the switching keys,
        // and nothing forbids the switch. An Unknown rule is still reported as open, with a clause
        // saying that no prohibition was found.
        if (x.serverVt && x.vtSwitchKeys && f.vtSwitch != VtSwitchRule::Forbidden) {
            consoleReachable = true;
            open("Ctrl+Alt+F1…F12 перемикає з програми на текстову консоль (X-сервер працює на консолі " +
                     std::to_string(*x.serverVt) + ")" +
                     (f.vtSwitch == VtSwitchRule::Unknown
                          ? "; заборони в налаштуваннях X-сервера не знайдено."
                          : "."),
                 "Забороніть перемикання консолей у X-сервері: файл /etc/X11/xorg.conf.d/10-znannia.conf з "
                 "рядками Section \"ServerFlags\" / Option \"DontVTSwitch\" \"true\" / EndSection, тоді "
                 "перезапустіть сеанс; або приберіть клавіші перемикання з розкладки "
                 "(setxkbmap -option srvrkeys:none).");
        }
        // Either removing the key from the keymap or setting DontZap is enough to avoid this
        // finding.
        if (x.terminateKey && !f.dontZap)
            open("Ctrl+Alt+Backspace завершує X-сервер разом із програмою: незавершена робота учня пропаде.",
                 "Приберіть параметр розкладки terminate:ctrl_alt_bksp (XKBOPTIONS у /etc/default/keyboard) "
                 "або додайте Option \"DontZap\" \"true\" у розділ ServerFlags налаштувань X-сервера.");
    }
    // Applies to Xwayland as well, but there the advice points to the desktop's settings instead
    // of xrandr. The size check also guarantees that m[0] and m[1] exist: with eDP-1 and HDMI-1
    // the command offered is xrandr --output HDMI-1 --off.
    if (f.x11 && f.x11->monitors.size() > 1) {
        const std::vector<std::string>& m = f.x11->monitors;
        open("Підключено " + std::to_string(m.size()) + " екрани (" + joined(m) +
                 "): програма займає лише один, на іншому видно робочий стіл.",
             f.xwayland ? "Вимкніть зайві екрани або ввімкніть на них дзеркальний показ у налаштуваннях "
                          "екранів робочого столу."
                        : "Вимкніть зайві екрани (xrandr --output " + m[1] +
                              " --off) або показуйте на них те саме, що на основному (xrandr --output " +
                              m[1] + " --same-as " + m[0] + ").");
    }
    // Only advice, because the manager's key combinations do not work while the program holds the
    // keyboard; what remains are its mouse actions.
    if (f.x11 && !f.xwayland && f.x11->windowManager) {
        const std::string name = f.x11->windowManagerName.empty() ? std::string("без назви")
                                                                  : "«" + f.x11->windowManagerName + "»";
        advise("Працює менеджер вікон " + name + (f.x11->compositor ? " (з композитором)" : "") +
                   ": поки програма тримає клавіатуру, його комбінації клавіш не діють, але власні дії мишею "
                   "(гарячі кути, краї екрана, панелі) лишаються, а щойно клавіатуру відпущено — і клавіші.",
               windowManagerChange(f.x11->windowManagerName));
    }
    // Without a graphical session there is no server or keymap to ask, so the configuration is
    // judged alone and the result is advice, not an open way out.
    if (f.session == SessionKind::None && f.vtSwitch != VtSwitchRule::Forbidden) {
        consoleReachable = true;
        advise("Налаштування X-сервера не забороняють перемикати консолі (Ctrl+Alt+F1…F12).",
               "Файл /etc/X11/xorg.conf.d/10-znannia.conf з рядками Section \"ServerFlags\" / Option "
               "\"DontVTSwitch\" \"true\" / EndSection.");
    }
    // Being able to switch matters here only if a login prompt can wait there: the machine must
    // have consoles, and either logind starts them on demand or a login unit is enabled.
    if (consoleReachable && f.consolesExist && (f.autoVts > 0 || !f.gettyTtys.empty()))
        advise("На текстових консолях (" + consoleList(f) +
                   ") чекає запрошення до входу: учень, що знає пароль, увійде в систему поза програмою.",
               "У /etc/systemd/logind.conf (розділ [Login]) задайте NAutoVTs=0 і ReserveVT=0 та вимкніть "
               "консоль входу: systemctl disable getty@tty1.service.");

    // A stable partition keeps the order in which the blocks above added the findings within each
    // level, so the text and its numbering stay the same for the same facts.
    std::stable_partition(out.begin(), out.end(),
                          [](const KioskFinding& k) { return k.level == FindingLevel::Open; });
    return out;
}

// False for an empty list and for one that holds only advice; kioskWarningText picks its first
// sentence by this.
bool anyOpen(const std::vector<KioskFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const KioskFinding& k) { return k.level == FindingLevel::Open; });
}

std::string kioskWarningText(const std::vector<KioskFinding>& findings) {
    if (findings.empty()) return {};
    std::string text = anyOpen(findings) ? "Повноекранний режим не замикає цей комп'ютер: учень може вийти з "
                                           "програми або дістатися робочого столу.\n"
                                         : "Повноекранний режим можна зробити надійнішим.\n";
    // The numbering starts at 1 and runs on across both levels. An open finding and an advice
    // after it become 1 and 2.
    int n = 0;
    for (const KioskFinding& k : findings)
        text += "\n" + std::to_string(++n) + ". " + k.what + "\n    Що змінити: " + k.change + "\n";
    text +=
        "\nПовідомлення показується один раз після запуску (вимкнути: kioskWarning=0 у Decor/install.ini); "
        "перевірити знову: znannia-tool kiosk-check.";
    return text;
}

// There is no default label, so a compiler that checks switches can point out a new enumerator;
// None, and any value outside the enum, reach the return at the end.
const char* sessionName(SessionKind kind) {
    switch (kind) {
    case SessionKind::X11:
        return "x11";
    case SessionKind::Wayland:
        return "wayland";
    case SessionKind::None:
        break;
    }
    return "none";
}

const char* grabName(GrabOutcome outcome) {
    switch (outcome) {
    case GrabOutcome::Held:
        return "held";
    case GrabOutcome::TakenByAnother:
        return "taken by another client";
    case GrabOutcome::Frozen:
        return "frozen";
    case GrabOutcome::Refused:
        return "refused";
    case GrabOutcome::Untested:
        break;
    }
    return "untested";
}

// The same rule serves all servers that were not identified: "unknown" means no prohibition was
// established, not that switching is possible.
const char* vtSwitchName(VtSwitchRule rule) {
    switch (rule) {
    case VtSwitchRule::Allowed:
        return "allowed";
    case VtSwitchRule::Forbidden:
        return "forbidden";
    case VtSwitchRule::Unknown:
        break;
    }
    return "unknown";
}

} // namespace znannia::kiosk
