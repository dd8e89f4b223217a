#pragma once
// znannia-tool inspect TESTDIR [--seed N]: loads a test as the program does when it opens it
// (the task file, then config.ini) and prints what it holds as one JSON object.
#include "ResultToolSupport.h"

#include "platform/Random.h"

#include <filesystem>
#include <string>
#include <vector>

namespace znannia::tool {

/// Loads the test folder with `random` (pin it for a reproducible order) and describes it: the
/// JSON holds result, message, title, tasks and settings; a refused test's error is its message
/// with the reason.
CommandOutcome inspectTestFolder(const std::filesystem::path& testFolder, Random& random);

int inspectCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
