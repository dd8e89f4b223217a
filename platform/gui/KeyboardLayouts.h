#pragma once
// Keyboard layout activation by the classic layout identifiers: "00000422" Ukrainian, "00000409"
// English, "00000419" Russian. On an X11 desktop the matching XKB group is locked when the
// system's layout list has that layout; anywhere else (another platform, offscreen, a layout the
// user has not configured) the request changes nothing. The last request is remembered either
// way, so the program's indicator and the tests can read it.
#include "platform/gui/KeyboardLayoutBackend.h"

#include <memory>
#include <string>
#include <string_view>

namespace znannia {

class KeyboardLayouts {
  public:
    static constexpr std::string_view kUkrainian = "00000422";
    static constexpr std::string_view kEnglish = "00000409";
    static constexpr std::string_view kRussian = "00000419";

    /// Uses the system backend.
    KeyboardLayouts();
    /// Uses the given backend; a null one switches nothing.
    explicit KeyboardLayouts(std::unique_ptr<KeyboardLayoutBackend> backend);
    ~KeyboardLayouts();

    /// Remembers the request and asks the system to switch; true when it did. An unknown
    /// identifier is remembered but switches nothing.
    bool activate(std::string_view layoutId);

    /// The identifier of the last request ("" before the first).
    const std::string& lastRequested() const { return m_last; }

    /// The XKB layout name for an identifier ("" when unknown).
    static std::string_view xkbLayoutFor(std::string_view layoutId);

  private:
    std::unique_ptr<KeyboardLayoutBackend> m_backend;
    std::string m_last;
};

} // namespace znannia
