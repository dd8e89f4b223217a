#pragma once
// znannia-tool inspect TESTDIR [--seed N]: loads a test as the program does when it opens it
// (the task file, then config.ini) and prints what it holds as one JSON object.
#include "Json.h"

#include "platform/Random.h"

#include <filesystem>
#include <string>
#include <vector>

namespace znannia::tool {

struct InspectOutcome {
    Json json; // result, message, title, tasks, settings
    bool refused = false;
    std::string error; // the message of a refused test (UTF-8), with the reason
};

/// Loads the test folder with `random` (pin it for a reproducible order) and describes it.
InspectOutcome inspectTestFolder(const std::filesystem::path& testFolder, Random& random);

int inspectCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
