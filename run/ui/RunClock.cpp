/*
 * Keeps the clock picture up to date at two rates. rebuildFace draws the slow part, the marks,
 * minute hand and minutes left, at triple size and stores it reduced; DrawClock copies that face
 * into the picture and adds the second hand and the countdown. The setters mark the face stale
 * when something it shows has changed, and the next DrawClock then rebuilds it. setLayout must
 * come before setBackground, because it sizes the background canvas and fills it with white.
 */
#include "run/ui/RunClock.h"

#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"
#include "platform/gui/ThreeTimesCanvas.h"

#include <cmath>
#include <numbers>

namespace znannia {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr Rgb kMinutesColour{32, 32, 32};
constexpr Rgb kCountdownColour{128, 0, 0};
constexpr Rgb kCountdownCopy{255, 255, 0};
constexpr Rgb kCentreDiscFill{255, 255, 232};

constexpr double kMinutesFont = 17; // times the smaller factor
constexpr double kCountdownFont = 12;
constexpr double kCountdownLeftTwoDigits = 23, kCountdownLeftOneDigit = 29, kCountdownTop = 41;

// The face's proportions, in parts of the half size.
constexpr double kMarkRadius = 0.8;
constexpr double kDotSize = 0.045;
constexpr double kSquareSize = 0.07;
constexpr double kMinuteHand = 0.6;
constexpr double kMinuteHandPen = 0.06;
constexpr double kDiscRadius = 0.25;

// Angles are in radians and grow clockwise from twelve: 0 gives a point r above the centre, pi / 2
// one r to its right. The minus before the cosine is needed because y grows downwards.
QPoint polar(QPointF c, double r, double clockwiseFromTwelve) {
    return QPoint(nearest(c.x() + r * std::sin(clockwiseFromTwelve)),
                  nearest(c.y() - r * std::cos(clockwiseFromTwelve)));
}

QRect around(QPoint c, int r) {
    return box(c.x() - r, c.y() - r, c.x() + r + 1, c.y() + r + 1);
}

Rgb markColour(int tint) {
    return Rgb(0, tint, 160);
}

} // namespace

Rgb clockHandColour(int tint) {
    return Rgb(0, tint, 255);
}

Rgb clockHighlightColour(int tint) {
    return Rgb(230, tint / 2, 0);
}

void RunClock::setLayout(QSize box, const ScaleFactors& scale) {
    m_box = box;
    m_scale = scale;
    m_background3x = Image24(box.width() * kThreeTimes, box.height() * kThreeTimes, kWhite);
    m_picture = Image24(box, kWhite);
    m_faceStale = true;
}

void RunClock::setBackground(const Image24& piece, const Image24* pattern3x) {
    ThreeTimesCanvas::layBackground(m_background3x, piece, pattern3x);
    m_faceStale = true;
}

// The tint colours parts of the face, so a new one makes it stale; framed is read in DrawClock
// alone and needs no rebuild.
void RunClock::setLook(const ClockLook& look) {
    if (look.tint != m_look.tint) m_faceStale = true;
    m_look = look;
}

void RunClock::setTimeLimit(int minutes) {
    m_limit = minutes;
    m_faceStale = true;
}

void RunClock::rebuildFace(int seconds) {
    // Works on a copy, so the marks of an earlier minute do not pile up on the stored background.
    Image24 big = m_background3x;
    const int w = big.width(), h = big.height();
    const QPointF c(w / 2, h / 2);
    const double half = std::min(w, h) / 2.0;
    const Rgb marks = markColour(m_look.tint);
    {
        Painter p(big);
        p.setAntialiasing(true);
        p.setNoPen();
        p.setBrush(marks);
        for (int hour = 0; hour < 12; ++hour) {
            const QPoint at = polar(c, half * kMarkRadius, hour * kPi / 6);
            // Hours 0, 3, 6 and 9 get squares, the other eight get dots.
            if (hour % 3 == 0) {
                const int r = nearest(half * kSquareSize);
                p.fillRect(around(at, r), marks);
            } else {
                p.drawEllipse(around(at, nearest(half * kDotSize)));
            }
        }
        const int minutes = seconds / 60;
        // One minute is pi / 30, so minute 15 points right and minute 75 does the same. The pen is
        // kept at 1 or more for very small boxes.
        p.setPen(marks, std::max(1, nearest(half * kMinuteHandPen)));
        p.drawLine(c.toPoint(), polar(c, half * kMinuteHand, minutes * kPi / 30));
        // The outline is three wide here, one pixel after the reduction. The disc comes after the
        // hand and covers its inner end.
        p.setPen(marks, kThreeTimes);
        p.setBrush(kCentreDiscFill);
        p.drawEllipse(around(c.toPoint(), nearest(half * kDiscRadius)));

        const long long left = minutesLeft(seconds);
        // With a limit of 30, seconds 1740 to 1859 leave 1 or 0 and get the bold highlighted
        // number.
        const bool last = left == 1 || left == 0;
        FontSpec font{.family = "Courier New", .size = m_scale.sm(kMinutesFont) * kThreeTimes, .bold = last};
        font.colour = last ? clockHighlightColour(m_look.tint) : kMinutesColour;
        p.setFont(font);
        const std::string text = std::to_string(left);
        const QSize extent = p.textExtent(text);
        p.drawText(QPoint(nearest(c.x() - extent.width() / 2.0), nearest(c.y() - extent.height() / 2.0)),
                   text);
    }
    reduce3x3(big, m_face);
    m_faceStale = false;
}

const Image24& RunClock::DrawClock(int seconds, bool showCountdown) {
    // Between full minutes the stored face is reused, so callers should pass each full minute's
    // second for the hand and number to move on time.
    if (m_faceStale || seconds % 60 == 0) rebuildFace(seconds);
    Painter p(m_picture);
    // The face has the size of the box, so this also wipes the previous second hand and countdown.
    p.drawImage(QPoint(0, 0), m_face);

    const QPointF c(m_box.width() / 2, m_box.height() / 2);
    const int half = std::min(m_box.width(), m_box.height()) / 2;
    const double hand = (half * 4 / 5) * 6.0 / 7.0;
    p.setPen(clockHandColour(m_look.tint), 1);
    // Second 1 points to twelve and second 16 to the right.
    p.drawLine(c.toPoint(), polar(c, hand, (seconds - 1) * kPi / 30));

    // In 64 bits: a hand-edited limit may be any number of minutes.
    const long long secondsLeft = m_limit * 60LL - seconds;
    // With a limit of 30 this first holds at second 1740, so the countdown runs from 60 down to 0
    // and then disappears.
    if (showCountdown && static_cast<long long>(m_limit) - seconds / 60 < 2 && secondsLeft >= 0) {
        // A single digit starts 6 design units further right, to stand near the middle of the
        // space two digits take.
        const double left = secondsLeft >= 10 ? kCountdownLeftTwoDigits : kCountdownLeftOneDigit;
        FontSpec font{.family = "Arial", .size = m_scale.sm(kCountdownFont), .bold = true};
        font.colour = kCountdownColour;
        const QPoint at(m_scale.sx(left), m_scale.sy(kCountdownTop));
        const std::string text = std::to_string(secondsLeft);
        p.setFont(font);
        p.drawText(at, text);
        if (!m_look.framed) {
            font.colour = kCountdownCopy;
            p.setFont(font);
            p.drawText(at, text);
        }
    }
    return m_picture;
}

} // namespace znannia
