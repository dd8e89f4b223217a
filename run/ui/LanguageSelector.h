#pragma once
// The keyboard-language list of the top bar: "UK", "EN", "RU". Choosing one switches the system
// keyboard layout (KeyboardLayouts) and the panel over the list shows a space and the code. The
// panel, with an arrow that opens the list, shows while a typed task is answered on a screen
// where the system's own language indicator is hidden; the list itself takes no keys.
#include "platform/Rgb.h"
#include "platform/gui/KeyboardLayouts.h"
#include "run/ui/LetterDropDown.h"
#include "run/ui/LetterPanel.h"

#include <QRect>
#include <QString>

#include <string_view>

namespace znannia {

class LanguageSelector {
  public:
    /// The list and its panel are children of `parent` (the main window's client area); the
    /// layouts and the parent outlive this object.
    LanguageSelector(KeyboardLayouts& layouts, QWidget* parent);

    /// The list's box and its look: the font size of the code, the window colour.
    void place(const QRect& box, int fontSize, Rgb colour);

    /// Switches the keyboard to the language the list holds now.
    void applyLayout();
    /// Shows or hides the panel (the list shows only while it is open).
    void showPanel(bool shown);
    /// The pupil picked entry `index` (0 "UK", 1 "EN", 2 "RU"): the layout switches.
    void choose(int index);

    int current() const { return m_current; }
    /// The layout identifier of the current language ("00000422", ...).
    std::string_view currentLayout() const;
    QString panelText() const { return m_panel->letter(); }
    bool panelShown() const { return !m_panel->isHidden(); }
    LetterDropDown& list() { return *m_list; }
    LetterPanel& panel() { return *m_panel; }

  private:
    void open();

    KeyboardLayouts& m_layouts;
    LetterDropDown* m_list;
    LetterPanel* m_panel;
    int m_current = 0;
};

} // namespace znannia
