/*
 * Gathers from the main window's model what the answer panel needs, its geometry in one function
 * and its look in the other. Neither changes the model.
 */
#include "AnswerAreaView.h"

#include "shell/MainModel.h"

namespace znannia {

AnswerGeometry AnswerGeometryOf(const MainModel& m) {
    AnswerGeometry g;
    g.area = toQRect(m.layout.answerArea);
    g.window = QSize(m.layout.window.width, m.layout.window.height);
    g.scale = m.scale();
    g.entryLeft = m.layout.directEntryLeft;
    g.entryWidth = m.layout.directEntryWidth;
    g.entryHeight = m.layout.directEntryHeight;
    g.entryFontFactor = m.layout.directEntryFontFactor;
    return g;
}

// The pictures are passed as pointers into the model, not copied, so the model must outlive the
// look. Take a new look after each rebuild of the appearance.
AnswerLook AnswerLookOf(const MainModel& m) {
    const WindowAppearance& a = m.appearance;
    AnswerLook look;
    look.areaPiece = &a.pieces.answerArea;
    look.windowBackground = &a.windowBackground;
    // Null tells the panel that no answer background is in use.
    look.answerBackground = a.answerBackgroundOn ? &a.answerBackground : nullptr;
    look.answerTileWidth = a.answerTileWidth;
    look.frameColour = a.frameColour;
    look.answerTextColour = a.answerTextColour;
    look.windowColour = a.windowColour;
    look.answerBold = m.decor.answerBold;
    look.colourScheme = m.decor.diagramScheme;
    look.keyFace = &m.keyFace;
    look.framedPanels = a.schemeTextured;
    return look;
}

} // namespace znannia
