#pragma once
// The sound player on Qt Multimedia: one file at a time through the default audio output. Wave
// files (and whatever else the media back end decodes) play through the media player; MIDI files
// are rendered by the synthesiser with the system's General MIDI sound font and fed to an audio
// sink. Opening a file stops whatever was playing. Without a sound font MIDI files play as
// silence; nothing is reported.
#include "platform/gui/SoundPlayer.h"

#include <memory>

class QAudioOutput;
class QAudioSink;
class QMediaPlayer;

namespace znannia {

class MidiSynth;
class MidiPullDevice;

class MediaSoundPlayer final : public SoundPlayer {
  public:
    MediaSoundPlayer();
    ~MediaSoundPlayer() override;

    bool open(const std::filesystem::path& file) override;
    void play() override;
    void stop() override;
    bool isPlaying() const override;

  private:
    enum class Opened { Nothing, Media, Midi };
    bool prepareMidi();

    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<MidiSynth> m_synth; // made at the first MIDI file
    std::unique_ptr<MidiPullDevice> m_midiSource;
    std::unique_ptr<QAudioSink> m_sink;
    bool m_midiUnavailable = false; // no sound font or no suitable output format
    std::filesystem::path m_file;
    Opened m_opened = Opened::Nothing;
};

} // namespace znannia
