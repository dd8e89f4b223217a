/*
 * Offers the options of each gap in a drop-down list laid over the drawn text. The calls go in a
 * fixed order: reset, then one of the fill methods, then the typesetting, then PlaceGapLists,
 * because the fill supplies the texts that size the gaps and the placing reads the finished gap
 * table. Task texts and callbacks are in cp1251, the widgets hold Unicode, and the conversion
 * happens at this border. A list paints its own shown text and not its current item, so it can
 * show words that are not among its options.
 */
#include "CompletionInput.h"

#include "platform/Cp1251.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/Rgb.h"
#include "run/formats/completion/CompletionFormat.h"
#include "run/ui/RunColours.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygon>
#include <QWheelEvent>

#include <algorithm>

namespace znannia {
namespace {

constexpr Rgb kGapFrameColour{96, 96, 96};
constexpr Rgb kGapArrowDisabled{160, 160, 160};
constexpr int kTextPadding = 2;
constexpr int kSmallestArrow = 6;

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

QString display(const std::string& cp1251) {
    return QString::fromStdString(cp1251ToUtf8(cp1251));
}

} // namespace

GapDropDown::GapDropDown(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setFocusPolicy(Qt::NoFocus);
    // The opened list is a widget of its own and gets its keys directly, so refusing them in
    // keyPressEvent is not enough.
    view()->installEventFilter(this);
    setBackground(kGapListNeutralColour);
}

void GapDropDown::setShownText(const QString& text) {
    m_shown = text;
    update();
}

void GapDropDown::setBackground(Rgb colour) {
    m_background = colour;
    update();
}

// The width must be set before the base class opens the list. An option 80 pixels wide with a
// margin of 12 on both sides asks for 104, which wins over a gap of 60.
void GapDropDown::showPopup() {
    // The list is as wide as its longest option, however narrow the gap.
    view()->setMinimumWidth(std::max(width(), view()->sizeHintForColumn(0) + 2 * kGapListMargin));
    QComboBox::showPopup();
}

// Draws the whole control without the base class, so background, frame, text and arrow all come
// from here.
void GapDropDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, toQColor(m_background));
    p.setPen(toQColor(kGapFrameColour));
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, hence the
    // -1.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The arrow grows with the list, in the room its longest option leaves.
    int longest = 0;
    for (int i = 0; i < count(); ++i)
        longest = std::max(longest, fontMetrics().horizontalAdvance(itemText(i)));
    // With a width of 120, a longest text of 90 and a padding of 2, the room is 120 - 90 - 6 = 24.
    const int room =
        r.width() - std::max(longest, fontMetrics().horizontalAdvance(m_shown)) - 3 * kTextPadding;
    // A height of 30 then gives min(15, 24) = 15. The clamp needs a width of at least 12 to keep
    // its bounds in order; PlaceGapLists adds kGapListMargin, which is 12, to the characters'
    // width.
    const int arrowWidth = std::clamp(std::min(r.height() / 2, room), kSmallestArrow, r.width() / 2);
    const QRect arrow(r.right() - arrowWidth - 1, r.top(), arrowWidth, r.height());
    p.setPen(toQColor(kGapListInk));
    p.setFont(font());
    p.drawText(r.adjusted(kTextPadding, 0, -arrowWidth - kTextPadding, 0), Qt::AlignLeft | Qt::AlignVCenter,
               m_shown);
    // An arrow width of 15 gives half = 6: a triangle 12 pixels wide, from 3 above the centre to 4
    // below it.
    const int half = std::max(2, arrowWidth / 2 - 1);
    const QPoint c = arrow.center();
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(isEnabled() ? kGapListInk : kGapArrowDisabled));
    p.drawPolygon(QPolygon({QPoint(c.x() - half, c.y() - half / 2), QPoint(c.x() + half, c.y() - half / 2),
                            QPoint(c.x(), c.y() + half / 2 + 1)}));
}

// Accepting without acting stops the key here; an ignored one would travel on to the parent
// widget.
void GapDropDown::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

void GapDropDown::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}

// A combo box normally changes its item under the wheel, which would alter the answer without the
// list being opened.
void GapDropDown::wheelEvent(QWheelEvent* event) {
    event->accept();
}

bool GapDropDown::eventFilter(QObject* watched, QEvent* event) {
    // The open list takes no keys either, except Escape, which closes it unchanged.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        // Both event types tested above arrive as QKeyEvent, so the cast is valid.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) return QComboBox::eventFilter(watched, event);
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

CompletionInput::CompletionInput(QWidget* parent) {
    for (int g = 1; g <= kMaxCompletionGaps; ++g) {
        auto* list = new GapDropDown(parent);
        list->hide();
        // `activated` comes only from the user's pick, not from setCurrentIndex, so filling a list
        // never reports a choice.
        QObject::connect(list, &QComboBox::activated, list, [this, g, list](int index) {
            if (index < 0 || index >= list->count()) return;
            list->setShownText(list->itemText(index));
            // The shown text is set before the callback runs, so a handler that calls show() for
            // this gap has the last word.
            if (chosen) chosen(g, utf8ToCp1251(list->itemText(index).toStdString()));
        });
        m_lists[at(g)] = list;
    }
}

void CompletionInput::reset(GapLists& typesetLists) {
    for (int g = 1; g <= kMaxCompletionGaps; ++g) {
        GapDropDown& l = list(g);
        l.hide();
        l.clear();
        // clear() removes the items only; the shown text is kept apart from them and needs its own
        // reset.
        l.setShownText({});
        l.setEnabled(true);
        l.setBackground(kGapListNeutralColour);
        typesetLists.texts[at(g)].clear();
        typesetLists.inUse[at(g)] = false;
    }
}

void CompletionInput::FillGapLists(const TaskRecord& task, GapLists& typesetLists) {
    for (int g = 1; g <= kMaxCompletionGaps; ++g) {
        const GapChoices choices = FillGapList(task, g);
        GapDropDown& l = list(g);
        l.clear();
        for (const std::string& option : choices.options)
            l.addItem(display(option));
        // Adding to an empty combo box selects its first item, so the selection is taken back:
        // nothing has been picked yet.
        l.setCurrentIndex(-1);
        typesetLists.texts[at(g)] = choices.longest;
    }
}

void CompletionInput::fillRecorded(const TaskRecord& task, GapLists& typesetLists) {
    FillGapLists(task, typesetLists);
    // This has to follow FillGapLists, which writes the longest option into the same texts. The
    // added space keeps an empty choice one character long.
    for (int g = 1; g <= kMaxCompletionGaps; ++g)
        typesetLists.texts[at(g)] = task.rightItems[at(g)] + " ";
}

void CompletionInput::PlaceGapLists(const GapLists& typesetLists, const GapTable& gaps,
                                    const WindowLayout& layout, const AnswerGeometry& g, bool clear) {
    // Gap positions count from window 1, and that window counts from the answer area: 100 + 10 +
    // 30 puts a gap at 140.
    const QPoint text = g.area.topLeft() + layout.window(1).topLeft();
    for (int k = 1; k <= kMaxCompletionGaps; ++k) {
        GapDropDown& l = list(k);
        if (!typesetLists.inUse[at(k)]) {
            l.hide();
            continue;
        }
        const GapEntry& gap = gaps[at(k)];
        const std::string& listText = typesetLists.texts[at(k)];
        // A gap whose options are all empty still gets a list one character wide.
        const int characters = std::max(1, static_cast<int>(listText.size()));
        // In cp1251 one byte is one character, so size() counts letters. Five characters at unit
        // 10 give a width of 62 and a font of (62 - 16) / 5 = 9 points; a single one gives 22 and
        // 6, raised to 8.
        const int width = characters * gap.unit + kGapListMargin;
        const int points = std::max(kGapListSmallestFont, (width - kGapListArrowRoom) / characters);
        const QFont font = fonts::toQFont("Courier New", points, true);
        l.setFont(font);
        l.view()->setFont(font);
        QPalette palette = l.view()->palette();
        palette.setColor(QPalette::Text, toQColor(kGapListInk));
        l.view()->setPalette(palette);
        // Clearing changes only what is seen; the width above still follows the list text.
        l.setShownText(clear ? QString() : display(listText));
        const int height = QFontMetrics(font).height() + 2 * kTextPadding;
        l.setGeometry(text.x() + gap.left, text.y() + gap.top, width, height);
        l.show();
        l.raise();
    }
}

void CompletionInput::EnableGapLists(bool on) {
    for (int g = 1; g <= kMaxCompletionGaps; ++g)
        list(g).setEnabled(on);
}

// list() indexes without a check, so a gap number out of range is dropped here.
void CompletionInput::show(int g, const std::string& text, Rgb background) {
    if (g < 1 || g > kMaxCompletionGaps) return;
    list(g).setShownText(display(text));
    list(g).setBackground(background);
}

void CompletionInput::setBackground(int g, Rgb background) {
    if (g >= 1 && g <= kMaxCompletionGaps) list(g).setBackground(background);
}

bool CompletionInput::placed(int g) const {
    // isHidden() tells whether the list itself was hidden, so a placed list counts even while its
    // parent window is not on the screen.
    return g >= 1 && g <= kMaxCompletionGaps && !m_lists[at(g)]->isHidden();
}

} // namespace znannia
