#include "ToolCommands.h"

#include <array>

namespace znannia::tool {

// Declared by the source file of each command.

std::span<const Command> commands() {
    static const std::array<Command, 0> list{};
    return list;
}

} // namespace znannia::tool
