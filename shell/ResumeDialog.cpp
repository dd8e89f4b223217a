/*
 * Builds and runs one modal dialog that holds two pages, the offer itself and the confirmation of
 * a discard. Both pages sit in the same outer layout; the showPage lambda hides one, shows the
 * other, and fits and centres the dialog again. The button handlers write into a local answer that
 * is returned once exec() ends: resuming and a confirmed discard fill it in, and the other ways
 * out leave it as constructed. Where a password is needed, the discard handler asks the offer's
 * callback and stays on the page until the password is accepted.
 */
#include "ResumeDialog.h"

#include "platform/gui/Fonts.h"

#include <QDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace znannia {

namespace {

constexpr const char* kFamily = "Arial";
constexpr int kTextPoints = 11;
constexpr int kHeadlinePoints = 14;
constexpr int kDialogWidth = 540;
constexpr double kLargestScale = 1.6; // beyond it the offer only grows emptier
constexpr int kPasswordDigits = 5;
constexpr int kButtonHeight = 32;
constexpr const char* kFactColour = "#505050";
constexpr const char* kErrorColour = "#b00000";
constexpr const char* kFrameColour = "#404060";
constexpr const char* kBackgroundColour = "#f4f4f0";

QString qt(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The label starts without a parent; the layout that it is added to passes it to the page, which
// then owns it.
QLabel* wrapped(const QString& text, const QFont& font) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setFont(font);
    return label;
}

QPushButton* button(const QString& text, const QFont& font, double scale) {
    auto* b = new QPushButton(text);
    b->setFont(font);
    // In a dialog a push button is auto-default and would take Enter when focused. With that off,
    // the default is the button the page switch names through setDefault.
    b->setAutoDefault(false);
    b->setMinimumHeight(nearest(kButtonHeight * scale));
    return b;
}

} // namespace

ResumeAnswer AskToResume(QWidget* parent, const ResumeOffer& offer, const ScaleFactors& scale) {
    ResumeAnswer answer;
    // Without a run there is nothing to offer: the answer goes back as constructed and no window
    // appears.
    if (!offer.run) return answer;
    // The offer does not shrink below its design size. A scale of 0.8 becomes 1.0, 1.25 stays, and
    // 2.0 becomes 1.6, which makes the 540 wide dialog 864 wide.
    const double s = std::clamp(scale.min, 1.0, kLargestScale);
    const QFont text = fonts::toQFont(kFamily, nearest(kTextPoints * s));
    const QFont bold = fonts::toQFont(kFamily, nearest(kTextPoints * s), true);
    const QFont headline = fonts::toQFont(kFamily, nearest(kHeadlinePoints * s), true);
    const ResumeOfferText words = resumeOfferText(*offer.run, offer.passwordNeeded);

    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Знання — перерваний прогін"));
    // A frame of its own: a kiosk session has no window manager to draw one.
    dialog.setObjectName(QStringLiteral("resumeOffer"));
    // The selector names the dialog by its object name, so the border is not repeated around the
    // labels and pages inside it.
    dialog.setStyleSheet(QStringLiteral("QDialog#resumeOffer { border: %1px solid %2; background: %3; }")
                             .arg(nearest(2 * s))
                             .arg(QLatin1String(kFrameColour), QLatin1String(kBackgroundColour)));
    dialog.setModal(true);
    auto* outer = new QVBoxLayout(&dialog);
    outer->setContentsMargins(nearest(14 * s), nearest(12 * s), nearest(14 * s), nearest(12 * s));

    // The offer.
    auto* offerPage = new QWidget;
    auto* layout = new QVBoxLayout(offerPage);
    layout->setSpacing(nearest(10 * s));
    layout->addWidget(wrapped(qt(words.headline), headline));
    auto* facts = new QFormLayout;
    facts->setLabelAlignment(Qt::AlignRight);
    facts->setHorizontalSpacing(nearest(12 * s));
    for (const auto& [label, value] : words.facts) {
        auto* name = new QLabel(qt(label));
        name->setFont(text);
        name->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(kFactColour)));
        auto* shown = new QLabel(qt(value));
        shown->setFont(bold);
        facts->addRow(name, shown);
    }
    layout->addLayout(facts);
    for (const std::string& line : words.choices)
        layout->addWidget(wrapped(qt(line), text));
    layout->addSpacing(nearest(6 * s));
    auto* choices = new QHBoxLayout;
    QPushButton* resume = button(QStringLiteral("Продовжити"), bold, s);
    QPushButton* discard = button(QStringLiteral("Відкинути…"), text, s);
    QPushButton* later =
        button(offer.atOpening ? QStringLiteral("Скасувати") : QStringLiteral("Пізніше"), text, s);
    resume->setDefault(true);
    // Stretch 2 against 1 and 1 aims to give the default choice about half of the row.
    choices->addWidget(resume, 2);
    choices->addWidget(discard, 1);
    choices->addWidget(later, 1);
    layout->addLayout(choices);
    outer->addWidget(offerPage);

    // Discarding: the teacher's password, or a confirmation.
    auto* discardPage = new QWidget;
    auto* confirm = new QVBoxLayout(discardPage);
    confirm->setSpacing(nearest(10 * s));
    confirm->addWidget(wrapped(QStringLiteral("Відкинути прогін?"), headline));
    confirm->addWidget(wrapped(QStringLiteral("Відповіді учня не буде продовжено й записано; журнал прогону "
                                              "залишиться в теці тесту з позначкою «discarded»."),
                               text));
    // Both pointers are set together or stay null together. The handlers below test only password
    // before they use either.
    QLineEdit* password = nullptr;
    QLabel* wrong = nullptr;
    if (offer.passwordNeeded) {
        confirm->addWidget(wrapped(QStringLiteral("Пароль учителя (пароль налаштувань цього тесту):"), text));
        password = new QLineEdit;
        password->setFont(headline);
        password->setEchoMode(QLineEdit::Password);
        password->setMaxLength(kPasswordDigits);
        // Limits the field to whole numbers from 0 to 99999, in step with the five characters
        // allowed above; the field owns the validator.
        password->setValidator(new QIntValidator(0, 99999, password));
        password->setMaximumWidth(nearest(160 * s));
        confirm->addWidget(password);
        wrong = wrapped(QString(), bold);
        wrong->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(kErrorColour)));
        confirm->addWidget(wrong);
    }
    confirm->addStretch(1);
    confirm->addSpacing(nearest(6 * s));
    auto* confirmButtons = new QHBoxLayout;
    QPushButton* discardNow = button(QStringLiteral("Відкинути"), bold, s);
    QPushButton* back = button(QStringLiteral("Назад"), text, s);
    confirmButtons->addWidget(discardNow, 1);
    confirmButtons->addWidget(back, 1);
    confirm->addLayout(confirmButtons);
    outer->addWidget(discardPage);

    // The dialog shows one page at a time and fits it, centred by hand: a kiosk session has no
    // window manager to place it.
    const auto showPage = [&](QWidget* page) {
        (page == offerPage ? discardPage : offerPage)->hide();
        page->show();
        // Recomputes the layout for the page just made visible; otherwise adjustSize could still
        // work with the size of the page before it.
        outer->activate();
        dialog.adjustSize();
        // A hidden parent has no useful place on the screen, so the dialog is then centred on the
        // parent's screen, or on the primary one. With no area to centre in, it stays where it is.
        const QWidget* anchor = parent && parent->isVisible() ? parent : nullptr;
        const QScreen* screen =
            parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
        const QRect area =
            anchor ? anchor->frameGeometry() : (screen ? screen->availableGeometry() : QRect());
        if (area.isEmpty()) return;
        // Read after adjustSize, since the two pages differ in height and the centre has to be
        // found for the new size.
        QRect placed = dialog.geometry();
        placed.moveCenter(area.center());
        dialog.move(placed.topLeft());
    };
    QObject::connect(resume, &QPushButton::clicked, &dialog, [&] {
        answer.kind = ResumeAnswer::Kind::Resume;
        dialog.accept();
    });
    QObject::connect(later, &QPushButton::clicked, &dialog, [&] { dialog.reject(); });
    // Enter has to follow the page: the default moves to the discard button here and returns to
    // the resume button on the way back. A password typed on an earlier visit is cleared.
    QObject::connect(discard, &QPushButton::clicked, &dialog, [&] {
        showPage(discardPage);
        discardNow->setDefault(true);
        if (password) {
            password->clear();
            password->setFocus();
        }
    });
    QObject::connect(back, &QPushButton::clicked, &dialog, [&] {
        showPage(offerPage);
        resume->setDefault(true);
        resume->setFocus();
    });
    QObject::connect(discardNow, &QPushButton::clicked, &dialog, [&] {
        const std::string typed = password ? password->text().toStdString() : std::string();
        // A missing passwordAccepted callback counts as a refusal. After one the dialog stays open
        // with the text selected, so that the next typing replaces it.
        if (password && !(offer.passwordAccepted && offer.passwordAccepted(typed))) {
            wrong->setText(QStringLiteral("Пароль неправильний."));
            password->selectAll();
            password->setFocus();
            return;
        }
        answer.kind = ResumeAnswer::Kind::Discard;
        // The text is passed on as typed and not as a number, so 00123 keeps its zeros. Without a
        // password field it is empty.
        answer.password = typed;
        dialog.accept();
    });
    if (password) QObject::connect(password, &QLineEdit::returnPressed, discardNow, &QPushButton::click);

    dialog.setFixedWidth(nearest(kDialogWidth * s));
    // Both pages were added visible; this first call hides the discard page before exec() shows
    // the dialog. The width is fixed already, so page changes alter only the height.
    showPage(offerPage);
    resume->setFocus();
    // The result code is not needed, because the handlers have left the choice in answer. They
    // capture locals by reference, which is valid since exec() returns before those go.
    dialog.exec();
    return answer;
}

} // namespace znannia
