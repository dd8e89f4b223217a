#pragma once
// A colour as the program's designs give it: an RGB triple of 0..255 channels.
#include <cstdint>

namespace znannia {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

} // namespace znannia
