#pragma once
// znannia-tool review TESTDIR NAME [--seed N]: reads the stored run NAME of a test as the program
// does for review (the test loaded first) and prints its header, served order, stored task
// slots and the figures recomputed from them as one JSON object.
#include "Json.h"

#include "platform/Random.h"

#include <filesystem>
#include <string>
#include <vector>

namespace znannia::tool {

struct ReviewOutcome {
    Json json;
    bool refused = false;
    std::string error; // UTF-8, for stderr
};

/// NAME may carry the extension ".rez" in any letter case.
ReviewOutcome reviewStoredRun(const std::filesystem::path& testFolder, const std::string& name,
                              Random& random);

int reviewCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
