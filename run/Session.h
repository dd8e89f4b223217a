#pragma once
// Session: the domain state of the open test and its run, owned by the main window's model object
// for the program's whole life. A plain aggregate: every operation on it is a free procedure
// (OpenTest, StartRun, EvaluateAnswer, ...) that takes it by reference and returns what the
// windows must show. Nothing here paints, waits or owns a timer.
#include "config/InstallSettings.h"
#include "config/TestSettings.h"
#include "content/TaskTable.h"
#include "content/TestPackage.h"
#include "platform/Random.h"
#include "run/RunState.h"
#include "run/formats/matching/MatchingChoice.h"
#include "run/formats/restoration/RestorationState.h"
#include "run/formats/sequence/SequencePick.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>

namespace znannia {

inline constexpr const char* kNoTestFolder = "c"; // the current test folder when none is open

/// The test package state: which set is current, its tests, and which test is open. Folder and
/// test names are UTF-8 (file-system names).
struct TestPackageState {
    std::string currentSet;                          // "Нема тестів" when the set has none
    std::array<std::string, kListedTests + 1> tests; // 0..20 as the list is cleared; first 20 used
    std::string currentFolder = kNoTestFolder;       // full path with a trailing '/', or "c"
    std::string previousFolder = kNoTestFolder;      // currentFolder before the last OpenTest
    std::string currentTestName;                     // the open test's folder name

    bool testOpen() const { return currentFolder != kNoTestFolder; }
};

struct Session {
    // The open test.
    TaskTable tasks;
    TestSettings settings;
    TestPackageState package;
    std::filesystem::path programFolder; // the current directory at start-up

    // The run.
    RunState run;

    // Installation constants and the program's one random generator.
    InstallSettings install;
    Random random;

    // Result file naming.
    std::string resultName;      // the interactive result file name drawn at opening, e.g. "Y507"
    char monitoringLetter = 'A'; // first letter of Monitoring result names
    std::string reviewFileName;  // the stored run on review, empty when none

    // Flags the opening, the run and the windows share.
    bool testLoaded = false;          // a test is open and its run not yet closed
    bool resultsOnShow = false;       // a finished run's results are shown (live indexing)
    bool endScreenShown = false;      // the presentation found the end and showed it
    bool endAnimationRunning = false; // the mode sign turns after the run, waiting for a click
    bool answerAreaEnabled = false;   // the answer area takes clicks
    int announcementShowings = 0;     // showings of Anons.bmp since the counter was reset

    // The input state of the task being answered (reset when a task is presented).
    SequencePick sequence;
    MatchingChoice matching;
    RestorationState restoration;

    /// The time limit in seconds. A hand-edited config.ini may hold any number of minutes; the
    /// seconds are kept within half the int range, so the margins the run takes off still fit.
    int timeLimitSeconds() const {
        return static_cast<int>(std::clamp(settings.timeLimit * 60LL, static_cast<long long>(INT_MIN / 2),
                                           static_cast<long long>(INT_MAX / 2)));
    }
    WorkMode mode() const { return run.workMode(); }
    TaskRecord& current() { return tasks[run.position]; }
    const TaskRecord& current() const { return tasks[run.position]; }
};

} // namespace znannia
