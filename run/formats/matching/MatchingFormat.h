#pragma once
// The Matching format: each left item gets the display letter of a right item from the list
// window; a letter is given to one item only. "=>" loses every item; a hint shows the right
// letters and reshuffles the list; judging goes item by item.
#include "run/RunEffects.h"
#include "run/Session.h"
#include "run/formats/FormatOutcomes.h"

#include <array>
#include <cstdint>
#include <optional>

namespace znannia {

inline constexpr int kMatchingLetters = 8;

/// The display letter 1..8 of a Matching right list ("А".."Ж", cp1251), 0 outside.
std::uint8_t matchingDisplayLetter(int index);
/// The index 1..8 of a display letter, 0 when it is none of them.
int matchingLetterIndex(std::uint8_t letter);

/// The display letter of the right item that belongs to left item c (nullopt when none does).
std::optional<std::uint8_t> matchingKeyLetter(const TaskRecord& task, int c);

/// The outcome of a letter chosen for a Matching item.
struct MatchingChange {
    bool accepted = false;
    bool refused = false; // the letter is another item's: the item is emptied
    int item = 0;
    std::uint8_t letter = 0;                               // the letter now on the item's panel (0: empty)
    std::array<bool, kMatchingLetters + 1> lettersInUse{}; // underlined in the list window
    RunEffects effects;
};

/// The pupil chose `letter` in item c's drop-down.
MatchingChange ChooseMatchingLetter(Session& session, int c, std::uint8_t letter);

namespace matching {

/// "=>": every left item is lost and recorded as not answered.
void skip(Session& session, RunEffects& fx);
/// A free hint: the right letters on the panels; the right list is shuffled again.
void hint(Session& session, HintShow& hint);
/// Judges each left item's letter; the answer record holds the right items' letters in the order
/// of the left items' letters.
void judge(Session& session, Verdict& verdict);

} // namespace matching
} // namespace znannia
