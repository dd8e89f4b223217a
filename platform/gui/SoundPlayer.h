#pragma once
// A media player for the program's sounds: ".wav" cues and ".Mid" music, addressed by path.
// `createSoundPlayer` gives the Qt Multimedia player when the system has an audio back end, and a
// silent player otherwise, so the program runs the same without sound.
#include <filesystem>
#include <memory>

namespace znannia {

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    /// Prepares a file for playing (stops what plays); false when the file does not exist.
    virtual bool open(const std::filesystem::path& file) = 0;
    /// Plays the opened file from its start.
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

/// The Qt Multimedia player, or a silent one when the system has no audio output.
std::unique_ptr<SoundPlayer> createSoundPlayer();

} // namespace znannia
