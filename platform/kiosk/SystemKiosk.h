#pragma once
// The machine's own KioskSystem: the process environment, the file system, and the X display
// that DISPLAY names, probed over a connection of its own. The probe takes the keyboard and the
// pointer on the root window and lets go at once, so run it before the program grabs either
// (a grab held by the program itself would count as another client's).
#include "platform/kiosk/KioskInspection.h"

namespace znannia::kiosk {

class SystemKiosk final : public KioskSystem {
  public:
    std::optional<std::string> environment(const std::string& name) const override;
    std::optional<std::string> readFile(const std::string& path) const override;
    std::vector<std::string> listFolder(const std::string& path) const override;
    std::optional<X11Facts> probeX11() override;
};

/// The findings for this machine, as the tool and the program show them.
std::vector<KioskFinding> checkThisMachine();

} // namespace znannia::kiosk
