/*
 * Draws the boxes into an off-screen picture and paints the widget from that picture alone. New
 * boxes and a new size both lead to a full redraw from the stored boxes, so it does not matter
 * which comes first. Clicks are matched against the same scaled box measures and leave as a signal
 * carrying the box's position in the view, not its task number.
 */
#include "TaskStrip.h"

#include "platform/Rounding.h"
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

TaskStrip::TaskStrip(double scale, QWidget* parent) : QWidget(parent), m_scale(scale) {
    // Qt no longer clears the background before painting, so the picture has to cover the whole
    // widget; draw() makes it full size and fills it with the window colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TaskStrip::showBoxes(const std::vector<StripBox>& boxes) {
    m_boxes = boxes;
    draw();
    update();
}

int TaskStrip::px(int base) const {
    return nearest(base * m_scale);
}

int TaskStrip::boxAt(QPoint at) const {
    // Edges count as inside, while the gaps between boxes, connectors included, give -1.
    if (at.y() < px(kBoxTop) || at.y() > px(kBoxTop + kStripBoxSize)) return -1;
    for (int box = 0; box < kStripBoxes; ++box) {
        const int left = px(kStripMargin + kStripBoxStep * box);
        if (at.x() >= left && at.x() <= left + px(kStripBoxSize)) return box;
    }
    return -1;
}

void TaskStrip::draw() {
    // Without an area there is nothing to draw on; the boxes stay stored and resizeEvent draws
    // them later.
    if (width() <= 0 || height() <= 0) return;
    const QColor face = palette().color(QPalette::Window);
    m_picture = Image24(width(), height(), Rgb(face.red(), face.green(), face.blue()));
    Painter p(m_picture);
    FontSpec font;
    font.family = "Arial";
    font.size = px(kNumberPoints);
    p.setFont(font);
    for (const StripBox& b : m_boxes) {
        const int left = px(b.left);
        p.setPen(kBlack);
        if (b.connector) {
            p.setBrush(kStripLinked);
            // Starts one pixel inside this box and is two pixels wider than the gap, so at scale 1
            // it overlaps both outlines and leaves no seam. It is drawn first so that the box then
            // covers its left end.
            p.drawRectangle(QRect(left + px(kStripBoxSize) - 1, px(kConnectorTop),
                                  px(kStripBoxStep - kStripBoxSize) + 2, px(kConnectorHeight)));
        }
        const Rgb fill = b.fill == StripBox::Fill::LinkStart ? kStripLinkStart
                         : b.fill == StripBox::Fill::Linked  ? kStripLinked
                                                             : kStripFree;
        p.setBrush(fill);
        p.drawRectangle(QRect(left, px(kBoxTop), px(kStripBoxSize), px(kStripBoxSize)));
        const std::string number = std::to_string(b.task);
        const int inset = number.size() == 1 ? kOneDigitInset : kTwoDigitInset;
        p.drawText(QPoint(left + px(inset), px(kNumberTop)), number);
        if (b.intervalEnd)
            p.fillRect(QRect(left + px(kIntervalLineOffset), 1, px(kIntervalLineWidth), height() - 2),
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
    // No update() is needed here, because Qt follows a resize with a paint event.
    draw();
}

} // namespace znannia
