#pragma once
// What the typesetter paints under a text: the pictures of the window's appearance, which the main
// window builds when it applies the appearance settings, and the screen scale. The pictures stay
// owned by the main window; the backdrop only points at them.
#include "config/DecorChoices.h"
#include "platform/gui/Image24.h"

#include <QPoint>

namespace znannia {

struct SlotBackdrop {
    const Image24* title = nullptr;    // the title panel's background, stretched over slot 1
    const Image24* question = nullptr; // the question-window background (slot 2)
    /// The answer background picture, or null when the answer background is "Прозорий" (the rows
    /// then show the window background under them).
    const Image24* answer = nullptr;
    const Image24* window = nullptr; // the main window's background picture
    double scaleX = 1.0;             // horizontal and vertical screen scale
    double scaleY = 1.0;
    /// The colour scheme, which picks the colour of the title's face.
    ColourScheme colourScheme = ColourScheme::Pumpkin;
};

/// Where option row `row` (1-based) of a task with `rowCount` rows lies on the window background,
/// for a see-through row. Completion tasks start their single row higher.
QPoint seeThroughRowOrigin(int rowCount, int row, bool completion, double scaleX, double scaleY);

/// The colour of the title text over its shadow: light yellow, or near-white for the cool schemes
/// "Морська", "Сланець" and "Дощ".
Rgb titleFaceColour(ColourScheme colourScheme);

} // namespace znannia
