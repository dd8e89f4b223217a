#pragma once
// Showing the exit confirmation (shell/ExitConfirmation.h) on the title panel, following the
// pointer over its answers and taking the clicks on them.
#include "platform/gui/Image24.h"
#include "shell/ExitConfirmation.h"

#include <functional>

namespace znannia {

struct MainModel;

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
