#include "ToolCommands.h"

#include <array>

namespace znannia::tool {

// Declared by the source file of each command.
int composeCommand(const std::vector<std::string>& args);
int inspectCommand(const std::vector<std::string>& args);
int reviewCommand(const std::vector<std::string>& args);
int monitorCommand(const std::vector<std::string>& args);
int journalCommand(const std::vector<std::string>& args);
int receiveCommand(const std::vector<std::string>& args);
int kioskCheckCommand(const std::vector<std::string>& args);
int soundsCommand(const std::vector<std::string>& args);

std::span<const Command> commands() {
    static const std::array list{
        Command{"compose", "SOURCE TESTDIR [--seed N]  build a test folder from a test source",
                composeCommand},
        Command{"inspect", "TESTDIR [--seed N]  print the loaded test and its settings as JSON",
                inspectCommand},
        Command{"review", "TESTDIR NAME [--seed N]  print a stored run and its recomputed grade as JSON",
                reviewCommand},
        Command{"monitor", "TESTDIR [--seed N]  print the monitoring data of a test as JSON", monitorCommand},
        Command{"journal", "FILE [--csv]  decode a general result file (JSON, or CSV rows)", journalCommand},
        Command{"receive", "--port P [--listen ADDR] [--once] [--out FILE]  receive result messages",
                receiveCommand},
        Command{"kiosk-check", "[--json]  whether full-screen mode locks this machine, and what to change",
                kioskCheckCommand},
        Command{"sounds", "make FOLDER | check FOLDER [--render FILE]  write or measure a Sound folder",
                soundsCommand},
    };
    return list;
}

} // namespace znannia::tool
