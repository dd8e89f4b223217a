#pragma once
// The main window's one media player and the music-playing flag (the cues: SoundCues.h).
#include "platform/gui/SilentSoundPlayer.h"
#include "platform/gui/SoundPlayer.h"

#include <memory>
#include <string>

namespace znannia {

struct SoundState {
    /// Silent until the window gives it the system's.
    std::unique_ptr<SoundPlayer> player = std::make_unique<SilentSoundPlayer>();
    bool musicPlaying = false; // raised by PlayMusic(play), lowered by PlayMusic(stop)
    /// Music asked for before the first frame: it starts a turn of the event loop after the first
    /// paint (opening it loads the synthesiser), or at once when anything else sounds before.
    std::string dueMusic;
};

} // namespace znannia
