#pragma once
// The program folder a window benchmark runs over: under the temporary folder, with one test
// "Base_M/Set/Test" composed from the benchmark's tasks, the appearance in full screen.
#include "config/DecorSettings.h"
#include "config/InstallSettings.h"
#include "config/TestSettingsFile.h"
#include "content/TestComposer.h"
#include "platform/Random.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace znannia::bench {

/// Writes the folder "znannia-bench-<name>-<pid>" afresh and returns it; `decor` and `settings`
/// change the appearance and the test's settings from their defaults before they are written.
inline std::filesystem::path writeProgramFolder(const std::string& name,
                                                const std::vector<ComposedTask>& tasks,
                                                const std::function<void(DecorSettings&)>& decor = {},
                                                const std::function<void(TestSettings&)>& settings = {}) {
    namespace fs = std::filesystem;
    const fs::path f =
        fs::temp_directory_path() / ("znannia-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(f);
    const fs::path test = f / "Base_M" / "Set" / "Test";
    fs::create_directories(test);
    fs::create_directories(f / "Decor");
    const InstallSettings install;
    DecorSettings d = startupDecorSettings(install, "Set");
    d.fullScreen = true;
    if (decor) decor(d);
    WriteDecorSettings(f / "Decor" / "decorM.ini", d);
    Random random;
    random.seed(1);
    std::ofstream(test / "test.txt", std::ios::binary)
        << composeTestFile("Bench", tasks, install, random).bytes;
    const int count = static_cast<int>(tasks.size());
    TestSettings s = defaultTestSettings(count, install);
    if (settings) settings(s);
    WriteTestSettings(test, s, count, install);
    return f;
}

} // namespace znannia::bench
