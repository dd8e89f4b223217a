#pragma once
// A colour as the program stores and draws it: three 8-bit channels (the designs give colours as
// RGB triples). Components given as int keep their low 8 bits, so patterns computed with wrapping
// arithmetic can be passed straight in.
#include <cstdint>

namespace znannia {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;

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

    friend constexpr bool operator==(Rgb a, Rgb b) = default;
};

// The classic named colours the pictures are described with.
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kAqua{0, 255, 255};
inline constexpr Rgb kNavy{0, 0, 128};
inline constexpr Rgb kMaroon{128, 0, 0};

} // namespace znannia
