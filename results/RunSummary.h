#pragma once
// The figures of the run on display that the general result file and the server message carry:
// name, institution (with the password in Monitoring), time used, date and time of writing, mode,
// shuffle flag, pupil, class, test name, percent correct, score and, per slot, task percent and
// answer record. The tasks follow the slots: composed order after the writer's rearrangement or
// after reading a stored run, served order after a Hint run.
#include "results/GeneralResultFile.h"
#include "results/ResultState.h"
#include "run/Session.h"

namespace znannia {

/// The summary from the session; `score` is the plain score120.
GeneralResultRun summarizeRun(const Session& session, const ResultState& result);

/// An empty class becomes " -", as the general result file and the server message carry it.
void markMissingClass(RunState& run);

/// The password as the outputs of a Monitoring run show it (the factory password when unset).
std::string passwordText(const Session& session);

} // namespace znannia
