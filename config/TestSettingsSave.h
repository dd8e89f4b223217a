#pragma once
// Saving the settings dialog's settings of a test: config.ini written again through a temporary
// file, so that a failure leaves the previous file as it was. Lines that follow the password line
// (this program does not read them) stay after it, and a file that would not change is not
// written at all: a dialog confirmed without changes leaves config.ini byte for byte as it was.
#include "config/TestSettingsFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace znannia {

/// What saving did.
struct SettingsSaved {
    FileOutcome outcome;  // the failure's reason for the caller's message
    bool written = false; // false when the file already held these bytes
};

/// The lines after the password line of a config.ini read for N tasks, line ends included; empty
/// when there are none or reading stops before the password line.
std::string linesAfterPassword(std::string_view bytes, int taskCount, const InstallSettings& install);

/// The bytes config.ini gets for these settings over its present bytes (none when missing).
std::string composeOverPrevious(std::optional<std::string_view> previous, const TestSettings& settings,
                                int taskCount, const InstallSettings& install,
                                std::optional<int> newPassword);

/// Writes <testFolder>/Config.ini (an existing case variant of the name is reused) with
/// composeOverPrevious; nothing is written when the bytes stay the same.
SettingsSaved SaveTestSettings(const std::filesystem::path& testFolder, const TestSettings& settings,
                               int taskCount, const InstallSettings& install,
                               std::optional<int> newPassword = std::nullopt);

} // namespace znannia
