#pragma once
// znannia-tool monitor TESTDIR [--seed N]: the monitoring data of a test (its Monitor.dm read
// against the loaded test and its result files) as one JSON object: runs, taskAverages, bands,
// averageGrade.
#include "ResultToolSupport.h"

#include "platform/Random.h"

#include <filesystem>
#include <string>
#include <vector>

namespace znannia::tool {

/// Loads the test folder with `random` (pin it for a reproducible order) and describes its
/// monitoring data.
CommandOutcome monitorTestFolder(const std::filesystem::path& testFolder, Random& random);

int monitorCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
