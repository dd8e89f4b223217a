#include "TaskStrip.h"

#include "platform/gui/Painter.h"

#include <QMouseEvent>
#include <QPainter>

namespace znannia {
namespace {

constexpr int kBoxTop = 5;
constexpr int kOneDigitInset = 7;
constexpr int kTwoDigitInset = 3;
constexpr int kNumberTop = 8;
constexpr int kConnectorTop = 12;
constexpr int kConnectorHeight = 6;
constexpr int kIntervalLineOffset = 27; // from the box's left edge: halfway to the next box
constexpr int kIntervalLineWidth = 2;
constexpr int kNumberPoints = 8;
constexpr Rgb kIntervalLine = kNavy;

} // namespace

TaskStrip::TaskStrip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TaskStrip::showBoxes(const std::vector<StripBox>& boxes) {
    m_boxes = boxes;
    draw();
    update();
}

int TaskStrip::boxAt(QPoint at) {
    if (at.y() < kBoxTop || at.y() > kBoxTop + kStripBoxSize) return -1;
    const int x = at.x() - kStripMargin;
    if (x < 0) return -1;
    const int box = x / kStripBoxStep;
    if (box >= kStripBoxes || x - box * kStripBoxStep > kStripBoxSize) return -1;
    return box;
}

void TaskStrip::draw() {
    if (width() <= 0 || height() <= 0) return;
    const QColor face = palette().color(QPalette::Window);
    m_picture = Image24(width(), height(), Rgb(face.red(), face.green(), face.blue()));
    Painter p(m_picture);
    FontSpec font;
    font.family = "Arial";
    font.size = kNumberPoints;
    p.setFont(font);
    for (const StripBox& b : m_boxes) {
        p.setPen(kBlack);
        if (b.connector) {
            p.setBrush(kStripLinked);
            p.drawRectangle(QRect(b.left + kStripBoxSize - 1, kConnectorTop,
                                  kStripBoxStep - kStripBoxSize + 2, kConnectorHeight));
        }
        const Rgb fill = b.fill == StripBox::Fill::LinkStart ? kStripLinkStart
                         : b.fill == StripBox::Fill::Linked  ? kStripLinked
                                                             : kStripFree;
        p.setBrush(fill);
        p.drawRectangle(QRect(b.left, kBoxTop, kStripBoxSize, kStripBoxSize));
        const std::string number = std::to_string(b.task);
        p.drawText(QPoint(b.left + (number.size() == 1 ? kOneDigitInset : kTwoDigitInset), kNumberTop),
                   number);
        if (b.intervalEnd)
            p.fillRect(QRect(b.left + kIntervalLineOffset, 1, kIntervalLineWidth, height() - 2),
                       kIntervalLine);
    }
}

void TaskStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_picture.isNull()) painter.drawImage(QPoint(0, 0), m_picture.qimage());
}

void TaskStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int box = boxAt(event->position().toPoint());
    if (box >= 0) Q_EMIT boxClicked(box);
}

void TaskStrip::resizeEvent(QResizeEvent*) {
    draw();
}

} // namespace znannia
