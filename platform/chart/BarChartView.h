#pragma once
// BarChartView: a bar chart of one series on Qt Charts, shown a page at a time. The chart keeps all
// the bars it is given; a page shows up to `barsPerPage` of them (2 to 40) from `firstBar` on, a
// short chart fills the page's width with the bars it has, and a scroll bar under the chart (or
// the mouse wheel) moves the page along the bars. Every bar carries its value as a mark above it. The pointer
// can drag a rectangle to zoom into the page; resetZoom undoes it.
#include "platform/chart/PrintableChart.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <vector>

class QScrollBar;
class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QValueAxis;

namespace znannia {

class ChartCanvas;

/// What a bar chart shows.
struct BarChartContent {
    QString title;
    QColor colour;
    QStringList labels;      // one per bar, under it
    std::vector<int> values; // one per bar
    int axisMaximum = 100;   // the vertical axis runs from 0 to it
    QString axisTitle;       // under the labels; none when empty
};

class BarChartView : public QWidget, public PrintableChart {
    Q_OBJECT

  public:
    static constexpr int kFewestBarsPerPage = 2;
    static constexpr int kMostBarsPerPage = 40;

    explicit BarChartView(QWidget* parent = nullptr);
    ~BarChartView() override;

    /// Shows new bars from the first one on; the page size stays.
    void setContent(BarChartContent content);
    const BarChartContent& content() const { return m_content; }

    /// The page size, kept within 2..40; the page then starts where it can still be filled.
    void setBarsPerPage(int bars);
    int barsPerPage() const { return m_barsPerPage; }
    /// The first bar on the page (0-based), kept so that the last page is full when it can be.
    void setFirstBar(int first);
    int firstBar() const { return m_firstBar; }
    int barCount() const { return static_cast<int>(m_content.values.size()); }

    /// What the page shows now: the labels and values of its bars, in order.
    QStringList shownLabels() const;
    std::vector<int> shownValues() const;

    void resetZoom();
    bool zoomed() const;

    /// Fonts for a window scale (see ChartCanvas).
    void setTextScale(double scale);

    /// Where the chart itself lies in this widget (the scroll bar, when shown, is under it).
    QRect chartArea() const;

    void renderTo(QPainter& painter, const QRectF& area) const override;
    QString printTitle() const override { return m_content.title; }

  Q_SIGNALS:
    /// The page moved or changed its size.
    void pageChanged();
    /// The chart area moved within the widget (a resize, the scroll bar shown or hidden).
    void areaChanged();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void build();
    void showPage();
    void fitToPlot();
    void fitLabels();
    void placeParts();
    int lastFirstBar() const;

    BarChartContent m_content;
    int m_barsPerPage = 12;
    int m_firstBar = 0;
    ChartCanvas* m_canvas = nullptr;
    QScrollBar* m_scroll = nullptr;
    QBarSet* m_set = nullptr; // the chart's one series and its axes
    QBarSeries* m_series = nullptr;
    QBarCategoryAxis* m_labels = nullptr;
    QValueAxis* m_values = nullptr;
};

} // namespace znannia
