/*
 * Paints the drop-down labels held in the model and turns pointer moves and clicks into label
 * numbers. The window's own copy of anything shown is just the background picture, which showMenu
 * rebuilds before it places the window; paintEvent reads the labels afresh each time. Both mouse
 * handlers go through dropDownLabelAt, where 0 means no label, and the click leaves as a signal.
 */
#include "MenuWindow.h"

#include "shell/Appearance.h"
#include "shell/MainModel.h"

#include <QMouseEvent>
#include <QPainter>

namespace znannia {

namespace {

constexpr int kFrameWidth = 2; // the background's frame

} // namespace

MenuWindow::MenuWindow(MainModel& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_model(model) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // paintEvent covers the whole window itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held, and entries would not light on
    // hover.
    setMouseTracking(true);
    setWindowTitle(QStringLiteral("Знання"));
}

void MenuWindow::showMenu() {
    const DropDownMenu& menu = m_model.menu.dropDown;
    if (!menu.shown) {
        hide();
        return;
    }
    const Box& w = menu.window;
    // An empty drop-down still gets a background of at least 1 x 1.
    m_background = BuildDropDownBackground(m_model, std::max(w.width, 1), std::max(w.height, 1));
    setGeometry(w.left, w.top, w.width, w.height);
    show();
    update();
}

void MenuWindow::paintEvent(QPaintEvent*) {
    const DropDownMenu& menu = m_model.menu.dropDown;
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), toQColor(menu.colour));
    else
        painter.drawImage(QPoint(0, 0), m_background.qimage());
    // The labels stay inside the frame (the separator's underscores run to the right edge).
    painter.setClipRect(rect().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth));
    painter.setFont(dropDownFont(menu.fontSize));
    const int ascent = painter.fontMetrics().ascent();
    for (int n = 1; n <= kDropDownLabels; ++n) {
        const DropDownLabel& label = menu[n];
        if (!label.shown || label.text.empty()) continue;
        // drawText places text by its baseline, hence the ascent added to the label's top.
        const QPoint at(label.left, label.top + ascent);
        const QString text = QString::fromStdString(label.text);
        if (label.lit) {
            // Yellow alone is hard to read on the lighter schemes: it stands on a navy shadow.
            painter.setPen(toQColor(kEntryNavy));
            painter.drawText(at + QPoint(1, 1), text);
        }
        // Disabled wins over lit.
        const Rgb colour = !label.enabled ? kEntryDisabled : label.lit ? kEntryLit : kEntryNavy;
        painter.setPen(toQColor(colour));
        painter.drawText(at, text);
        if (!label.note.empty()) {
            const QPoint noteAt = at + QPoint(dropDownNoteOffset(menu, n), 0);
            const QString note = QString::fromStdString(label.note);
            if (label.lit) {
                painter.setPen(toQColor(kEntryNavy));
                painter.drawText(noteAt + QPoint(1, 1), note);
            }
            painter.setPen(toQColor(label.lit ? kEntryLit : kEntryNote));
            painter.drawText(noteAt, note);
        }
    }
}

void MenuWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int n = dropDownLabelAt(m_model.menu.dropDown, at.x(), at.y());
    // Off the labels (n is 0) nothing changes, so the entry lit last stays lit.
    if (n != 0 && LightDropDownLabel(m_model.menu.dropDown, n)) update();
    QWidget::mouseMoveEvent(event);
}

void MenuWindow::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Qt also delivers the release after a drag out of the window, and that does not count as a
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(at)) {
        const int n = dropDownLabelAt(m_model.menu.dropDown, at.x(), at.y());
        if (n != 0) Q_EMIT entryClicked(n);
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace znannia
