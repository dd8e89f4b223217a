#pragma once
// The exit confirmation on the title panel: a panel asking whether to leave, a "stay" thumbnail
// of the window and a "leave" thumbnail of the desktop, with the answers "Так" and "Ні" lit up
// under the pointer. Shown by the exit command while a test is open and none runs.
#include "shell/MainModel.h"

#include <functional>

namespace znannia {

/// What a click on the title panel asks for while the confirmation shows.
enum class ConfirmationAnswer { None, Leave, Stay };

/// Puts the confirmation on the title panel. Once the panel shows, `copyWindow` is asked for the
/// main window's client area (the window also puts that copy on the clipboard); the "stay"
/// thumbnail is made from it.
void ShowExitConfirmation(MainModel& model, const std::function<Image24()>& copyWindow);

/// Follows the pointer over the title panel (panel coordinates): lights an answer while the pointer
/// is inside its zone, restores the plain pixels otherwise; draws only on a change.
void ExitConfirmationHover(MainModel& model, int x, int y);

/// A click on the title panel (panel coordinates): which answer it gave. "Ні" also takes the
/// confirmation down; "Так" is for the caller to end the program.
ConfirmationAnswer ExitConfirmationClick(MainModel& model, int x, int y);

/// Takes the confirmation down: releases its pictures and clears the title panel to its
/// background piece (the open test's title is drawn over it by the typesetter).
void TakeDownExitConfirmation(MainModel& model);

} // namespace znannia
