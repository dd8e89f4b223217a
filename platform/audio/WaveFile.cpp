/*
 * Converts 16-bit PCM samples to and from RIFF/WAVE bytes and measures how loud they are. Encoding
 * and decoding share one byte order, low byte first, through small helpers that append to a string
 * or read at an offset, so the result doesn't depend on the machine's own byte order. Decoding
 * walks the chunks in file order and stops at the first error or the first data chunk. Nothing is
 * kept between calls.
 */
#include "platform/audio/WaveFile.h"

#include <cmath>
#include <cstring>

namespace znannia {

namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr int kBitsPerSample = 16;
constexpr std::uint32_t kFmtSize = 16;
constexpr double kFullScale = 32768.0;

void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Starts at the highest byte and shifts down to the lowest: bytes 44 AC (hex) give 0xAC44, 44100.
// The caller must have checked that `at + bytes` lies within `b`. The cast to an unsigned byte
// keeps a negative char from setting the higher bits.
std::uint32_t get(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

} // namespace

Loudness measureLoudness(const PcmSound& sound) {
    Loudness l;
    if (sound.samples.empty() || sound.channels <= 0 || sound.sampleRate <= 0) return l;
    double sum = 0;
    for (const std::int16_t s : sound.samples) {
        const double v = std::abs(static_cast<double>(s)) / kFullScale;
        l.peak = std::max(l.peak, v);
        sum += v * v;
        if (s == INT16_MAX || s == INT16_MIN) ++l.clippedSamples;
    }
    l.rms = std::sqrt(sum / static_cast<double>(sound.samples.size()));
    // Samples in 10 ms over all channels: 44100 Hz stereo gives 441 * 2 = 882. A rate below 100
    // gives 0, which the loop condition must catch or `at` would never advance. A last partial
    // block isn't counted.
    const std::size_t block = static_cast<std::size_t>(sound.sampleRate / 100 * sound.channels);
    int blocks = 0, silent = 0;
    for (std::size_t at = 0; block > 0 && at + block <= sound.samples.size(); at += block) {
        double blockSum = 0;
        for (std::size_t i = at; i < at + block; ++i) {
            const double v = sound.samples[i] / kFullScale;
            blockSum += v * v;
        }
        ++blocks;
        if (std::sqrt(blockSum / static_cast<double>(block)) < 0.001) ++silent;
    }
    l.silentFraction = blocks > 0 ? static_cast<double>(silent) / blocks : 1.0;
    return l;
}

std::string encodeWave(const PcmSound& sound) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(sound.channels);
    const auto rate = static_cast<std::uint32_t>(sound.sampleRate);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 44 header bytes less 8 is 36, so four
    // samples (8 bytes) give 44 in a 52-byte file.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, kFmtSize);
    put16(out, kPcmFormat);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * (kBitsPerSample / 8));
    put16(out, static_cast<std::uint16_t>(channels * (kBitsPerSample / 8)));
    put16(out, kBitsPerSample);
    out += "data";
    put32(out, dataBytes);
    for (const std::int16_t s : sound.samples)
        put16(out, static_cast<std::uint16_t>(s));
    return out;
}

WaveRead decodeWave(std::string_view b) {
    WaveRead r;
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        r.error = "not a RIFF/WAVE file";
        return r;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = get(b, at + 4, 4);
        const std::size_t body = at + 8;
        // The loop condition keeps `body` within the file, so this subtraction can't wrap; adding
        // `size` to `body` instead could where size_t is 32 bits.
        if (size > b.size() - body) {
            r.error = "chunk \"" + std::string(id) + "\" runs past the end of the file";
            return r;
        }
        if (id == "fmt ") {
            if (size < kFmtSize) {
                r.error = "format chunk too short";
                return r;
            }
            if (get(b, body, 2) != kPcmFormat || get(b, body + 14, 2) != kBitsPerSample) {
                r.error = "not 16-bit PCM";
                return r;
            }
            r.sound.channels = static_cast<int>(get(b, body + 2, 2));
            r.sound.sampleRate = static_cast<int>(get(b, body + 4, 4));
            if (r.sound.channels < 1 || r.sound.channels > 8 || r.sound.sampleRate <= 0) {
                r.error = "bad channel count or sample rate";
                return r;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                r.error = "data before the format chunk";
                return r;
            }
            // An odd last byte is dropped.
            r.sound.samples.resize(size / 2);
            for (std::size_t i = 0; i < r.sound.samples.size(); ++i)
                r.sound.samples[i] = static_cast<std::int16_t>(get(b, body + 2 * i, 2));
            return r;
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: size 5
        // advances 6.
        at = body + size + (size & 1);
    }
    r.error = haveFormat ? "no data chunk" : "no format chunk";
    return r;
}

} // namespace znannia
