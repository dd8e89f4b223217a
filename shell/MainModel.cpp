/*
 * Resolves paths under the Decor folder and gives a control its own copy of a picture before the
 * view hears that the canvas changed.
 */
#include "MainModel.h"

#include "platform/FileLookup.h"

namespace znannia {

MainModel::MainModel() : keyboard(std::make_unique<KeyboardLayouts>()) {}

std::filesystem::path MainModel::decorPath(const std::filesystem::path& relative) const {
    return resolvePath(session.programFolder / "Decor" / relative);
}

void ShowOnControl(MainModel& model, WindowControl control, const Image24& picture) {
    model.controls[control] = picture.copy(picture.rect());
    model.notify(control);
}

} // namespace znannia
