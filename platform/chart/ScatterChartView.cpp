/*
 * Draws labelled points over shaded bands and places the point labels itself. A build clears the
 * old labels and series, relabels the two lasting axes, adds the bands, then adds one series per
 * point, and ends by placing the labels. Placement runs again whenever the plot area changes,
 * because labels are positioned in chart coordinates and do not follow their points. Two parallel
 * lists tie each label to the series it stands beside, and they must be changed together. Printing
 * repeats the whole process in a temporary widget shaped like the page area.
 */
#include "ScatterChartView.h"

#include "platform/chart/ChartCanvas.h"

#include <QCoreApplication>
#include <QGraphicsSimpleTextItem>
#include <QResizeEvent>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>

#include <algorithm>
#include <cmath>
#include <map>

namespace znannia {

namespace {

constexpr int kMarkerPixels = 11;   // at scale 1
constexpr double kSamePlace = 0.01; // points nearer than this on both axes share a label
constexpr qreal kLabelLayer = 10;   // point labels over the points
constexpr int kSheetWidth = 520;    // pixels a printed chart is laid out in: letters of a readable size
const QColor kPointLabelColour(0, 0, 128);
const QColor kMarkerBorder(0, 0, 0);
constexpr QChar kMinus(0x2212);

/// The places a step needs: 0.1 one, 0.25 two, 1 none.
int placesFor(double step) {
    // Finds the fewest places that make the step whole: 0.25 gives 0.25, then 2.5, then 25, so
    // two. The tolerance absorbs binary rounding, and a step such as 1/3 ends at four.
    for (int places = 0; places < 4; ++places)
        if (std::abs(step * std::pow(10.0, places) - std::round(step * std::pow(10.0, places))) < 1e-9)
            return places;
    return 4;
}

/// An axis label: the figure without trailing zeros ("0", "0,5", "−1").
QString tickText(double value, int places) {
    QString text = figureText(value, places);
    // Only zeros after a comma may go: "0,50" becomes "0,5" and "1,00" becomes "1", but "10" must
    // keep its zero.
    if (text.contains(QLatin1Char(','))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char(','))) text.chop(1);
    }
    return text == QString(kMinus) + QLatin1Char('0') ? QStringLiteral("0") : text;
}

/// Labels the axis anew: ticks every step, the plot a margin wider than them.
void labelAxis(QCategoryAxis& axis, const ScatterAxis& content, const QFont& labels, const QFont& title) {
    // Old categories must go before new ones are added, since the axis ignores a label it already
    // has and a value not above the last.
    for (const QString& label : axis.categoriesLabels())
        axis.remove(label);
    axis.setRange(content.from - content.margin, content.to + content.margin);
    axis.setStartValue(content.from - content.margin);
    const int places = placesFor(content.step);
    // A step of zero or less would never pass the end of the axis, so such an axis gets no ticks.
    if (content.step > 0)
        for (int i = 0;; ++i) {
            // Multiplying avoids the drift of repeated adding. The small allowance below keeps the
            // last tick: 3 × 0.1 comes out slightly above 0.3 and would otherwise be dropped.
            const double value = content.from + i * content.step;
            if (value > content.to + content.step / 1000) break;
            axis.append(tickText(value, places), value);
        }
    axis.setLabelsFont(labels);
    axis.setTitleText(content.title);
    axis.setTitleFont(title);
}

// A level line of two points, one side of a band; the owner deletes it along with itself.
QLineSeries* edge(QObject* owner, double from, double to, double at) {
    auto* line = new QLineSeries(owner);
    line->append(from, at);
    line->append(to, at);
    return line;
}

/// The band within what the axes show, or none when it lies outside.
bool clipBand(const ScatterBand& band, const ScatterAxis& x, const ScatterAxis& y, ScatterBand& out) {
    out = band;
    // Ends given in reverse are swapped, then cut to the visible range: on an axis from 0 to 1
    // with margin 0.05, a band from −infinity to 0.5 becomes −0.05 to 0.5. A band outside, or
    // without width or height, ends with its limits equal or crossed, and the result is false.
    out.xFrom = std::max(std::min(band.xFrom, band.xTo), x.from - x.margin);
    out.xTo = std::min(std::max(band.xFrom, band.xTo), x.to + x.margin);
    out.yFrom = std::max(std::min(band.yFrom, band.yTo), y.from - y.margin);
    out.yTo = std::min(std::max(band.yFrom, band.yTo), y.to + y.margin);
    return out.xFrom < out.xTo && out.yFrom < out.yTo;
}

// Series come in the order they were added, so element i belongs to point i of the content; the
// bands are passed over.
std::vector<QScatterSeries*> pointSeries(QChart* chart) {
    std::vector<QScatterSeries*> out;
    for (QAbstractSeries* s : chart->series())
        if (auto* scatter = qobject_cast<QScatterSeries*>(s)) out.push_back(scatter);
    return out;
}

} // namespace

QString figureText(double value, int places) {
    const double unit = std::pow(10.0, places);
    // The sign goes before formatting when the digits would all be zero: −0.004 with two places
    // gives "0,00".
    if (std::round(value * unit) == 0) value = 0; // no "−0,00"
    QString text = QString::number(std::abs(value), 'f', places).replace(QLatin1Char('.'), QLatin1Char(','));
    return value < 0 ? kMinus + text : text;
}

ScatterChartView::ScatterChartView(QWidget* parent) : QWidget(parent) {
    m_canvas = new ChartCanvas(this);
    connect(m_canvas, &ChartCanvas::textScaleChanged, this, &ScatterChartView::build);
    QChart* chart = m_canvas->chart();
    QLegend* legend = chart->legend();
    legend->setAlignment(Qt::AlignBottom);
    // The shared canvas hides its legend; here it is needed to name the bands.
    legend->show();
    // The axes stay for the chart's life and are labelled anew with each content: axes taken off
    // a chart that is not shown can leave their drawing behind.
    for (auto [axis, alignment] : {std::pair{&m_x, Qt::AlignBottom}, std::pair{&m_y, Qt::AlignLeft}}) {
        *axis = new QCategoryAxis();
        (*axis)->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        (*axis)->setTruncateLabels(false);
        chart->addAxis(*axis, alignment);
    }
    // Resizing or relabelled axes move the points, and the labels have to be placed again to stay
    // beside them.
    connect(chart, &QChart::plotAreaChanged, this, &ScatterChartView::placeLabels);
    build();
}

ScatterChartView::~ScatterChartView() = default;

void ScatterChartView::setContent(ScatterChartContent content) {
    m_content = std::move(content);
    m_canvas->chart()->setTitle(m_content.title);
    build();
}

void ScatterChartView::build() {
    QChart* chart = m_canvas->chart();
    // The labels go first: they name series about to go.
    for (QGraphicsSimpleTextItem* item : m_labels)
        delete item;
    // Both lists are emptied before the series are deleted, so a placement set off during the
    // rebuild cannot reach a deleted series.
    m_labels.clear();
    m_labelled.clear();
    chart->removeAllSeries();
    const QFont labels = m_canvas->labelFont();
    QFont titles = labels;
    titles.setBold(true);
    labelAxis(*m_x, m_content.x, labels, titles);
    labelAxis(*m_y, m_content.y, labels, titles);
    QCategoryAxis* x = m_x;
    QCategoryAxis* y = m_y;
    chart->legend()->setFont(labels);

    for (const ScatterBand& band : m_content.bands) {
        ScatterBand shown;
        if (!clipBand(band, m_content.x, m_content.y, shown)) continue;
        auto* area = new QAreaSeries();
        area->setUpperSeries(edge(area, shown.xFrom, shown.xTo, shown.yTo));
        area->setLowerSeries(edge(area, shown.xFrom, shown.xTo, shown.yFrom));
        area->setName(shown.label);
        area->setColor(shown.colour);
        area->setPen(Qt::NoPen);
        // The series must be on the chart before its axes are attached, as both have to belong to
        // the same chart.
        chart->addSeries(area);
        area->attachAxis(x);
        area->attachAxis(y);
    }

    // A series per point, each in its own colour; points in one place share one label.
    std::map<std::pair<long long, long long>, std::size_t> places;
    QFont pointLabels = labels;
    pointLabels.setBold(true);
    // Markers shrink with the scale but not below 4 pixels: scale 0.3 would give 3.3. placeLabels
    // must use the same formula to keep labels clear of them.
    const qreal marker = std::max(4.0, kMarkerPixels * m_canvas->textScale());
    for (const ScatterPoint& p : m_content.points) {
        auto* series = new QScatterSeries();
        series->append(p.value);
        series->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        series->setMarkerSize(marker);
        series->setColor(p.colour);
        series->setBorderColor(kMarkerBorder);
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
        // Each point is a series and so has a legend marker of its own; hiding these leaves the
        // bands alone in the legend.
        for (QLegendMarker* m : chart->legend()->markers(series))
            m->setVisible(false);
        // Points share a label when both coordinates round to the same hundredth: 0.101 and 0.104
        // do, 0.104 and 0.106 do not.
        const auto place =
            std::make_pair(std::llround(p.value.x() / kSamePlace), std::llround(p.value.y() / kSamePlace));
        // The point itself is already on the chart; only its text joins the earlier label, which
        // stays beside the first point of the place.
        if (const auto found = places.find(place); found != places.end()) {
            QGraphicsSimpleTextItem* item = m_labels[found->second];
            item->setText(item->text() + QStringLiteral(", ") + p.label);
            continue;
        }
        // The index the new label is about to get, so this has to come before the push.
        places[place] = m_labels.size();
        // As a child of the chart the label uses the same coordinates that mapToPosition returns.
        auto* item = new QGraphicsSimpleTextItem(p.label, chart);
        item->setFont(pointLabels);
        item->setBrush(kPointLabelColour);
        item->setZValue(kLabelLayer);
        m_labels.push_back(item);
        m_labelled.push_back(series);
    }
    // Placed only now, because a label grows as later points join it and its size decides where it
    // fits.
    placeLabels();
}

void ScatterChartView::placeLabels() {
    // Each label goes beside its point where it covers no other point and no label placed before
    // it: above, below, right, left, then the corners; where every place is taken, the least
    // covered one.
    QChart* chart = m_canvas->chart();
    const QRectF plot = chart->plotArea();
    // Before the first layout there is no plot to place labels in; the plot area signal brings a
    // later call.
    if (plot.isEmpty()) return;
    const QRectF room = chart->rect();
    const qreal marker = std::max(4.0, kMarkerPixels * m_canvas->textScale());
    std::vector<QRectF> taken;
    for (QScatterSeries* s : pointSeries(chart))
        if (s->count() > 0) {
            // All the markers are counted first, including those of points that share a label, so
            // no label is placed in ignorance of a later point.
            const QPointF at = chart->mapToPosition(s->at(0), s);
            taken.emplace_back(at.x() - marker / 2, at.y() - marker / 2, marker, marker);
        }
    const auto covered = [&](const QRectF& r) {
        qreal area = 0;
        for (const QRectF& t : taken) {
            const QRectF both = r.intersected(t);
            area += both.width() * both.height();
        }
        // Sticking out of the chart costs the label's whole area but is not forbidden: a 20 by 10
        // label over 12 square pixels of a marker costs 12, and 212 if it also sticks out.
        if (!room.contains(r)) area += r.width() * r.height();
        return area;
    };
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        QGraphicsSimpleTextItem* item = m_labels[i];
        const QSizeF size = item->boundingRect().size();
        const QPointF c = chart->mapToPosition(m_labelled[i]->at(0), m_labelled[i]);
        // Distance from the point's centre to the label: 6.5 pixels for an 11 pixel marker. Y
        // grows downwards, so subtracting the gap and the height puts a label above.
        const qreal gap = marker / 2 + 1;
        const qreal w = size.width(), h = size.height();
        const QPointF candidates[] = {
            {c.x() - w / 2, c.y() - gap - h},   {c.x() - w / 2, c.y() + gap},
            {c.x() + gap, c.y() - h / 2},       {c.x() - gap - w, c.y() - h / 2},
            {c.x() + gap / 2, c.y() - gap - h}, {c.x() - gap / 2 - w, c.y() - gap - h},
            {c.x() + gap / 2, c.y() + gap},     {c.x() - gap / 2 - w, c.y() + gap},
        };
        QRectF best;
        qreal least = -1;
        for (const QPointF& corner : candidates) {
            const QRectF r(corner, size);
            const qreal c2 = covered(r);
            // A tie keeps the earlier candidate, which makes the order of the list the order of
            // preference; −1 means none has been tried yet.
            if (least < 0 || c2 < least) {
                least = c2;
                best = r;
            }
            if (c2 == 0) break;
        }
        item->setPos(best.topLeft());
        // Later labels now avoid this one, while those already placed are not moved, so the first
        // points choose first.
        taken.push_back(best);
    }
}

std::vector<QPointF> ScatterChartView::shownPoints() const {
    std::vector<QPointF> out;
    for (QScatterSeries* s : pointSeries(m_canvas->chart()))
        for (const QPointF& p : s->points())
            out.push_back(p);
    return out;
}

QStringList ScatterChartView::shownLabels() const {
    QStringList out;
    for (const QGraphicsSimpleTextItem* item : m_labels)
        out.append(item->text());
    return out;
}

QRectF ScatterChartView::labelRect(int i) const {
    // Counts places, not points: if points 0 and 1 share a label, point 2 has label 1. An index
    // out of range gives an empty rectangle.
    if (i < 0 || static_cast<std::size_t>(i) >= m_labels.size()) return {};
    const QGraphicsSimpleTextItem* item = m_labels[static_cast<std::size_t>(i)];
    const QRectF scene = item->mapRectToScene(item->boundingRect());
    // The position passes from label to scene, to canvas and then to this widget.
    const QRect view = m_canvas->mapFromScene(scene).boundingRect();
    return QRectF(m_canvas->mapTo(this, view.topLeft()), view.size());
}

QStringList ScatterChartView::legendLabels() const {
    QStringList out;
    for (QLegendMarker* m : m_canvas->chart()->legend()->markers())
        if (m->isVisible()) out.append(m->label());
    return out;
}

QStringList ScatterChartView::axisLabels(Qt::Orientation orientation) const {
    return (orientation == Qt::Horizontal ? m_x : m_y)->categoriesLabels();
}

QPointF ScatterChartView::pointPosition(int i) const {
    // Here i counts points, with shared places counted separately, unlike labelRect.
    const std::vector<QScatterSeries*> series = pointSeries(m_canvas->chart());
    if (i < 0 || static_cast<std::size_t>(i) >= series.size() ||
        series[static_cast<std::size_t>(i)]->count() == 0)
        return {};
    QScatterSeries* s = series[static_cast<std::size_t>(i)];
    const QPointF scene = m_canvas->chart()->mapToPosition(s->at(0), s);
    return m_canvas->mapTo(this, m_canvas->mapFromScene(m_canvas->chart()->mapToScene(scene)));
}

void ScatterChartView::setTextScale(double scale) {
    // The canvas signals the change, and build then remakes markers and labels at the new size.
    m_canvas->setTextScale(scale);
}

void ScatterChartView::renderTo(QPainter& painter, const QRectF& area) const {
    // Laid out anew in the area's shape: the window's proportions need not suit a printed page.
    if (area.isEmpty()) return;
    ScatterChartView sheet;
    // Lets show() start the layout without a window appearing on screen.
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    // Print always uses scale 1, whatever the window's scale, so the page does not depend on it.
    sheet.m_canvas->setTextScale(1.0);
    sheet.setContent(m_content);
    // The width is fixed and the height follows the area: 3000 by 1800 gives 520 by 312. At least
    // one pixel remains for a very flat area.
    sheet.resize(kSheetWidth,
                 std::max(1, static_cast<int>(std::lround(kSheetWidth * area.height() / area.width()))));
    sheet.show();
    // Layout work waits in the event queue; it must be done before the labels are placed and the
    // sheet is drawn. This delivers events waiting for other objects on this thread too, so their
    // handlers can run during a print.
    QCoreApplication::sendPostedEvents();
    sheet.placeLabels();
    sheet.m_canvas->renderChart(painter, area);
}

void ScatterChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the canvas, so it is fitted by hand; the plot area then changes and the
    // labels are placed again.
    m_canvas->setGeometry(rect());
}

} // namespace znannia
