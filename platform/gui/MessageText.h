#pragma once
// Message texts that fit the screen: a message box wraps its text at blanks, but a word longer
// than the box (a long file name) runs past the screen's edge and is cut off. Such words get line
// breaks of their own.
#include <QFont>
#include <QString>

class QWidget;

namespace znannia {

/// The text with a line break put into every word wider than `maxWidth` pixels in `font`, each
/// piece as long as fits. Words that fit, blanks and existing line breaks stay as they are.
QString breakLongWords(const QString& text, const QFont& font, int maxWidth);

/// The widest a message box's text may be on the screen of `near` (or the primary screen): two
/// thirds of the screen's width, leaving room for the box's icon and frame.
int messageTextWidth(const QWidget* near);

} // namespace znannia
