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
    painter.drawImage(QPoint(0, 0), m_canvas.qimage());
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
