/*
 * Finds the program folder by going up the test folder's path, without requiring the folder to
 * exist, and reads the installation settings there.
 */
#include "ProgramFolder.h"

#include "content/TestPackage.h"
#include "platform/FileLookup.h"

namespace znannia::tool {

std::filesystem::path programFolderFor(const std::filesystem::path& testFolder) {
    std::filesystem::path test = std::filesystem::absolute(testFolder).lexically_normal();
    if (!test.has_filename()) test = test.parent_path(); // a trailing separator
    // For /p/Base_M/set/test, base is /p/Base_M and the result is /p.
    const std::filesystem::path base = test.parent_path().parent_path();
    if (sameNameIgnoringCase(base.filename().string(), kTestBaseFolder)) return base.parent_path();
    return std::filesystem::current_path();
}

InstallSettings installSettingsFor(const std::filesystem::path& testFolder) {
    return ReadInstallSettings(programFolderFor(testFolder));
}

} // namespace znannia::tool
