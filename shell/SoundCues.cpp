#include "SoundCues.h"

#include "platform/FileLookup.h"
#include "platform/gui/SilentSoundPlayer.h"

#include <string>

namespace znannia {

namespace {

constexpr const char* kSoundFolder = "Sound";

} // namespace

SoundCues::SoundCues() : player(std::make_unique<SilentSoundPlayer>()) {}

std::filesystem::path cueFile(const std::filesystem::path& programFolder, std::string_view name) {
    return resolvePath(programFolder / kSoundFolder / (std::string(name) + ".wav"));
}

std::filesystem::path musicFile(const std::filesystem::path& programFolder, std::string_view name) {
    return resolvePath(programFolder / kSoundFolder / (std::string(name) + ".Mid"));
}

} // namespace znannia
