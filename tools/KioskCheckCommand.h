#pragma once
// znannia-tool kiosk-check [--json]: whether full-screen mode can keep a pupil inside the program
// in this session, and what to change where it cannot. Prints the findings (or, with --json, the
// facts the check read and the findings) and exits with 0 when no way out stays open, 1 otherwise.
#include "Json.h"

#include "platform/kiosk/KioskInspection.h"

#include <string>
#include <vector>

namespace znannia::tool {

/// The facts and findings as JSON.
Json kioskJson(const kiosk::KioskFacts& facts, const std::vector<kiosk::KioskFinding>& findings);

/// The findings as text for a terminal.
std::string kioskText(const kiosk::KioskFacts& facts, const std::vector<kiosk::KioskFinding>& findings);

/// Runs the check through `system` and prints it; the exit status.
int runKioskCheck(kiosk::KioskSystem& system, bool json);

int kioskCheckCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
