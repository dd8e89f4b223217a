/*
 * Builds the caption of a presented task and works out its blink. formatCaption joins the format's
 * name with the attachment mark and picks the colour. From then on the colour alone carries the
 * attachment state, since blinkedCaptionColour and offersAttachment look at nothing else, so the
 * three colour constants must stay distinct.
 */
#include "FormatCaption.h"

#include "content/Attachment.h"
#include "platform/Rounding.h"

namespace znannia {

std::string formatCaptionText(const TaskRecord& task) {
    switch (task.format) {
    case TaskFormat::SingleChoice:
        return "Одиничний вибір";
    case TaskFormat::MultipleChoice:
        return "Множинний вибір";
    case TaskFormat::MultipleChoiceCounted:
        // A correctCount of 3 gives "Множинний вибір-3".
        return "Множинний вибір-" + std::to_string(task.correctCount);
    case TaskFormat::DirectEntry:
        return "Пряме введення";
    case TaskFormat::Sequence:
        return "Послідовність";
    case TaskFormat::Matching:
        return "Відповідність";
    case TaskFormat::Restoration:
        return "Відновлення";
    case TaskFormat::Completion:
        return "Доповнення";
    }
    // A value outside the cases gives an empty name, so the caption is then empty or just
    // ":додаток".
    return {};
}

bool taskHasAttachment(const std::filesystem::path& testFolder, int n) {
    return FindAttachment(testFolder, n).kind != AttachmentKind::None;
}

TestSetCaption formatCaption(const TaskRecord& task, bool attached, double scaleMin) {
    TestSetCaption caption;
    caption.text = formatCaptionText(task) + (attached ? ":додаток" : "");
    caption.colour = attached ? kFormatCaptionAttached : kFormatCaptionPlain;
    caption.fontSize = nearest(kFormatCaptionSize * scaleMin);
    return caption;
}

Rgb blinkedCaptionColour(Rgb colour) {
    if (colour == kFormatCaptionAttached) return kFormatCaptionBlink;
    if (colour == kFormatCaptionBlink) return kFormatCaptionAttached;
    return colour;
}

bool offersAttachment(Rgb colour) {
    return colour == kFormatCaptionAttached || colour == kFormatCaptionBlink;
}

} // namespace znannia
