/*
 * One byte rule serves three uses: checking a whole stored name, filtering a single key, and
 * replaying a text key by key, so typed and pasted names meet the same limits.
 */
#include "ResultFileName.h"

namespace znannia {
namespace {

constexpr std::uint8_t kLowestAllowed = 40;
constexpr std::uint8_t kUkrainianI = 0xB3; // і
constexpr std::uint8_t kLatinI = 'i';

bool refusedByte(std::uint8_t c) {
    if (c < kLowestAllowed || (c >= ':' && c <= '@')) return true;
    return c == '*' || c == '/' || c == '"' || c == '|' || c == '\\';
}

} // namespace

bool isPlainResultFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxResultFileNameBytes || name == "." || name == "..") return false;
    for (const char ch : name)
        if (refusedByte(static_cast<std::uint8_t>(ch))) return false;
    return true;
}

std::optional<std::uint8_t> resultFileNameKey(std::string_view name, std::uint8_t key) {
    if (refusedByte(key) || name.size() >= kMaxResultFileNameBytes) return std::nullopt;
    return key == kUkrainianI ? kLatinI : key;
}

// Refused bytes drop out and the rest close up: "a b" becomes "ab". Once 29 bytes are held, the
// remainder is lost.
std::string heldResultFileName(std::string_view name) {
    std::string held;
    for (const char c : name)
        if (const auto byte = resultFileNameKey(held, static_cast<std::uint8_t>(c)))
            held += static_cast<char>(*byte);
    return held == "." || held == ".." ? std::string() : held;
}

} // namespace znannia
