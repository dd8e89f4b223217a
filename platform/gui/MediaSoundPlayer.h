#pragma once
// The sound player on Qt Multimedia: plays one file at a time through the default audio output.
// A file the back end cannot decode (a MIDI file without a synthesiser) plays as silence.
#include "platform/gui/SoundPlayer.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace znannia {

class MediaSoundPlayer final : public SoundPlayer {
  public:
    MediaSoundPlayer();
    ~MediaSoundPlayer() override;

    bool open(const std::filesystem::path& file) override;
    void play() override;
    void stop() override;
    bool isPlaying() const override;

  private:
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    bool m_opened = false;
};

} // namespace znannia
