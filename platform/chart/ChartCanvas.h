#pragma once
// The Qt Charts view under the program's bar and pie charts, with the charts' common look: a
// light gradient behind the plot, no legend, no animation (a chart shows its figures at once),
// the program's Arial for titles and labels at a size that follows the window's scale.
#include <QtCharts/QChartView>

namespace znannia {

class ChartCanvas : public QChartView {
    Q_OBJECT

  public:
    explicit ChartCanvas(QWidget* parent = nullptr);

    /// Font sizes in points at scale 1.
    static constexpr int kTitlePoints = 11;
    static constexpr int kLabelPoints = 8;

    /// The fonts of the title and of the axes' and marks' labels for a window scale.
    QFont titleFont() const;
    QFont labelFont() const { return labelFont(labelPoints()); }
    /// The label size for the scale, and the label font at any size.
    int labelPoints() const;
    static QFont labelFont(int points);
    void setTextScale(double scale);
    double textScale() const { return m_textScale; }

    /// Draws the chart as it shows now into `area`, keeping its proportions.
    void renderChart(QPainter& painter, const QRectF& area) const;

  Q_SIGNALS:
    void textScaleChanged();

  private:
    double m_textScale = 1.0;
};

} // namespace znannia
