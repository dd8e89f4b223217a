#pragma once
// The blocking frame loops of the main window (the cross-fades of the question window and of the
// title's start card): a fixed number of frames spread over a fixed time, with the window's
// pending events handled between frames, so that the window repaints and stays responsive.
#include <functional>

namespace znannia {

/// Draws frames 1 to `frames` with `draw`; frame i is due at i / frames of `durationMs` from the
/// start, and until it is due pending events are handled (a slow machine does not wait, a fast
/// one does not run ahead). After each frame the loop ends early when `stop` says so.
void runPacedFrames(int frames, int durationMs, const std::function<void(int frame)>& draw,
                    const std::function<bool()>& stop);

} // namespace znannia
