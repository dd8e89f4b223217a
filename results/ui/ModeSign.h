#pragma once
// The sign of the work mode in the diagram: an apple (Hint, with a bite for each free hint
// taken), a gear (Training), a star (Control work), a crown (Credit) and a sun (Monitoring). Each
// is a polygon around the sign centre whose vertex at angle a and radius r lies at
// (x + nearest(sin a * r), y + nearest(cos a * r)). The sign is drawn in two forms: on the
// diagram canvas at three times the size, and directly on the box (the turning sign that waits
// for the pupil's last click).
#include "config/TestSettings.h"
#include "platform/Rgb.h"
#include "platform/Scaling.h"

#include <QPoint>

#include <optional>
#include <vector>

namespace znannia {

class Painter;

enum class SignForm {
    Canvas, // on the three-times canvas: sizes times 3
    Box,    // on the box itself
};

struct SignColours {
    Rgb fill;
    Rgb outline;
};

/// The colours of the sign drawn on the canvas.
SignColours staticSignColours(WorkMode mode);

/// The turning sign: its usual fill, the fill it blinks to, its outline.
struct TurningSignColours {
    Rgb modeColour;
    Rgb blinkColour;
    Rgb outline;
};
TurningSignColours turningSignColours(WorkMode mode);

/// The angle of the first vertex of the still sign: 2 pi, the crown 9 pi / 5.
double signStartAngle(WorkMode mode);

/// Where the grading scale's number stands in the sign: its font size, and its raise above the
/// sign's centre as a fraction 1 / raiseDivisor of its height. A wide scale (100 or more) takes
/// smaller figures on the gear and the star.
struct ScaleNumberPlace {
    double fontSize;
    int raiseDivisor;
};
ScaleNumberPlace scaleNumberPlace(WorkMode mode, bool wideScale);

/// The sign's outline points and extras.
struct ModeSignShape {
    std::vector<QPoint> polygon;
    std::optional<std::pair<QPoint, QPoint>> stem; // the apple's stem
    int circleRadius = 0;                          // the sun's disc (0: none)
    QPoint centre;
};

/// The shape of a mode's sign around `centre` with its first vertex at `angle`. `hintsUsed`
/// bites the apple (one bite per hint, at most two).
ModeSignShape modeSignShape(WorkMode mode, int hintsUsed, SignForm form, QPoint centre, double angle,
                            const ScaleFactors& scale);

/// Draws a sign shape: the polygon filled and outlined, then the stem or the sun's disc.
void drawModeSignShape(Painter& painter, const ModeSignShape& shape, SignColours colours, SignForm form);

} // namespace znannia
