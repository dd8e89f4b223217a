#pragma once
// A chart that can be drawn onto a printed page: the bar and pie charts render what they show now
// (the same page of bars, the same turn of the pie) into any painter, vector shapes and text, so
// that a printer or a PDF file gets them sharp at any size.
#include <QPainter>
#include <QRectF>
#include <QString>

namespace znannia {

class PrintableChart {
  public:
    virtual ~PrintableChart() = default;
    /// Draws the chart into `area` of the painter, keeping its proportions on screen.
    virtual void renderTo(QPainter& painter, const QRectF& area) const = 0;
    /// The chart's title, as a printed page names it.
    virtual QString printTitle() const = 0;
};

} // namespace znannia
