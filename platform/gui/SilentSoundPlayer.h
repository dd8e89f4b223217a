#pragma once
// The sound player of a system without audio: it accepts files and plays nothing.
#include "platform/gui/SoundPlayer.h"

namespace znannia {

class SilentSoundPlayer final : public SoundPlayer {
  public:
    bool open(const std::filesystem::path& file) override { return std::filesystem::exists(file); }
    void play() override {}
    void stop() override {}
    bool isPlaying() const override { return false; }
};

} // namespace znannia
