#pragma once
// What the exit confirmation on the title panel holds while it shows (see ExitConfirmation.h).
#include "platform/gui/Image24.h"

namespace znannia {

struct ExitConfirmationState {
    bool showing = false;
    bool takesClicks = false; // the title panel reacts to clicks
    // The title panel's plain pixels under the two answers, and the answers' lit pictures.
    Image24 plainLeave, plainStay, leaveLit, stayLit;
    bool leaveShown = false;
    bool stayShown = false;
};

} // namespace znannia
