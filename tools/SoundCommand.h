#pragma once
// znannia-tool sounds make FOLDER: writes the demo's sound set (every cue as a wave file and the
// start music as a MIDI file) into FOLDER.
// znannia-tool sounds check FOLDER [--render FILE]: reads every ".wav" and ".mid" file of FOLDER
// and prints, per file, its length and loudness as JSON; MIDI files are played through the
// synthesiser to measure them (--render also writes that music as a wave file).
#include "ResultToolSupport.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace znannia::tool {

/// Writes the sound set; refused when a file cannot be written.
CommandOutcome makeSoundSet(const std::filesystem::path& folder);

/// Measures the sounds of a folder; a file that does not parse is listed with its error and makes
/// the command refuse. `rendered` receives the wave file of the (last) MIDI file when given.
CommandOutcome checkSoundFolder(const std::filesystem::path& folder,
                                const std::optional<std::filesystem::path>& rendered);

int soundsCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
