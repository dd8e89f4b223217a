#pragma once
// The typesetter draws text one character cell at a time, hundreds of cells per render, in a handful
// of fonts. Each character is drawn by the painter once per font into a small coverage mask; after
// that a cell costs only the blend of its mask into the bitmap, row by row.
#include "platform/gui/FontSpec.h"
#include "platform/gui/Image24.h"

#include <QPoint>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace znannia {

class GlyphCache {
  public:
    /// Blends one character (cp1251 text or a symbol code, by the family) in the font's colour with
    /// its cell's top-left at `at`, clipped to the bitmap.
    void draw(Image24& target, const FontSpec& font, unsigned char code, QPoint at);

    /// Distance from a cell's top to its baseline.
    int ascent(const FontSpec& font);

    /// Drops every mask (the cache also does so itself when it grows past its bound).
    void clear();

  private:
    struct Mask {
        int dx = 0; // top-left of the mask relative to the cell's top-left
        int dy = 0;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> coverage; // width * height, 0 = background, 255 = ink
    };
    using Key = std::tuple<std::string, int, bool, bool, bool, unsigned char>;

    const Mask& mask(const FontSpec& font, unsigned char code);

    std::map<Key, Mask> m_masks;
    std::map<std::tuple<std::string, int, bool, bool>, int> m_ascents;
    std::size_t m_bytes = 0;
};

} // namespace znannia
