/*
 * A combo box that refuses keys and the wheel, both closed and open, and reports when its popup
 * closes so that its owner can hide it.
 */
#include "LetterDropDown.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QWheelEvent>

namespace znannia {

LetterDropDown::LetterDropDown(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setFocusPolicy(Qt::NoFocus);
    // The open popup's view receives the keys itself, so the overrides below would miss them
    // without this filter.
    view()->installEventFilter(this);
}

void LetterDropDown::hidePopup() {
    QComboBox::hidePopup();
    Q_EMIT popupClosed();
}

void LetterDropDown::keyPressEvent(QKeyEvent* event) {
    // Accepted without calling QComboBox, the key neither changes the selection nor travels on to
    // the parent widget.
    event->accept();
}

void LetterDropDown::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}

void LetterDropDown::wheelEvent(QWheelEvent* event) {
    event->accept();
}

bool LetterDropDown::eventFilter(QObject* watched, QEvent* event) {
    // The open list takes no keys either, except Escape, which closes it unchanged.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) return QComboBox::eventFilter(watched, event);
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace znannia
