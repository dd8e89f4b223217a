// The demo's sounds: every cue the program plays is made, each a short wave file that is heard
// and not clipped, the start music a MIDI file that the synthesiser plays; the demo program
// folder carries them all; "sounds check" measures a folder and names a damaged file.
#include "ToolTestSupport.h"

#include "tools/SoundSet.h"

#include "platform/audio/MidiFile.h"
#include "platform/audio/WaveFile.h"

#include <QJsonArray>

#include <set>

namespace znannia::tool::testing {
namespace {

// Every cue the run plays, with the grade sounds of a 12-point scale.
const std::set<std::string> kProgramSounds = {
    "Home.wav", "Next.wav", "see.wav", "time.wav", "test.wav", "Break.wav", "Return.wav", "Last.wav",
    "Dia.wav",  "end.wav",  "0.wav",   "1.wav",    "2.wav",    "3.wav",     "4.wav",      "5.wav",
    "6.wav",    "7.wav",    "8.wav",   "9.wav",    "10.wav",   "11.wav",    "12.wav",     "Start.Mid"};

TEST(SoundSet, EveryCueIsAShortHeardWaveAndTheMusicAMidiFile) {
    std::set<std::string> names;
    for (const SoundFile& f : demoSoundSet()) {
        names.insert(f.name);
        if (f.name == "Start.Mid") {
            const MidiSummary midi = readMidiSummary(f.bytes);
            ASSERT_TRUE(midi) << midi.error;
            EXPECT_EQ(midi.format, 1);
            EXPECT_EQ(midi.tracks, 4);
            EXPECT_GT(midi.notes, 50);
            EXPECT_GT(midi.seconds, 10.0);
            EXPECT_LT(midi.seconds, 25.0);
            continue;
        }
        const WaveRead wave = decodeWave(f.bytes);
        ASSERT_TRUE(wave) << f.name << ": " << wave.error;
        EXPECT_EQ(wave.sound.channels, 1) << f.name;
        EXPECT_EQ(wave.sound.sampleRate, kCueSampleRate) << f.name;
        EXPECT_GT(wave.sound.seconds(), 0.2) << f.name;
        EXPECT_LT(wave.sound.seconds(), 2.0) << f.name;
        const Loudness l = measureLoudness(wave.sound);
        EXPECT_NEAR(l.peak, 0.7, 0.01) << f.name;
        EXPECT_GT(l.rms, 0.05) << f.name;
        EXPECT_EQ(l.clippedSamples, 0) << f.name;
        EXPECT_LT(l.silentFraction, 0.3) << f.name;
    }
    EXPECT_EQ(names, kProgramSounds);
    // Each grade has a sound of its own.
    EXPECT_NE(synthesiseCue("4").samples, synthesiseCue("5").samples);
    EXPECT_TRUE(synthesiseCue("13").samples.empty());
    EXPECT_TRUE(synthesiseCue("Missing").samples.empty());
}

TEST(SoundSet, TheDemoProgramFolderHasTheWholeSoundFolder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(ZNANNIA_BINARY_DIR) / "demo-base" / "Sound"))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, kProgramSounds);
}

TEST(SoundSet, CheckMeasuresAFolderAndNamesADamagedFile) {
    ScratchFolder scratch;
    ToolRun made = runTool(scratch, {"sounds", "make", (scratch / "Sound").string()});
    ASSERT_EQ(made.status, 0) << made.err;
    ToolRun checked = runTool(scratch, {"sounds", "check", (scratch / "Sound").string(), "--render",
                                        (scratch / "music.wav").string()});
    ASSERT_EQ(checked.status, 0) << checked.err;
    const QJsonArray files = QJsonDocument::fromJson(QByteArray::fromStdString(checked.out)).array();
    ASSERT_EQ(files.size(), static_cast<int>(kProgramSounds.size()));
    for (const auto& v : files) {
        const QJsonObject file = v.toObject();
        if (file["name"].toString() != "Start.Mid") continue;
        // The music, played through the synthesiser: heard throughout, never clipped.
        const QJsonObject sound = file["sound"].toObject();
        EXPECT_GT(sound["seconds"].toDouble(), 10.0);
        EXPECT_GT(sound["rms"].toDouble(), 0.02);
        EXPECT_GT(sound["peak"].toDouble(), 0.2);
        EXPECT_EQ(sound["clippedSamples"].toInt(), 0);
        EXPECT_LT(sound["silentFraction"].toDouble(), 0.1);
    }
    const WaveRead music = decodeWave(readFile(scratch / "music.wav"));
    ASSERT_TRUE(music) << music.error;
    EXPECT_EQ(music.sound.channels, 2);

    writeFile(scratch / "Sound" / "Next.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
    checked = runTool(scratch, {"sounds", "check", (scratch / "Sound").string()});
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.err.find("Next.wav: no format chunk"), std::string::npos) << checked.err;
}

} // namespace
} // namespace znannia::tool::testing
