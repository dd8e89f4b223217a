#pragma once
// The program's one sound player and what it plays: short cues and the start music, files of the
// folder "Sound" beside the program ("<cue>.wav", "Start.Mid", names matched ignoring case).
// PlayCue and PlayMusic (shell/Sound.h) play them.
#include "platform/gui/SoundPlayer.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace znannia {

/// The one player and the music-playing flag.
struct SoundCues {
    SoundCues();

    std::unique_ptr<SoundPlayer> player; // silent until the window gives it the system's
    bool musicPlaying = false;           // raised by PlayMusic(play), lowered by PlayMusic(stop)
};

/// Sound/<name>.wav of the program folder (resolved ignoring case).
std::filesystem::path cueFile(const std::filesystem::path& programFolder, std::string_view name);

/// Sound/<name>.Mid of the program folder (resolved ignoring case).
std::filesystem::path musicFile(const std::filesystem::path& programFolder, std::string_view name);

} // namespace znannia
