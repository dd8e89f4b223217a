#pragma once
// The program's sounds: short cues and the start music, files of the folder "Sound" beside the
// program ("<cue>.wav", "Start.Mid", names matched ignoring case), played through the main
// window's one player. Opening a file replaces whatever the player was playing. A missing file or
// the sound setting off leaves the player untouched and reports nothing.
#include "shell/MainModel.h"

#include <filesystem>
#include <string_view>

namespace znannia {

/// Sound/<name>.wav of the program folder (resolved ignoring case).
std::filesystem::path cueFile(const std::filesystem::path& programFolder, std::string_view name);

/// PlayCue(name): plays the cue when its file exists and the sound setting is on.
void PlayCue(MainModel& model, std::string_view name);

/// PlayMusic(name, play): opens Sound/<name>.Mid when it exists; then plays it (play with sound
/// on) and raises the flag, or stops the player and lowers it.
void PlayMusic(MainModel& model, std::string_view name, bool play);

/// PlayMusic(name, play) as the window's first paint leaves the event loop: the window calls
/// PlayDueMusic a turn after it. A cue or other music asked for before then first starts it, so
/// what sounds is as if it had been started at once.
void PlayMusicAfterFirstPaint(MainModel& model, std::string_view name);
void PlayDueMusic(MainModel& model);

} // namespace znannia
