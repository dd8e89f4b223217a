#pragma once
// The pictures use the program's one colour type; Qt's own widgets and painters get it as a QColor.
#include "platform/Rgb.h"

#include <QColor>

namespace znannia {

inline QColor toQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace znannia
