#include "SoundSet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>

namespace znannia::tool {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kPeak = 0.7; // every cue is scaled to this peak (about -3 dB)
constexpr double kEdgeFade = 0.004;

/// The frequency of a MIDI key number (69 = A4 = 440 Hz).
double frequency(int key) {
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

enum class Timbre {
    Bell, // struck: bright partials that die away faster than the fundamental
    Soft, // a round tone with a gentle attack
    Tick, // a very short high click
};

struct Tone {
    double start;  // seconds
    double length; // seconds until the sound has died away
    int key;
    double level; // 0..1 before the cue is scaled
    Timbre timbre;
};

/// Mixes the tones into one buffer and scales it to the cue peak.
PcmSound mix(const std::vector<Tone>& tones) {
    double total = 0;
    for (const Tone& t : tones)
        total = std::max(total, t.start + t.length);
    const auto frames = static_cast<std::size_t>(std::ceil(total * kCueSampleRate));
    std::vector<double> buffer(frames, 0.0);
    for (const Tone& t : tones) {
        const double f = frequency(t.key);
        const auto first = static_cast<std::size_t>(t.start * kCueSampleRate);
        const auto count = static_cast<std::size_t>(t.length * kCueSampleRate);
        for (std::size_t i = 0; i < count && first + i < frames; ++i) {
            const double time = static_cast<double>(i) / kCueSampleRate;
            const double phase = 2 * kPi * f * time;
            const double fadeOut = std::min(1.0, (t.length - time) / 0.03); // no click at the end
            double v = 0;
            switch (t.timbre) {
            case Timbre::Bell: {
                const double attack = std::min(1.0, time / 0.003);
                const double decay = std::exp(-time * 4.0 / t.length);
                v = attack * decay *
                    (std::sin(phase) + 0.45 * std::exp(-time * 6) * std::sin(2.0 * phase) +
                     0.25 * std::exp(-time * 10) * std::sin(3.01 * phase) +
                     0.12 * std::exp(-time * 16) * std::sin(4.2 * phase));
                break;
            }
            case Timbre::Soft: {
                const double attack = std::min(1.0, time / 0.02);
                const double decay = std::exp(-time * 2.5 / t.length);
                v = attack * decay * (std::sin(phase) + 0.2 * std::sin(2.0 * phase) + 0.05 * std::sin(3.0 * phase));
                break;
            }
            case Timbre::Tick: {
                v = std::exp(-time * 400) * std::sin(phase);
                break;
            }
            }
            buffer[first + i] += t.level * fadeOut * v;
        }
    }
    double peak = 0;
    for (const double v : buffer)
        peak = std::max(peak, std::abs(v));
    PcmSound sound;
    sound.sampleRate = kCueSampleRate;
    sound.channels = 1;
    sound.samples.resize(frames);
    const double gain = peak > 0 ? kPeak / peak : 0;
    const auto fade = static_cast<std::size_t>(kEdgeFade * kCueSampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        double edge = 1.0;
        if (i < fade) edge = static_cast<double>(i) / fade;
        if (frames - i < fade) edge = static_cast<double>(frames - i) / fade;
        sound.samples[i] = static_cast<std::int16_t>(std::lround(buffer[i] * gain * edge * 32767.0));
    }
    return sound;
}

/// Notes one after another at a fixed step, each ringing for `ring` seconds.
std::vector<Tone> run(std::initializer_list<int> keys, double step, double ring, Timbre timbre,
                      double start = 0, double level = 1.0) {
    std::vector<Tone> tones;
    double at = start;
    for (const int k : keys) {
        tones.push_back({at, ring, k, level, timbre});
        at += step;
    }
    return tones;
}

std::vector<Tone> operator+(std::vector<Tone> a, const std::vector<Tone>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Keys: C4 = 60.
constexpr int D4 = 62, F4 = 65, G4 = 67, A4 = 69;
constexpr int C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, B5 = 83;
constexpr int C6 = 84, E6 = 88, G6 = 91;

/// The grade cues rise with the grade: longer, higher and brighter runs for better grades.
std::vector<Tone> gradeTones(int grade) {
    if (grade <= 3) {
        // A calm, low phrase: no alarm for a poor grade.
        const int lift = grade;
        return run({A4 + lift, F4 + lift}, 0.22, 0.9, Timbre::Soft);
    }
    if (grade <= 6) {
        const int lift = grade - 4;
        return run({C5 + lift, E5 + lift, G5 + lift}, 0.15, 0.8, Timbre::Bell);
    }
    if (grade <= 9) {
        const int lift = grade - 7;
        return run({C5 + lift, E5 + lift, G5 + lift, C6 + lift}, 0.12, 0.9, Timbre::Bell);
    }
    const int lift = grade - 10;
    return run({C5 + lift, E5 + lift, G5 + lift, C6 + lift}, 0.1, 0.7, Timbre::Bell) +
           run({C5 + lift, E5 + lift, G5 + lift, C6 + lift, E6 + lift}, 0.0, 1.3, Timbre::Bell, 0.42, 0.6);
}

std::vector<Tone> cueTones(const std::string& name) {
    if (name == "Home") return run({C5, E5, G5, C6}, 0.11, 0.8, Timbre::Bell);
    if (name == "Next") return run({G5, C6}, 0.07, 0.25, Timbre::Bell, 0, 0.8);
    if (name == "see") return run({E5, A5}, 0.18, 0.6, Timbre::Bell);
    if (name == "time")
        return run({B5, B5, B5}, 0.16, 0.05, Timbre::Tick) + run({A4, A4}, 0.3, 0.9, Timbre::Bell, 0.5);
    if (name == "test") return run({C5, E5, G5}, 0.12, 0.7, Timbre::Bell) +
                                run({C5, E5, G5, C6}, 0.0, 1.2, Timbre::Bell, 0.36, 0.7);
    if (name == "Break") return run({G4, D4}, 0.25, 0.7, Timbre::Soft);
    if (name == "Return") return run({E5, D5, C5}, 0.16, 0.55, Timbre::Soft);
    if (name == "Last") return run({F4, A4, C5}, 0.0, 1.0, Timbre::Bell);
    if (name == "Dia") return run({C6, E6, G6, E6}, 0.05, 0.45, Timbre::Bell, 0, 0.6);
    if (name == "end") return run({C5, G5}, 0.2, 0.5, Timbre::Soft);
    if (!name.empty() && name.size() <= 2 && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        const int grade = std::stoi(name);
        if (grade <= 12) return gradeTones(grade);
    }
    return {};
}

constexpr const char* kCueNames[] = {"Home", "Next", "see", "time", "test", "Break", "Return", "Last", "Dia", "end"};
constexpr int kHighestGrade = 12;

} // namespace

PcmSound synthesiseCue(const std::string& name) {
    const std::vector<Tone> tones = cueTones(name);
    return tones.empty() ? PcmSound{} : mix(tones);
}

MidiScore startMusic() {
    // 3/4 at a lively pace: one bar is 1.2 seconds.
    MidiScore score;
    score.ticksPerQuarter = 480;
    score.microsecondsPerQuarter = 400000;
    score.beatsPerBar = 3;
    score.beatUnit = 4;
    constexpr int q = 480, e = 240, bar = 3 * q;
    constexpr int bars = 12;
    // G minor: the carol's four-note figure, B♭ A B♭ G, every bar.
    constexpr int G2 = 43, D3 = 50, Eb3 = 51, F3 = 53, G3 = 55, Bb3 = 58, Bb4 = 70;

    MidiPart bells{"Щедрик", 0, 8, 110, {}}; // celesta
    for (int b = 0; b < bars; ++b) {
        const int at = b * bar;
        const int v = b < 4 ? 84 : 76;
        bells.notes.push_back({at, q, Bb4, v});
        bells.notes.push_back({at + q, e, A4, v - 8});
        bells.notes.push_back({at + q + e, e, Bb4, v - 8});
        bells.notes.push_back({at + 2 * q, q, G4, v - 4});
    }
    bells.notes.push_back({bars * bar, 3 * q, G4, 80});

    // From the fifth bar the strings hold the falling bass, G F E♭ D, twice.
    MidiPart strings{"Струнні", 1, 48, 82, {}};
    constexpr int bass[] = {G3, F3, Eb3, D3};
    for (int b = 4; b < bars; ++b)
        strings.notes.push_back({b * bar, bar - 10, bass[(b - 4) % 4], 64});
    for (const int k : {G2, G3, Bb3, D4})
        strings.notes.push_back({bars * bar, 3 * q, k, 60});

    // From the ninth bar a flute sings the line above: D C B♭-C-B♭ A, then the closing G.
    MidiPart flute{"Флейта", 2, 73, 90, {}};
    const int top = 8 * bar;
    flute.notes = {{top, bar - 20, D5, 78},
                   {top + bar, bar - 20, C5, 74},
                   {top + 2 * bar, q, Bb4, 74},
                   {top + 2 * bar + q, q, C5, 74},
                   {top + 2 * bar + 2 * q, q - 20, Bb4, 72},
                   {top + 3 * bar, bar - 20, A4, 72},
                   {bars * bar, 3 * q, G5, 70}};
    score.parts = {bells, strings, flute};
    return score;
}

std::vector<SoundFile> demoSoundSet() {
    std::vector<SoundFile> files;
    for (const char* cue : kCueNames)
        files.push_back({std::string(cue) + ".wav", encodeWave(synthesiseCue(cue))});
    for (int g = 0; g <= kHighestGrade; ++g)
        files.push_back({std::to_string(g) + ".wav", encodeWave(synthesiseCue(std::to_string(g)))});
    files.push_back({"Start.Mid", encodeMidi(startMusic())});
    return files;
}

} // namespace znannia::tool
