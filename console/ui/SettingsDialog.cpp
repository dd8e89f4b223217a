/*
 * Edits a copy of the console settings in a form. The constructor fills the fields from the
 * settings it is given, and accept() checks them and writes them back into the copy, which the
 * caller reads through settings(). Cancelling or a failed check leaves that copy unchanged. The
 * database part is a stack of two pages that follows the driver list, and each switch refits the
 * dialog's height.
 */
#include "console/ui/SettingsDialog.h"

#include "platform/TcpClient.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace znannia::console {
namespace {

// Both the dialog's minimum width and the least width at which fitHeight() measures the wrapped
// text.
constexpr int kWidth = 560;

QString qt(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Trims the text, so a field holding only spaces counts as empty in accept().
std::string utf8(const QLineEdit* edit) {
    return edit->text().trimmed().toStdString();
}

// Makes a wrapped label in the muted colour of placeholder text, taken from the palette so that it
// follows the desktop theme. Its height depends on its width, which is why fitHeight() is needed.
QLabel* hint(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    return label;
}

} // namespace

SettingsDialog::SettingsDialog(const ConsoleSettings& settings, const QString& defaultDatabase,
                               QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setWindowTitle(QStringLiteral("Налаштування консолі"));
    auto* layout = new QVBoxLayout(this);

    auto* network = new QGroupBox(QStringLiteral("Мережа"));
    auto* networkForm = new QFormLayout(network);
    m_port = new QSpinBox;
    // The range is set before the value, because a spin box starts with 0 to 99 and would cut a
    // port such as 5432 down to 99. The upper end also keeps the cast to uint16_t in accept() from
    // losing anything.
    m_port->setRange(1, 65535);
    m_port->setValue(settings.port);
    networkForm->addRow(QStringLiteral("Порт:"), m_port);
    networkForm->addRow(
        hint(QStringLiteral("Програма учня надсилає на порт 62. Порт, менший за 1024, потребує "
                            "права cap_net_bind_service або перенаправлення (docs/console.md).")));
    m_address = new QLineEdit(qt(settings.listenAddress));
    networkForm->addRow(QStringLiteral("Адреса цього комп'ютера:"), m_address);
    // Shown as text by allowListText() and read back by parseAllowList() in accept(), so the two
    // have to agree on the format.
    m_allow = new QLineEdit(qt(allowListText(settings.allow)));
    m_allow->setPlaceholderText(QStringLiteral("local, 192.168.1.0/24, 10.0.0.5"));
    networkForm->addRow(QStringLiteral("Приймати від:"), m_allow);
    networkForm->addRow(
        hint(QStringLiteral("local — мережі, до яких підключено цей комп'ютер; далі через кому "
                            "окремі адреси й мережі.")));
    layout->addWidget(network);

    auto* grades = new QGroupBox(QStringLiteral("Оцінки"));
    auto* gradesForm = new QFormLayout(grades);
    m_scale = new QSpinBox;
    // A stored scale outside this range is moved to the nearer end when shown, and accept() then
    // saves that value.
    m_scale->setRange(5, 60);
    m_scale->setValue(settings.gradingScale);
    m_scale->setSuffix(QStringLiteral(" балів"));
    gradesForm->addRow(QStringLiteral("Шкала оцінювання:"), m_scale);
    layout->addWidget(grades);

    auto* database = new QGroupBox(QStringLiteral("База результатів"));
    auto* databaseLayout = new QVBoxLayout(database);
    m_driver = new QComboBox;
    m_driver->addItems(
        {QStringLiteral("SQLite — файл на цьому комп'ютері"), QStringLiteral("PostgreSQL — сервер школи")});
    // Index 0 is SQLite and 1 is PostgreSQL. The items, the pages of the stack and the test in
    // accept() all depend on this order.
    m_driver->setCurrentIndex(settings.database == DatabaseKind::Postgres ? 1 : 0);
    databaseLayout->addWidget(m_driver);
    m_databasePage = new QStackedWidget;

    auto* sqlitePage = new QWidget;
    auto* sqliteForm = new QFormLayout(sqlitePage);
    auto* fileRow = new QHBoxLayout;
    m_file = new QLineEdit(qt(settings.sqliteFile));
    // The default path is only a placeholder: a field left blank stays empty in the settings and
    // is not replaced by this path.
    m_file->setPlaceholderText(defaultDatabase);
    auto* browse = new QPushButton(QStringLiteral("Обрати…"));
    // The default path is captured by value because the handler runs after the constructor's
    // argument may be gone.
    connect(browse, &QPushButton::clicked, this, [this, defaultDatabase] {
        // A save dialog lets the teacher name a database that does not exist yet. The overwrite
        // question is turned off because choosing an existing file only fills in the field.
        const QString file = QFileDialog::getSaveFileName(
            this, QStringLiteral("Файл бази"), m_file->text().isEmpty() ? defaultDatabase : m_file->text(),
            QStringLiteral("База SQLite (*.sqlite *.db)"), nullptr, QFileDialog::DontConfirmOverwrite);
        if (!file.isEmpty()) m_file->setText(file);
    });
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    sqliteForm->addRow(QStringLiteral("Файл:"), fileRow);
    m_databasePage->addWidget(sqlitePage);

    auto* pgPage = new QWidget;
    auto* pgForm = new QFormLayout(pgPage);
    m_pgHost = new QLineEdit(qt(settings.pgHost));
    pgForm->addRow(QStringLiteral("Сервер:"), m_pgHost);
    m_pgPort = new QSpinBox;
    m_pgPort->setRange(1, 65535);
    m_pgPort->setValue(settings.pgPort);
    pgForm->addRow(QStringLiteral("Порт:"), m_pgPort);
    m_pgName = new QLineEdit(qt(settings.pgName));
    pgForm->addRow(QStringLiteral("База:"), m_pgName);
    m_pgUser = new QLineEdit(qt(settings.pgUser));
    pgForm->addRow(QStringLiteral("Користувач:"), m_pgUser);
    m_pgOptions = new QLineEdit(qt(settings.pgOptions));
    m_pgOptions->setPlaceholderText(QStringLiteral("sslmode=require"));
    pgForm->addRow(QStringLiteral("Параметри:"), m_pgOptions);
    pgForm->addRow(hint(QStringLiteral("Пароль тут не зберігається: запишіть його у файл ~/.pgpass "
                                       "(сервер:порт:база:користувач:пароль, права 600).")));
    m_databasePage->addWidget(pgPage);
    // Only the page shown takes room: the SQLite page is one line, the server's six.
    const auto showPage = [this](int index) {
        // A stack asks for the room of its largest page, but a page with an Ignored vertical
        // policy adds no height. The horizontal policy stays Preferred on both pages, so switching
        // does not change the width asked for.
        for (int i = 0; i < m_databasePage->count(); ++i)
            m_databasePage->widget(i)->setSizePolicy(
                QSizePolicy::Preferred, i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        m_databasePage->setCurrentIndex(index);
        fitHeight();
    };
    m_showPage = showPage;
    // Connected after the index was set above, so the handler does not run while the form is half
    // built; the call at the end of the constructor shows the first page instead.
    connect(m_driver, &QComboBox::currentIndexChanged, this, showPage);
    databaseLayout->addWidget(m_databasePage);
    layout->addWidget(database);

    m_error = new QLabel;
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #a12a1c;"));
    m_error->hide();
    layout->addWidget(m_error);

    auto* buttons = new QDialogButtonBox;
    // As the default button it also answers the Enter key.
    buttons->addButton(QStringLiteral("Застосувати"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Скасувати"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(kWidth);
    m_showPage(m_driver->currentIndex());
}

// Resizes the dialog to the height its contents need, letting it shrink as well as grow when the
// page changes. A dialog widened to 700 keeps that width.
void SettingsDialog::fitHeight() {
    // The wrapped hints decide the height at the dialog's width, not at their narrowest.
    QLayout* l = layout();
    if (!l) return;
    // Carries out the pending layout change now, so that the height below is worked out for the
    // page just chosen and not the previous one.
    l->activate();
    const int w = std::max(width(), kWidth);
    resize(w, l->hasHeightForWidth() ? l->totalHeightForWidth(w) : l->totalSizeHint().height());
}

// Checks the address and the allow list before anything is stored; on an error it shows the text
// and returns without calling QDialog::accept(), so the dialog stays open.
void SettingsDialog::accept() {
    // Starting from the old settings keeps the value of any setting that has no field in the form.
    ConsoleSettings s = m_settings;
    s.port = static_cast<std::uint16_t>(m_port->value());
    std::string error;
    // A blank address means listening on all of this computer's networks.
    const std::string address = utf8(m_address).empty() ? std::string("0.0.0.0") : utf8(m_address);
    const auto allow = parseAllowList(utf8(m_allow), &error);
    // An address error replaces one from the allow list, so one problem is shown at a time. A list
    // that parses but names neither local nor any network is refused too, as it would let nobody
    // send results.
    if (!parseIpv4(address))
        error = "«" + address + "» — не адреса IPv4 (0.0.0.0 — усі мережі цього комп'ютера)";
    else if (allow && !allow->local && allow->networks.empty())
        error = "Вкажіть, від кого приймати результати (local — від свого класу).";
    if (!error.empty()) {
        m_error->setText(qt(error));
        m_error->show();
        return;
    }
    s.listenAddress = address;
    // The list is dereferenced without another check, so parseAllowList() must fill in the error
    // whenever it returns nothing.
    s.allow = *allow;
    s.gradingScale = m_scale->value();
    s.database = m_driver->currentIndex() == 1 ? DatabaseKind::Postgres : DatabaseKind::Sqlite;
    // The fields of both databases are stored whichever is chosen, so switching back later finds
    // the earlier entries.
    s.sqliteFile = utf8(m_file);
    s.pgHost = utf8(m_pgHost);
    s.pgPort = m_pgPort->value();
    s.pgName = utf8(m_pgName);
    s.pgUser = utf8(m_pgUser);
    s.pgOptions = utf8(m_pgOptions);
    m_settings = s;
    QDialog::accept();
}

} // namespace znannia::console
