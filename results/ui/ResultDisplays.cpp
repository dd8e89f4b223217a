/*
 * Paints results onto a FlowerDiagram's canvas. The public functions turn plain counts into
 * colours, angles and text; splitDisc paints the centre disc for the running result and for
 * Credit, and writeFigure writes the number to the left. Places and font sizes are design-base
 * constants converted through diagram.units() at each draw, while the disc takes its centre and
 * radius from diagram.geometry(). Nothing is remembered between calls except the pixels, so later
 * drawing covers earlier: the disc has to be painted before ShowFinalGrade writes over its centre.
 */
#include "results/ui/ResultDisplays.h"

#include "platform/gui/Painter.h"
#include "results/ui/CanvasText.h"
#include "results/ui/ModeSign.h"
#include "run/ModeRules.h"

#include <cmath>
#include <numbers>

namespace znannia {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kDiscPen = 4;
constexpr int kCreditDiscPen = 3;
constexpr Rgb kCreditDiscOutline{64, 64, 64};
constexpr Rgb kScaleNumberColour{220, 220, 220};
constexpr Rgb kGradeShadowColour{128, 128, 128};

// Design-base places and font sizes.
constexpr double kFigureLeft = 16, kFigureCountLeft = 20, kFigureTop = 70, kFigureRight = 71,
                 kFigureBottom = 105;
constexpr double kBestLeft = 15, kBestCountLeft = 20, kBestRight = 70;
constexpr double kFigureFont = 24, kFigureFontSmall = 20;
constexpr int kFigureLarge = 100;
constexpr double kSignX = 40, kSignY = 135;
constexpr double kGradeShadowOffset = 2;
constexpr double kGradeFontOneDigit = 48, kGradeFontTwoDigits = 32, kGradeFontWide = 28, kCrossFont = 32;
constexpr int kWideScale = 100;

// The corners lie at centre - radius + 1 and centre + radius: centre 50 with radius 10 gives 41
// and 60. Fill and outline share this box, so they coincide.
QRect discBox(const FlowerGeometry& g) {
    const int rc = g.discRadius;
    return box(g.centre.x() - rc + 1, g.centre.y() - rc + 1, g.centre.x() + rc, g.centre.y() + rc);
}

// The part of the disc from angle `from` to `to` (clockwise on the screen).
std::vector<QPoint> sector(const FlowerGeometry& g, double from, double to) {
    std::vector<QPoint> points{g.centre};
    const double r = g.discRadius;
    // An angle step of 1/r moves about one pixel along the arc, so the polygon's edge looks round
    // at any size. The lower bound of 1 avoids dividing by zero for a radius of 0.
    const double step = 1.0 / std::max(1.0, r);
    for (double a = from; a < to; a += step)
        points.emplace_back(nearest(g.centre.x() + r * std::cos(a)), nearest(g.centre.y() + r * std::sin(a)));
    // The loop stops short of `to`; this point closes the arc exactly at the requested angle.
    points.emplace_back(nearest(g.centre.x() + r * std::cos(to)), nearest(g.centre.y() + r * std::sin(to)));
    return points;
}

// Rounds its end point as sector does, so a line at the sector's end angle meets the sector's last
// corner.
void radius(Painter& p, const FlowerGeometry& g, double angle) {
    const double r = g.discRadius;
    p.drawLine(g.centre, QPoint(nearest(g.centre.x() + r * std::cos(angle)),
                                nearest(g.centre.y() + r * std::sin(angle))));
}

// The disc filled with one colour, a sector of another over it, the radii and the outline.
void splitDisc(FlowerDiagram& diagram, Rgb base, Rgb sectorColour, double sectorEnd,
               const std::vector<double>& radii, Rgb outline, int pen) {
    const FlowerGeometry& g = diagram.geometry();
    Painter p(diagram.canvas());
    p.setNoPen();
    p.setBrush(base);
    p.drawEllipse(discBox(g));
    if (sectorEnd > 0) {
        p.setBrush(sectorColour);
        p.drawPolygon(sector(g, 0, sectorEnd));
    }
    // Lines come after both fills, which would otherwise paint over them, and the outline last
    // covers the outer ends of the radii.
    p.setPen(outline, pen);
    for (double a : radii)
        radius(p, g, a);
    p.setNoBrush();
    p.drawEllipse(discBox(g));
}

void writeFigure(FlowerDiagram& diagram, QRect erase, QPoint at, const QString& text, double fontSize,
                 int textStep) {
    {
        // White wipes out the previous figure, which would otherwise show behind the new one. The
        // block ends this painter before canvas_text::draw gets the same canvas.
        Painter p(diagram.canvas());
        p.fillRect(erase, kWhite);
    }
    FontSpec font{.family = "Arial", .size = diagram.units().size(fontSize), .bold = true, .italic = true};
    font.colour = resultFigureColour(textStep);
    canvas_text::draw(diagram.canvas(), font, at, text);
}

QString percentText(int value) {
    return QString::number(value) + QLatin1Char('%');
}

} // namespace

QString RunningResultFigure(int attempted, int lost, bool showPercent) {
    // Integer division cuts the lost share down, so the right share rounds up: 1 lost of 3 gives
    // 100 - 33 = 67%, and 1 of 200 gives 100%. With nothing attempted the count is returned
    // instead, avoiding a division by zero.
    if (showPercent && attempted > 0) return percentText(100 - lost * 100 / attempted);
    return QString::number(attempted - lost);
}

QString CreditBestFigure(int creditBest, int totalPoints, bool showPercent) {
    // Here the result itself is cut down: 2 of 3 points give 66%.
    if (showPercent && totalPoints > 0) return percentText(creditBest * 100 / totalPoints);
    return QString::number(creditBest);
}

Rgb resultFigureColour(int textStep) {
    // Step 0 gives (0, 125, 0) and kTextStepMax, 100, gives (0, 225, 100).
    return Rgb(0, 125 + textStep, textStep);
}

bool RunningResultShown(WorkMode mode, bool clockRunning, bool finishedRunOnDisplay) {
    return runningResultShown(modeRules(mode), clockRunning, finishedRunOnDisplay);
}

void ShowRunningResult(FlowerDiagram& diagram, int attempted, int lost, bool showPercent, int textStep) {
    if (diagram.geometry().taskCount < 1 || lost < 0) return;
    // One colour fills the disc and no figure is written. This branch also takes attempted == 0,
    // so the division below always has attempted > lost >= 1.
    if (lost == 0 || lost >= attempted) {
        splitDisc(diagram, lost == 0 ? kResultRightColour : kResultLostColour, kResultLostColour, 0, {},
                  kPetalOutlineColour, kDiscPen);
        diagram.refresh();
        return;
    }
    // For 3 lost of 12 the end is a quarter turn: the lost sector runs from three o'clock to six
    // o'clock, and the figure reads 9 or 75%.
    const double end = 2 * kPi * lost / attempted;
    splitDisc(diagram, kResultRightColour, kResultLostColour, end, {0.0, end}, kPetalOutlineColour, kDiscPen);
    const CanvasUnits& u = diagram.units();
    const QRect erase = box(u.x(kFigureLeft), u.y(kFigureTop), u.x(kFigureRight), u.y(kFigureBottom));
    const int right = attempted - lost;
    // Percentages and counts of 100 or more are wider, so they get the smaller font.
    const double size = showPercent || right >= kFigureLarge ? kFigureFontSmall : kFigureFont;
    writeFigure(diagram, erase, u.point(showPercent ? kFigureLeft : kFigureCountLeft, kFigureTop),
                RunningResultFigure(attempted, lost, showPercent), size, textStep);
    diagram.refresh();
}

void ShowCreditBest(FlowerDiagram& diagram, int creditBest, int totalPoints, bool showPercent, int textStep) {
    if (creditBest >= totalPoints) return;
    const CanvasUnits& u = diagram.units();
    const QRect erase = box(u.x(kBestLeft), u.y(kFigureTop), u.x(kBestRight), u.y(kFigureBottom));
    // Repeats the condition in CreditBestFigure, so that place and size match the text actually
    // returned.
    const bool percent = showPercent && totalPoints > 0;
    const double size = percent || creditBest >= kFigureLarge ? kFigureFontSmall : kFigureFont;
    writeFigure(diagram, erase, u.point(percent ? kBestLeft : kBestCountLeft, kFigureTop),
                CreditBestFigure(creditBest, totalPoints, showPercent), size, textStep);
    diagram.refresh();
}

void DrawCreditCentre(FlowerDiagram& diagram, int attempts, bool lastAttemptFinished) {
    if (diagram.geometry().taskCount < 1) return;
    const bool firstFinished = attempts <= 1 && lastAttemptFinished;
    std::vector<double> radii;
    // A single attempt gets no dividing line. Three attempts give radii at 0, 120 and 240 degrees.
    if (attempts >= 2)
        for (int i = 0; i < attempts; ++i)
            radii.push_back(2 * kPi * i / attempts);
    // The last attempt takes the first sector clockwise from angle 0, a third of the disc when
    // there are three.
    const double sectorEnd = attempts >= 2 && lastAttemptFinished ? 2 * kPi / attempts : 0;
    splitDisc(diagram, firstFinished ? kResultRightColour : kResultLostColour, kResultRightColour, sectorEnd,
              radii, kCreditDiscOutline, kCreditDiscPen);
    diagram.refresh();
}

void DrawScaleNumber(FlowerDiagram& diagram, int gradingScale, WorkMode mode) {
    const CanvasUnits& u = diagram.units();
    const ScaleNumberPlace place = scaleNumberPlace(mode, gradingScale >= kWideScale);
    FontSpec font{.family = "MS Sans Serif", .size = u.size(place.fontSize)};
    font.colour = kScaleNumberColour;
    const QString text = QString::number(gradingScale);
    const QSize extent = canvas_text::extent(font, text);
    const QPoint centre = u.point(kSignX, kSignY);
    // Lifts the number above exact centring by a fraction of its height, so raiseDivisor must not
    // be 0. A height of 24 with a divisor of 8 lifts it by 3.
    const int raise = extent.height() / place.raiseDivisor;
    canvas_text::draw(diagram.canvas(), font,
                      QPoint(centre.x() - extent.width() / 2, centre.y() - extent.height() / 2 - raise),
                      text);
    diagram.refresh();
}

void ShowFinalGrade(FlowerDiagram& diagram, const FinalGradeView& view) {
    const CanvasUnits& u = diagram.units();
    const QPoint c = diagram.geometry().centre;
    // Spans the whole drawing, including the refresh inside DrawScaleNumber; it closes on the
    // early return too.
    FlowerDiagram::RefreshBatch batch(diagram);
    if (!view.gradeShown) {
        FontSpec font{.family = "Comic Sans MS", .size = u.size(kCrossFont)};
        font.colour = kYellow;
        canvas_text::drawCentred(diagram.canvas(), font, c, QStringLiteral("X"));
        return;
    }
    DrawScaleNumber(diagram, view.gradingScale, view.mode);
    const double size = view.grade <= 9    ? kGradeFontOneDigit
                        : view.grade < 100 ? kGradeFontTwoDigits
                                           : kGradeFontWide;
    FontSpec font{.family = "Arial", .size = u.size(size)};
    const QString text = QString::number(view.grade);
    // The shadow goes first, so that the yellow grade lies on top of it.
    font.colour = kGradeShadowColour;
    canvas_text::drawCentred(diagram.canvas(), font, c + u.point(kGradeShadowOffset, kGradeShadowOffset),
                             text);
    font.colour = kYellow;
    canvas_text::drawCentred(diagram.canvas(), font, c, text);
}

} // namespace znannia
