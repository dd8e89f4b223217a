#pragma once
// KeyboardLayoutBackend: the system side of keyboard layout switching, behind KeyboardLayouts.
#include <memory>
#include <string_view>

namespace znannia {

/// Selects an XKB layout by its name ("ua", "us", "ru").
class KeyboardLayoutBackend {
  public:
    virtual ~KeyboardLayoutBackend() = default;
    /// True when the system switched to the layout.
    virtual bool selectLayout(std::string_view xkbLayout) = 0;
};

/// The backend for this session: X11 XKB when the application runs on xcb, otherwise one that
/// does nothing.
std::unique_ptr<KeyboardLayoutBackend> systemKeyboardLayoutBackend();

} // namespace znannia
