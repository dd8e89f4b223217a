#pragma once
// The teacher's warning before the first run in full-screen mode: what keeps this machine from
// being locked (another client holding the keyboard, text consoles, a second screen, Wayland) and
// what to change. The check runs once, before the program takes the keyboard itself; the warning
// is shown once per start.
#include "platform/kiosk/KioskInspection.h"

#include <functional>
#include <vector>

class QWidget;

namespace znannia {

class KioskWarning {
  public:
    using Check = std::function<std::vector<kiosk::KioskFinding>()>;

    /// The check of this machine on X11 and Wayland; none on the other Qt platforms (offscreen,
    /// a virtual frame buffer), which have no desktop to lock.
    static Check systemCheck();

    /// Runs the check when full-screen mode is on and the installation wants the warning.
    void inspect(const Check& check, bool fullScreen, bool wanted);

    /// The findings to show now, once: empty when there is nothing to say or they were shown.
    std::vector<kiosk::KioskFinding> take();

    /// The warning as a modal dialog over `parent`: the findings in a scrolling list, each with
    /// what to change, and one button.
    static void showDialog(QWidget* parent, const std::vector<kiosk::KioskFinding>& findings);

  private:
    std::vector<kiosk::KioskFinding> m_findings;
};

} // namespace znannia
