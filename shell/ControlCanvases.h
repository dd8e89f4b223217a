#pragma once
// What each picture control of the main window shows: its own canvas, drawn on by the
// appearance and run procedures and copied to the screen by the window. A null canvas shows
// nothing of its own, so the window background under the control shows through (the clock and
// the diagram boxes before anything is drawn on them).
#include "platform/gui/Image24.h"
#include "shell/WindowControl.h"

#include <array>

namespace znannia {

class ControlCanvases {
  public:
    Image24& operator[](WindowControl c) { return m_canvases[static_cast<std::size_t>(c)]; }
    const Image24& operator[](WindowControl c) const { return m_canvases[static_cast<std::size_t>(c)]; }

  private:
    std::array<Image24, kWindowControls> m_canvases;
};

} // namespace znannia
