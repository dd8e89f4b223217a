#include "PictureBox.h"

#include "platform/gui/ImageOps.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace znannia {

PictureBox::PictureBox(const Image24& canvas, QWidget* parent) : QWidget(parent), m_canvas(canvas) {
    setMouseTracking(true);
}

bool PictureBox::coversOpaquely() const {
    return isVisible() && !m_canvas.isNull() && !m_canvas.transparent() && m_canvas.rect().contains(rect());
}

void PictureBox::paintEvent(QPaintEvent* event) {
    if (m_canvas.isNull()) return;
    QPainter painter(this);
    if (!m_canvas.transparent()) {
        painter.drawImage(QPoint(0, 0), m_canvas.qimage());
        return;
    }
    // A transparent canvas leaves out its key colour: the window shows through there. Only what
    // is repainted is keyed, a band of rows at a time through one small buffer, so that a 4K
    // screen's large pictures need no keyed copy of their own.
    constexpr int kBandRows = 32;
    static QImage band;
    for (const QRect& r : event->region() & QRegion(m_canvas.rect()))
        for (int top = r.top(); top <= r.bottom(); top += kBandRows) {
            const QRect part(r.left(), top, r.width(), std::min(kBandRows, r.bottom() + 1 - top));
            keyOut(m_canvas, part, band);
            painter.drawImage(part.topLeft(), band, QRect(QPoint(0, 0), part.size()));
        }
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
