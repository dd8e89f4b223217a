/*
 * Finds a sound file by name and hands it to the model's single player, doing nothing when the
 * file is absent.
 */
#include "Sound.h"

#include "shell/MainModel.h"
#include "shell/SoundCues.h"

#include <system_error>

namespace znannia {

namespace {

// The error_code overload does not throw on a file system error; such a path counts as missing.
bool fileExists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

} // namespace

void PlayCue(MainModel& model, std::string_view name) {
    if (name.empty() || !model.decor.sound || !model.sound.player) return;
    const std::filesystem::path file = cueFile(model.programFolder(), name);
    if (!fileExists(file)) return;
    if (model.sound.player->open(file)) model.sound.player->play();
}

void PlayMusic(MainModel& model, std::string_view name, bool play) {
    if (!model.sound.player) return;
    const std::filesystem::path file = musicFile(model.programFolder(), name);
    if (!fileExists(file)) return;
    model.sound.player->open(file);
    // The file has been opened by now even with sound off, so earlier playback is replaced either
    // way.
    if (play && model.decor.sound) {
        model.sound.player->play();
        model.sound.musicPlaying = true;
    } else {
        model.sound.player->stop();
        model.sound.musicPlaying = false;
    }
}

} // namespace znannia
