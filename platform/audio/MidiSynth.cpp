#include "platform/audio/MidiSynth.h"

#include <fluidsynth.h>

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <system_error>

namespace znannia {

namespace {

constexpr int kChannels = 2;
// After the last event the notes' release and the reverb still sound: rendered until a block is
// this quiet, but never longer than the limit.
constexpr int kTailLimitSeconds = 3;
constexpr int kQuietLevel = 8; // of 32767
constexpr double kGain = 0.6;

constexpr std::array kDebianSoundFonts = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf3/MuseScore_General.sf3",
};

#define ZNANNIA_FLUID_FUNCTIONS(X) \
    X(fluid_set_log_function) \
    X(new_fluid_settings) \
    X(fluid_settings_dupstr) \
    X(fluid_free) \
    X(delete_fluid_settings) \
    X(fluid_settings_setnum) \
    X(fluid_settings_setstr) \
    X(fluid_settings_setint) \
    X(new_fluid_synth) \
    X(delete_fluid_synth) \
    X(fluid_synth_sfload) \
    X(fluid_is_midifile) \
    X(new_fluid_player) \
    X(fluid_player_add) \
    X(fluid_player_play) \
    X(fluid_player_stop) \
    X(delete_fluid_player) \
    X(fluid_synth_system_reset) \
    X(fluid_synth_write_s16) \
    X(fluid_player_get_status)

// The synthesiser's library is loaded when music is first wanted, not with the program: it brings
// a few dozen libraries of its own that start-up has no use for. Without it there is no music.
struct FluidLibrary {
#define ZNANNIA_FLUID_FUNCTION(name) decltype(&::name) name = nullptr;
    ZNANNIA_FLUID_FUNCTIONS(ZNANNIA_FLUID_FUNCTION)
#undef ZNANNIA_FLUID_FUNCTION
    bool loaded = false;
};

const FluidLibrary& fluid() {
    static const FluidLibrary library = [] {
        FluidLibrary l;
        void* handle = ::dlopen(ZNANNIA_FLUIDSYNTH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle) return l;
        bool all = true;
#define ZNANNIA_FLUID_FUNCTION(name)                                                                   \
    l.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                            \
    all = all && l.name;
        ZNANNIA_FLUID_FUNCTIONS(ZNANNIA_FLUID_FUNCTION)
#undef ZNANNIA_FLUID_FUNCTION
        l.loaded = all;
        return l;
    }();
    return library;
}

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

/// The synthesiser's own messages go nowhere: a missing file is the caller's to report.
void silenceSynthLog() {
    static const bool silenced = [] {
        if (!fluid().loaded) return false;
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid().fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)silenced;
}

} // namespace

struct MidiSynth::Engine {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    int fontId = FLUID_FAILED;
    int tailFrames = 0; // rendered since the player finished

    ~Engine() {
        dropPlayer();
        if (synth) fluid().delete_fluid_synth(synth);
        if (settings) fluid().delete_fluid_settings(settings);
    }
    void dropPlayer() {
        if (!player) return;
        fluid().fluid_player_stop(player);
        fluid().delete_fluid_player(player);
        player = nullptr;
    }
};

std::optional<std::filesystem::path> findGeneralMidiSoundFont() {
    silenceSynthLog();
    if (fluid_settings_t* settings = fluid().loaded ? fluid().new_fluid_settings() : nullptr) {
        char* configured = nullptr;
        if (fluid().fluid_settings_dupstr(settings, "synth.default-soundfont", &configured) == FLUID_OK && configured) {
            const std::filesystem::path p(configured);
            fluid().fluid_free(configured);
            if (isFile(p)) {
                fluid().delete_fluid_settings(settings);
                return p;
            }
        }
        fluid().delete_fluid_settings(settings);
    }
    for (const char* candidate : kDebianSoundFonts)
        if (isFile(candidate)) return std::filesystem::path(candidate);
    return std::nullopt;
}

MidiSynth::MidiSynth(const std::filesystem::path& soundFont, int sampleRate)
    : m_engine(std::make_unique<Engine>()), m_sampleRate(sampleRate) {
    silenceSynthLog();
    Engine& e = *m_engine;
    if (!fluid().loaded) return;
    e.settings = fluid().new_fluid_settings();
    if (!e.settings) return;
    fluid().fluid_settings_setnum(e.settings, "synth.sample-rate", sampleRate);
    // The player advances with the samples rendered, not with the wall clock: the sound device
    // pulls the music at its own pace.
    fluid().fluid_settings_setstr(e.settings, "player.timing-source", "sample");
    fluid().fluid_settings_setint(e.settings, "synth.lock-memory", 0);
    // The synthesiser's default gain leaves the music far quieter than the cues.
    fluid().fluid_settings_setnum(e.settings, "synth.gain", kGain);
    e.synth = fluid().new_fluid_synth(e.settings);
    if (!e.synth || !isFile(soundFont)) return;
    e.fontId = fluid().fluid_synth_sfload(e.synth, soundFont.string().c_str(), 1);
}

MidiSynth::~MidiSynth() = default;

bool MidiSynth::ready() const {
    return m_engine->synth && m_engine->fontId != FLUID_FAILED;
}

bool MidiSynth::start(const std::filesystem::path& midiFile) {
    stop();
    Engine& e = *m_engine;
    if (!ready() || !isFile(midiFile) || !fluid().fluid_is_midifile(midiFile.string().c_str())) return false;
    e.player = fluid().new_fluid_player(e.synth);
    if (!e.player) return false;
    if (fluid().fluid_player_add(e.player, midiFile.string().c_str()) != FLUID_OK ||
        fluid().fluid_player_play(e.player) != FLUID_OK) {
        e.dropPlayer();
        return false;
    }
    e.tailFrames = 0;
    return true;
}

void MidiSynth::stop() {
    Engine& e = *m_engine;
    e.dropPlayer();
    if (e.synth) fluid().fluid_synth_system_reset(e.synth);
}

bool MidiSynth::playing() const {
    return m_engine->player != nullptr;
}

int MidiSynth::render(std::span<std::int16_t> out) {
    Engine& e = *m_engine;
    if (!e.player) return 0;
    const int frames = static_cast<int>(out.size() / kChannels);
    if (frames == 0) return 0;
    if (fluid().fluid_synth_write_s16(e.synth, frames, out.data(), 0, kChannels, out.data(), 1, kChannels) != FLUID_OK) {
        e.dropPlayer();
        return 0;
    }
    if (fluid().fluid_player_get_status(e.player) != FLUID_PLAYER_PLAYING) {
        // The music is over; its last notes fade out.
        e.tailFrames += frames;
        bool quiet = true;
        for (std::size_t i = 0; i < static_cast<std::size_t>(frames * kChannels) && quiet; ++i)
            quiet = out[i] <= kQuietLevel && out[i] >= -kQuietLevel;
        if (quiet || e.tailFrames >= kTailLimitSeconds * m_sampleRate) {
            e.dropPlayer();
            fluid().fluid_synth_system_reset(e.synth);
        }
    }
    return frames;
}

std::optional<PcmSound> renderMidiFile(const std::filesystem::path& midiFile,
                                       const std::filesystem::path& soundFont, int sampleRate) {
    MidiSynth synth(soundFont, sampleRate);
    if (!synth.start(midiFile)) return std::nullopt;
    PcmSound sound;
    sound.sampleRate = sampleRate;
    sound.channels = kChannels;
    std::array<std::int16_t, 1024 * kChannels> block{};
    while (synth.playing()) {
        const int frames = synth.render(block);
        sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + frames * kChannels);
    }
    // The synthesiser keeps fading voices below hearing for a while: the quiet end is cut off.
    std::size_t end = sound.samples.size();
    while (end > 0 && std::abs(sound.samples[end - 1]) <= kQuietLevel)
        --end;
    sound.samples.resize(end - end % kChannels);
    return sound;
}

} // namespace znannia
