/*
 * Gathers facts about the session, has them inspected for ways out of full-screen mode, and prints
 * the result as text or JSON. kioskCheckCommand parses the arguments and hands a SystemKiosk to
 * runKioskCheck, which takes the system by reference, so the same path can run on another source
 * of facts. Both output forms and the exit status come from one list of findings, so they cannot
 * disagree.
 */
#include "KioskCheckCommand.h"

#include "CommandLine.h"
#include "ResultToolSupport.h"

#include "platform/kiosk/SystemKiosk.h"

#include <cstdio>

namespace znannia::tool {
namespace {

constexpr const char* kUsage = "kiosk-check [--json]";

Json stringArray(const std::vector<std::string>& items) {
    Json out = Json::array();
    for (const std::string& item : items)
        out.push(item);
    return out;
}

Json x11Json(const kiosk::X11Facts& x) {
    Json o = Json::object();
    o.set("keyboardGrab", kiosk::grabName(x.keyboard));
    o.set("pointerGrab", kiosk::grabName(x.pointer));
    // An empty optional becomes JSON null, so a reader can tell it from a number.
    o.set("serverVt", x.serverVt ? Json(*x.serverVt) : Json());
    o.set("vtSwitchKeys", x.vtSwitchKeys);
    o.set("terminateKey", x.terminateKey);
    o.set("monitors", stringArray(x.monitors));
    o.set("windowManager", x.windowManager);
    o.set("windowManagerName", x.windowManagerName);
    o.set("compositor", x.compositor);
    return o;
}

} // namespace

Json kioskJson(const kiosk::KioskFacts& f, const std::vector<kiosk::KioskFinding>& findings) {
    Json o = Json::object();
    o.set("session", kiosk::sessionName(f.session));
    o.set("desktop", f.desktop);
    // The key is written in either case; it is null when the facts hold no X11 part.
    o.set("x11", f.x11 ? x11Json(*f.x11) : Json());
    o.set("xwayland", f.xwayland);
    o.set("waylandCompositor", f.waylandCompositor);
    o.set("xorgRunning", f.xorgRunning);
    o.set("vtSwitch", kiosk::vtSwitchName(f.vtSwitch));
    o.set("dontZap", f.dontZap);
    o.set("consolesExist", f.consolesExist);
    o.set("autoVts", f.autoVts);
    o.set("reserveVt", f.reserveVt);
    Json ttys = Json::array();
    for (int n : f.gettyTtys)
        ttys.push(n);
    o.set("gettyTtys", ttys);
    Json list = Json::array();
    for (const kiosk::KioskFinding& k : findings) {
        Json item = Json::object();
        // A level other than Open is written as advice, here and in kioskText, so a new level
        // needs both places changed.
        item.set("level", k.level == kiosk::FindingLevel::Open ? "open" : "advice");
        item.set("what", k.what);
        item.set("change", k.change);
        list.push(item);
    }
    o.set("findings", list);
    // Advice does not count: with two findings, both advice, locked is true and runKioskCheck
    // returns 0; one open finding gives false and 1.
    o.set("locked", !kiosk::anyOpen(findings));
    return o;
}

std::string kioskText(const kiosk::KioskFacts& f, const std::vector<kiosk::KioskFinding>& findings) {
    std::string text = std::string("Сеанс: ") + kiosk::sessionName(f.session);
    if (!f.desktop.empty()) text += ", робочий стіл " + f.desktop;
    text += ".\n";
    // Without findings the report ends here; below, the list has at least one entry and the
    // headline depends on whether one is open.
    if (findings.empty())
        return text + "Повноекранний режим замикає цей комп'ютер: змінювати нічого не треба.\n";
    text += kiosk::anyOpen(findings) ? "Повноекранний режим НЕ замикає цей комп'ютер.\n"
                                     : "Виходу з програми не знайдено, але є що зробити надійнішим.\n";
    int n = 0;
    for (const kiosk::KioskFinding& k : findings)
        text += "\n" + std::to_string(++n) + ". [" +
                (k.level == kiosk::FindingLevel::Open ? "відкрито" : "порада") + "] " + k.what +
                "\n   Що змінити: " + k.change + "\n";
    return text;
}

int runKioskCheck(kiosk::KioskSystem& system, bool json) {
    const kiosk::KioskFacts facts = kiosk::gatherKioskFacts(system);
    const std::vector<kiosk::KioskFinding> findings = kiosk::inspectKiosk(facts);
    const std::string text = json ? kioskJson(facts, findings).dump() + "\n" : kioskText(facts, findings);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return kiosk::anyOpen(findings) ? 1 : 0;
}

// The flag is taken out of a copy first, since parseCommandLine is given no option names here. A
// refused command line returns 1, the same status as an open finding.
int kioskCheckCommand(const std::vector<std::string>& args) {
    std::vector<std::string> rest = args;
    const bool json = takeFlag(rest, "--json");
    const CommandLine cl = parseCommandLine(rest, {}, 0);
    if (!cl.error.empty()) return refuse("kiosk-check", cl.error, kUsage);
    kiosk::SystemKiosk system;
    return runKioskCheck(system, json);
}

} // namespace znannia::tool
