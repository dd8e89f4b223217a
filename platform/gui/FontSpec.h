#pragma once
// FontSpec: a font as the program asks for it — a family name of the classic set ("Courier New",
// "Arial", "Symbol", ...), a size in points, a style and a rotation — and the colour text is
// written in. Fonts.h turns it into a real font on this system.
#include "platform/gui/Rgb.h"

#include <string>

namespace znannia {

struct FontSpec {
    std::string family = "Arial";
    /// Size in points; one point is 96/72 pixels, whatever the screen, so layouts do not depend on
    /// the display's resolution.
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    /// Rotation of the text line in tenths of a degree, counter-clockwise, about the text's
    /// top-left point.
    int angleTenths = 0;
    Rgb colour = kBlack;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

} // namespace znannia
