#pragma once
// The backdrop the typesetter paints under test texts, taken from the window's appearance.
#include "content/typeset/SlotBackdrop.h"

namespace znannia {

struct MainModel;

/// Points at the model's title, question, answer and window pictures; valid until the next
/// application of the appearance settings.
SlotBackdrop TextBackdrop(const MainModel& model);

} // namespace znannia
