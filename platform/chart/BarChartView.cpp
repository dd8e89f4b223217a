#include "BarChartView.h"

#include "platform/chart/ChartCanvas.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace znannia {

namespace {

const QColor kMarkColour(0, 0, 0);
const QColor kBarBorder(0, 0, 0);
constexpr int kMostTickSteps = 6; // labelled ticks above 0 on the vertical axis
constexpr int kMarkRoom = 6;      // points between a mark and the top of the plot
constexpr qreal kBarWidth = 0.7;  // of a slot
constexpr QChar kZeroWidthSpace(0x200B);
constexpr int kLabelRoom = 16;          // the axis's padding and text margins around a label
constexpr int kSmallestLabelPoints = 7; // labels are not made smaller than this to fit

/// A category axis takes every label once: equal labels (two pupils of the same name) are told
/// apart by invisible characters.
QStringList distinctLabels(const QStringList& labels) {
    QStringList out;
    for (QString label : labels) {
        while (out.contains(label))
            label += kZeroWidthSpace;
        out.append(label);
    }
    return out;
}

/// Whole-number steps between the labelled ticks: the smallest of 1, 2, 5, 10, 20, ... that
/// labels the axis with at most six steps.
int tickStep(int maximum) {
    for (int step = 1;; step *= 10)
        for (int factor : {1, 2, 5})
            if (maximum <= kMostTickSteps * step * factor) return step * factor;
}

} // namespace

BarChartView::BarChartView(QWidget* parent) : QWidget(parent) {
    m_canvas = new ChartCanvas(this);
    m_canvas->setRubberBand(QChartView::HorizontalRubberBand);
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->hide();
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        if (value != m_firstBar) setFirstBar(value);
    });
    connect(m_canvas, &ChartCanvas::textScaleChanged, this, &BarChartView::showPage);
    connect(m_canvas->chart(), &QChart::plotAreaChanged, this, &BarChartView::fitToPlot);
    build();
    showPage();
}

BarChartView::~BarChartView() = default;

void BarChartView::setContent(BarChartContent content) {
    m_content = std::move(content);
    m_firstBar = 0;
    m_canvas->chart()->setTitle(m_content.title);
    showPage();
}

int BarChartView::lastFirstBar() const {
    return std::max(0, barCount() - m_barsPerPage);
}

void BarChartView::setBarsPerPage(int bars) {
    m_barsPerPage = std::clamp(bars, kFewestBarsPerPage, kMostBarsPerPage);
    m_firstBar = std::min(m_firstBar, lastFirstBar());
    showPage();
}

void BarChartView::setFirstBar(int first) {
    m_firstBar = std::clamp(first, 0, lastFirstBar());
    showPage();
}

QStringList BarChartView::shownLabels() const {
    const int end = std::min(barCount(), m_firstBar + m_barsPerPage);
    return m_content.labels.mid(m_firstBar, end - m_firstBar);
}

std::vector<int> BarChartView::shownValues() const {
    const int end = std::min(barCount(), m_firstBar + m_barsPerPage);
    return {m_content.values.begin() + m_firstBar, m_content.values.begin() + end};
}

void BarChartView::setTextScale(double scale) {
    m_canvas->setTextScale(scale);
}

void BarChartView::resetZoom() {
    m_canvas->chart()->zoomReset();
}

bool BarChartView::zoomed() const {
    return m_canvas->chart()->isZoomed();
}

QRect BarChartView::chartArea() const {
    return m_canvas->geometry();
}

void BarChartView::renderTo(QPainter& painter, const QRectF& area) const {
    m_canvas->renderChart(painter, area);
}

void BarChartView::build() {
    QChart* chart = m_canvas->chart();
    m_set = new QBarSet(QString());
    m_set->setBorderColor(kBarBorder);
    m_set->setLabelColor(kMarkColour);
    m_series = new QBarSeries();
    m_series->append(m_set);
    m_series->setBarWidth(kBarWidth);
    m_series->setLabelsVisible(true);
    m_series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    m_series->setLabelsFormat(QStringLiteral("@value"));
    m_series->setLabelsPrecision(6);
    chart->addSeries(m_series);
    m_labels = new QBarCategoryAxis();
    m_labels->setGridLineVisible(false);
    chart->addAxis(m_labels, Qt::AlignBottom);
    m_series->attachAxis(m_labels);
    m_values = new QValueAxis();
    m_values->setTickType(QValueAxis::TicksDynamic);
    m_values->setTickAnchor(0);
    m_values->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(m_values, Qt::AlignLeft);
    m_series->attachAxis(m_values);
}

void BarChartView::showPage() {
    // Zooming belongs to one page: a new page starts unzoomed.
    m_canvas->chart()->zoomReset();
    const QFont font = m_canvas->labelFont();
    m_set->setColor(m_content.colour);
    m_set->setLabelFont(font);
    m_set->remove(0, m_set->count());
    QList<qreal> shown;
    for (int value : shownValues())
        shown.append(value);
    m_set->append(shown);

    // A page holds up to its size; fewer bars than that fill its width.
    m_labels->setCategories(distinctLabels(shownLabels()));
    m_labels->setTitleText(m_content.axisTitle);
    m_labels->setTitleVisible(!m_content.axisTitle.isEmpty());
    m_labels->setTitleFont(font);

    const int maximum = std::max(1, m_content.axisMaximum);
    m_values->setTickInterval(tickStep(maximum));
    m_values->setLabelsFont(font);
    fitToPlot();

    const QSignalBlocker quiet(m_scroll);
    m_scroll->setRange(0, lastFirstBar());
    m_scroll->setPageStep(m_barsPerPage);
    m_scroll->setValue(m_firstBar);
    const bool scrolls = barCount() > m_barsPerPage;
    if (scrolls != m_scroll->isVisibleTo(this)) {
        m_scroll->setVisible(scrolls);
        placeParts();
    }
    Q_EMIT pageChanged();
}

void BarChartView::fitToPlot() {
    fitLabels();
    // The axis is labelled from 0 to its maximum; the space above it holds the marks of the
    // highest bars, which would otherwise stand inside them.
    const int maximum = std::max(1, m_content.axisMaximum);
    const qreal plotHeight = m_canvas->chart()->plotArea().height();
    const qreal markHeight = QFontMetrics(m_set->labelFont()).height() + kMarkRoom;
    const qreal room = plotHeight > 2 * markHeight ? markHeight / (plotHeight - markHeight) : 0.1;
    const qreal top = maximum * (1 + room);
    if (!qFuzzyCompare(m_values->max(), top)) m_values->setRange(0, top);
}

void BarChartView::fitLabels() {
    // The axis cuts a label short ("Андрієнко М...") when it is wider than its share of the plot:
    // the width over one slot more than the page holds, less the padding and text margins. A
    // smaller font keeps the names whole as long as it stays readable.
    const int slots = std::max(1, std::min(m_barsPerPage, barCount()));
    const qreal share = m_canvas->chart()->plotArea().width() / (slots + 1) - kLabelRoom;
    int points = m_canvas->labelPoints();
    QFont font = m_canvas->labelFont(points);
    const auto widestAt = [&](const QFont& f) {
        const QFontMetrics metrics(f);
        int w = 0;
        for (const QString& label : shownLabels())
            w = std::max(w, metrics.horizontalAdvance(label));
        return w;
    };
    while (share > 0 && widestAt(font) > share && points > kSmallestLabelPoints)
        font = m_canvas->labelFont(--points);
    if (m_labels->labelsFont() != font) m_labels->setLabelsFont(font);
}

void BarChartView::placeParts() {
    const int scrollHeight = m_scroll->isVisibleTo(this) ? m_scroll->sizeHint().height() : 0;
    m_canvas->setGeometry(0, 0, width(), height() - scrollHeight);
    m_scroll->setGeometry(0, height() - scrollHeight, width(), scrollHeight);
    Q_EMIT areaChanged();
}

void BarChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeParts();
}

void BarChartView::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (steps == 0 || barCount() <= m_barsPerPage) {
        event->ignore();
        return;
    }
    setFirstBar(m_firstBar - steps);
    event->accept();
}

} // namespace znannia
