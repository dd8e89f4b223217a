#pragma once
// RunClock: the run clock beside the diagram. Its face — twelve dots, four squares, the minute
// hand, a centre disc and the number of whole minutes left — is rebuilt at every full minute,
// drawn at three times its size over the clock's background and reduced by 3 x 3 block
// averages; each second DrawClock lays the face, the second hand and, in the last two minutes,
// the countdown of the seconds left. The clock tint (0..250, raised by F3) is the green of its
// colours.
#include "platform/Rgb.h"
#include "platform/Scaling.h"
#include "platform/gui/Image24.h"

#include <QSize>

namespace znannia {

struct ClockLook {
    int tint = 0;        // green component of the clock's colours
    bool framed = false; // the framed look: the countdown without its yellow copy
};

/// The second hand: RGB(0, tint, 255).
Rgb clockHandColour(int tint);
/// The minutes left when only one or none is left.
Rgb clockHighlightColour(int tint);

class RunClock {
  public:
    /// Sizes the clock for its box (pixels) at the given scale.
    void setLayout(QSize box, const ScaleFactors& scale);
    /// The clock's background piece, and the scheme's pattern at three times the size when the
    /// scheme is textured. The face is rebuilt at the next DrawClock.
    void setBackground(const Image24& piece, const Image24* pattern3x = nullptr);
    void setLook(const ClockLook& look);
    /// The time limit T in minutes.
    void setTimeLimit(int minutes);

    /// Draws the clock for `seconds` elapsed: the face (rebuilt when a minute is full or the
    /// face is stale), the second hand and, when asked and due, the countdown.
    const Image24& DrawClock(int seconds, bool showCountdown);
    /// Rebuilds the face for `seconds` at once (the tint changed).
    void rebuildFace(int seconds);

    const Image24& picture() const { return m_picture; }
    /// The number the face shows in its centre: T - seconds div 60.
    long long minutesLeft(int seconds) const { return static_cast<long long>(m_limit) - seconds / 60; }

  private:
    QSize m_box;
    ScaleFactors m_scale;
    ClockLook m_look;
    int m_limit = 30;
    Image24 m_background3x;
    Image24 m_face;
    Image24 m_picture;
    bool m_faceStale = true;
};

} // namespace znannia
