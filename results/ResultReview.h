#pragma once
// The review of a stored run, its domain side: which slot a step of a walk-through shows, what the
// redisplay of a stored run draws (the decisions of RedisplayStoredRun), stepping through it by a
// petal click, unlocking a stored Monitoring run with the teacher's password, and the pupils'
// names of a test's stored runs that the Results list shows beside the file names. Nothing here
// draws: the main window applies what these return.
#include "content/TestPackage.h"
#include "results/ResultState.h"
#include "run/RunEffects.h"
#include "run/RunFlow.h"
#include "run/Session.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace znannia {

/// The slot of the task that step k of a walk-through shows: step k itself after a live run (its
/// tasks stay in served order), the task served k-th in a stored run (whose slots are numbered by
/// composed task number, `servedOrder` of slot k naming it).
int walkThroughSlot(const Session& session, const ResultState& result, int step);

/// Whether "=>" and the petals step through a stored run of this mode now: it holds task records,
/// the mode offers the walk-through, and it is not one that waits for the teacher's password.
bool storedRunSteps(WorkMode mode);

/// What RedisplayStoredRun draws, decided once the run is read back.
struct StoredRunDisplay {
    WorkMode mode = WorkMode::Training;
    int taskCount = 0;
    int reachedPetals = 0;      // petals 1..reachedPetals in the answered colour (the count as written)
    bool skipShown = true;      // "=>" is on the window (not for a run waiting for the password)
    bool skipActive = false;    // "=>" steps through the run: its armed picture, else the idle one
    bool runningResult = false; // the centre disc split by the judged and the lost points
    std::optional<CreditCentre> creditCentre; // Credit: the disc divided by the attempts
    bool creditBest = false;                  // Credit: the best result of the attempts
    int totalPoints = 0;                      // Σ points of the test (the best a Credit run reaches)
    bool gradeShown = false;                  // the grade is drawn (otherwise an "X")
    std::string gradeSound;                   // the grade's cue, "Last" without a grade
    int elapsedSeconds = 0;                   // the clock shows the run's time
};

/// Grades the stored run as a review does (`creditBest` 1 outside Credit, the review indexing)
/// and says what its redisplay shows.
StoredRunDisplay PrepareStoredRunDisplay(Session& session, const ResultState& result);

/// A click on petal n of a stored run under review: petals 1 to `reachedPetals` go back to the
/// answered colour, the clicked one becomes the current step and the answer timer shows it.
struct StoredRunJump {
    int reachedPetals = 0; // refilled answered before the effects are applied
    RunEffects effects;
};
std::optional<StoredRunJump> JumpInStoredRun(Session& session, const ResultState& result, int n,
                                             bool presenting);

/// The teacher's password given for the stored run under review: a run waiting for it (a
/// Monitoring run) is shown as a Control work run from now on. True when its mode changed, so the
/// run is to be redisplayed.
bool UnlockStoredRun(Session& session);

/// The pupils' names (cp1251) of the listed stored runs, read from each file's header at 1..count;
/// empty where a run has none or its header cannot be read.
using StoredRunPupils = std::array<std::string, kResultNameSlots>;
StoredRunPupils ReadStoredRunPupils(const std::filesystem::path& testFolder, const ResultFileCount& files);

} // namespace znannia
