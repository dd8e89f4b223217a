/*
 * Keeps the pupil's name and class in the run state and decides whether the run may start. Typing
 * goes key by key through TypedNameKey, which changes nothing itself, and the resulting text goes
 * to SetTypedName; a list entry goes to AbbreviateName instead. Both setters overwrite the same
 * name, ready flag and registration request, so the last one called counts.
 */
#include "PupilName.h"

#include <vector>

namespace znannia {

namespace {

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBackspaceKey = 8;

bool isSeparator(char c) {
    return c == ' ' || c == '.';
}

/// The upper-case form of a lower-case Cyrillic cp1251 letter, or the byte itself.
std::uint8_t upperCyrillic(std::uint8_t c) {
    // Bytes 0xE0 to 0xFF lie 32 above their capitals; the Ukrainian letters below do not, so each
    // has its own case.
    if (c >= 0xE0) return static_cast<std::uint8_t>(c - 32); // а..я
    switch (c) {
    case 0xB3:
        return 0xB2; // і → І
    case 0xBA:
        return 0xAA; // є → Є
    case 0xBF:
        return 0xAF; // ї → Ї
    default:
        return c;
    }
}

// Splits at blanks only, so "І.С." stays one word. The views point into `text`, which must outlive
// them, and none is empty.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

} // namespace

std::optional<std::uint8_t> TypedNameKey(std::string_view text, std::uint8_t key) {
    if (key == kBackspaceKey) return key;
    if (key == kEnter) return std::nullopt;
    if (text.size() >= static_cast<std::size_t>(kMaxTypedName)) return std::nullopt;
    const bool wordStart = text.empty() || isSeparator(text.back());
    // Also guarantees that text.back() below has a character to read.
    if (text.empty() && isSeparator(static_cast<char>(key))) return std::nullopt;
    if (key == ' ') {
        if (text.back() == ' ') return std::nullopt;
        // Once two separators stand side by side, no further blank is taken: "Іванов І." still
        // accepts one, but "Іванов І. П" refuses it.
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (isSeparator(text[i - 1]) && isSeparator(text[i])) return std::nullopt;
        }
    }
    return wordStart ? upperCyrillic(key) : key;
}

void SetTypedName(RunState& run, std::string_view text) {
    run.pupilName = std::string(text);
    run.registrationPending = false;
    run.nameReady = text.size() >= static_cast<std::size_t>(kMinNameLength);
}

void AbbreviateName(RunState& run, std::string_view text) {
    run.registrationPending = false;
    if (text.size() <= 3) {
        run.pupilName.clear();
        run.nameReady = false;
        return;
    }
    const auto parts = words(text);
    std::string name = parts.empty() ? std::string() : std::string(parts[0]);
    name += ' ';
    // Words after the third are ignored.
    for (std::size_t w = 1; w < parts.size() && w <= 2; ++w) {
        name += parts[w].front();
        name += '.';
    }
    run.pupilName = name;
    run.nameReady = true;
}

void RecordClass(RunState& run, std::string_view classNumber, std::string_view classLetter) {
    run.pupilClass = std::string(classNumber);
    // A single blank counts as no letter: "10" with " " stays "10", while "10" with "А" gives
    // "10-А".
    if (!classLetter.empty() && classLetter != " ") {
        run.pupilClass += '-';
        run.pupilClass += classLetter;
    }
}

} // namespace znannia
