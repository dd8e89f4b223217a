#pragma once
// The pupil's name on the registration card (cp1251): the rules of the typed name field, the
// short form of a name chosen from a class list, and the class recorded when the run starts.
#include "run/RunState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace znannia {

inline constexpr int kMaxTypedName = 23;
inline constexpr int kMinNameLength = 4; // a name this long lets the run start

/// The byte a key typed at the end of the name field inserts (a lower-case Cyrillic letter at the
/// start of a word becomes upper case), or nullopt when the field refuses the key. Backspace is
/// always accepted (returned as itself).
std::optional<std::uint8_t> TypedNameKey(std::string_view text, std::uint8_t key);

/// The name field changed: the name becomes the text, the registration request is withdrawn and
/// the start is allowed once the text has at least four characters.
void SetTypedName(RunState& run, std::string_view text);

/// A name chosen from a class list: more than three characters give the surname in full, a blank
/// and the initials of the next two words ("Петренко Іван Степанович" → "Петренко І.С."), and
/// allow the start; a shorter entry leaves the name empty.
void AbbreviateName(RunState& run, std::string_view text);

/// The class shown on the card: the number, then "-" and the letter when a letter is shown.
void RecordClass(RunState& run, std::string_view classNumber, std::string_view classLetter);

} // namespace znannia
