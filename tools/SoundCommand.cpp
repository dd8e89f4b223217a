/*
 * Writes the demo sound set into a folder, or measures the sounds a folder already holds.
 * soundsCommand picks the step from the first argument and hands the remaining ones to the option
 * parser. The check decodes wave files directly and renders MIDI files through a sound font, so
 * both end as PCM samples described by the same loudness fields. Problems with single files are
 * collected in the JSON, while a folder that cannot be listed ends the check at once.
 */
#include "SoundCommand.h"

#include "CommandLine.h"
#include "SoundSet.h"

#include "platform/DataFile.h"
#include "platform/audio/MidiSynth.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace znannia::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "sounds make FOLDER | sounds check FOLDER [--render FILE]";

// Keeps three decimals, so 0.70711 is printed as 0.707.
double rounded(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// Shared by wave files and rendered music, which keeps their figures comparable.
Json loudnessJson(const PcmSound& sound) {
    const Loudness l = measureLoudness(sound);
    Json o = Json::object();
    o.set("seconds", rounded(sound.seconds()));
    o.set("sampleRate", sound.sampleRate);
    o.set("channels", sound.channels);
    o.set("peak", rounded(l.peak));
    o.set("rms", rounded(l.rms));
    o.set("clippedSamples", l.clippedSamples);
    o.set("silentFraction", rounded(l.silentFraction));
    return o;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7F can have as plain char. "Start.Mid" gives ".mid".
std::string lowerExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

} // namespace

// Stops at the first file that cannot be written; the files written before it stay in the folder.
// The JSON stays null, so success prints none.
CommandOutcome makeSoundSet(const fs::path& folder) {
    CommandOutcome out;
    std::error_code ec;
    // The error code is not examined here: a folder that could not be created shows up as a failed
    // write of the first file.
    fs::create_directories(folder, ec);
    for (const SoundFile& f : demoSoundSet()) {
        const FileOutcome written = replaceFileAtomically(folder / f.name, f.bytes);
        if (!written) {
            out.refused = true;
            out.error = f.name + ": " + written.error;
            return out;
        }
    }
    return out;
}

CommandOutcome checkSoundFolder(const fs::path& folder, const std::optional<fs::path>& rendered) {
    CommandOutcome out;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // When the folder cannot be opened the iterator starts at its end, so the loop is skipped and
    // only `ec` tells this apart from an empty folder.
    if (ec) {
        out.refused = true;
        out.error = folder.string() + ": " + ec.message();
        return out;
    }
    // Directory order is unspecified. Sorting gives a stable report and also settles which MIDI
    // file is the last one rendered.
    std::sort(files.begin(), files.end());
    const std::optional<fs::path> soundFont = findGeneralMidiSoundFont();
    out.json = Json::array();
    for (const fs::path& file : files) {
        const std::string ext = lowerExtension(file);
        if (ext != ".wav" && ext != ".mid") continue;
        Json o = Json::object();
        o.set("name", file.filename().string());
        // Holds the problem of this one file. If the bytes cannot be read, both branches below are
        // skipped and the reader's message remains.
        std::string error;
        const std::optional<std::string> bytes = readFileBytes(file, &error);
        if (bytes && ext == ".wav") {
            const WaveRead wave = decodeWave(*bytes);
            if (wave)
                o.set("sound", loudnessJson(wave.sound));
            else
                error = wave.error;
        } else if (bytes) {
            const MidiSummary midi = readMidiSummary(*bytes);
            if (!midi) {
                error = midi.error;
            } else {
                // The score's own figures are stored before any rendering, so they appear even
                // without a sound font or when playing fails.
                o.set("tracks", midi.tracks);
                o.set("notes", midi.notes);
                o.set("seconds", rounded(midi.seconds));
                const std::optional<PcmSound> music =
                    soundFont ? renderMidiFile(file, *soundFont) : std::nullopt;
                // `music` is empty in both failing cases, so the missing font is tested first to
                // give its own message.
                if (!soundFont) {
                    error = "no General MIDI sound font is installed";
                } else if (!music) {
                    error = "the synthesiser cannot play it";
                } else {
                    o.set("soundFont", soundFont->string());
                    o.set("sound", loudnessJson(*music));
                    if (rendered) {
                        // Each MIDI file writes to the same path, replacing the music of the one
                        // before it.
                        const FileOutcome written = replaceFileAtomically(*rendered, encodeWave(*music));
                        if (!written) error = rendered->string() + ": " + written.error;
                    }
                }
            }
        }
        if (!error.empty()) {
            o.set("error", error);
            out.refused = true;
            // The overall error is overwritten by each failing file, so it names the last one; the
            // entries keep their own messages.
            out.error = file.filename().string() + ": " + error;
        }
        out.json.push(std::move(o));
    }
    return out;
}

int soundsCommand(const std::vector<std::string>& args) {
    // Must come first, because the lines below use args[0] and begin() + 1.
    if (args.empty()) return refuse("sounds", "make or check?", kUsage);
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "make") {
        CommandLine cl = parseCommandLine(rest, {}, 1);
        if (!cl.error.empty()) return refuse("sounds", cl.error, kUsage);
        return printOutcome(makeSoundSet(fs::u8path(cl.positional[0])));
    }
    if (args[0] == "check") {
        CommandLine cl = parseCommandLine(rest, {"--render"}, 1);
        if (!cl.error.empty()) return refuse("sounds", cl.error, kUsage);
        std::optional<fs::path> rendered;
        if (cl.options.count("--render")) rendered = fs::u8path(cl.options["--render"]);
        return printOutcome(checkSoundFolder(fs::u8path(cl.positional[0]), rendered));
    }
    return refuse("sounds", "unknown step \"" + args[0] + "\"", kUsage);
}

} // namespace znannia::tool
