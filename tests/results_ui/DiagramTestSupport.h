#pragma once
// A diagram on a plain background for the tests: the box of the design base (227 x 165) or a
// scaled one, a grey background piece, no pattern, the see-through look unless asked.
#include "platform_gui/GuiTestApp.h"
#include "platform_gui/PixelChecks.h"

#include "platform/gui/Painter.h"

#include "results/ui/FlowerDiagram.h"

#include <QRect>

namespace znannia::test {

inline constexpr Rgb kBackgroundGrey{90, 90, 90};

inline QSize diagramBox(const ScaleFactors& s) {
    return QSize(s.sx(227), s.sy(165));
}

inline void prepareDiagram(FlowerDiagram& d, const ScaleFactors& s = {}, bool seeThrough = true) {
    guiApp();
    d.setLayout(diagramBox(s), s);
    d.setBackground(Image24(diagramBox(s), kBackgroundGrey));
    d.setSeeThrough(seeThrough);
}

/// The shown (reduced) pixel over a canvas point.
inline Rgb shownAt(const FlowerDiagram& d, QPoint canvasPoint) {
    return d.picture().pixel(canvasPoint.x() / 3, canvasPoint.y() / 3);
}

} // namespace znannia::test
