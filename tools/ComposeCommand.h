#pragma once
// znannia-tool compose SOURCE TESTDIR [--seed N]: builds a test folder from a test source
// (test.txt, config.ini when the source sets any setting, and the files the source names).
#include "platform/Random.h"

#include <filesystem>
#include <string>
#include <vector>

namespace znannia::tool {

struct ComposeOutcome {
    bool ok = false;
    std::string error; // UTF-8; names the source line ("source.txt:12: ...") where there is one
    int taskCount = 0;
};

/// Reads and checks the source and everything it names, then writes the test folder (created
/// when missing). Nothing is written when any check fails; each file is replaced whole, so a
/// failed write leaves the previous file. Files of the folder that the source does not name are
/// left alone.
ComposeOutcome composeTestFolder(const std::filesystem::path& source, const std::filesystem::path& testFolder,
                                 Random& random);

int composeCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
