#pragma once
// Text on the three-times canvases. Their white is transparent, so a glyph edge blended towards
// white would show as a light fringe over the background once the canvas is laid over it. Text
// is therefore written hard-edged here: a pixel takes the text colour when the smooth glyph
// covers at least half of it and stays as it was otherwise; the 3 x 3 reduction then smooths
// the edges.
#include "platform/gui/FontSpec.h"
#include "platform/gui/Image24.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <string_view>

namespace znannia::canvas_text {

/// Width and height of a line as the canvas reports them (advance width, font height).
QSize extent(const FontSpec& font, const QString& text);

/// The canvas pixels that draw() may change for the line at `at` (not clipped to the canvas).
QRect drawnArea(const FontSpec& font, QPoint at, const QString& text);

/// Writes a line with its cell's top-left at `at` in the font's colour (rotation is ignored).
void draw(Image24& target, const FontSpec& font, QPoint at, const QString& text);

/// The same, centred on `centre` by the line's width and height.
void drawCentred(Image24& target, const FontSpec& font, QPoint centre, const QString& text);

/// Unicode text of cp1251 bytes (or symbol codes) in the font's family.
QString fromBytes(const FontSpec& font, std::string_view bytes);

} // namespace znannia::canvas_text
