/*
 * Renders a group of texts in two passes, so `request` runs twice for each text and must describe
 * it the same way both times, while `place` runs only in the second pass.
 */
#include "CommonSize.h"

#include <algorithm>

namespace znannia {

CommonSizeOutcome RenderAtCommonSize(TypesetState& typeset, const SlotBackdrop& backdrop, int count,
                                     const std::function<TaskTextRequest(int)>& request,
                                     const std::function<void(int, const Image24&)>& place) {
    CommonSizeOutcome outcome;
    for (int i = 1; i <= count; ++i) {
        TaskTextRequest r = request(i);
        r.draw = false;
        r.startSize = kTextStartSize;
        const int u = RenderTaskText(typeset, backdrop, r).unit;
        // The first text sets the unit outright, because the initial 0 would win every comparison.
        outcome.unit = i == 1 ? u : std::min(outcome.unit, u);
    }
    // A unit u is drawn again from the font size u + u/3 (a font size f has u = f - f/4).
    const int startSize = std::max(1, outcome.unit + outcome.unit / 3);
    for (int i = 1; i <= count; ++i) {
        TaskTextRequest r = request(i);
        r.draw = true;
        r.startSize = startSize;
        const TaskTextOutcome drawn = RenderTaskText(typeset, backdrop, r);
        if (!drawn.error.empty()) outcome.errors.push_back(drawn.error);
        place(i, typeset.bitmaps.image(r.slot));
    }
    return outcome;
}

SlotBackdrop answerBackdrop(const AnswerLook& look, const AnswerGeometry& geometry) {
    SlotBackdrop b;
    b.answer = look.answerBackground;
    b.window = look.windowBackground;
    b.scaleX = geometry.scale.x;
    b.scaleY = geometry.scale.y;
    b.colourScheme = look.colourScheme;
    return b;
}

} // namespace znannia
