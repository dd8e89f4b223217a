// znannia-tool COMMAND ...: prepares and inspects tests and results from the command line.
#include "ToolCommands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void printUsage() {
    std::fprintf(stderr, "usage: znannia-tool COMMAND [ARGS]\ncommands:\n");
    for (const znannia::tool::Command& c : znannia::tool::commands())
        std::fprintf(stderr, "  %-12s %s\n", c.name, c.synopsis);
}

} // namespace

int main(int argc, char** argv) {
    // The count is tested first, since argv[1] may be read only when an argument exists. Asking
    // for help exits with 0, giving no command with 1.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        printUsage();
        return argc < 2 ? 1 : 0;
    }
    const std::vector<std::string> args(argv + 2, argv + argc);
    // The name must match exactly; the command's own result becomes the exit code, and args holds
    // only what follows the name.
    for (const znannia::tool::Command& c : znannia::tool::commands())
        if (std::strcmp(argv[1], c.name) == 0) return c.run(args);
    std::fprintf(stderr, "znannia-tool: unknown command '%s'\n", argv[1]);
    printUsage();
    return 1;
}
