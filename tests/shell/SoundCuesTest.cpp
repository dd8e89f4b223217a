// PlayCue and PlayMusic over the one player: files found whatever their letter case, the music
// ended by a cue while its flag still reads true, the sound setting off, no Sound folder, and the
// start music left until the first frame is up.
#include "ShellTestSupport.h"

#include "shell/SoundCues.h"

#include <gtest/gtest.h>

#include <memory>

namespace znannia {
namespace {

namespace fs = std::filesystem;

/// One player as the program has it: opening a file ends what was playing.
class OnePlayer final : public SoundPlayer {
  public:
    bool open(const fs::path& file) override {
        opened.push_back(file.filename().string());
        m_file = file.filename().string();
        playing.clear();
        return fs::exists(file);
    }
    void play() override { playing = m_file; }
    void stop() override { playing.clear(); }
    bool isPlaying() const override { return !playing.empty(); }

    std::vector<std::string> opened;
    std::string playing; // the file that sounds now; empty when none does

  private:
    std::string m_file;
};

class SoundCuesTest : public testing::Test {
  protected:
    SoundCuesTest() : m_folder("sound-cues") {
        auto owned = std::make_unique<OnePlayer>();
        player = owned.get();
        m.sound.player = std::move(owned);
        m.session.programFolder = m_folder.path();
        m.decor.sound = true;
    }
    void addSounds() {
        // Another case than the program asks for: the names are matched ignoring it.
        fs::create_directories(m_folder.path() / "SOUND");
        std::ofstream(m_folder.path() / "SOUND" / "START.MID") << "MThd";
        std::ofstream(m_folder.path() / "SOUND" / "next.WAV") << "RIFF";
    }

    test::ProgramFolder m_folder;
    MainModel m;
    OnePlayer* player = nullptr;
};

TEST_F(SoundCuesTest, ACuePlayedWhileTheMusicRunsEndsIt) {
    addSounds();
    PlayMusic(m, "Start", true);
    EXPECT_EQ(player->playing, "START.MID");
    EXPECT_TRUE(m.sound.musicPlaying);
    PlayCue(m, "Next");
    EXPECT_EQ(player->playing, "next.WAV");
    // The flag is the music's own: it still reads true until the music is started or stopped.
    EXPECT_TRUE(m.sound.musicPlaying);
    PlayMusic(m, "Start", false);
    EXPECT_TRUE(player->playing.empty());
    EXPECT_FALSE(m.sound.musicPlaying);
}

TEST_F(SoundCuesTest, WithTheSettingOffTheMusicIsOpenedAndStoppedAndCuesAreNotTouched) {
    addSounds();
    m.decor.sound = false;
    PlayMusic(m, "Start", true);
    EXPECT_EQ(player->opened, std::vector<std::string>{"START.MID"});
    EXPECT_TRUE(player->playing.empty());
    EXPECT_FALSE(m.sound.musicPlaying);
    PlayCue(m, "Next");
    EXPECT_EQ(player->opened.size(), 1u);
}

TEST_F(SoundCuesTest, MusicDueAfterTheFirstPaintSoundsAsIfStartedAtOnce) {
    addSounds();
    // Left for the window: nothing is opened until it says the first frame is up.
    PlayMusicAfterFirstPaint(m, "Start");
    EXPECT_TRUE(player->opened.empty());
    EXPECT_FALSE(m.sound.musicPlaying);
    PlayDueMusic(m);
    EXPECT_EQ(player->playing, "START.MID");
    EXPECT_TRUE(m.sound.musicPlaying);
    PlayDueMusic(m); // once: the music is not opened again
    EXPECT_EQ(player->opened.size(), 1u);

    // A cue or a stop asked for before then comes after the music, as it did when the music
    // started at once.
    PlayMusic(m, "Start", false);
    player->opened.clear();
    PlayMusicAfterFirstPaint(m, "Start");
    PlayCue(m, "Next");
    EXPECT_EQ(player->opened, (std::vector<std::string>{"START.MID", "next.WAV"}));
    EXPECT_EQ(player->playing, "next.WAV");
    EXPECT_TRUE(m.sound.musicPlaying);
    PlayMusicAfterFirstPaint(m, "Start");
    PlayMusic(m, "Start", false);
    EXPECT_TRUE(player->playing.empty());
    EXPECT_FALSE(m.sound.musicPlaying);
    PlayDueMusic(m);
    EXPECT_FALSE(m.sound.musicPlaying);
}

TEST_F(SoundCuesTest, MissingFilesLeaveThePlayerUntouched) {
    // No Sound folder at all, then a folder without the cue asked for.
    PlayMusic(m, "Start", true);
    PlayCue(m, "Next");
    addSounds();
    PlayCue(m, "Home");
    PlayCue(m, "");
    EXPECT_TRUE(player->opened.empty());
    EXPECT_FALSE(m.sound.musicPlaying);
}

} // namespace
} // namespace znannia
