/*
 * Runs the password prompt as four child controls of the main window, with the typed digits and
 * the shown flag kept in the model. An event filter on the box takes each key press before the
 * line edit sees it, passes one character to the model's PasswordEntry, redraws the mask and emits
 * changed. The comparison and the closing are left to whoever receives the signals.
 */
#include "PasswordPrompt.h"

#include "platform/gui/Fonts.h"
#include "shell/MainModel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace znannia {

namespace {

constexpr Rgb kCaptionFace{255, 255, 0};
constexpr Rgb kCaptionShadow{255, 0, 0};
constexpr Rgb kCloseColour{128, 0, 0};
constexpr Rgb kCloseLit{255, 0, 0};
constexpr const char* kCaptionFamily = "Arial";
constexpr char kMaskCode = '='; // shown in "Webdings" as a round dot
constexpr char32_t kBackspace = 8;

void setTextColour(QWidget& w, Rgb colour) {
    QPalette palette = w.palette();
    palette.setColor(QPalette::WindowText, toQColor(colour));
    w.setPalette(palette);
}

} // namespace

PasswordPrompt::PasswordPrompt(MainModel& model, QWidget& window) : QObject(&window), m_model(model) {
    // The window owns these controls as their Qt parent. The red shadow is created before the
    // yellow caption so that it lies underneath.
    m_shadow = new QLabel(QStringLiteral("Пароль:"), &window);
    m_caption = new QLabel(QStringLiteral("Пароль:"), &window);
    m_box = new QLineEdit(&window);
    m_close = new QLabel(QStringLiteral("x"), &window);
    // Input methods could deliver composed text without plain key presses, and the context menu
    // could paste; both would bypass the filter.
    m_box->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_box->setContextMenuPolicy(Qt::NoContextMenu);
    m_box->installEventFilter(this);
    m_close->installEventFilter(this);
    m_close->setCursor(Qt::PointingHandCursor);
    for (QWidget* w : controls())
        w->hide();
}

void PasswordPrompt::place() {
    const MainLayout& l = m_model.layout;
    m_shadow->setFont(fonts::toQFont(kCaptionFamily, l.passwordCaptionFont, true));
    m_caption->setFont(fonts::toQFont(kCaptionFamily, l.passwordCaptionFont, true));
    setTextColour(*m_shadow, kCaptionShadow);
    setTextColour(*m_caption, kCaptionFace);
    m_shadow->adjustSize();
    m_caption->adjustSize();
    m_shadow->move(l.passwordShadow.x, l.passwordShadow.y);
    m_caption->move(l.passwordCaption.x, l.passwordCaption.y);

    m_box->setFont(fonts::toQFont("Webdings", l.passwordBoxFont));
    m_box->setGeometry(l.passwordBox.left, l.passwordBox.top, l.passwordBox.width, l.passwordBox.height);
    QPalette palette = m_box->palette();
    palette.setColor(QPalette::Base, toQColor(m_model.appearance.windowColour));
    m_box->setPalette(palette);

    m_close->setFont(fonts::toQFont(kCaptionFamily, l.passwordCloseFont, true));
    setTextColour(*m_close, kCloseColour);
    m_close->adjustSize();
    m_close->move(l.passwordClose.x, l.passwordClose.y);
}

void PasswordPrompt::show() {
    ShowOnControl(m_model, WindowControl::InfoStrip, m_model.appearance.pieces.infoStrip);
    // The old digits go before showTyped runs, so the box opens empty.
    m_model.menu.password.clear();
    m_model.menu.passwordShown = true;
    place();
    showTyped();
    for (QWidget* w : controls()) {
        w->show();
        w->raise();
    }
    m_box->setFocus(Qt::OtherFocusReason);
}

void PasswordPrompt::hide() {
    m_model.menu.passwordShown = false;
    // The keys go back to the main window (its hot keys).
    if (m_box->hasFocus()) m_box->parentWidget()->setFocus(Qt::OtherFocusReason);
    for (QWidget* w : controls())
        w->hide();
}

// show raises the controls in this order, so the shadow must stay ahead of the caption or it would
// cover it.
std::array<QWidget*, 4> PasswordPrompt::controls() const {
    return {m_shadow, m_caption, m_box, m_close};
}

bool PasswordPrompt::isShown() const {
    return m_model.menu.passwordShown;
}

void PasswordPrompt::showTyped() {
    // The box receives one mask character per digit, not the digits themselves.
    const std::string mask(m_model.menu.password.typed().size(), kMaskCode);
    m_box->setText(fonts::displayText("Webdings", mask));
}

bool PasswordPrompt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Keys without text, such as Shift or the arrows, give 0 and are ignored. A letter or
            // Enter does carry text and so empties the entry.
            char32_t typed = text.isEmpty() ? 0 : text.toUcs4().value(0);
            if (key->key() == Qt::Key_Backspace) typed = kBackspace;
            if (typed != 0) {
                m_model.menu.password.type(typed);
                showTyped();
                // Emitted after a clearing key too, not only after a digit.
                Q_EMIT changed();
            }
            return true; // every key is taken here: editing keys do nothing
        }
        // Accepting the override makes Qt send the key here as an ordinary press instead of firing
        // a shortcut of the main window.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        return false;
    }
    if (watched == m_close) {
        if (event->type() == QEvent::Enter) setTextColour(*m_close, kCloseLit);
        if (event->type() == QEvent::Leave) setTextColour(*m_close, kCloseColour);
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The resting colour returns now, without waiting for a Leave event.
            setTextColour(*m_close, kCloseColour);
            Q_EMIT closeClicked();
            return true;
        }
    }
    return false;
}

} // namespace znannia
