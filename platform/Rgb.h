#pragma once
// A colour as the program's designs give it: an RGB triple of 0..255 channels. Components given
// as int keep their low 8 bits, so patterns computed with wrapping arithmetic can be passed
// straight in; pictures store a colour as the pixel word 0xFFRRGGBB.
#include <cstdint>

namespace znannia {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    constexpr Rgb() = default;
    constexpr Rgb(int red, int green, int blue)
        : r(static_cast<std::uint8_t>(red & 0xFF)), g(static_cast<std::uint8_t>(green & 0xFF)),
          b(static_cast<std::uint8_t>(blue & 0xFF)) {}

    /// The stored pixel word of this colour (0xFFRRGGBB).
    constexpr std::uint32_t pixel() const {
        return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
    }
    /// The colour of a stored pixel word (the top byte is ignored).
    static constexpr Rgb fromPixel(std::uint32_t p) { return Rgb(int(p >> 16), int(p >> 8), int(p)); }

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

} // namespace znannia
