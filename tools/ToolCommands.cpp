/*
 * Holds the table that ties the name of each command to its help text and to the function that
 * runs it. The entry functions are only declared here, and the table stores their addresses, so
 * listing the commands runs none of them. All share one signature, taking the arguments as strings
 * and returning the exit status, which lets a caller pick an entry by name and call it through
 * `run`.
 */
#include "ToolCommands.h"

#include <array>

namespace znannia::tool {

// Declared by the source file of each command.
int composeCommand(const std::vector<std::string>& args);
// A definition must match its declaration here in namespace and parameters; a different parameter
// list would be another overload, and the mismatch would show only when linking.
int inspectCommand(const std::vector<std::string>& args);
int reviewCommand(const std::vector<std::string>& args);
int monitorCommand(const std::vector<std::string>& args);
int journalCommand(const std::vector<std::string>& args);
int receiveCommand(const std::vector<std::string>& args);
int analyseCommand(const std::vector<std::string>& args);
int exportCommand(const std::vector<std::string>& args);
int decompileCommand(const std::vector<std::string>& args);
int importCommand(const std::vector<std::string>& args);
int kioskCheckCommand(const std::vector<std::string>& args);
int soundsCommand(const std::vector<std::string>& args);
int classesCommand(const std::vector<std::string>& args);

std::span<const Command> commands() {
    // Static because the returned span only points at the array, which must outlive the call. The
    // array's size is deduced from the entries, so a new command needs no count changed, just its
    // declaration and an entry. In each synopsis two blanks part the arguments from the
    // description.
    static const std::array list{
        Command{"compose", "SOURCE|SOURCEDIR TESTDIR|SETDIR [--seed N]  build test folders from test sources",
                composeCommand},
        Command{
            "import",
            "FILE TESTDIR [--format gift|aiken|moodle-xml] [--strict] [--force]  a question bank into tests",
            importCommand},
        Command{"decompile", "TESTDIR SOURCE [--force]  write a test folder back as a test source",
                decompileCommand},
        Command{"inspect", "TESTDIR [--seed N]  print the loaded test and its settings as JSON",
                inspectCommand},
        Command{"review", "TESTDIR NAME [--seed N]  print a stored run and its recomputed grade as JSON",
                reviewCommand},
        Command{"monitor", "TESTDIR [--seed N]  print the monitoring data of a test as JSON", monitorCommand},
        Command{"journal", "FILE|REZULT [--csv] [--xlsx OUT]  general result files as JSON or a gradebook",
                journalCommand},
        Command{"export", "TESTDIR [--xlsx FILE]  the stored runs of a test as a spreadsheet (CSV or XLSX)",
                exportCommand},
        Command{"analyse", "TESTDIR [--json]  item analysis of the stored runs of a test", analyseCommand},
        Command{"receive", "--port P [--listen ADDR] [--once] [--out FILE]  receive result messages",
                receiveCommand},
        Command{"kiosk-check", "[--json]  whether full-screen mode locks this machine, and what to change",
                kioskCheckCommand},
        Command{"sounds", "make FOLDER | check FOLDER [--render FILE]  write or measure a Sound folder",
                soundsCommand},
        Command{"classes", "print SCHOOL.DBS | write LIST.txt SCHOOL.DBS  print or write the class lists",
                classesCommand},
    };
    // Converts to a span without copying; it stays valid until the statics are destroyed at exit.
    return list;
}

} // namespace znannia::tool
