#pragma once
// The sounds of the demo program folder, made by our own code: short cues synthesised as wave
// files (bells and soft tones with smooth envelopes) and the start music, the Ukrainian carol
// "Щедрик" (a folk melody) in a short arrangement, as a MIDI file.
#include "platform/audio/MidiFile.h"
#include "platform/audio/WaveFile.h"

#include <string>
#include <vector>

namespace znannia::tool {

inline constexpr int kCueSampleRate = 22050;

struct SoundFile {
    std::string name; // the file name in the Sound folder
    std::string bytes;
};

/// Every cue the program plays ("Home.wav", ..., "0.wav" to "12.wav" for the grades) and
/// "Start.Mid".
std::vector<SoundFile> demoSoundSet();

/// The samples of one cue by its name (without ".wav"); empty for a name that is not a cue.
PcmSound synthesiseCue(const std::string& name);

/// The start music's score.
MidiScore startMusic();

} // namespace znannia::tool
