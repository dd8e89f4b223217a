#pragma once
// Opening a test from the Test list, as the main window shows it: OpenTest's effects applied in
// one place (captions, the announcement picture, the skip button, the result files of the Results
// list, the keyboard layout), the test title prepared for the title panel, and the open
// follow-up that runs one tick later.
#include "run/OpenTest.h"
#include "shell/MainModel.h"

#include <string>

namespace znannia {

/// OpenTest on the named test of the current set, then its window effects. The caller shows the
/// load message (when there is one) and arms the open follow-up when asked to.
OpenTestEffects OpenTestInWindow(MainModel& model, const std::string& name);

/// The Results list of a test folder: its result files (counted by the caller), the pupils'
/// names beside them, and the folder they are in. The caption is the caller's.
void ListResultFiles(MainModel& model, const std::filesystem::path& folder, const ResultFileCount& files);

/// After a run the writer closes its test, while the Results list still offers that test's runs:
/// before one of them (or the charts) is shown, the list's folder becomes the current test folder
/// again and its task file is read back, so the slots hold the tasks as composed. The test stays
/// unloaded (a new run opens it again). Returns the load's message (cp1251), empty when the test
/// was open or read back.
std::string ReopenResultsFolder(MainModel& model);

/// Applies what OpenTest asks of the windows (everything but the message and the follow-up).
void ApplyOpenTestEffects(MainModel& model, const OpenTestEffects& effects);

/// The whole flower drawn again for the open test: its petals (1..reachedCount answered, the rest
/// pale; all pale when asked), the attempt number in the centre when given (Credit), the still mode
/// sign and the result file name.
void RedrawFlower(MainModel& model, int reachedCount, bool allPale, int creditAttempt);

/// The petal diagram of the opened test (all pale, the mode sign, the result file name) and the
/// clock face for its time limit.
void DrawOpenedDiagramAndClock(MainModel& model, const OpenTestEffects& effects);

/// The idle picture of the question window as the announcement counter stands: the test's
/// Anons.bmp (which resets the counter); without it, on the first showing since the counter was
/// reset, the test set's, or a hatched frame; later the plain window. `count` counts this showing;
/// an unreadable picture's reason goes to `error`.
Image24 NextIdlePicture(MainModel& model, bool count, std::string* error);

/// Draws the announcement picture into the question window at once (the opening's, before the
/// transition of the open follow-up brings it in and counts it).
void ShowAnnouncement(MainModel& model);

/// The title panel with the open test's title, typeset at three times the panel's size and
/// reduced.
Image24 TestTitlePicture(MainModel& model);

/// What the open follow-up leaves to the caller.
enum class FollowUpNext {
    Done,
    StartIdleTransition, // bring the idle picture into the question window (the presentation timer)
};

/// The open follow-up's tick (one tick after OpenTest): the buttons idle unless armed, the opened
/// title on the title panel, the answer area and info strip cleared; then either the idle picture's
/// transition is asked for, or OK is armed for the start.
FollowUpNext OpenFollowUp(MainModel& model);

} // namespace znannia
