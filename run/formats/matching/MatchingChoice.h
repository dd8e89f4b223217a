#pragma once
// The letters chosen for the left items of a Matching task being answered (the display letters
// "А".."Ж" as cp1251 bytes, 0 for an item without a letter), items 1..7.
#include "content/TaskTable.h"

#include <cstdint>

namespace znannia {

struct MatchingChoice {
    Slots13<std::uint8_t> letters{};
};

} // namespace znannia
