#pragma once
// The corner frame of the question window: a layer the window's size whose corners outside a
// rounded rectangle (corner size 30) carry the corner colour and whose outline is drawn in the
// frame colour; its white inside lets the picture under it show. Laid over every picture a
// transition brings, so that the window keeps its rounded corners (the window shows the corner
// colour transparently).
#include "platform/Rgb.h"
#include "platform/gui/Image24.h"
#include "results/ui/TransitionEffect.h"

#include <QPoint>
#include <QSize>

namespace znannia {

/// The corners of the layer: shown transparently by the question window.
inline constexpr Rgb kQuestionCornerColour{255, 128, 255};

struct CornerFrameStyle {
    Rgb frameColour = kFrameColour;
    Rgb windowColour{200, 192, 176};
    bool plainWindowStyle = false;   // window style "Звичайний": corners in the window colour
    bool seeThroughQuestion = false; // question background "Прозорий"
};

/// The corner colour of a style.
Rgb cornerColour(const CornerFrameStyle& style);

/// The frame layer of a picture of `size` for an effect. `folded` adds the folded-down top-left
/// corner of a picture peeling off: the corner becomes corner colour and the flap shows.
Image24 BuildCornerFrame(QSize size, const CornerFrameStyle& style, TransitionEffect effect,
                         bool folded = false);

/// Lays the layer's non-white pixels over the picture (both the same size).
void LayCornerFrame(Image24& picture, const Image24& frame);

/// Draws `source` at `at` on `target` inside its frame layer (same size as `source`): white
/// layer pixels show the source, corner-colour pixels leave the target as it is, the others
/// (outline, flap) are drawn.
void DrawFramed(Image24& target, QPoint at, const Image24& source, const Image24& frame, Rgb corner);

} // namespace znannia
