/*
 * Converts text between single cp1251 bytes and UTF-8, with Unicode code points as the middle
 * step. Going out, a byte indexes a fixed table and the code point is encoded by appendUtf8.
 * Coming back, one shared decoder splits the UTF-8 into code points, and a sorted copy of the
 * table's upper half turns each into a byte. The decoder reports a bad sequence as length 0, and
 * each caller decides what to put in its place. The only shared state is constant once built.
 */
#include "Cp1251.h"

#include <algorithm>
#include <array>

namespace znannia {
namespace {

constexpr char32_t kPrivateFor0x98 = 0xE098;

// The index is the byte's value. The lower 128 entries equal their index, which is what lets
// unicodeToCp1251 answer below 0x80 without a search.
constexpr std::array<char16_t, 256> kToUnicode = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C,
    0x000D, 0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, 0x0018, 0x0019,
    0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F, 0x0402, 0x0403,
    0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B,
    0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xE098, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401,
    0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5,
    0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412,
    0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C,
    0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439,
    0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446,
    0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Reverse lookup: code points below 0x80 map to themselves; the rest is found in a small
// table sorted once on first use.
struct ReverseTable {
    std::array<std::pair<char32_t, std::uint8_t>, 128> entries{};
    ReverseTable() {
        // Only the upper half is stored: byte 0x80 goes to entry 0 and 0xFF to entry 127, before
        // the sort reorders them by code point.
        for (int b = 0x80; b < 0x100; ++b)
            entries[b - 0x80] = {kToUnicode[b], static_cast<std::uint8_t>(b)};
        std::sort(entries.begin(), entries.end());
    }
};

} // namespace

char32_t cp1251ToUnicode(std::uint8_t byte) {
    return kToUnicode[byte];
}

int unicodeToCp1251(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    static const ReverseTable table;
    // Pairs compare by code point first and byte second. The probe's byte 0 is below every stored
    // byte, so the search lands on the matching entry itself and not after it. U+20AC, for
    // instance, finds 0x88.
    auto it = std::lower_bound(table.entries.begin(), table.entries.end(),
                               std::pair<char32_t, std::uint8_t>{codePoint, 0});
    if (it != table.entries.end() && it->first == codePoint) return it->second;
    return -1;
}

// The lead byte carries the length mark and the top bits, and each following byte carries six more
// bits under the mark 0x80. U+0416 gives 0xC0 | 0x10 and 0x80 | 0x16, which is D0 96.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    // The loop variable must be unsigned: as a signed char, a byte from 0x80 up would be a
    // negative index.
    for (unsigned char b : bytes)
        appendUtf8(out, kToUnicode[b]);
    return out;
}

namespace {

// Length of the valid UTF-8 sequence at s[i] with its code point, or 0 when the byte there does
// not start one.
std::size_t decodeUtf8At(std::string_view s, std::size_t i, char32_t& c) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    // The lead byte's top bits give the number of bytes that follow: 110 means one, 1110 two,
    // 11110 three. A stray continuation byte or any other pattern gives -1.
    const int extra = (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) return 0;
    // Drops the length mark: the mask is 0x1F, 0x0F or 0x07 for one, two or three following bytes.
    // For D0 90 this leaves 0x10, and the loop makes it 0x10 << 6 | 0x10 = U+0410.
    c = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto bk = static_cast<unsigned char>(s[i + k]);
        // By now c may hold a half-built value, so callers must not use it when the length is 0.
        if ((bk & 0xC0) != 0x80) return 0;
        c = (c << 6) | (bk & 0x3F);
    }
    return static_cast<std::size_t>(extra) + 1;
}

} // namespace

std::u32string utf8ToCodePoints(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const std::size_t n = decodeUtf8At(s, i, c);
        if (n == 0) {
            out += static_cast<char32_t>(static_cast<unsigned char>(s[i]));
            ++i;
        } else {
            out += c;
            i += n;
        }
    }
    return out;
}

std::string utf8ToCp1251(std::string_view text, bool* ok, char replacement) {
    bool allMapped = true;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t n = decodeUtf8At(text, i, c);
        const int b = n == 0 ? -1 : unicodeToCp1251(c);
        if (b < 0) {
            out += replacement;
            allMapped = false;
        } else {
            out += static_cast<char>(b);
        }
        i += n == 0 ? 1 : n;
    }
    if (ok) *ok = allMapped;
    return out;
}

} // namespace znannia
