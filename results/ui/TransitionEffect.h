#pragma once
// How the transition effects of the question window (config/DecorChoices.h) show a new picture.
#include "config/DecorChoices.h"

namespace znannia {

/// Whether the effect shows the new picture in place, through the old one ("Розчинення",
/// "Поява", "Жалюзі"): with a see-through question background their frame outline is white.
bool revealsInPlace(TransitionEffect effect);

} // namespace znannia
