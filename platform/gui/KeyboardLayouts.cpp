/*
 * Turns a layout identifier into an XKB name through a small fixed table and passes that name to
 * the backend, which does the actual switching.
 */
#include "platform/gui/KeyboardLayouts.h"

#include <string>

namespace znannia {
namespace {

struct LayoutName {
    std::string_view id;
    std::string_view xkb;
};
constexpr LayoutName kLayouts[] = {
    {KeyboardLayouts::kUkrainian, "ua"},
    {KeyboardLayouts::kEnglish, "us"},
    {KeyboardLayouts::kRussian, "ru"},
};

} // namespace

KeyboardLayouts::KeyboardLayouts() : m_backend(systemKeyboardLayoutBackend()) {}

KeyboardLayouts::KeyboardLayouts(std::unique_ptr<KeyboardLayoutBackend> backend)
    : m_backend(std::move(backend)) {}

KeyboardLayouts::~KeyboardLayouts() = default;

bool KeyboardLayouts::activate(std::string_view layoutId) {
    // The request is copied before the lookup, so lastRequested() also reports identifiers that
    // are unknown or that the system refused.
    m_last = std::string(layoutId);
    const std::string_view xkb = xkbLayoutFor(layoutId);
    // An unknown identifier gives an empty name, and the backend is then not called.
    return !xkb.empty() && m_backend && m_backend->selectLayout(xkb);
}

std::string_view KeyboardLayouts::xkbLayoutFor(std::string_view layoutId) {
    for (const LayoutName& l : kLayouts)
        if (l.id == layoutId) return l.xkb;
    return {};
}

} // namespace znannia
