#pragma once
// The runs that did not end: the journals (run/RunJournal.h) found in a test folder, or in every
// test of every set at start-up, each replayed and judged — a run this machine can resume, a run
// already written (its result file exists), an empty journal, a damaged one or one that belongs to
// no run of the test it lies in (kept aside and reported, never replayed), one another machine
// writes or wrote (left alone), one open now.
#include "run/RunJournal.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

/// The suffix of a journal the teacher discarded.
inline constexpr const char* kDiscardedJournalSuffix = "discarded";

struct InterruptedRun {
    enum class State {
        Resumable,
        Written,      // the result file of the run exists: the results were written before the end
        Empty,        // nothing to resume
        Damaged,      // kept aside
        Foreign,      // kept aside: another test's journal, or the test changed since the run began
        OtherMachine, // left alone: a shared test folder, another machine's run
        InUse,        // left alone: being written now
    };
    State state = State::Damaged;
    std::filesystem::path journal;
    std::string testSet; // the set and test it was found in (UTF-8 folder names)
    std::string testName;
    JournalReplay replay;
    std::string problem; // UTF-8: what is wrong with a damaged or foreign journal
};

/// The journals of one test folder, judged for this machine (`host`).
std::vector<InterruptedRun> FindTestJournals(const std::filesystem::path& programFolder,
                                             const std::string& setName, const std::string& testName,
                                             const std::string& host);

/// The journals of every test of every set.
std::vector<InterruptedRun> FindInterruptedRuns(const std::filesystem::path& programFolder,
                                                const std::string& host);

/// Renames a journal to "<its name>.<suffix>" (a number added when that is taken), so that it is
/// neither replayed nor lost. The new path, or the failure.
struct AsideOutcome {
    FileOutcome outcome;
    std::filesystem::path path;
};
AsideOutcome SetJournalAside(const std::filesystem::path& journal, std::string_view suffix);

/// What the teacher is told of a journal kept aside (UTF-8).
std::string journalAsideText(const InterruptedRun& run, const AsideOutcome& aside);

/// Sorts out what was found: damaged and foreign journals are kept aside (each with its report in
/// `reports`), empty ones and those of runs already written are removed. Returns the resumable
/// runs, the most recent first.
std::vector<InterruptedRun> SortOutInterruptedRuns(std::vector<InterruptedRun> found,
                                                   std::vector<std::string>& reports);

} // namespace znannia
