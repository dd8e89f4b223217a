/*
 * Switches the keyboard layout by name on X11 and reports failure on other platforms. The factory
 * picks the backend from the running Qt platform, so it has to be called once the application
 * object exists; before that it returns the one that refuses. The X11 backend borrows Qt's display
 * connection, never closes it, and reads the configured layouts again on each request.
 */
#include "platform/gui/KeyboardLayoutBackend.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace znannia {
namespace {

class NoKeyboardLayoutBackend final : public KeyboardLayoutBackend {
  public:
    bool selectLayout(std::string_view) override { return false; }
};

// Locks the XKB group whose layout has the asked name. The groups are the comma-separated
// layouts of the root window's _XKB_RULES_NAMES property (rules, model, layout, variant, options),
// which is what `setxkbmap -query` shows.
class X11KeyboardLayoutBackend final : public KeyboardLayoutBackend {
  public:
    explicit X11KeyboardLayoutBackend(Display* display) : m_display(display) {}

    bool selectLayout(std::string_view xkbLayout) override {
        const std::vector<std::string> layouts = configuredLayouts();
        // A layout's position is its group number: with "us,ua", asking for "ua" locks group 1.
        // The first match wins if a name is repeated.
        for (std::size_t group = 0; group < layouts.size() && group < XkbNumKbdGroups; ++group) {
            if (layouts[group] != xkbLayout) continue;
            if (!XkbLockGroup(m_display, XkbUseCoreKbd, unsigned(group))) return false;
            // Xlib buffers requests; without the flush the switch could wait for later traffic.
            XFlush(m_display);
            return true;
        }
        return false;
    }

  private:
    std::vector<std::string> configuredLayouts() const {
        std::vector<std::string> out;
        // True means look up only: the atom is not created when no one has defined it.
        const Atom names = XInternAtom(m_display, "_XKB_RULES_NAMES", True);
        if (names == None) return out;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so 1024 allows 4096 bytes.
        if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), names, 0, 1024, False, XA_STRING,
                               &type, &format, &count, &after, &data) != Success ||
            !data)
            return out;
        // Five NUL-separated fields; the third lists the layouts.
        std::vector<std::string> fields(1);
        for (unsigned long i = 0; i < count; ++i) {
            if (data[i] == 0)
                fields.emplace_back();
            else
                fields.back() += char(data[i]);
        }
        XFree(data);
        if (fields.size() < 3) return out;
        std::string current;
        // The added comma closes the last name. Empty names are kept, so that later ones still
        // match their group numbers.
        for (const char c : fields[2] + ",") {
            if (c == ',') {
                out.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        return out;
    }

    Display* m_display;
};

} // namespace

std::unique_ptr<KeyboardLayoutBackend> systemKeyboardLayoutBackend() {
    if (qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            if (Display* display = x11->display()) return std::make_unique<X11KeyboardLayoutBackend>(display);
    }
    return std::make_unique<NoKeyboardLayoutBackend>();
}

} // namespace znannia
