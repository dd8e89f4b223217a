#pragma once
// Helpers of the console tests: result messages made by the program's own message builder, for
// runs of any pupil, class, mode and score.
#include "results/ResultServerLink.h"
#include "results/ResultTestSupport.h"

#include <memory>
#include <string>

namespace znannia::console::testing {

/// One pupil's finished run of the two-task test "Алгебра" (see twoTaskRun), as its machine holds
/// it when it sends: its shown result name, written on 05.09.24 at `time`.
struct PupilRun {
    std::unique_ptr<Session> session;
    ResultState result;
};

inline PupilRun pupilRun(const std::string& pupil, const std::string& pupilClass = "",
                         WorkMode mode = WorkMode::ControlWork, int score120 = 80, int errors = 1,
                         const std::string& name = "k507", const std::string& time = "08:03:01") {
    PupilRun r{testsupport::twoTaskRun(mode), testsupport::storedState()};
    RunState& run = r.session->run;
    run.pupilName = utf8ToCp1251(pupil);
    run.pupilClass = utf8ToCp1251(pupilClass);
    run.score120 = score120;
    run.errorTotal = errors;
    r.result.shownName = name;
    r.result.time = time;
    return r;
}

/// The bytes the pupil's machine sends for the run (at the end of the run, or re-sent).
inline std::string messageOf(PupilRun& run, bool endOfRun = true) {
    return buildResultMessage(*run.session, run.result, endOfRun);
}

} // namespace znannia::console::testing
