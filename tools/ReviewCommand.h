#pragma once
// znannia-tool review TESTDIR NAME [--seed N]: reads the stored run NAME of a test as the program
// does for review (the test loaded first) and prints its header, served order, stored task
// slots and the figures recomputed from them as one JSON object.
#include "ResultToolSupport.h"

#include "platform/Random.h"

#include <filesystem>
#include <string>
#include <vector>

namespace znannia::tool {

/// NAME may carry the extension ".rez" in any letter case.
CommandOutcome reviewStoredRun(const std::filesystem::path& testFolder, const std::string& name,
                               Random& random);

int reviewCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
