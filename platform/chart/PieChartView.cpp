/*
 * Draws a pie from stored content by building one new pie series whenever the content or the text
 * scale changes. The content and the rotation live in the widget, so each rebuild starts from them
 * and loses neither. The query methods read the series on the chart rather than the content, so
 * they report what is drawn.
 */
#include "PieChartView.h"

#include "platform/chart/ChartCanvas.h"

#include <QResizeEvent>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

#include <cmath>

namespace znannia {

namespace {

constexpr double kFullTurn = 360.0;
constexpr qreal kPieSize = 0.62;   // of the plot: room for the labels around it
constexpr qreal kPulledOut = 0.12; // of the radius
const QColor kSliceBorder(64, 64, 64);

// The build puts a single series on the chart, so the first one is the pie; null while the chart
// has none.
QPieSeries* pieOf(QChart* chart) {
    const auto series = chart->series();
    return series.isEmpty() ? nullptr : qobject_cast<QPieSeries*>(series.first());
}

} // namespace

PieChartView::PieChartView(QWidget* parent) : QWidget(parent) {
    m_canvas = new ChartCanvas(this);
    connect(m_canvas, &ChartCanvas::textScaleChanged, this, &PieChartView::build);
    build();
}

PieChartView::~PieChartView() = default;

void PieChartView::setContent(PieChartContent content) {
    m_content = std::move(content);
    m_canvas->chart()->setTitle(m_content.title);
    build();
}

void PieChartView::build() {
    QChart* chart = m_canvas->chart();
    chart->removeAllSeries();
    auto* series = new QPieSeries();
    series->setPieSize(kPieSize);
    QPieSlice* biggest = nullptr;
    for (const PieSliceContent& content : m_content.slices) {
        // Skipped slices get no index: values 4, 0, 6 draw two slices, and pulledOutSlice gives 1
        // for the last.
        if (content.value <= 0) continue;
        QPieSlice* slice = series->append(content.label, content.value);
        slice->setColor(content.colour);
        slice->setBorderColor(kSliceBorder);
        slice->setLabelFont(m_canvas->labelFont());
        slice->setLabelVisible(true);
        slice->setExplodeDistanceFactor(kPulledOut);
        // The strict comparison keeps the first of equals: of 3, 5, 5 the second slice is pulled
        // out.
        if (!biggest || slice->value() > biggest->value()) biggest = slice;
    }
    // The shares are known once every slice is in.
    const auto slices = series->slices();
    // Each share is rounded on its own, so the figures need not add up to 100: three equal slices
    // show 33% each.
    for (int i = 0; i < slices.size(); ++i)
        slices[i]->setLabel(
            QStringLiteral("%1 %2%").arg(slices[i]->label()).arg(std::lround(slices[i]->percentage() * 100)));
    if (biggest) biggest->setExploded(true);
    chart->addSeries(series);
    // A new series starts at angle 0, so the stored turn is applied again; this must follow
    // addSeries, because setRotation finds the pie through the chart.
    setRotation(m_rotation);
}

QStringList PieChartView::shownLabels() const {
    QStringList out;
    if (QPieSeries* series = pieOf(m_canvas->chart()))
        for (const QPieSlice* slice : series->slices())
            out.append(slice->label());
    return out;
}

int PieChartView::pulledOutSlice() const {
    if (QPieSeries* series = pieOf(m_canvas->chart())) {
        const auto slices = series->slices();
        for (int i = 0; i < slices.size(); ++i)
            if (slices[i]->isExploded()) return i;
    }
    return -1;
}

void PieChartView::setRotation(double degrees) {
    // fmod keeps the sign, hence the correction below: 450 becomes 90, and −90 becomes 270 with
    // the pie running from 270 to 630.
    m_rotation = std::fmod(degrees, kFullTurn);
    if (m_rotation < 0) m_rotation += kFullTurn;
    if (QPieSeries* series = pieOf(m_canvas->chart())) {
        series->setPieStartAngle(m_rotation);
        series->setPieEndAngle(m_rotation + kFullTurn);
    }
}

// The canvas answers with textScaleChanged, which runs build and gives the slices their new label
// font.
void PieChartView::setTextScale(double scale) {
    m_canvas->setTextScale(scale);
}

void PieChartView::renderTo(QPainter& painter, const QRectF& area) const {
    m_canvas->renderChart(painter, area);
}

void PieChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_canvas->setGeometry(rect());
}

} // namespace znannia
