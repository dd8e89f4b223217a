/*
 * A floating, frameless window that lists the right items of a Matching task, with a column of
 * letters beside them and a caption strip it draws itself. build() lays out equal bands and
 * renders the content once into m_textArea; painting then copies that image, shifted by the scroll
 * position. startOpening() must come after build(): its timer shows the window, grows it step by
 * step and finally calls opened. Minimise, maximise and fold only move and resize the window, and
 * each resize refits the scroll bar to the rows left out of sight.
 */
#include "MatchingListWindow.h"

#include "platform/gui/Fonts.h"
#include "platform/gui/Painter.h"
#include "run/ui/CommonSize.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace znannia {
namespace {

// On the design base of the main window.
constexpr int kListLeft = 430;
constexpr int kListTop = 25;
constexpr int kMinimisedTop = 370;
constexpr int kMinimisedHeight = 190;
constexpr int kRaisedTop = 25; // maximised and closed lists, in pixels below the main window's top

constexpr int kLetterColumnParts = 12; // the letter column is 1/12 of the width
constexpr int kLetterFontParts = 16;   // the letters' size in points is the width div 16
constexpr int kDefaultLetterSize = 8;

constexpr Rgb kCaptionColour{0, 0, 128};
constexpr Rgb kCaptionTextColour{255, 255, 255};
constexpr Rgb kCaptionButtonFace{212, 208, 200};
constexpr Rgb kCaptionGlyph{0, 0, 0};
constexpr Rgb kDefaultTextColour = kBlack;
constexpr int kCaptionButtonWidth = 16;
constexpr int kCaptionButtonHeight = 14;
constexpr int kCaptionFontSize = 9;

const char* const kTitle = "Відповідники";

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

MatchingListWindow::MatchingListWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QString::fromUtf8(kTitle));
    // Together with the missing focus policy this lets the list appear without taking the keyboard
    // from the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->hide();
    // The bar's value drives scrolling; m_scrollPosition is the copy that paintEvent uses.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        m_scrollPosition = value;
        update();
    });
    m_timer.setInterval(kOpeningTickMs);
    connect(&m_timer, &QTimer::timeout, this, &MatchingListWindow::animationTick);
}

// Finds the final height by the same start and steps as the animation, so both end on the same
// value. For a main window 700 high the limit is 4 * 700 = 2800, so growth stops at the first
// height above 400. kOpeningGrowth must be positive or the loop would not end.
int MatchingListWindow::openedHeight() const {
    int height = m_geometry.area.height() / 2;
    // Grown until it is taller than 4/7 of the main window (compared without rounding).
    while (7 * height <= 4 * m_geometry.window.height())
        height += kOpeningGrowth;
    return height;
}

int MatchingListWindow::letterFontSize() const {
    // A width of 480 gives size 30; widths under 144 give the minimum of 8.
    return std::max(kDefaultLetterSize, m_width / kLetterFontParts);
}

// Separators are centred on the band borders, so each band gives up half a separator at every
// border it shares. With a text height of 403 and 4 items, bands are 100 high and the last one
// runs on to 403. An index outside 1 to m_count gives an empty rectangle, which itemBox and
// letterBox pass on.
QRect MatchingListWindow::bandInside(int r) const {
    if (r < 1 || r > m_count) return {};
    const int half = kListSeparator / 2;
    const int top = (r - 1) * m_bandHeight + (r > 1 ? half : 0);
    // The last band also takes the rows the division by the item count leaves over.
    const int bottom = r < m_count ? r * m_bandHeight - half : m_textHeight;
    return QRect(0, top, m_width, bottom - top);
}

QRect MatchingListWindow::itemBox(int r) const {
    const QRect band = bandInside(r);
    return band.isEmpty() ? band : band.adjusted(m_letterColumn, 0, 0, 0);
}

QRect MatchingListWindow::letterBox(int r) const {
    const QRect band = bandInside(r);
    return band.isEmpty() ? band : QRect(0, band.top(), m_letterColumn, band.height());
}

std::vector<std::string> MatchingListWindow::build(const TaskRecord& task,
                                                   const std::filesystem::path& folder, TypesetState& typeset,
                                                   const AnswerLook& look, const AnswerGeometry& geometry,
                                                   QPoint mainTopLeft) {
    std::vector<std::string> errors;
    // Stops a running animation and any drag before the sizes they work with are replaced.
    hideList();
    m_geometry = geometry;
    m_mainTopLeft = mainTopLeft;
    m_count = std::clamp(task.noExtraRightItem ? task.itemCount - 1 : task.itemCount, 0, kMatchingLetters);
    m_width = geometry.area.width() * 9 / 10;
    // The text is exactly as high as the fully opened window below its caption, so nothing needs
    // scrolling at that size.
    m_textHeight = openedHeight() - kListCaptionHeight;
    m_letterColumn = m_width / kLetterColumnParts;
    m_bandHeight = m_count > 0 ? m_textHeight / m_count : m_textHeight;
    m_separatorColour = look.frameColour;
    m_inUse.fill(false);
    m_scrollPosition = 0;
    m_scrollBar->setValue(0);

    const QPoint designPlace(geometry.sx(kListLeft), geometry.sy(kListTop));
    move(mainTopLeft + designPlace);
    // The starting height of the opening animation; openedHeight() begins from the same half of
    // the area.
    resize(m_width, std::min(geometry.area.height() / 2, openedHeight()));

    // The letter column shows the answer background where its tile is wide enough to fill it;
    // the letters then take the answer text colour chosen for that background.
    m_textArea = Image24(std::max(m_width, 1), std::max(m_textHeight, 1), kMatchingListColour);
    const bool tiled = look.answerBackground && look.answerTileWidth >= m_letterColumn;
    // The bare column is kept as its own image, so that drawLetters can restore it without
    // rendering the items again.
    m_columnBackground = Image24(std::max(m_letterColumn, 1), m_textArea.height(), kMatchingListColour);
    if (tiled) {
        Painter p(m_columnBackground);
        p.copyRect(m_columnBackground.rect(), *look.answerBackground, m_columnBackground.rect());
    }
    m_letterColour = tiled ? look.answerTextColour : kDefaultTextColour;

    // Describes item r's picture, with r counting from 1 as in itemBox. backgroundOrigin is the
    // box's place relative to the main window while the list stands at its design position;
    // dragging the list later does not render the items again.
    auto request = [&](int r) {
        const QRect box = itemBox(r);
        TaskTextRequest q;
        q.text = task.rightItems[at(r)];
        q.testFolder = folder;
        q.width = box.width();
        q.height = box.height();
        q.boldStyle = look.answerBold;
        q.slot = slot::kMatchingList;
        q.colour = look.answerTextColour;
        q.backgroundOrigin = designPlace + QPoint(0, kListCaptionHeight) + box.topLeft();
        return q;
    };
    // Without height beyond the separator or width beyond the letter column there is no room for
    // an item, so nothing is rendered and errors stays empty.
    if (m_bandHeight > kListSeparator && m_width > m_letterColumn) {
        Painter painter(m_textArea);
        auto place = [&](int r, const Image24& picture) {
            painter.copyRect(itemBox(r), picture, picture.rect());
        };
        errors = RenderAtCommonSize(typeset, answerBackdrop(look, geometry), m_count, request, place).errors;
    }
    drawLetters();
    // Called directly because a hidden widget gets its resizeEvent only when it is shown, and the
    // size may be the same as for the previous task.
    updateScrollBar();
    update();
    return errors;
}

// Repaints the letter column over the finished image. The bare background goes first to wipe the
// old letters and underlines; it also covers the left ends of the separators, so these are drawn
// again across the full width.
void MatchingListWindow::drawLetters() {
    if (m_textArea.isNull()) return;
    Painter painter(m_textArea);
    painter.copyRect(QRect(0, 0, m_columnBackground.width(), m_columnBackground.height()), m_columnBackground,
                     m_columnBackground.rect());
    // Separators lie between bands only: 5 items have 4.
    for (int r = 1; r < m_count; ++r)
        painter.fillRect(QRect(0, r * m_bandHeight - kListSeparator / 2, m_width, kListSeparator),
                         m_separatorColour);
    FontSpec font;
    font.family = "Arial";
    font.size = letterFontSize();
    font.bold = true;
    font.colour = m_letterColour;
    for (int r = 1; r <= m_count; ++r) {
        font.underline = m_inUse[at(r)];
        painter.setFont(font);
        const std::string letter(1, static_cast<char>(matchingDisplayLetter(r)));
        const QSize extent = painter.textExtent(letter);
        const QRect box = letterBox(r);
        // Clipping keeps a letter larger than its band from running into the neighbouring bands or
        // the item pictures.
        painter.setClipRect(box);
        painter.drawText(QPoint(box.left() + (box.width() - extent.width()) / 2,
                                box.top() + (box.height() - extent.height()) / 2),
                         letter);
        painter.clearClip();
    }
}

void MatchingListWindow::setLettersInUse(const LettersInUse& inUse) {
    // The letters are redrawn only when an underline changes.
    if (inUse == m_inUse) return;
    m_inUse = inUse;
    drawLetters();
    update();
}

void MatchingListWindow::startOpening() {
    // Counting restarts with the window hidden, so the delay before it appears is the same each
    // time.
    m_ticks = 0;
    hide();
    m_timer.start();
}

void MatchingListWindow::animationTick() {
    ++m_ticks;
    // The window stays hidden for the first ticks, appears at its starting height on tick
    // kOpeningDelayTicks, and grows from the tick after that.
    if (m_ticks < kOpeningDelayTicks) return;
    if (m_ticks == kOpeningDelayTicks) {
        show();
        raise();
        return;
    }
    const int limit4 = 4 * m_geometry.window.height();
    if (7 * height() <= limit4) setListHeight(height() + kOpeningGrowth);
    // The second test ends the animation also when setListHeight has capped the height at the full
    // text.
    if (7 * height() > limit4 || height() >= openedHeight()) {
        // The timer stops before the callback, which may minimise the list; a further tick would
        // make it grow again.
        m_timer.stop();
        if (opened) opened();
    }
}

void MatchingListWindow::hideList() {
    m_timer.stop();
    // A window hidden in the middle of a drag may not receive the mouse release that normally ends
    // it.
    m_dragging = false;
    hide();
}

void MatchingListWindow::setListHeight(int h) {
    // The height stays between the bare caption and the caption with all the text, so no empty
    // space opens below the last item.
    resize(m_width, std::clamp(h, kListCaptionHeight, m_textHeight + kListCaptionHeight));
}

void MatchingListWindow::minimise() {
    // Keeps the x the user may have dragged the list to, but takes y from the main window position
    // given to build().
    move(x(), m_mainTopLeft.y() + m_geometry.sy(kMinimisedTop));
    setListHeight(m_geometry.sy(kMinimisedHeight));
}

void MatchingListWindow::maximise() {
    move(x(), m_mainTopLeft.y() + kRaisedTop);
    // A main window 700 high asks for 612; setListHeight lowers this when the whole text needs
    // less.
    setListHeight(m_geometry.window.height() * 7 / 8);
}

void MatchingListWindow::fold() {
    move(x(), m_mainTopLeft.y() + kRaisedTop);
    // With only the caption left no text rows are visible, which also hides the scroll bar.
    setListHeight(kListCaptionHeight);
}

// The scroll range is the number of text rows out of sight: 400 rows with 150 visible give 0 to
// 250. When everything fits, the range is 0 and the bar is hidden.
void MatchingListWindow::updateScrollBar() {
    const int visible = std::max(0, height() - kListCaptionHeight);
    const int hidden = std::max(0, m_textHeight - visible);
    m_scrollBar->setRange(0, hidden);
    m_scrollBar->setPageStep(std::max(1, visible));
    m_scrollBar->setSingleStep(std::max(1, m_bandHeight / 2));
    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, kListCaptionHeight, barWidth, visible);
    m_scrollBar->setVisible(hidden > 0 && visible > 0);
    // A shorter range may have pulled the value down, so the position is read back from the bar.
    m_scrollPosition = m_scrollBar->value();
}

void MatchingListWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateScrollBar();
}

// Buttons are placed from the right edge in steps of 18 pixels: in a window 400 wide Close starts
// at 382, Maximise at 364 and Minimise at 346. Painting and hit testing both use these rectangles.
QRect MatchingListWindow::captionButtonRect(CaptionButton button) const {
    const int top = (kListCaptionHeight - kCaptionButtonHeight) / 2;
    int fromRight = 0;
    switch (button) {
    case CaptionButton::Close:
        fromRight = 1;
        break;
    case CaptionButton::Maximise:
        fromRight = 2;
        break;
    case CaptionButton::Minimise:
        fromRight = 3;
        break;
    case CaptionButton::None:
        return {};
    }
    return QRect(width() - fromRight * (kCaptionButtonWidth + 2), top, kCaptionButtonWidth,
                 kCaptionButtonHeight);
}

MatchingListWindow::CaptionButton MatchingListWindow::captionButtonAt(QPoint p) const {
    for (const CaptionButton b : {CaptionButton::Minimise, CaptionButton::Maximise, CaptionButton::Close})
        if (captionButtonRect(b).contains(p)) return b;
    return CaptionButton::None;
}

void MatchingListWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), toQColor(kMatchingListColour));
    // The image is drawn before the caption strip, which then covers the rows scrolled up behind
    // it. At scroll position 50 the image starts 50 pixels above the caption's lower edge.
    if (!m_textArea.isNull())
        p.drawImage(QPoint(0, kListCaptionHeight - m_scrollPosition), m_textArea.qimage());
    // The caption strip: the title and the three commands.
    p.fillRect(QRect(0, 0, width(), kListCaptionHeight), toQColor(kCaptionColour));
    p.setFont(fonts::toQFont("Arial", kCaptionFontSize, true));
    p.setPen(toQColor(kCaptionTextColour));
    p.drawText(QRect(4, 0, width() - 3 * (kCaptionButtonWidth + 2) - 4, kListCaptionHeight),
               Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(kTitle));
    for (const CaptionButton b : {CaptionButton::Minimise, CaptionButton::Maximise, CaptionButton::Close}) {
        const QRect r = captionButtonRect(b);
        p.fillRect(r, toQColor(kCaptionButtonFace));
        p.setPen(QPen(toQColor(kCaptionGlyph), 2));
        const QRect g = r.adjusted(4, 3, -4, -3);
        if (b == CaptionButton::Minimise) p.drawLine(g.bottomLeft(), g.bottomRight());
        if (b == CaptionButton::Maximise) p.drawRect(g);
        if (b == CaptionButton::Close) {
            p.drawLine(g.topLeft(), g.bottomRight());
            p.drawLine(g.topRight(), g.bottomLeft());
        }
    }
}

void MatchingListWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Only the caption reacts to presses; a click on the items does nothing.
    if (p.y() >= kListCaptionHeight) return;
    if (event->button() == Qt::RightButton) {
        // The caption's menu holds the same three commands.
        QMenu menu(this);
        menu.addAction(QString::fromUtf8("Згорнути"), this, &MatchingListWindow::minimise);
        menu.addAction(QString::fromUtf8("Розгорнути"), this, &MatchingListWindow::maximise);
        menu.addAction(QString::fromUtf8("Закрити"), this, &MatchingListWindow::fold);
        menu.exec(event->globalPosition().toPoint());
        return;
    }
    switch (captionButtonAt(p)) {
    case CaptionButton::Minimise:
        minimise();
        return;
    case CaptionButton::Maximise:
        maximise();
        return;
    case CaptionButton::Close:
        fold();
        return;
    case CaptionButton::None:
        m_dragging = true;
        // Remembers where in the window it was grabbed, so that point stays under the pointer.
        // Grabbed at (510, 120) with the window at (500, 110), the offset is (10, 10), and a move
        // to (600, 200) puts the window at (590, 190).
        m_dragOffset = event->globalPosition().toPoint() - pos();
        return;
    }
}

void MatchingListWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) move(event->globalPosition().toPoint() - m_dragOffset);
}

void MatchingListWindow::mouseReleaseEvent(QMouseEvent*) {
    m_dragging = false;
}

void MatchingListWindow::wheelEvent(QWheelEvent* event) {
    // A usual wheel notch is 120 units, so it scrolls 30 pixels; turning away from the user is
    // positive and moves towards the first item.
    if (m_scrollBar->isVisible()) m_scrollBar->setValue(m_scrollBar->value() - event->angleDelta().y() / 4);
}

void MatchingListWindow::closeEvent(QCloseEvent* event) {
    // The list is never closed while its task is shown: it folds up to its caption.
    event->ignore();
    fold();
}

void MatchingListWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized) {
        // Minimising or maximising from outside is replaced by the list's own placement. Resetting
        // the state causes another change event, but with neither flag set it passes through
        // without effect.
        setWindowState(Qt::WindowNoState);
        minimise();
    } else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        setWindowState(Qt::WindowNoState);
        maximise();
    }
}

} // namespace znannia
