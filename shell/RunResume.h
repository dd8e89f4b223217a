#pragma once
// Interrupted runs in the main window: the offer to resume one (what it says, how discarding is
// allowed), and the resume itself — the run's test opened, its journaled run made current again
// (run/RunJournal.h, ResumeRun), the journal continued, and the window drawn as the run left it
// before the task at the run's position comes in again.
#include "config/InstallSettings.h"
#include "run/InterruptedRuns.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace znannia {

struct MainModel;
class RunController;

/// The answer to the offer.
struct ResumeAnswer {
    enum class Kind { Resume, Discard, Later };
    Kind kind = Kind::Later;
    std::string password; // Discard: what was typed as the teacher's password
};

/// What is offered, and how a password to discard it is checked.
struct ResumeOffer {
    const InterruptedRun* run = nullptr;
    bool atOpening = false;     // the pupil was opening its test: "later" keeps the test closed
    bool passwordNeeded = true; // discarding asks for the teacher's password
    std::function<bool(const std::string& typed)> passwordAccepted;
};

/// Asks what to do with an interrupted run (the dialog, or a test's answer).
using ResumeAsk = std::function<ResumeAnswer(const ResumeOffer&)>;

/// The offer as its dialog says it (UTF-8): a headline, the facts of the run as label and value,
/// and a line for what each choice does.
struct ResumeOfferText {
    std::string headline;
    std::vector<std::pair<std::string, std::string>> facts;
    std::vector<std::string> choices;
};
ResumeOfferText resumeOfferText(const InterruptedRun& run, bool passwordNeeded);

/// Whether `typed` is the password that discards the run: its test's settings password.
bool discardPasswordMatches(const InterruptedRun& run, const std::string& typed);

/// The offer of `run` with the installation's rule for discarding.
ResumeOffer makeResumeOffer(const InterruptedRun& run, bool atOpening, const InstallSettings& install);

/// Resumes the run in the window. False, with the reason (UTF-8) in `problem`, when its test can
/// no longer be opened.
bool ResumeInWindow(MainModel& model, RunController& run, const InterruptedRun& found,
                    const ResumeClock& clock, std::string* problem);

} // namespace znannia
