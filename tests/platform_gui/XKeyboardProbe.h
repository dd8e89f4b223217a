#pragma once
// Whether some client of the X display holds the keyboard grab, found the only way X offers: a
// second connection tries to grab the keyboard itself (and lets go at once when it could).

namespace znannia::test {

/// True when another client holds the keyboard of the display named by DISPLAY.
bool keyboardGrabbedElsewhere();

} // namespace znannia::test
