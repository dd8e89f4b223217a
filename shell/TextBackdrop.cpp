/*
 * Gathers the model's background pictures by address, without copying them, together with its
 * scale and colour scheme; the answer picture is null while the answer background is switched off.
 */
#include "TextBackdrop.h"

#include "shell/MainModel.h"

namespace znannia {

SlotBackdrop TextBackdrop(const MainModel& model) {
    const WindowAppearance& a = model.appearance;
    SlotBackdrop backdrop;
    backdrop.title = &a.pieces.titlePanel;
    backdrop.question = &a.questionBackground;
    backdrop.answer = a.answerBackgroundOn ? &a.answerBackground : nullptr;
    backdrop.window = &a.windowBackground;
    backdrop.scaleX = model.scale().x;
    backdrop.scaleY = model.scale().y;
    backdrop.colourScheme = model.decor.diagramScheme;
    return backdrop;
}

} // namespace znannia
