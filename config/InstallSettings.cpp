#include "InstallSettings.h"

#include "platform/Cp1251.h"

namespace znannia {

InstallSettings::InstallSettings() {
    const char* header[10] = {"",         "У К Р А Ї Н А", "", "[..................]", "",
                              "[назва]", "[навчального]",  "[закладу]", "",                     ""};
    for (int i = 0; i < 10; ++i) cardLines[static_cast<std::size_t>(i)] = utf8ToCp1251(header[i]);
}

} // namespace znannia
