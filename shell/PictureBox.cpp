#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace znannia {

PictureBox::PictureBox(const Image24& canvas, QWidget* parent) : QWidget(parent), m_canvas(canvas) {
    setMouseTracking(true);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    if (m_canvas.isNull()) return;
    QPainter painter(this);
    if (!m_canvas.transparent()) {
        painter.drawImage(QPoint(0, 0), m_canvas.qimage());
        return;
    }
    // A transparent canvas leaves out its key colour: the window shows through there.
    QImage shown = m_canvas.qimage().convertToFormat(QImage::Format_ARGB32);
    const QRgb key = m_canvas.transparentColour().pixel() | 0xFF000000u;
    for (int y = 0; y < shown.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if ((row[x] | 0xFF000000u) == key) row[x] = 0;
    }
    painter.drawImage(QPoint(0, 0), shown);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT pointerMoved(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Taken here, so that the release comes back to this box.
    event->accept();
    Q_EMIT clicked(event->position().toPoint());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    Q_EMIT released(event->position().toPoint());
}

} // namespace znannia
