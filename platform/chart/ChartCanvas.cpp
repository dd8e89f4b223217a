#include "ChartCanvas.h"

#include "platform/gui/Fonts.h"

#include <QGraphicsLayout>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace znannia {

namespace {

constexpr const char* kFamily = "Arial";
const QColor kGradientTop(255, 255, 255);
const QColor kGradientBottom(214, 226, 240);
const QColor kTitleColour(0, 0, 128);

int scaledPoints(int points, double scale) {
    return std::max(1, static_cast<int>(std::lround(points * scale)));
}

} // namespace

ChartCanvas::ChartCanvas(QWidget* parent) : QChartView(parent) {
    auto* c = new QChart();
    c->setAnimationOptions(QChart::NoAnimation);
    c->legend()->hide();
    c->setDropShadowEnabled(false);
    c->setBackgroundRoundness(0);
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, kGradientTop);
    gradient.setColorAt(1, kGradientBottom);
    c->setBackgroundBrush(gradient);
    c->setTitleBrush(kTitleColour);
    c->setTitleFont(titleFont());
    c->setMargins(QMargins(4, 4, 4, 4));
    c->layout()->setContentsMargins(0, 0, 0, 0);
    // QChartView makes a chart of its own and lets go of it when it gets another: it is deleted
    // here, or it leaks with every chart window.
    QChart* const ownChart = chart();
    setChart(c);
    delete ownChart;
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
}

QFont ChartCanvas::titleFont() const {
    return fonts::toQFont(kFamily, scaledPoints(kTitlePoints, m_textScale), true);
}

int ChartCanvas::labelPoints() const {
    return scaledPoints(kLabelPoints, m_textScale);
}

QFont ChartCanvas::labelFont(int points) {
    return fonts::toQFont(kFamily, points, false);
}

void ChartCanvas::setTextScale(double scale) {
    m_textScale = scale > 0 ? scale : 1.0;
    chart()->setTitleFont(titleFont());
    Q_EMIT textScaleChanged();
}

void ChartCanvas::renderChart(QPainter& painter, const QRectF& area) const {
    // The scene is drawn as vectors: the page gets sharp shapes and text at any size. The chart
    // keeps its proportions on screen, centred across the area and at its top.
    const QRectF source = mapToScene(viewport()->rect()).boundingRect();
    if (source.isEmpty() || area.isEmpty()) return;
    const qreal factor = std::min(area.width() / source.width(), area.height() / source.height());
    const QSizeF size = source.size() * factor;
    const QRectF target(area.left() + (area.width() - size.width()) / 2, area.top(), size.width(),
                        size.height());
    scene()->render(&painter, target, source, Qt::IgnoreAspectRatio);
}

} // namespace znannia
