#pragma once
// What moves a run forward besides the answers themselves: starting (with the registration step
// and the Credit restart), presenting the next task or an end message, the clock, the OK and
// "=>" buttons, the free hints of Hint mode, free navigation over the petals, stopping, and the
// click on the mode sign that fixes the results. Each operation changes the session and returns
// what the windows must do.
#include "config/DecorChoices.h"
#include "run/RunEffects.h"
#include "run/Session.h"
#include "run/formats/FormatOutcomes.h"

#include <functional>
#include <optional>
#include <string>

namespace znannia {

/// The registration prompt of the question window (cp1251, "¶" breaks the line).
std::string registrationPromptText();
/// The end message of a reason (cp1251; empty for EndReason::None) and its cue name.
std::string endMessageText(EndReason reason);
std::string endSoundName(EndReason reason);

/// Reads the open test's task file again for a Credit restart; returns the failure's message in
/// cp1251, or an empty string on success. ReloadTestFile (OpenTest.h) is the program's.
using TestReloader = std::function<std::string(Session&)>;

/// OK on a loaded test: the registration step when the card is still asked for, otherwise the
/// run starts (a Credit restart reads the test file again through `reload`) and the first task
/// is shown.
RunEffects StartRun(Session& session, const TestReloader& reload);

/// Clears the per-position arrays of a run (done, errors, wrong picks, counted points, marks,
/// answer codes, window flags), as reading the test file does.
void clearRunArrays(RunState& run);

/// Shows the task at position k or the end message that applies (time up in the last four
/// seconds, failed Credit attempt, interruption, completion).
RunEffects ShowNextOrFinish(Session& session, int k);

/// What the answer area shows once the question's transition has ended.
enum class PresentationKind { RegistrationCard, Task, WalkThroughStep, EndState };

struct Presentation {
    PresentationKind kind = PresentationKind::EndState;
    int position = 0; // Task, WalkThroughStep
    bool lastWalkThroughStep = false;
    bool creditFailed = false; // EndState: the failed attempt ended; OK restarts a second later
    bool startEndSignAnimation = false;
    RunEffects effects;
};

/// The domain side of presenting: decides what is shown and sets the answer state of the task's
/// format (OK, skip, the starting order of a Sequence, the restoration grid and pointer).
Presentation PrepareTaskPresentation(Session& session);

/// Minimum seconds between two petal jumps with a transition effect.
int jumpGapSeconds(TransitionEffect effect);

/// A click on petal n: free navigation when every rule allows it; nullopt when refused.
std::optional<RunEffects> JumpToTask(Session& session, int n, int minJumpGap, bool presenting);

/// The pupil stops the test from the exit menu.
RunEffects StopRun(Session& session);

/// The clock's tick, once a second while it runs.
struct ClockTickEffects {
    bool armOk = false;        // a failed Credit attempt: OK restarts
    bool greyRunMenus = false; // first second
    bool blinkCaption = true;  // the attachment notice blinks (unless the viewer is open)
    std::vector<int> timeWarningPetals;
    int drawSeconds = 0;
    bool showCountdown = false;
    bool stopClock = false;
    SkipPicture skip = SkipPicture::Unchanged;
};
ClockTickEffects ClockTick(Session& session);

/// A click on OK. `ready`: the main window is ready; `presenting`: a presentation runs.
RunEffects PressOk(Session& session, bool ready = true, bool presenting = false);

/// A click on "=>".
RunEffects PressSkip(Session& session, bool presenting = false);

/// A click on the mode sign while a task is open (Hint mode).
HintShow RequestHint(Session& session, bool ready = true, bool presenting = false);

/// Credit after the run: the centre disc divided by the attempts.
struct CreditCentre {
    int attempts = 1;
    bool lastAttemptFinished = false; // the last attempt went through the test without an error
};

/// What the diagram shows once the results are fixed: the closed mode sign, and by the mode the
/// Credit petals and centre or the running result.
struct FixResultsEffects {
    bool accepted = false; // the results are fixed: the caller writes them now (WriteRunResults)
    std::optional<CreditCentre> creditCentre; // the petals for tasksReached, the attempts in the centre
    bool showRunningResult = false;
};

/// A click on the mode sign after the run has ended: fixes tasksReached and the Credit best.
FixResultsEffects FixResults(Session& session);

/// The end of the grade animation.
struct GradeAnimationEnd {
    bool sendResult = false; // the result goes to the journal (the caller checks that sending is on)
    RunEffects effects;      // "=>" armed where the finished run can be walked through
};

/// The grade animation ended: the run returns to idle; the result is sent where the mode sends
/// results and a pupil name is known.
GradeAnimationEnd FinishGradeAnimation(Session& session);

} // namespace znannia
