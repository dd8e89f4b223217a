#pragma once
// What the menu commands need of the run's side of the main window (its timers, the answer
// inputs, the presentation): the run side fills these in when it is wired into the window. An
// empty hook means that part is not on the window.
#include "run/InterruptedRuns.h"
#include "run/RunEffects.h"
#include "shell/RunResume.h"

#include <functional>
#include <string>

namespace znannia {

struct RunWindowHooks {
    /// A task-presentation step runs (the presentation timer is busy with a transition).
    std::function<bool()> presenting;
    /// The run-end sign turns, waiting for the pupil's click.
    std::function<bool()> endSignTurning;
    /// The run side of stopping a run: disarm the answer, presentation and clock timers and the
    /// grade animation; hide the registration card and the matching list window (see
    /// RunController::stopRunWindows).
    std::function<void()> stopRunWindows;
    /// A test is about to be opened: the window lets go of the finished run (see
    /// RunController::closeFinishedRun).
    std::function<void()> testOpening;
    /// Applies the effects of a run operation (the end message and its transition after a stop).
    std::function<void(const RunEffects&)> applyRunEffects;
    /// Hides the registration card's boxes (the Test list opens over them, the Settings command
    /// clears the answer area under them).
    std::function<void()> hideRegistration;
    /// Starts the transition that brings the idle picture into the question window; false when
    /// it could not start.
    std::function<bool()> startIdleTransition;
    /// A file name of the Results list was chosen (UTF-8): the stored run is read back and
    /// redisplayed (see ResultReview::ResultsCommand).
    std::function<void(const std::string&)> openStoredRun;
    /// The password was given for the stored run under review (see ResultReview::Unlocked).
    std::function<void()> storedRunUnlocked;
    /// Asks what to do with an interrupted run (the offer's dialog).
    ResumeAsk askResume;
    /// Resumes an interrupted run in the window; false when it could not (the reason was shown).
    std::function<bool(const InterruptedRun&)> resumeRun;
    /// The appearance was applied again (the design re-applied): the run's pictures take the new
    /// pieces and looks.
    std::function<void()> appearanceApplied;
};

} // namespace znannia
