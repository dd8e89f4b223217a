#pragma once
// Wave files of 16-bit PCM samples: the program's cues are such files. `encodeWave` writes one
// (mono or interleaved stereo); `decodeWave` reads one back and says where a damaged one fails.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

/// Samples of 16-bit PCM sound, channels interleaved.
struct PcmSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

/// Loudness figures of a sound, on a 0..1 scale of the full 16-bit range.
struct Loudness {
    double peak = 0;             // largest magnitude
    double rms = 0;              // root mean square over all samples
    int clippedSamples = 0;      // samples at the extremes of the range
    double silentFraction = 1.0; // share of 10 ms blocks whose rms is below 1/1000
};

Loudness measureLoudness(const PcmSound& sound);

/// The bytes of a RIFF/WAVE file holding the samples.
std::string encodeWave(const PcmSound& sound);

struct WaveRead {
    PcmSound sound;
    std::string error; // empty when the file was read
    explicit operator bool() const { return error.empty(); }
};

/// Reads a RIFF/WAVE file of 16-bit PCM; anything else, or a truncated file, gives an error.
WaveRead decodeWave(std::string_view bytes);

} // namespace znannia
