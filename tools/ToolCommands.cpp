#include "ToolCommands.h"

#include <array>

namespace znannia::tool {

// Declared by the source file of each command.
int composeCommand(const std::vector<std::string>& args);
int inspectCommand(const std::vector<std::string>& args);

std::span<const Command> commands() {
    static const std::array list{
        Command{"compose", "SOURCE TESTDIR [--seed N]  build a test folder from a test source",
                composeCommand},
        Command{"inspect", "TESTDIR [--seed N]  print the loaded test and its settings as JSON",
                inspectCommand},
    };
    return list;
}

} // namespace znannia::tool
