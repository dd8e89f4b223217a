// Wave and MIDI files: what is written reads back (headers, lengths), damaged files are refused
// with the reason, and a MIDI file plays through the synthesiser into samples that are heard.
#include "platform/audio/MidiFile.h"
#include "platform/audio/MidiSynth.h"
#include "platform/audio/WaveFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>

namespace znannia {
namespace {

namespace fs = std::filesystem;

// One sine runs through the interleaved samples, so with two channels neighbouring points of it
// fall left and right in turn. The peak of 12000 stays well inside 16 bits, so nothing clips
// unless a test makes it.
PcmSound sine(int frames, int channels) {
    PcmSound s;
    s.sampleRate = 22050;
    s.channels = channels;
    for (int i = 0; i < frames * channels; ++i)
        s.samples.push_back(static_cast<std::int16_t>(std::lround(12000 * std::sin(i * 0.05))));
    return s;
}

TEST(WaveFile, WrittenSamplesReadBack) {
    for (const int channels : {1, 2}) {
        const PcmSound written = sine(2205, channels);
        const std::string bytes = encodeWave(written);
        // 44 is the 12-byte RIFF header, the 24-byte format chunk and the 8 bytes that open the
        // data chunk; two bytes follow for each sample. In stereo 4410 samples make 8864 bytes.
        EXPECT_EQ(bytes.size(), 44u + written.samples.size() * 2);
        const WaveRead read = decodeWave(bytes);
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(read.sound.sampleRate, 22050);
        EXPECT_EQ(read.sound.channels, channels);
        EXPECT_EQ(read.sound.samples, written.samples);
        // The length counts frames, not samples: 2205 / 22050 = 0.1 for mono and stereo alike.
        EXPECT_DOUBLE_EQ(read.sound.seconds(), 0.1);
    }
}

TEST(WaveFile, DamagedFilesAreRefusedWithTheReason) {
    const std::string good = encodeWave(sine(100, 1));
    std::string notPcm = good;
    // Offset 34 is the low byte of the little-endian bits-per-sample field; the high byte is
    // already 0, so 16 becomes 8.
    notPcm[34] = 8; // 8 bits per sample
    // The format chunk fills bytes 12 to 35. Moving it behind the data leaves both chunks whole,
    // so only their order can be refused.
    std::string dataFirst = good.substr(0, 12) + good.substr(36) + good.substr(12, 24);
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "not a RIFF/WAVE file"},
        {"other format", "RIFF\x04\0\0\0AVI ", "not a RIFF/WAVE file"},
        {"cut in the data", good.substr(0, good.size() - 10), "chunk \"data\" runs past the end of the file"},
        {"cut after the header", good.substr(0, 12), "no format chunk"},
        {"8-bit samples", notPcm, "not 16-bit PCM"},
        {"data before format", dataFirst, "data before the format chunk"},
    };
    for (const auto& c : cases) {
        const WaveRead read = decodeWave(c.bytes);
        EXPECT_EQ(read.error, c.error) << c.what;
    }
}

TEST(WaveFile, LoudnessTellsClippingAndSilence) {
    PcmSound s = sine(22050, 1);
    Loudness l = measureLoudness(s);
    // Levels are fractions of full scale, 32768: 12000 gives about 0.366, and a sine's rms is its
    // peak over the square root of 2, about 0.259.
    EXPECT_NEAR(l.peak, 12000 / 32768.0, 1e-3);
    EXPECT_NEAR(l.rms, 12000 / 32768.0 / std::sqrt(2.0), 2e-3);
    EXPECT_EQ(l.clippedSamples, 0);
    // The very first sample is exactly 0, yet the fraction is 0 too: a lone zero crossing does not
    // count as silence.
    EXPECT_DOUBLE_EQ(l.silentFraction, 0.0);
    // Half of the 22050 samples become zero, hence the 0.5 below. The clipped sample goes to index
    // 20000, in the half that still sounds.
    std::fill(s.samples.begin(), s.samples.begin() + 11025, 0);
    s.samples[20000] = INT16_MIN;
    l = measureLoudness(s);
    EXPECT_EQ(l.clippedSamples, 1);
    EXPECT_NEAR(l.silentFraction, 0.5, 0.01);
}

MidiScore twoBars() {
    MidiScore score;
    score.microsecondsPerQuarter = 500000; // 120 per minute
    MidiPart part{"melody", 0, 0, 100, {}};
    // Each note lasts 470 of its 480 ticks, leaving a gap of 10 before the next. The pitches climb
    // by 2 from 60 to 70, then start over at 60.
    for (int i = 0; i < 8; ++i) // eight quarter notes, C major upwards
        part.notes.push_back({i * 480, 470, 60 + (i * 2 % 12), 90});
    score.parts = {part};
    return score;
}

TEST(MidiFile, WrittenScoreReadsBackWithItsLength) {
    const std::string bytes = encodeMidi(twoBars());
    ASSERT_EQ(bytes.substr(0, 4), "MThd");
    const MidiSummary s = readMidiSummary(bytes);
    ASSERT_TRUE(s) << s.error;
    EXPECT_EQ(s.format, 1);
    EXPECT_EQ(s.tracks, 2); // the tempo track and the part
    EXPECT_EQ(s.ticksPerQuarter, 480);
    EXPECT_EQ(s.notes, 8);
    // The last tick is the end of the last note, 3830, not the bar line at 3840. At 480 ticks per
    // half second that is 3830 / 960, about 3.99 seconds.
    EXPECT_EQ(s.lastTick, 7 * 480 + 470);
    EXPECT_NEAR(s.seconds, (7 * 480 + 470) / 960.0, 1e-9);
}

TEST(MidiFile, DamagedFilesAreRefusedWithTheReason) {
    const std::string good = encodeMidi(twoBars());
    // The search starts past the 14-byte file header and the 8-byte head of the first track, so it
    // cannot find the first "MTrk" again.
    const std::size_t secondTrack = good.find("MTrk", 14 + 8);
    std::string noEnd = good.substr(0, good.size() - 4); // the end-of-track event is gone
    // The track's length is big-endian in bytes 4 to 7 of its head. Its low byte drops by the 4
    // bytes cut off, so the length still fits the file and the reader gets as far as missing the
    // end event; otherwise it would report a track running past the end.
    const std::uint32_t shorter = static_cast<std::uint8_t>(noEnd[secondTrack + 7]) - 4;
    noEnd[secondTrack + 7] = static_cast<char>(shorter);
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "not a standard MIDI file"},
        {"a wave file", "RIFF....WAVEfmt ", "not a standard MIDI file"},
        {"no tracks declared", std::string("MThd\0\0\0\x06\0\x01\0\0\x01\xE0", 14), "bad header"},
        {"second track missing", good.substr(0, secondTrack), "track 2 missing"},
        {"cut in a track", good.substr(0, good.size() - 10), "track 2 runs past the end of the file"},
        {"track without its end", noEnd, "track 2: track without its end"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readMidiSummary(c.bytes).error, c.error) << c.what;
}

TEST(MidiSynth, AMidiFilePlaysThroughTheSynthesiserIntoHeardSamples) {
    const std::optional<fs::path> font = findGeneralMidiSoundFont();
    ASSERT_TRUE(font) << "no General MIDI sound font: scripts/install-deps installs one";
    const fs::path file = fs::temp_directory_path() / ("znannia-synth-" + std::to_string(::getpid()) + ".mid");
    // The temporary stream is flushed and closed at the end of this statement, so the synthesiser
    // finds the whole file. The process number in its name keeps test runs side by side apart.
    std::ofstream(file, std::ios::binary) << encodeMidi(twoBars());
    const std::optional<PcmSound> music = renderMidiFile(file, *font, 22050);
    // Removed before the assertion, which would leave the test and the file behind on failure.
    fs::remove(file);
    ASSERT_TRUE(music);
    EXPECT_EQ(music->channels, 2);
    // Four seconds of notes, then their release.
    EXPECT_GT(music->seconds(), 3.9);
    EXPECT_LT(music->seconds(), 8.0);
    const Loudness l = measureLoudness(*music);
    EXPECT_GT(l.rms, 0.01);
    EXPECT_EQ(l.clippedSamples, 0);
    EXPECT_LT(l.silentFraction, 0.2);
}

TEST(MidiSynth, WhatItCannotPlayGivesNothing) {
    const std::optional<fs::path> font = findGeneralMidiSoundFont();
    ASSERT_TRUE(font);
    const fs::path notMidi = fs::temp_directory_path() / ("znannia-synth-" + std::to_string(::getpid()) + ".wav");
    // The file is a sound wave file, so it is refused for its kind and not for damage.
    std::ofstream(notMidi, std::ios::binary) << encodeWave(sine(100, 1));
    EXPECT_FALSE(renderMidiFile(notMidi, *font));
    EXPECT_FALSE(renderMidiFile(notMidi.parent_path() / "no such.mid", *font));
    fs::remove(notMidi);
    MidiSynth noFont("/no/such/font.sf2", 22050);
    EXPECT_FALSE(noFont.ready());
    EXPECT_FALSE(noFont.start(notMidi));
}

} // namespace
} // namespace znannia
