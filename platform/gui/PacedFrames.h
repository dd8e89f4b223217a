#pragma once
// The blocking frame loops of the main window (the cross-fades of the question window and of the
// title's start card): a fixed number of frames spread over a fixed time, with the window's
// pending events handled between frames, so that the window repaints and stays responsive. The
// clock sets the pace: a fade lasts its time whatever a frame costs at the screen's size.
#include <functional>

namespace znannia {

/// Draws frames 1 to `frames` with `draw`; frame i is due at i / frames of `durationMs` from the
/// start, and until it is due pending events are handled (a fast machine does not run ahead).
/// When drawing falls behind, the frames whose time has passed are left out: the next one drawn
/// is the latest that is due, and the last frame is always drawn. A duration of 0 draws every
/// frame without waiting. After each frame the loop ends early when `stop` says so.
void runPacedFrames(int frames, int durationMs, const std::function<void(int frame)>& draw,
                    const std::function<bool()>& stop);

/// The clock a frame loop keeps its pace by: the milliseconds since the loop began, and a wait of
/// some milliseconds with the window's pending events handled (0: handle them and go on).
struct FrameClock {
    std::function<long long()> elapsedMs;
    std::function<void(int ms)> waitWithEvents;
};

/// The same loop on a clock of the caller's.
void runPacedFrames(int frames, int durationMs, const std::function<void(int frame)>& draw,
                    const std::function<bool()>& stop, const FrameClock& clock);

} // namespace znannia
