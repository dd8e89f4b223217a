/*
 * Takes typed answers in fields under the caption rows and lets a key through only after a test. A
 * printable key is checked in keyPressEvent against the text so far, the base class inserts it,
 * and the resulting textEdited signal carries the field's text out through `edited` in cp1251.
 * Texts set by the program take another path, through setText, and are neither filtered nor
 * reported. For each task reset comes first, then place, then focusFirst, which does nothing while
 * no field is placed.
 */
#include "EntryInput.h"

#include "platform/Cp1251.h"
#include "platform/Rounding.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/Rgb.h"
#include "run/formats/entry/TypedAnswer.h"
#include "run/ui/RunColours.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace znannia {
namespace {

constexpr int kSmallestEntryFont = 8;
constexpr int kEntryFrame = 4; // the field's frame, above and below the letters

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// These keys change the text without giving a printable character, so the filter for typed letters
// does not catch them.
bool editsText(const QKeyEvent& event) {
    return event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete ||
           event.matches(QKeySequence::Cut) || event.matches(QKeySequence::Undo) ||
           event.matches(QKeySequence::Redo) || event.matches(QKeySequence::DeleteEndOfWord) ||
           event.matches(QKeySequence::DeleteStartOfWord);
}

} // namespace

EntryField::EntryField(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(kMaxEntryLength);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    // Composed input would reach the text without passing the key filter.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setBackground(kEntryNeutralColour);
}

std::string EntryField::bytes() const {
    return utf8ToCp1251(text().toStdString());
}

void EntryField::setBytes(const std::string& cp1251) {
    setText(QString::fromStdString(cp1251ToUtf8(cp1251)));
}

void EntryField::setBackground(Rgb colour) {
    m_background = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, toQColor(colour));
    palette.setColor(QPalette::Text, toQColor(kBlack));
    setPalette(palette);
}

void EntryField::keyPressEvent(QKeyEvent* event) {
    // An ignored event goes on to the parent widget, so Return and Enter can be handled there
    // while the field stays as it is.
    if (event->matches(QKeySequence::Paste) || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    // A field without a takesInput function counts as open.
    const bool open = !takesInput || takesInput();
    const QString typed = event->text();
    // Ctrl and Alt combinations are left out, so that shortcuts such as copying reach the base
    // class.
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable) {
        // Accepted before the tests, so a refused letter ends here and does not travel to the
        // parent.
        event->accept();
        if (!open || isReadOnly()) return;
        std::string field = bytes();
        // One event may carry several characters, and each is tested against the text with the
        // earlier ones added: "12" typed after "4" tests 1 against "4" and 2 against "41". One
        // refusal drops them all.
        for (const char32_t c : typed.toStdU32String()) {
            const int byte = unicodeToCp1251(c);
            if (byte < 0 || !EntryKeyAccepted(field, static_cast<std::uint8_t>(byte))) return;
            field += static_cast<char>(byte);
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Only changes are blocked while the task takes no input; moving the cursor and selecting
    // still work.
    if (editsText(*event) && !open) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EntryField::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button's paste would pass the filter by.
    if (event->button() == Qt::MiddleButton) return;
    QLineEdit::mouseReleaseEvent(event);
}

EntryInput::EntryInput(QWidget* parent) {
    for (int k = 1; k <= kMaxEntryFields; ++k) {
        auto* field = new EntryField(parent);
        field->hide();
        // The owner's function is looked up at each key, so it may be set or replaced after the
        // fields are built.
        field->takesInput = [this] { return !takesInput || takesInput(); };
        // textEdited, unlike textChanged, is not emitted by setText or clear, so reset and show
        // cause no report.
        QObject::connect(field, &QLineEdit::textEdited, field, [this, k, field] {
            if (edited) edited(k, field->bytes());
        });
        m_fields[at(k)] = field;
    }
}

void EntryInput::reset() {
    for (int k = 1; k <= kMaxEntryFields; ++k) {
        EntryField& f = field(k);
        f.hide();
        f.clear();
        f.setReadOnly(false);
        f.setBackground(kEntryNeutralColour);
    }
    m_count = 0;
}

void EntryInput::place(int n, const WindowLayout& layout, const AnswerGeometry& g) {
    // Fields above n are not hidden here, so reset must come first when a task has fewer fields
    // than the one before.
    m_count = std::clamp(n, 0, kMaxEntryFields);
    // The size follows the horizontal scale; where the screen scales less in height, the letters
    // are kept within the field's height.
    int points = nearest(kEntryFontSize * g.entryFontFactor);
    QFont font = fonts::toQFont("Courier New", points, true);
    // A factor of 2 starts at 38 points; a field 40 high leaves 36 for the letters, and the size
    // drops a point at a time until they fit or 8 is reached.
    while (points > kSmallestEntryFont && QFontMetrics(font).height() > g.entryHeight - kEntryFrame)
        font = fonts::toQFont("Courier New", --points, true);
    for (int k = 1; k <= m_count; ++k) {
        EntryField& f = field(k);
        const QRect caption = layout.window(k);
        f.setFont(font);
        // QRect::bottom() is the last row inside the rectangle, so + 1 is the first one below: a
        // caption at 10 with height 30 ends at 39, and in an area at 200 the field starts at 240.
        f.setGeometry(g.entryLeft, g.area.top() + caption.bottom() + 1, g.entryWidth, g.entryHeight);
        f.show();
        f.raise();
    }
}

void EntryInput::focusFirst() {
    if (m_count < 1) return;
    // The keys must reach the field even when another window (the menu's list) was active last.
    field(1).activateWindow();
    field(1).setFocus(Qt::OtherFocusReason);
}

void EntryInput::show(int k, const std::string& text, Rgb background) {
    if (k < 1 || k > kMaxEntryFields) return;
    field(k).setBytes(text);
    field(k).setBackground(background);
}

void EntryInput::setBackground(int k, Rgb background) {
    if (k >= 1 && k <= kMaxEntryFields) field(k).setBackground(background);
}

// Covers the fields that are not placed as well, so the state holds for a later place until reset
// lifts it.
void EntryInput::setReadOnly(bool on) {
    for (int k = 1; k <= kMaxEntryFields; ++k)
        field(k).setReadOnly(on);
}

} // namespace znannia
