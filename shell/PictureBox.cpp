#include "PictureBox.h"

#include "platform/gui/ImageOps.h"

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
        m_keyed = QImage();
        painter.drawImage(QPoint(0, 0), m_canvas.qimage());
        return;
    }
    // A transparent canvas leaves out its key colour: the window shows through there.
    const QImage& canvas = m_canvas.qimage();
    if (canvas.cacheKey() != m_keyedCanvas || m_keyed.size() != canvas.size()) {
        m_keyedCanvas = canvas.cacheKey();
        m_keyedArea = QRegion();
    }
    const QRegion shown = event->region() & QRegion(canvas.rect());
    for (const QRect& r : shown - m_keyedArea)
        keyOut(m_canvas, r, m_keyed);
    m_keyedArea += shown;
    for (const QRect& r : shown)
        painter.drawImage(r.topLeft(), m_keyed, r);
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
