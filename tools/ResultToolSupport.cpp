/*
 * Shared steps of the tool's commands: loading a test with its settings, printing an outcome, and
 * handling flags and refusals. The installation settings are read first, because both the test
 * file and the test settings are read with them.
 */
#include "ResultToolSupport.h"

#include "ProgramFolder.h"

#include "config/TestSettingsFile.h"
#include "platform/Cp1251.h"

#include <algorithm>
#include <cstdio>

namespace znannia::tool {

LoadedTest loadTestFolder(const std::filesystem::path& testFolder, Random& random) {
    LoadedTest test;
    test.install = installSettingsFor(testFolder);
    test.load = LoadTestFile(testFolder / "test.txt", test.install, *test.table, random);
    // Either branch fills settings, so they are usable even when `error` is set below.
    if (test.load.result > 1)
        test.settings = ReadTestSettings(testFolder, test.load.taskCount(), test.install).settings;
    else
        test.settings = defaultTestSettings(0, test.install);
    if (!test.load.accepted()) {
        test.error = cp1251ToUtf8(loadMessageText(test.load.message));
        if (!test.load.detail.empty()) test.error += " (" + test.load.detail + ")";
    }
    return test;
}

int printOutcome(const CommandOutcome& outcome) {
    // The JSON is printed even for a refused outcome that has some; a null one prints nothing.
    if (!outcome.json.isNull()) std::fputs(outcome.json.dump().c_str(), stdout);
    if (!outcome.refused) return 0;
    std::fprintf(stderr, "%s\n", outcome.error.c_str());
    return 1;
}

Json cpText(const std::string& cp1251) {
    return Json(cp1251ToUtf8(cp1251));
}

bool takeFlag(std::vector<std::string>& args, const std::string& flag) {
    const auto before = args.size();
    // Removes every occurrence, so a repeated flag leaves nothing behind for parseCommandLine.
    args.erase(std::remove(args.begin(), args.end(), flag), args.end());
    return args.size() != before;
}

int refuse(const char* command, const std::string& why, const char* usage) {
    std::fprintf(stderr, "znannia-tool %s: %s\nusage: znannia-tool %s\n", command, why.c_str(), usage);
    return 1;
}

} // namespace znannia::tool
