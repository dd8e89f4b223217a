#pragma once
// The offer of an interrupted run as a modal dialog: what the run is (the pupil, the test, the
// tasks done, the time used, when it was interrupted, its result name), "Продовжити" as the
// default, "Відкинути…" with the teacher's password (or a confirmation where the installation lets
// anyone discard), and "Пізніше" ("Скасувати" while a test is being opened).
#include "platform/Scaling.h"
#include "shell/RunResume.h"

class QWidget;

namespace znannia {

/// Shows the offer over `parent` until one of its choices is made; closing the dialog is
/// "later". Sizes follow `scale` (the main window's), so the offer reads alike at every screen.
ResumeAnswer AskToResume(QWidget* parent, const ResumeOffer& offer, const ScaleFactors& scale);

} // namespace znannia
