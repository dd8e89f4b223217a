/*
 * Draws a framed box with a letter and a drop-down arrow, and turns a left click on it into
 * arrowClicked. The setters store state and ask for a repaint; paintEvent then reads that state,
 * taking the triangle's colour from arrowColour(). Mouse moves and leaving the panel maintain
 * m_overArrow, which decides between the normal and the hover colour while the arrow is enabled.
 */
#include "LetterPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace znannia {

LetterPanel::LetterPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void LetterPanel::setLetter(const QString& letter) {
    m_letter = letter;
    setFrameShadow(letter.isEmpty() ? QFrame::Raised : QFrame::Sunken);
    update();
}

bool LetterPanel::lowered() const {
    return frameShadow() == QFrame::Sunken;
}

void LetterPanel::setBackground(Rgb colour) {
    m_background = colour;
    update();
}

void LetterPanel::setLetterFont(const QFont& font) {
    setFont(font);
    update();
}

void LetterPanel::setArrowEnabled(bool on) {
    m_arrowEnabled = on;
    // A disabled arrow forgets the pointer, so that once enabled again it starts in the normal
    // colour until the next mouse move.
    if (!on) m_overArrow = false;
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

Rgb LetterPanel::arrowColour() const {
    if (!m_arrowEnabled) return kArrowDisabledColour;
    return m_overArrow ? kArrowHoverColour : kArrowColour;
}

QRect LetterPanel::arrowRect() const {
    const QRect inside = contentsRect();
    // The arrow takes the right third, at least 6 pixels. Contents spanning x 2 to 33 are 32 wide,
    // so w is 10 and the box starts at 33 - 10 + 1 = 24; the 1 is there because QRect::right() is
    // the last pixel inside.
    const int w = std::max(6, inside.width() / 3);
    return QRect(inside.right() - w + 1, inside.top(), w, inside.height());
}

void LetterPanel::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before QFrame::paintEvent opens its own on the same
        // widget. The frame comes last, as fillRect covers the whole panel.
        QPainter p(this);
        p.fillRect(rect(), toQColor(m_background));
        const QRect arrow = arrowRect();
        p.setPen(toQColor(kBlack));
        p.drawText(contentsRect().adjusted(0, 0, -arrow.width() + 1, 0), Qt::AlignCenter, m_letter);
        // A small downward triangle in the middle of the arrow's box.
        const int half = std::max(2, arrow.width() / 2 - 1);
        const QPoint c = arrow.center();
        // For an arrow box 10 wide half is 4: the base reaches 4 pixels to each side, 2 above the
        // centre, and the tip lies 3 below it.
        const QPolygon triangle({QPoint(c.x() - half, c.y() - half / 2),
                                 QPoint(c.x() + half, c.y() - half / 2),
                                 QPoint(c.x(), c.y() + half / 2 + 1)});
        p.setPen(Qt::NoPen);
        p.setBrush(toQColor(arrowColour()));
        p.drawPolygon(triangle);
    }
    QFrame::paintEvent(event);
}

void LetterPanel::mouseMoveEvent(QMouseEvent* event) {
    const bool over = m_arrowEnabled && arrowRect().contains(event->position().toPoint());
    if (over != m_overArrow) {
        m_overArrow = over;
        update();
    }
}

void LetterPanel::leaveEvent(QEvent*) {
    if (m_overArrow) {
        m_overArrow = false;
        update();
    }
}

void LetterPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_arrowEnabled) Q_EMIT arrowClicked();
}

} // namespace znannia
