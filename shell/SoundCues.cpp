/*
 * Plays cues and music through one shared player, and lets music be put off until the window has
 * painted. The postponed name waits in the model's dueMusic; PlayDueMusic starts it, and both play
 * functions call that first, so a postponed piece starts before whatever is asked for next.
 */
#include "SoundCues.h"

#include "platform/FileLookup.h"

#include <system_error>
#include <utility>

namespace znannia {

namespace {

constexpr const char* kSoundFolder = "Sound";

bool fileExists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

} // namespace

std::filesystem::path cueFile(const std::filesystem::path& programFolder, std::string_view name) {
    return resolvePath(programFolder / kSoundFolder / (std::string(name) + ".wav"));
}

void PlayCue(MainModel& model, std::string_view name) {
    // This precedes the checks, so even an empty cue name starts the waiting music.
    PlayDueMusic(model);
    if (name.empty() || !model.decor.sound || !model.sound.player) return;
    const std::filesystem::path file = cueFile(model.programFolder(), name);
    if (!fileExists(file)) return;
    if (model.sound.player->open(file)) model.sound.player->play();
}

void PlayMusic(MainModel& model, std::string_view name, bool play) {
    PlayDueMusic(model);
    if (!model.sound.player) return;
    const std::filesystem::path file =
        resolvePath(model.programFolder() / kSoundFolder / (std::string(name) + ".Mid"));
    if (!fileExists(file)) return;
    model.sound.player->open(file);
    if (play && model.decor.sound) {
        model.sound.player->play();
        model.sound.musicPlaying = true;
    } else {
        model.sound.player->stop();
        model.sound.musicPlaying = false;
    }
}

void PlayMusicAfterFirstPaint(MainModel& model, std::string_view name) {
    model.sound.dueMusic = name;
}

void PlayDueMusic(MainModel& model) {
    if (model.sound.dueMusic.empty()) return;
    // The name is cleared before PlayMusic runs, because PlayMusic calls back here and would
    // otherwise recurse without end.
    const std::string name = std::exchange(model.sound.dueMusic, {});
    PlayMusic(model, name, true);
}

} // namespace znannia
