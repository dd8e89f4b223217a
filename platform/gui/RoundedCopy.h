#pragma once
// Copying a rectangular picture into a rounded window: what lies outside the rounded corners
// stays as it was, so that the window's frame is also the edge of its picture.

#include "platform/gui/Image24.h"

#include <QRect>

namespace znannia {

/// Copies `picture` into `area` of `canvas` inside the rounded rectangle that
/// `Painter::drawRoundRect(area, cornerWidth, cornerHeight)` outlines (its outline included).
void copyRounded(Image24& canvas, const QRect& area, const Image24& picture, int cornerWidth,
                 int cornerHeight);

} // namespace znannia
