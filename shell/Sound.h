#pragma once
// Playing the program's sounds through the main window's one player (shell/SoundCues.h). Opening
// a file replaces whatever the player was playing. A missing file or the sound setting off leaves
// the player untouched and reports nothing.
#include <string_view>

namespace znannia {

struct MainModel;

/// PlayCue(name): plays the cue when its file exists and the sound setting is on.
void PlayCue(MainModel& model, std::string_view name);

/// PlayMusic(name, play): opens Sound/<name>.Mid when it exists; then plays it (play with sound
/// on) and raises the flag, or stops the player and lowers it.
void PlayMusic(MainModel& model, std::string_view name, bool play);

} // namespace znannia
