/*
 * Names the in-place effects explicitly; a value not listed gives false.
 */
#include "results/ui/TransitionEffect.h"

namespace znannia {

bool revealsInPlace(TransitionEffect effect) {
    return effect == TransitionEffect::Dissolve || effect == TransitionEffect::Appear ||
           effect == TransitionEffect::Blinds;
}

} // namespace znannia
