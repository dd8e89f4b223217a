#pragma once
// What the main window's model tells the window it shows: which of its pictures changed. The
// window repaints just that part; tests run the model without a window.
#include "shell/WindowControl.h"

#include <QRegion>

namespace znannia {

class MainView {
  public:
    virtual ~MainView() = default;
    /// The canvas of a control changed (or it was shown or hidden).
    virtual void controlChanged(WindowControl control) = 0;
    /// Only `area` of a control's canvas changed (the canvas's pixels).
    virtual void controlAreaChanged(WindowControl control, const QRegion& area) {
        (void)area;
        controlChanged(control);
    }
    /// The window background changed: everything is repainted.
    virtual void windowChanged() = 0;
    /// A menu caption or the test-set caption changed its text, colour or highlight.
    virtual void captionsChanged() = 0;
};

} // namespace znannia
