#pragma once
// The moving pointer of a restoration task: where it stands under a gap, how it walks there tick
// by tick at the pupil's speed, and its picture — the work mode's sign in small under a tip that
// points up at the gap: an apple (Hint), a cog wheel that turns as it goes (Training), a crown
// whose halves swap colours every ten frames (Credit), a ring with cross lines whose centre mark
// shows from frame 11 on (Control work, Monitoring).
#include "config/TestSettings.h"
#include "platform/gui/Image24.h"

#include <QPoint>
#include <QSize>

namespace znannia {

inline constexpr int kPointerFrames = 21;    // the animation's frames 0..20
inline constexpr int kPointerRestFrame = 20; // the picture of the pointer at rest

/// How the pointer goes at a slowness (0..3): design pixels per tick (times the smaller scale),
/// the turn per tick, and the tick. Slowness 0 jumps.
///
/// The ticks follow the pace of the screen rather than a millisecond: the step sizes are meant
/// for a tick of about one frame, and the hint blinks for 21 ticks, which must stay visible.
struct PointerPace {
    int step;
    double turn;
    int intervalMs;
};
const PointerPace& pointerPace(int slowness);
inline constexpr int kPointerTickMs = 16;     // one frame
inline constexpr int kSlowPointerTickMs = 32; // slowness 3

/// The pointer picture's size: 24 x 40, times the smaller scale.
QSize pointerSize(double scaleMin);

/// Where the pointer rests under a cell (its picture's top-left in the answer area): x = (column
/// x 25 + 5) x s + the text window's left, y = (row x 47 + 49) x s.
QPoint pointerPlace(int cell, double scaleMin, int textWindowLeft);

/// MovePointerTo and PointerTick without the pixels.
struct PointerMotion {
    QPoint at;
    QPoint target;
    int frame = kPointerRestFrame;
    double angle = 0;
    bool moving = false;

    /// Sets off from where the pointer is towards `target` along the target's row; a target to
    /// the left (a new row) is where it starts.
    void moveTo(QPoint target);
    /// One tick: more than 10 pixels left of the target (and slowness above 0) it advances, turns
    /// and shows the next frame; otherwise it rests on the target. True when it has arrived.
    bool tick(int slowness, double scaleMin);
};

/// Equal for a mode's frames and angles that look the same (the picture can be kept).
double pointerLookKey(WorkMode mode, int frame, double angle);

/// The pointer's picture for a mode, frame and angle, transparent with smooth edges (drawn at
/// three times its size and reduced).
Image24 restorationPointerPicture(WorkMode mode, int frame, double angle, double scaleMin);

} // namespace znannia
