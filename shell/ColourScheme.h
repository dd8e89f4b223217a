#pragma once
// The colour schemes of the main window ("фон діаграми" in the appearance settings): per scheme
// the window colour, the gradient of the program background "Градієнт", the fills of the clock
// and diagram canvases, of the top bar and of the drop-down window, and the texture sprite of the
// start card.
#include "config/DecorChoices.h"
#include "shell/Box.h"
#include "shell/PatternFill.h"

#include <optional>

namespace znannia {

/// A sprite of the picture list: picture number and rectangle.
struct SpriteRef {
    int picture = 0;
    Box rect;
};

struct SchemeLook {
    ColourScheme scheme = ColourScheme::Clear;
    Rgb windowColour;
    Rgb gradientTop, gradientBottom;     // the program background "Градієнт"
    std::optional<PatternFill> canvases; // clock and diagram; none: not textured
    PatternFill topBar;
    std::optional<PatternFill> dropDown; // none: nothing painted
    std::optional<SpriteRef> texture;    // the start card's texture; none: an empty picture
};

/// The look of a scheme.
const SchemeLook& schemeLook(ColourScheme scheme);

/// The default window colour, also that of "Прозорий".
inline constexpr Rgb kDefaultWindowColour{200, 192, 176};

/// Size of the scheme texture: three times its sprite, or 477 x 480 when the scheme has none.
Box schemeTextureSize(ColourScheme scheme);

} // namespace znannia
