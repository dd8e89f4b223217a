#pragma once
// MIDI music through a software synthesiser with a General MIDI sound font: `MidiSynth` renders a
// MIDI file into 16-bit stereo samples block by block (the player pulls them as the sound device
// asks), and `renderMidiFile` renders a whole file at once.
#include "platform/audio/WaveFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace znannia {

/// The General MIDI sound font of the system: the synthesiser's configured default when it
/// exists, else the first of the fonts Debian's sound-font packages install; none when absent.
std::optional<std::filesystem::path> findGeneralMidiSoundFont();

class MidiSynth {
  public:
    /// A synthesiser at the sample rate with the sound font loaded; `ready()` is false when the
    /// font cannot be loaded.
    MidiSynth(const std::filesystem::path& soundFont, int sampleRate);
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    bool ready() const;
    int sampleRate() const { return m_sampleRate; }

    /// Starts a file from its beginning (what played before is silenced); false when it is not a
    /// MIDI file the synthesiser reads.
    bool start(const std::filesystem::path& midiFile);
    /// Silences the synthesiser and forgets the file.
    void stop();
    /// Whether the file still plays or its last notes still sound.
    bool playing() const;

    /// Renders the next frames (two samples each, left and right) into `out`; returns the frames
    /// written, fewer than asked (down to 0) once the music and its last notes' sound are over.
    int render(std::span<std::int16_t> out);

  private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
    int m_sampleRate;
};

/// The whole file as stereo samples; nullopt when the sound font or the file cannot be used.
std::optional<PcmSound> renderMidiFile(const std::filesystem::path& midiFile,
                                       const std::filesystem::path& soundFont, int sampleRate = 44100);

} // namespace znannia
