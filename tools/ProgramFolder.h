#pragma once
// Where the tool finds the installation a test folder belongs to. The program works in its
// program folder, whose Base_M holds the test sets; the tool is given a test folder and works out
// the program folder from it, so that it uses the same installation constants (Decor/install.ini)
// as the program that will open the test.
#include "config/InstallSettings.h"

#include <filesystem>

namespace znannia::tool {

/// The program folder of <program>/Base_M/<set>/<test> (Base_M matched ignoring case); the
/// current directory for a test folder that does not sit in a test base.
std::filesystem::path programFolderFor(const std::filesystem::path& testFolder);

/// The installation settings of that program folder; defaults when it has no install.ini.
InstallSettings installSettingsFor(const std::filesystem::path& testFolder);

} // namespace znannia::tool
