#pragma once
// The pictures and colours the appearance settings give the main window: the window background
// and the pieces of it under every control, the clock and diagram canvases, the question and
// answer backgrounds, the bars and the button pictures. They are built once per application of
// the settings and afterwards only copied; a rebuild starts from an empty WindowAppearance, so
// every picture of the previous build is released first.
#include "platform/Rgb.h"
#include "platform/Scaling.h"
#include "platform/gui/Image24.h"
#include "shell/ColourScheme.h"

namespace znannia {

class PictureList;

/// Copies of the window background under the controls.
struct BackgroundPieces {
    Image24 topBar, bottomBar, answerArea, titlePanel, infoStrip, skipButton, okButton, questionWindow;
    Image24 diagramClean, diagram; // one kept clean, one drawn on
    Image24 clockClean, clock;
};

/// The three looks of the OK and skip buttons: each the control's piece with its sprite over it.
struct ButtonPictures {
    Image24 okIdle, okArmed, okNotArmed;
    Image24 skipIdle, skipArmed, skipNotArmed;
};

struct WindowAppearance {
    Image24 windowBackground; // the window's size; everything else is cut from it
    BackgroundPieces pieces;

    ColourScheme scheme = ColourScheme::Clear;
    bool schemeTextured = false; // the clock and diagram get the scheme's pattern
    Rgb windowColour = kDefaultWindowColour;
    Rgb frameColour = kFrameColour;
    Rgb questionTextColour{8, 8, 8};
    Rgb answerTextColour{8, 8, 8};

    Image24 clockCanvas;    // three times the clock, filled with the scheme pattern
    Image24 diagramCanvas;  // three times the diagram, filled with the scheme pattern
    Image24 diagramCentre;  // the piece under the turning mode sign
    int clockTint = 0;      // 0..250: the green of the clock's colours (F3 steps it)

    Image24 topBarPicture; // the bars as drawn on their controls
    Image24 bottomBarPicture;
    bool bottomBarShown = false;

    Image24 questionBackground, savedQuestionBackground;
    Image24 answerBackground, savedAnswerBackground;
    bool answerBackgroundOn = false;
    int answerTileWidth = 0;
    // F9 and F10: the backgrounds are plain colours until the key is pressed again; the saved
    // copies and answerBackgroundOn as it was bring them back.
    bool plainQuestionBackground = false;
    bool plainAnswerBackground = false;
    bool answerBackgroundOnBefore = false;

    ButtonPictures buttons;
};

/// Made from the scheme and the scale the program started with and kept for the program's life
/// (a scheme changed later shows in them after the next start). The start card and the
/// registration card are their only readers, and the first frame shows neither: they are built
/// once it is up, or when first asked for if that comes sooner (BuildSchemeTexture).
class StartCardPictures {
public:
    /// At start-up: what they are to be made from; whatever was built before is dropped.
    void prepare(ColourScheme scheme, const ScaleFactors& scale);
    bool built() const { return !m_due; }

    /// The scheme's texture sprite at three times its size.
    const Image24& schemeTexture(const PictureList& pictures) const;
    /// Transparent, (110 x 90) x ScaleMin x 3.
    const Image24& emblem(const PictureList& pictures) const;
    void build(const PictureList& pictures) const;

private:
    ColourScheme m_scheme = ColourScheme::Clear;
    ScaleFactors m_scale;
    mutable bool m_due = false;
    mutable Image24 m_schemeTexture;
    mutable Image24 m_emblem;
};

} // namespace znannia
