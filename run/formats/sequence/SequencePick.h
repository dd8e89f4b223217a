#pragma once
// The pick of a Sequence task being answered: the window picked for an exchange (0 when none),
// its text and letter held aside, and whether any exchange was made since the task was shown.
#include <cstdint>
#include <string>

namespace znannia {

struct SequencePick {
    int window = 0;
    std::string text;
    std::uint8_t letter = 0;
    bool exchanged = false;
};

} // namespace znannia
