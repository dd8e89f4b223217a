#pragma once
// The pictures and colours of the appearance settings that the answer windows and the matching
// list are drawn with. The main window owns the pictures (it rebuilds them when the appearance is
// applied) and passes this view of them again after every rebuild.
#include "config/DecorChoices.h"
#include "platform/gui/Image24.h"

namespace znannia {

struct AnswerLook {
    const Image24* areaPiece = nullptr;        // the window background under the answer area
    const Image24* windowBackground = nullptr; // the whole window background (see-through rows)
    /// The answer background picture when the answer background is on, else null: the answer
    /// windows then show the answer area's piece under them.
    const Image24* answerBackground = nullptr;
    int answerTileWidth = 0; // width of the tile the answer background was built from
    Rgb frameColour = kFrameColour;
    Rgb answerTextColour{8, 8, 8};
    Rgb windowColour{200, 192, 176}; // the scheme's window colour (the letter panels)
    bool answerBold = false;         // "Стиль відповідей"
    ColourScheme colourScheme = ColourScheme::Pumpkin;
    const Image24* keyFace = nullptr; // the restoration keyboard's key face
    bool framedPanels = false;        // the colour scheme's framed look: a panel behind the keys
};

} // namespace znannia
