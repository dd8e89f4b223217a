#pragma once
// What the answer panel is drawn with, taken from the main window's model: the answer area's
// place and the window's scale, and the pictures and colours of the applied appearance. Valid
// until the next application of the appearance settings.
#include "run/ui/AnswerGeometry.h"
#include "run/ui/AnswerLook.h"

namespace znannia {

struct MainModel;

/// The answer area's box in the window, the window's size and its scale factors.
AnswerGeometry AnswerGeometryOf(const MainModel& model);
/// The pictures, colours and text style of the applied appearance.
AnswerLook AnswerLookOf(const MainModel& model);

} // namespace znannia
