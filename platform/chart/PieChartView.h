#pragma once
// PieChartView: a pie of a few slices on Qt Charts, each labelled with its text and its share in
// percent, the biggest slice pulled out. The pie can be turned: `setRotation` sets the angle (in
// degrees, clockwise from twelve o'clock) at which the first slice starts.
#include "platform/chart/PrintableChart.h"

#include <QColor>
#include <QWidget>

#include <vector>

namespace znannia {

class ChartCanvas;

struct PieSliceContent {
    QString label;
    int value = 0;
    QColor colour;
};

struct PieChartContent {
    QString title;
    std::vector<PieSliceContent> slices; // slices of value 0 are left out
};

class PieChartView : public QWidget, public PrintableChart {
    Q_OBJECT

  public:
    explicit PieChartView(QWidget* parent = nullptr);
    ~PieChartView() override;

    void setContent(PieChartContent content);
    const PieChartContent& content() const { return m_content; }

    /// The slices as drawn: their labels ("Середній 25%") and which one is pulled out.
    QStringList shownLabels() const;
    int pulledOutSlice() const; // -1 without slices

    void setRotation(double degrees);
    double rotation() const { return m_rotation; }

    /// Fonts for a window scale (see ChartCanvas).
    void setTextScale(double scale);

    void renderTo(QPainter& painter, const QRectF& area) const override;
    QString printTitle() const override { return m_content.title; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void build();

    PieChartContent m_content;
    double m_rotation = 0;
    ChartCanvas* m_canvas = nullptr;
};

} // namespace znannia
