#pragma once
// Drawing a set of texts at the size they all share, as the answer windows and the matching list
// do: every text is measured with the typesetter first (nothing drawn), the smallest unit found is
// the common size, and then each is drawn at it.
#include "content/typeset/RenderTaskText.h"

#include "run/ui/AnswerGeometry.h"
#include "run/ui/AnswerLook.h"

#include <functional>
#include <string>
#include <vector>

namespace znannia {

struct CommonSizeOutcome {
    int unit = 0;                    // the common unit u
    std::vector<std::string> errors; // UTF-8: pictures named by texts that could not be read
};

/// Texts 1..count: `request`(i) describes text i (its draw flag and start size are set here);
/// `place`(i, picture) receives each drawn slot picture.
CommonSizeOutcome RenderAtCommonSize(TypesetState& typeset, const SlotBackdrop& backdrop, int count,
                                     const std::function<TaskTextRequest(int)>& request,
                                     const std::function<void(int, const Image24&)>& place);

/// What the typesetter paints under answer texts: the answer background, or the window
/// background where the answer background is "Прозорий".
SlotBackdrop answerBackdrop(const AnswerLook& look, const AnswerGeometry& geometry);

} // namespace znannia
