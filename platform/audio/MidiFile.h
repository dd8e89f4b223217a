#pragma once
// Standard MIDI files: `encodeMidi` writes a score as a format-1 file (a tempo track, then one
// track per part); `readMidiSummary` reads any file's chunks and events far enough to tell its
// format, tracks, notes and playing time, and where a damaged file fails.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

struct MidiNote {
    int start = 0;  // ticks from the beginning
    int length = 0; // ticks
    int key = 60;   // MIDI key number (60 = middle C)
    int velocity = 80;
};

/// One instrument's part on its own channel.
struct MidiPart {
    std::string name;
    int channel = 0; // 0..15 (9 is percussion)
    int program = 0; // General MIDI program 0..127
    int volume = 100;
    std::vector<MidiNote> notes;
};

struct MidiScore {
    int ticksPerQuarter = 480;
    int microsecondsPerQuarter = 500000;
    int beatsPerBar = 4;
    int beatUnit = 4;
    std::vector<MidiPart> parts;
};

/// The bytes of a format-1 standard MIDI file of the score.
std::string encodeMidi(const MidiScore& score);

struct MidiSummary {
    int format = 0;
    int tracks = 0;
    int ticksPerQuarter = 0;
    int notes = 0;      // note-on events with a velocity above 0
    int lastTick = 0;   // the tick of the last event of any track
    double seconds = 0; // playing time by the tempo changes
    std::string error;  // empty when the file was read whole
    explicit operator bool() const { return error.empty(); }
};

MidiSummary readMidiSummary(std::string_view bytes);

} // namespace znannia
