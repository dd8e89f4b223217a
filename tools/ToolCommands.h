#pragma once
// The commands of znannia-tool. Each lives in its own source file and is listed in commands().
// Exit status: 0 on success, 1 on a refused input (message on stderr).
#include <span>
#include <string>
#include <vector>

namespace znannia::tool {

struct Command {
    const char* name;
    const char* synopsis;
    int (*run)(const std::vector<std::string>& args);
};

/// Every command, in the order the usage text lists them.
std::span<const Command> commands();

} // namespace znannia::tool
