#pragma once
// Paints a laid-out task text (the display list of TaskTextLayout) in one colour, optionally
// displaced (the title is painted twice: its shadow and its face).
#include "content/typeset/GlyphCache.h"
#include "content/typeset/TaskTextLayout.h"
#include "platform/gui/Image24.h"

namespace znannia {

/// The font families of the text and the escaped symbols.
inline constexpr const char* kTextFamily = "Courier New";
inline constexpr const char* kSymbolFamily = "Symbol";

/// Paints the characters, then the strokes and arcs. No painter may be open on the bitmap.
void paintTaskText(Image24& image, const TextLayout& layout, Rgb colour, GlyphCache& glyphs,
                   QPoint offset = {});

} // namespace znannia
