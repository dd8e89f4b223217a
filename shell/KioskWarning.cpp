/*
 * Keeps the findings of one machine check until they are collected, and lays them out in a modal
 * dialog. The calls go in order: systemCheck supplies the check or an empty function, inspect runs
 * it and stores the result, take hands the result over and empties the store, and showDialog
 * displays what it is given without touching the store.
 */
#include "shell/KioskWarning.h"

#include "platform/kiosk/SystemKiosk.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <utility>

namespace znannia {
namespace {

constexpr int kDialogWidth = 640;
constexpr int kScreenMargin = 40;
constexpr double kMostOfTheScreen = 0.7;

// Escaped because the text is placed inside rich text, where a "<" or "&" in a finding would be
// read as markup.
QString html(const std::string& utf8) {
    return QString::fromStdString(utf8).toHtmlEscaped();
}

} // namespace

// The empty function returned for other platforms is what inspect recognises as having no check to
// run.
KioskWarning::Check KioskWarning::systemCheck() {
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland")) return {};
    return [] { return kiosk::checkThisMachine(); };
}

// Old findings are dropped first, so a call that skips the check leaves nothing for take. An empty
// check must be caught before the call, since calling an empty std::function throws.
void KioskWarning::inspect(const Check& check, bool fullScreen, bool wanted) {
    m_findings.clear();
    if (!fullScreen || !wanted || !check) return;
    m_findings = check();
}

// The exchange leaves an empty list behind, so a second call returns nothing until inspect has
// stored new findings.
std::vector<kiosk::KioskFinding> KioskWarning::take() {
    return std::exchange(m_findings, {});
}

void KioskWarning::showDialog(QWidget* parent, const std::vector<kiosk::KioskFinding>& findings) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Знання — повноекранний режим"));
    auto* layout = new QVBoxLayout(&dialog);

    const bool open = kiosk::anyOpen(findings);
    auto* heading = new QHBoxLayout;
    auto* icon = new QLabel;
    const int iconSize = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    icon->setPixmap(dialog.style()
                        ->standardIcon(open ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation)
                        .pixmap(iconSize, iconSize));
    auto* headline = new QLabel(
        open ? QStringLiteral("<b>Повноекранний режим не замикає цей комп'ютер.</b><br>Учень може вийти з "
                              "програми або дістатися робочого столу. Ось що змінити:")
             : QStringLiteral("<b>Повноекранний режим можна зробити надійнішим.</b>"));
    headline->setWordWrap(true);
    heading->addWidget(icon, 0, Qt::AlignTop);
    heading->addWidget(headline, 1);
    layout->addLayout(heading);

    QString body;
    int n = 0;
    // The number is filled in first, then both texts in a single call: a "%3" that happens to
    // stand in the first text is therefore not replaced by the second.
    for (const kiosk::KioskFinding& k : findings)
        body += QStringLiteral("<p><b>%1. %2</b><br><i>Що змінити:</i> %3</p>")
                    .arg(++n)
                    .arg(html(k.what), html(k.change));
    auto* list = new QTextBrowser;
    list->setHtml(body);
    // A click on a link must not make the browser leave the list.
    list->setOpenLinks(false);
    layout->addWidget(list, 1);

    auto* note =
        new QLabel(QStringLiteral("Це повідомлення показується один раз після запуску; вимкнути його: "
                                  "kioskWarning=0 у Decor/install.ini. Перевірити знову: "
                                  "znannia-tool kiosk-check."));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("Зрозуміло"), QDialogButtonBox::AcceptRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    ok->setDefault(true);

    // Centred on the screen by hand: a kiosk session has no window manager to place it.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // On an available area of 1024 x 768 the dialog is 640 x 537; on one 640 wide it shrinks to
    // 600. The list scrolls when the findings need more height.
    QRect placed(0, 0, std::min(kDialogWidth, available.width() - kScreenMargin),
                 static_cast<int>(available.height() * kMostOfTheScreen));
    // Centring on the rectangle, not on half its size, also holds for a screen whose origin is not
    // 0, 0.
    placed.moveCenter(available.center());
    dialog.setGeometry(placed);
    dialog.exec();
}

} // namespace znannia
