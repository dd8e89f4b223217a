#pragma once
// The rules for typed answers (cp1251 bytes): what an entry field accepts while the pupil types,
// how a typed line is tidied before judging, and when it matches an accepted answer — Latin and
// Cyrillic letters that look alike count as equal, nothing else is folded.
#include <cstdint>
#include <string>
#include <string_view>

namespace znannia {

inline constexpr int kMaxEntryLength = 26; // characters an entry field holds
inline constexpr std::uint8_t kBackspace = 8;

/// Whether a key typed at the end of an entry field holding `field` is kept: a space is dropped
/// in an empty field, after a space, and once the text holds two neighbouring spaces or full
/// stops; any key but backspace is dropped when the field is full.
bool EntryKeyAccepted(std::string_view field, std::uint8_t key);

/// Drops one trailing space, reduces inner runs of spaces to one, drops one leading space.
std::string NormaliseTypedAnswer(std::string_view text);

/// Whether a typed text matches an accepted answer: equal, or of equal length with every
/// differing byte pair a Latin/Cyrillic look-alike pair (a/а, e/е, c/с, ..., M/М).
bool TypedAnswerMatches(std::string_view typed, std::string_view accepted);

/// Whether two cp1251 bytes are one of the look-alike pairs (in either order).
bool lookAlike(std::uint8_t a, std::uint8_t b);

} // namespace znannia
