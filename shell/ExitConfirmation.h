#pragma once
// The exit confirmation on the title panel: a panel asking whether to leave, a "stay" thumbnail
// of the window and a "leave" thumbnail of the desktop, with the answers "Так" and "Ні" lit up
// under the pointer. Shown by the exit command while a test is open and none runs; what it shows
// is kept here, the procedures are in shell/ExitConfirmationPanel.h.
#include "platform/gui/Image24.h"

namespace znannia {

/// What a click on the title panel asks for while the confirmation shows.
enum class ConfirmationAnswer { None, Leave, Stay };

struct ExitConfirmation {
    bool showing = false;
    bool takesClicks = false; // the title panel reacts to clicks
    // The title panel's plain pixels under the two answers, and the answers' lit pictures.
    Image24 plainLeave, plainStay, leaveLit, stayLit;
    bool leaveShown = false;
    bool stayShown = false;
};

} // namespace znannia
