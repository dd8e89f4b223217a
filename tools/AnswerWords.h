#pragma once
// What a pupil answered, in the words of the task, for a teacher's table: the options marked, the
// texts typed, the order made, the pairs chosen — not the letters the result files store.
#include "content/TaskTable.h"
#include "results/StoredRuns.h"

#include <string>

namespace znannia::tool {

/// The answer of a task of a stored run (empty for a task not answered).
std::string answerWords(const StoredTaskAnswer& answer);

/// The answer record a general result file keeps (letters, typed texts, symbols, at most 20
/// bytes), read against the task as the test holds it now.
std::string answerRecordWords(const TaskRecord& task, const std::string& record);

} // namespace znannia::tool
