#include "FormatCaption.h"

#include "platform/FileLookup.h"
#include "platform/Rounding.h"

#include <system_error>

namespace znannia {

std::string formatCaptionText(const TaskRecord& task) {
    switch (task.format) {
    case TaskFormat::SingleChoice:
        return "Одиничний вибір";
    case TaskFormat::MultipleChoice:
        return "Множинний вибір";
    case TaskFormat::MultipleChoiceCounted:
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
    return {};
}

bool taskHasAttachment(const std::filesystem::path& testFolder, int n) {
    if (testFolder.empty() || n < 1) return false;
    for (const char* extension : {".bmp", ".txt", ".rtf"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(resolvePath(testFolder / ("D" + std::to_string(n) + extension)),
                                             ec))
            return true;
    }
    return false;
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

} // namespace znannia
