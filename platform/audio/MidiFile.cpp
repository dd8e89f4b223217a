/*
 * Encodes a score as a format 1 MIDI file and summarises an existing one. Encoding builds each
 * track as a byte string first, because a chunk's size precedes its body: a tempo track, then one
 * track per part. Summarising checks the header, walks the chunks with bounds checks, and gathers
 * note count, last tick and tempo changes from all tracks into shared totals. Playing time is
 * worked out last, since a tempo set in one track applies to the notes of the others.
 */
#include "platform/audio/MidiFile.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace znannia {

namespace {

constexpr std::uint8_t kNoteOff = 0x80, kNoteOn = 0x90, kControl = 0xB0, kProgram = 0xC0;
constexpr std::uint8_t kMeta = 0xFF, kSysEx = 0xF0, kSysExEscape = 0xF7;
constexpr std::uint8_t kMetaName = 0x03, kMetaEnd = 0x2F, kMetaTempo = 0x51, kMetaTimeSignature = 0x58;
constexpr std::uint8_t kControlVolume = 7;
constexpr int kMaxTracks = 256;

void put32(std::string& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Seven bits go in a byte, highest group first, with the top bit set on all but the last. The
// groups come out lowest first, so they are buffered and written in reverse: 200 gives 0x81 0x48.
// Five bytes are enough for 32 bits.
void putVarLen(std::string& out, std::uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(v & 0x7F);
    while ((v >>= 7) != 0)
        bytes[n++] = static_cast<char>(0x80 | (v & 0x7F));
    while (n > 0)
        out.push_back(bytes[--n]);
}

void putChunk(std::string& out, const char* id, const std::string& body) {
    out += id;
    put32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
}

void putMeta(std::string& track, std::uint8_t type, const std::string& data) {
    track.push_back(static_cast<char>(kMeta));
    track.push_back(static_cast<char>(type));
    putVarLen(track, static_cast<std::uint32_t>(data.size()));
    track += data;
}

// Each event starts with its delta time; the zeros put both settings and the end mark at tick 0.
// The tempo takes three bytes: 500000 is written as 07 A1 20.
std::string tempoTrack(const MidiScore& score) {
    std::string t;
    putVarLen(t, 0);
    const int us = score.microsecondsPerQuarter;
    putMeta(t, kMetaTempo,
            {static_cast<char>((us >> 16) & 0xFF), static_cast<char>((us >> 8) & 0xFF), static_cast<char>(us & 0xFF)});
    putVarLen(t, 0);
    // The format stores the beat unit as a power of two: 4 becomes 2 and 8 becomes 3.
    int log2Unit = 0;
    while ((1 << log2Unit) < score.beatUnit)
        ++log2Unit;
    putMeta(t, kMetaTimeSignature,
            {static_cast<char>(score.beatsPerBar), static_cast<char>(log2Unit), char(24), char(8)});
    putVarLen(t, 0);
    putMeta(t, kMetaEnd, {});
    return t;
}

// Name, program and volume all come at tick 0 ahead of the notes, so the first note already sounds
// with them. The masks keep data bytes below 0x80, where status bytes begin.
std::string partTrack(const MidiPart& part) {
    const auto ch = static_cast<std::uint8_t>(part.channel & 0x0F);
    std::string t;
    putVarLen(t, 0);
    putMeta(t, kMetaName, part.name);
    putVarLen(t, 0);
    t.push_back(static_cast<char>(kProgram | ch));
    t.push_back(static_cast<char>(part.program & 0x7F));
    putVarLen(t, 0);
    t.push_back(static_cast<char>(kControl | ch));
    t.push_back(static_cast<char>(kControlVolume));
    t.push_back(static_cast<char>(part.volume & 0x7F));
    // Every note as an on and an off event, in time order; at one tick the offs go first, so that
    // a repeated key sounds again.
    std::vector<std::tuple<int, int, int, int>> events; // tick, on (1) or off (0), key, velocity
    for (const MidiNote& n : part.notes) {
        events.emplace_back(n.start, 1, n.key, n.velocity);
        events.emplace_back(n.start + n.length, 0, n.key, 0);
    }
    // Tuples compare by tick first and then by the on flag, and 0 sorts before 1. A key released
    // and struck again at tick 480 is therefore written as off, then on.
    std::sort(events.begin(), events.end());
    int now = 0;
    for (const auto& [tick, on, key, velocity] : events) {
        // Times are stored as distances from the previous event, so the list must be sorted by
        // now: ticks 0, 480, 480 are written as 0, 480, 0.
        putVarLen(t, static_cast<std::uint32_t>(tick - now));
        now = tick;
        t.push_back(static_cast<char>((on ? kNoteOn : kNoteOff) | ch));
        t.push_back(static_cast<char>(key & 0x7F));
        t.push_back(static_cast<char>(on ? velocity & 0x7F : 64));
    }
    putVarLen(t, 0);
    putMeta(t, kMetaEnd, {});
    return t;
}

/// Reads the bytes of a file from a position; every read checks that the bytes are there.
class ByteReader {
  public:
    ByteReader(std::string_view data, std::size_t at, std::size_t end) : m_data(data), m_at(at), m_end(end) {}
    bool atEnd() const { return m_at >= m_end; }
    bool byte(std::uint8_t& v) {
        if (m_at >= m_end) return false;
        v = static_cast<std::uint8_t>(m_data[m_at++]);
        return true;
    }
    // Takes at most four bytes, the format's limit for a variable-length number. A fourth byte
    // that still has its top bit set is a failure.
    bool varLen(std::uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!byte(b)) return false;
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool skip(std::uint32_t n) {
        // Compares with what is left instead of adding to the position, so a huge length cannot
        // wrap round.
        if (n > m_end - m_at) return false;
        m_at += n;
        return true;
    }
    std::size_t position() const { return m_at; }

  private:
    std::string_view m_data;
    std::size_t m_at, m_end;
};

// Does no bounds check: callers make sure the bytes are there first.
std::uint32_t big(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

/// The events of one track: note count, last tick, tempo changes. False with `error` set when
/// the track is damaged.
bool readTrack(std::string_view b, std::size_t at, std::size_t end, MidiSummary& s,
               std::map<int, int>& tempos, std::string& error) {
    ByteReader r(b, at, end);
    // The last channel status, kept for events that leave theirs out. Zero means none has been
    // seen yet.
    std::uint8_t status = 0;
    int tick = 0;
    while (!r.atEnd()) {
        std::uint32_t delta = 0;
        if (!r.varLen(delta)) return error = "bad delta time", false;
        tick += static_cast<int>(delta);
        std::uint8_t first = 0;
        if (!r.byte(first)) return error = "event cut short", false;
        if (first == kMeta) {
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            if (!r.byte(type) || !r.varLen(length)) return error = "meta event cut short", false;
            const std::size_t data = r.position();
            if (!r.skip(length)) return error = "meta event runs past its track", false;
            // Keyed by tick and shared by all tracks: a change at tick 0 replaces the default, and
            // of two at one tick the one read later stays.
            if (type == kMetaTempo && length == 3) tempos[tick] = static_cast<int>(big(b, data, 3));
            s.lastTick = std::max(s.lastTick, tick);
            // The end event is the one successful way out; bytes after it in the chunk are
            // ignored.
            if (type == kMetaEnd) return true;
            continue;
        }
        if (first == kSysEx || first == kSysExEscape) {
            std::uint32_t length = 0;
            if (!r.varLen(length) || !r.skip(length)) return error = "system exclusive event cut short", false;
            continue;
        }
        std::uint8_t data1 = 0;
        // A top bit marks a new status byte. Without it the byte is already the first data byte of
        // an event under running status.
        if (first & 0x80) {
            status = first;
            if (!r.byte(data1)) return error = "channel event cut short", false;
        } else {
            if (status == 0) return error = "running status without a status", false;
            data1 = first;
        }
        const std::uint8_t kind = status & 0xF0;
        std::uint8_t data2 = 0;
        // Program change and channel pressure (0xD0) carry one data byte; reading a second would
        // swallow the start of the next event.
        if (kind != kProgram && kind != 0xD0) {
            if (!r.byte(data2)) return error = "channel event cut short", false;
        }
        // A note-on with velocity 0 is a note-off by convention and is not counted.
        if (kind == kNoteOn && data2 > 0) ++s.notes;
        s.lastTick = std::max(s.lastTick, tick);
        (void)data1;
    }
    error = "track without its end";
    return false;
}

} // namespace

std::string encodeMidi(const MidiScore& score) {
    std::string header;
    header.push_back(0);
    header.push_back(1); // format 1
    // One more than the parts, for the tempo track.
    const auto tracks = static_cast<std::uint16_t>(score.parts.size() + 1);
    header.push_back(static_cast<char>(tracks >> 8));
    header.push_back(static_cast<char>(tracks & 0xFF));
    // The top bit stays clear because it would mark a time code division, which the reader below
    // refuses.
    header.push_back(static_cast<char>((score.ticksPerQuarter >> 8) & 0x7F));
    header.push_back(static_cast<char>(score.ticksPerQuarter & 0xFF));
    std::string out;
    putChunk(out, "MThd", header);
    putChunk(out, "MTrk", tempoTrack(score));
    for (const MidiPart& part : score.parts)
        putChunk(out, "MTrk", partTrack(part));
    return out;
}

MidiSummary readMidiSummary(std::string_view b) {
    MidiSummary s;
    // Fourteen bytes are the 8-byte chunk head and the six header bytes read below. The size test
    // comes first so that big() stays inside the data.
    if (b.size() < 14 || b.substr(0, 4) != "MThd" || big(b, 4, 4) < 6) {
        s.error = "not a standard MIDI file";
        return s;
    }
    s.format = static_cast<int>(big(b, 8, 2));
    const int declared = static_cast<int>(big(b, 10, 2));
    const std::uint32_t division = big(b, 12, 2);
    if (division & 0x8000) {
        s.error = "time code division is not supported";
        return s;
    }
    s.ticksPerQuarter = static_cast<int>(division);
    if (s.format > 2 || declared < 1 || declared > kMaxTracks || s.ticksPerQuarter == 0) {
        s.error = "bad header";
        return s;
    }
    // The standard's default of 120 quarters a minute, in force until a track sets a tempo.
    std::map<int, int> tempos{{0, 500000}};
    // Uses the stored length, so a header longer than six bytes is stepped over whole.
    std::size_t at = 8 + big(b, 4, 4);
    // Counts MTrk chunks only; chunks of other kinds are skipped, and running out of data before
    // the declared count is an error.
    while (s.tracks < declared) {
        if (at + 8 > b.size()) {
            s.error = "track " + std::to_string(s.tracks + 1) + " missing";
            return s;
        }
        const std::uint32_t size = big(b, at + 4, 4);
        // The check above guarantees that the chunk head fits, so this subtraction cannot go below
        // zero.
        if (size > b.size() - at - 8) {
            s.error = "track " + std::to_string(s.tracks + 1) + " runs past the end of the file";
            return s;
        }
        if (b.substr(at, 4) == "MTrk") {
            std::string error;
            if (!readTrack(b, at + 8, at + 8 + size, s, tempos, error)) {
                s.error = "track " + std::to_string(s.tracks + 1) + ": " + error;
                return s;
            }
            ++s.tracks;
        }
        at += 8 + size;
    }
    // Playing time: each stretch between tempo changes at its own tempo.
    double us = 0;
    // With 480 ticks a quarter, 500000 from tick 0, 250000 from tick 960 and a last tick of 1920,
    // the loop adds 0 and then 1000000. The final stretch adds 500000, giving 1.5 seconds.
    int tick = 0, tempo = 500000;
    for (const auto& [at, value] : tempos) {
        if (at > s.lastTick) break;
        us += static_cast<double>(at - tick) * tempo / s.ticksPerQuarter;
        tick = at;
        tempo = value;
    }
    // The loop stops at the last change, so the stretch from there to the last event is added
    // here.
    us += static_cast<double>(s.lastTick - tick) * tempo / s.ticksPerQuarter;
    s.seconds = us / 1e6;
    return s;
}

} // namespace znannia
