#pragma once
// What the commands of znannia-tool share: the outcome a command prints and its refusal, cp1251
// texts as JSON, loading a test as the program opens it before a stored run or the monitoring file
// is read, and flags without a value.
#include "Json.h"

#include "config/TestSettings.h"
#include "content/TaskTable.h"
#include "content/TestFile.h"
#include "platform/Random.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace znannia::tool {

/// A test loaded from its folder: test.txt, then config.ini for a test with tasks.
struct LoadedTest {
    InstallSettings install;
    std::unique_ptr<TaskTable> table = std::make_unique<TaskTable>();
    TestSettings settings;
    LoadResult load;
    std::string error; // UTF-8: why the test cannot be used; empty when it loaded
};
/// Loads the test folder with `random` (pin it for a reproducible order).
LoadedTest loadTestFolder(const std::filesystem::path& testFolder, Random& random);

/// What a command prints: its JSON (null when nothing is printed) and, when it refuses its
/// input, the reason for stderr (UTF-8).
struct CommandOutcome {
    Json json;
    bool refused = false;
    std::string error;
};

/// Prints the outcome (JSON on stdout, the reason on stderr) and returns the exit status.
int printOutcome(const CommandOutcome& outcome);

/// A cp1251 text as a JSON string.
Json cpText(const std::string& cp1251);

/// Removes every `flag` from the arguments; true when there was one.
bool takeFlag(std::vector<std::string>& args, const std::string& flag);

/// Prints a refusal on stderr: "znannia-tool COMMAND: why" and the usage line.
int refuse(const char* command, const std::string& why, const char* usage);

} // namespace znannia::tool
