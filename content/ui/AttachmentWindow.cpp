/*
 * Shows a task's attachment in a window of its own, as a picture, a typeset text or plain lines,
 * at a normal and an enlarged size. Preparing an attachment hides the window, clears the old
 * content, finds the file and builds the content for both sizes; showing it is a separate call.
 * Switching size only changes the size state, after which the title bar buttons and then the
 * geometry are derived from it again. Picture, text and "no data" label share one rectangle, and
 * their visibility decides which is seen.
 */
#include "AttachmentWindow.h"

#include "platform/Cp1251.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/Painter.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace znannia {

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
constexpr const char* kLinesFamily = "Courier New";
constexpr int kTextPoints = 14;
constexpr int kEnlargedTextPoints = 21;
const QColor kTextBackground(224, 192, 128);
constexpr const char* kNoData = "Нема даних";
constexpr int kSizeButton = 20; // the enlarge button in the top right corner, times ScaleMin
constexpr int kSizeButtonMargin = 2;

// Plain lines and failed loads leave the images null, and the label then gets an empty pixmap.
QPixmap pixmapOf(const Image24& image) {
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image.qimage());
}

} // namespace

AttachmentWindow::AttachmentWindow(TypesetState& typeset, QWidget* mainWindow, Options options)
    : QWidget(mainWindow, kWindowFlags | Qt::WindowMaximizeButtonHint), m_typeset(typeset),
      m_main(mainWindow), m_options(std::move(options)) {
    setWindowTitle(QStringLiteral("Додаток"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::Base, kTextBackground);
    textPalette.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(textPalette);
    // A text edit receives its mouse events on the viewport, so the filter has to sit there to see
    // double clicks.
    m_text->viewport()->installEventFilter(this);
    // The scroll bar comes and goes with its range, and the size button must stay clear of it.
    connect(m_text->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placeSizeButton(); });
    // Window managers offer no maximise button on a window of fixed size (and a kiosk has no
    // window manager): the window carries its own.
    m_sizeButton = new QToolButton(this);
    m_sizeButton->setAutoRaise(true);
    m_sizeButton->setFocusPolicy(Qt::NoFocus);
    connect(m_sizeButton, &QToolButton::clicked, this, [this] { enlarged() ? restore() : enlarge(); });
    m_picture->installEventFilter(this);
    m_noData = new QLabel(QString::fromUtf8(kNoData), this);
    m_noData->setAlignment(Qt::AlignCenter);
    m_noData->setFont(fonts::toQFont("Arial", kTextPoints, true));
    clear();
}

AttachmentWindow::~AttachmentWindow() = default;

// Drops the content only. The file found, the size state and the bold setting are left for the
// callers to change.
void AttachmentWindow::clear() {
    m_picture->hide();
    m_picture->clear();
    m_text->hide();
    m_text->clear();
    m_noData->hide();
    m_normal = Image24();
    m_enlarged = Image24();
    m_portrait = false;
}

// False means only that the task has no attachment. A file that cannot be read still returns true,
// with the "no data" label in place and a message queued.
bool AttachmentWindow::PrepareAttachment(const std::filesystem::path& testFolder, int n,
                                         const ScaleFactors& scale) {
    // Hidden first, so that the old content is not seen changing and setButtons() does not show
    // the window again.
    hide();
    clear();
    m_scale = scale;
    m_folder = testFolder;
    m_size = AttachmentSize::Normal;
    setButtons();
    m_file = FindAttachment(testFolder, n);
    switch (m_file.kind) {
    case AttachmentKind::None:
        return false;
    case AttachmentKind::Picture:
        preparePicture();
        break;
    case AttachmentKind::MarkupText:
        prepareMarkupText();
        break;
    case AttachmentKind::PlainLines:
        preparePlainLines();
        break;
    }
    // Comes after the preparation, which sets the orientation and the images used here.
    applySize();
    return true;
}

void AttachmentWindow::preparePicture() {
    std::string why;
    const Image24 picture = Image24::loadBounded(m_file.path, kAttachmentPixelLimit, &why);
    if (picture.isNull()) {
        noData(QStringLiteral("Малюнок додатка %1 не вдається показати: %2")
                   .arg(QString::fromStdString(m_file.name), QString::fromStdString(why)));
        return;
    }
    // Must be known before the geometry is asked for. A square picture counts as landscape.
    m_portrait = picture.width() < picture.height();
    // Both sizes are fitted from the source picture, so the enlarged one is not a stretched copy
    // of the normal one.
    for (const AttachmentSize size : {AttachmentSize::Normal, AttachmentSize::Enlarged}) {
        const AttachmentGeometry g = attachmentGeometry(size, m_portrait, m_scale);
        Image24 box(g.boxWidth, g.boxHeight, kWhite);
        const PicturePlacement at = FitPicture(picture.width(), picture.height(), g.boxWidth, g.boxHeight);
        // The painter is a temporary that ends with this statement, so the box is finished when it
        // is stored below.
        Painter(box).drawImage(QRect(at.left, at.top, at.width, at.height), picture);
        (size == AttachmentSize::Normal ? m_normal : m_enlarged) = box;
    }
    m_picture->show();
}

void AttachmentWindow::prepareMarkupText() {
    const auto lines = ReadAttachmentLines(m_file.path);
    if (!lines) {
        noData(QString::fromUtf8(kNoData));
        return;
    }
    // Only the first line of the file is typeset; an empty file gives an empty text.
    const std::string first = lines->empty() ? std::string() : lines->front();
    for (const AttachmentSize size : {AttachmentSize::Normal, AttachmentSize::Enlarged}) {
        const AttachmentGeometry g = attachmentGeometry(size, false, m_scale);
        TaskTextRequest request;
        request.text = first;
        request.testFolder = m_folder;
        request.width = g.boxWidth;
        request.height = g.boxHeight;
        // Each size has its own slot, so rendering the second does not replace the first.
        request.slot = size == AttachmentSize::Normal ? slot::kAttachment : slot::kAttachmentEnlarged;
        const TaskTextOutcome drawn = RenderTaskText(m_typeset, SlotBackdrop{}, request);
        // A failure at either size leaves the picture label hidden, even when the normal image is
        // already stored.
        if (!drawn.error.empty()) {
            noData(QString::fromStdString(drawn.error));
            return;
        }
        (size == AttachmentSize::Normal ? m_normal : m_enlarged) = m_typeset.bitmaps.image(request.slot);
    }
    m_picture->show();
}

// No bitmaps are made here: the text widget wraps the same lines at both sizes, and only its font
// changes.
void AttachmentWindow::preparePlainLines() {
    const auto lines = ReadAttachmentLines(m_file.path);
    if (!lines) {
        noData(QString::fromUtf8(kNoData));
        return;
    }
    QStringList text;
    for (const std::string& line : *lines)
        text.append(QString::fromStdString(cp1251ToUtf8(line)));
    m_text->setPlainText(text.join(QLatin1Char('\n')));
    m_text->show();
}

void AttachmentWindow::noData(const QString& why) {
    m_noData->show();
    // The message waits for the event loop: the task's presentation goes on first.
    QTimer::singleShot(0, this, [this, why] {
        if (m_options.showMessage)
            m_options.showMessage(why);
        else
            QMessageBox::warning(m_main, windowTitle(), why);
    });
}

void AttachmentWindow::showAttachment() {
    if (m_file.kind == AttachmentKind::None) return;
    // Repeated here because the main window may have moved since the attachment was prepared.
    applySize();
    show();
    raise();
}

void AttachmentWindow::enlarge() {
    if (enlarged() || m_file.kind == AttachmentKind::None) return;
    // The size state changes first, since both calls below read it.
    m_size = AttachmentSize::Enlarged;
    setButtons();
    applySize();
}

void AttachmentWindow::restore() {
    if (!enlarged()) return;
    m_size = AttachmentSize::Normal;
    setButtons();
    applySize();
}

void AttachmentWindow::setButtons() {
    const Qt::WindowFlags wanted =
        kWindowFlags | (enlarged() ? Qt::WindowMinimizeButtonHint : Qt::WindowMaximizeButtonHint);
    // Setting the flags hides a visible window, so nothing is done when they already match.
    if (windowFlags() == wanted) return;
    // New flags make a new native window, which starts hidden.
    const bool shown = isVisible();
    setWindowFlags(wanted);
    if (shown) show();
}

void AttachmentWindow::applySize() {
    const AttachmentGeometry g = attachmentGeometry(m_size, m_portrait, m_scale);
    // The geometry is relative to the main window's client corner, or to the screen's origin when
    // there is no main window.
    const QPoint origin = m_main ? m_main->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    setFixedSize(g.boxWidth, g.boxHeight);
    move(origin + QPoint(g.left, g.top));
    const QRect inside(0, 0, g.boxWidth, g.boxHeight);
    m_picture->setGeometry(inside);
    m_picture->setPixmap(pixmapOf(shownPicture()));
    m_text->setGeometry(inside);
    m_text->setFont(linesFont());
    m_noData->setGeometry(inside);
    placeSizeButton();
}

void AttachmentWindow::placeSizeButton() {
    const int size = m_scale.sm(kSizeButton);
    // For a width of 600, a scaled margin of 2 and a scaled size of 20, the button starts at 600 -
    // 2 - 20 = 578; a scroll bar 16 wide moves it to 562.
    int right = width() - m_scale.sm(kSizeButtonMargin);
    // Asks whether the widgets would show once their parents do, because this also runs while the
    // window is still hidden.
    if (m_text->isVisibleTo(this) && m_text->verticalScrollBar()->isVisibleTo(m_text))
        right -= m_text->verticalScrollBar()->width();
    m_sizeButton->setGeometry(right - size, m_scale.sm(kSizeButtonMargin), size, size);
    m_sizeButton->setIcon(
        style()->standardIcon(enlarged() ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
    m_sizeButton->setIconSize(QSize(size - 4, size - 4));
    m_sizeButton->setToolTip(enlarged() ? QStringLiteral("Зменшити") : QStringLiteral("Збільшити"));
    // The content widgets fill the whole window and would otherwise cover the button.
    m_sizeButton->raise();
}

QFont AttachmentWindow::linesFont() const {
    // The lines grow with the window, as everything else does on a larger screen.
    return fonts::toQFont(kLinesFamily, m_scale.sm(enlarged() ? kEnlargedTextPoints : kTextPoints), m_bold);
}

const Image24& AttachmentWindow::shownPicture() const {
    return enlarged() ? m_enlarged : m_normal;
}

bool AttachmentWindow::showsNoData() const {
    return m_noData->isVisibleTo(this);
}

void AttachmentWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // The title bar's buttons ask the window manager for a maximised or minimised window; the
    // window answers with its own enlarged and normal states instead.
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMaximized) {
        // Deferred until the current state change has been handled. Resetting the state raises
        // another change event, which has neither flag and so ends there.
        QTimer::singleShot(0, this, [this] {
            setWindowState(Qt::WindowNoState);
            enlarge();
        });
    } else if ((state & Qt::WindowMinimized) && enlarged()) {
        // Minimising counts as "back to normal" only while enlarged; at normal size the window is
        // minimised as usual.
        QTimer::singleShot(0, this, [this] {
            setWindowState(Qt::WindowNoState);
            restore();
            show();
        });
    }
}

bool AttachmentWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture && event->type() == QEvent::MouseButtonDblClick) {
        enlarged() ? restore() : enlarge();
        return true;
    }
    if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The bold setting is not reset by clear(), so it also applies to the next attachment.
        // Returning true keeps the double click from selecting a word.
        m_bold = !m_bold;
        m_text->setFont(linesFont());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AttachmentWindow::mousePressEvent(QMouseEvent* event) {
    // Measured from the frame, title bar included, because move() also places the frame. A press
    // at (500, 300) with the frame at (420, 250) stores (80, 50); dragging to (510, 300) then
    // moves the frame to (430, 250).
    if (event->button() == Qt::LeftButton)
        m_dragFrom = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void AttachmentWindow::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - m_dragFrom);
    QWidget::mouseMoveEvent(event);
}

} // namespace znannia
