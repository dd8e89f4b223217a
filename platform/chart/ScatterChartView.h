#pragma once
// ScatterChartView: points on a plane of two value axes on Qt Charts, each point labelled with
// its text beside it where the label covers no other point or label (points that fall together
// share one label, "1, 4"), over shaded bands that mark regions of the plane, which the legend
// under the chart names. The axes are labelled with
// figures written as Ukrainian figures are ("0,2", "−0,4").
#include "platform/chart/PrintableChart.h"

#include <QColor>
#include <QPointF>
#include <QStringList>
#include <QWidget>

#include <vector>

class QCategoryAxis;
class QGraphicsSimpleTextItem;
class QScatterSeries;

namespace znannia {

class ChartCanvas;

/// One value axis: labelled ticks every `step` from `from` to `to`; the plot reaches `margin`
/// beyond both ends, so that a point on an end shows whole.
struct ScatterAxis {
    QString title;
    double from = 0;
    double to = 1;
    double step = 0.1;
    double margin = 0;
};

struct ScatterPoint {
    QString label;
    QPointF value;
    QColor colour;
};

/// A region of the plane, cut to what the axes show (so ±infinity reaches the plot's edge).
struct ScatterBand {
    QString label; // in the legend
    double xFrom = 0, xTo = 0, yFrom = 0, yTo = 0;
    QColor colour; // its alpha is the shading's
};

struct ScatterChartContent {
    QString title;
    ScatterAxis x;
    ScatterAxis y;
    std::vector<ScatterPoint> points;
    std::vector<ScatterBand> bands; // drawn under the points, in order
};

class ScatterChartView : public QWidget, public PrintableChart {
    Q_OBJECT

  public:
    explicit ScatterChartView(QWidget* parent = nullptr);
    ~ScatterChartView() override;

    void setContent(ScatterChartContent content);
    const ScatterChartContent& content() const { return m_content; }

    /// What the chart draws now: the value of every point in the order given, the labels drawn
    /// (one per place), the bands' names in the legend and the axes' labels.
    std::vector<QPointF> shownPoints() const;
    QStringList shownLabels() const;
    QStringList legendLabels() const;
    QStringList axisLabels(Qt::Orientation axis) const;
    /// Where point i is drawn, and where label i, in this widget's coordinates.
    QPointF pointPosition(int i) const;
    QRectF labelRect(int i) const;

    /// Fonts and marker sizes for a window scale (see ChartCanvas).
    void setTextScale(double scale);

    void renderTo(QPainter& painter, const QRectF& area) const override;
    QString printTitle() const override { return m_content.title; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void build();
    void placeLabels();

    ScatterChartContent m_content;
    ChartCanvas* m_canvas = nullptr;
    QCategoryAxis* m_x = nullptr; // owned by the chart
    QCategoryAxis* m_y = nullptr;
    std::vector<QGraphicsSimpleTextItem*> m_labels; // owned by the chart; one per place
    std::vector<QScatterSeries*> m_labelled;        // the first point of each place
};

/// A figure with a decimal comma and a true minus sign: figureText(-0.4, 2) is "−0,40".
QString figureText(double value, int places);

} // namespace znannia
