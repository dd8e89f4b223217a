/*
 * Turns a task's format code into the cp1251 caption shown during a run, appending correctCount
 * for the counted form, so 3 right options give a caption ending in "-3".
 */
#include "TaskTable.h"

#include "platform/Cp1251.h"

namespace znannia {

std::string formatCaption(const TaskRecord& task) {
    switch (task.format) {
    case TaskFormat::SingleChoice:
        return utf8ToCp1251("Одиничний вибір");
    case TaskFormat::MultipleChoice:
        return utf8ToCp1251("Множинний вибір");
    case TaskFormat::MultipleChoiceCounted:
        return utf8ToCp1251("Множинний вибір-") + std::to_string(task.correctCount);
    case TaskFormat::DirectEntry:
        return utf8ToCp1251("Пряме введення");
    case TaskFormat::Sequence:
        return utf8ToCp1251("Послідовність");
    case TaskFormat::Matching:
        return utf8ToCp1251("Відповідність");
    case TaskFormat::Restoration:
        return utf8ToCp1251("Відновлення");
    case TaskFormat::Completion:
        return utf8ToCp1251("Доповнення");
    }
    // Reached for a code outside the enum, which the loader can store; the caption is then empty.
    return {};
}

} // namespace znannia
