#pragma once
// The typesetter draws text one character cell at a time, hundreds of cells per render, in a handful
// of fonts. Each character is drawn by the painter once per font into a small coverage mask; after
// that a cell costs only the blend of its mask into the bitmap, row by row. The characters of a
// render that have no mask yet are drawn together: one picture and one painter per font, each
// character clipped to a cell of its own, so that its mask is the one it would have alone.
#include "platform/gui/FontSpec.h"
#include "platform/gui/Image24.h"

#include <QPoint>

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace znannia {

class GlyphCache {
  public:
    /// One character to blend: `font` indexes the fonts of the call, `code` is cp1251 text or a
    /// symbol code (by the font's family), `at` is the top-left of its cell.
    struct Placed {
        std::uint16_t font = 0;
        unsigned char code = 0;
        QPoint at;
    };

    /// Blends the characters in order, each in its font's colour, clipped to the bitmap.
    void draw(Image24& target, std::span<const FontSpec> fonts, std::span<const Placed> glyphs);
    /// Blends one character with its cell's top-left at `at`.
    void draw(Image24& target, const FontSpec& font, unsigned char code, QPoint at);

    /// Distance from a cell's top to its baseline.
    int ascent(const FontSpec& font);

    /// Drops every mask (the cache also does so itself when it grows past its bound).
    void clear();

  private:
    struct Mask {
        int dx = 0; // top-left of the mask relative to the cell's top-left
        int dy = 0;
        int width = 0; // 0 when the character leaves no ink
        int height = 0;
        std::size_t offset = 0; // of its width * height coverage bytes (0 = background, 255 = ink)
    };
    // The masks of one font (its colour aside), by character code.
    struct FontMasks {
        std::array<std::int32_t, 256> index; // into masks; -1 while the character has none
        std::vector<Mask> masks;
        std::vector<std::uint8_t> coverage;
        FontMasks() { index.fill(-1); }
    };
    using FontKey = std::tuple<std::string, int, bool, bool, bool>;

    FontMasks& masksOf(const FontSpec& font);
    void makeMasks(const FontSpec& font, FontMasks& masks, std::span<const unsigned char> codes);

    std::map<FontKey, FontMasks> m_fonts;
    std::map<std::tuple<std::string, int, bool, bool>, int> m_ascents;
    std::size_t m_bytes = 0;
};

} // namespace znannia
