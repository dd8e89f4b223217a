/*
 * Ties a ConsoleService to a table model and keeps the widgets in step with both. Signals from the
 * service add rows, mark them stored, write log lines or refresh the banner and status line, while
 * reload() replaces the rows with those the service returns for the chosen period. The table and
 * the CSV export read the model through a sorting proxy, so both follow the order picked in the
 * header. The service has to be started before the first reload, and the widgets have to exist
 * before any of its signals is connected.
 */
#include "console/ui/ConsoleWindow.h"

#include "console/ui/SettingsDialog.h"
#include "platform/DataFile.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <filesystem>

namespace znannia::console {
namespace {

// The log widget drops its oldest lines beyond this count, so a console left running does not grow
// without limit.
constexpr int kLogLines = 1000;
constexpr int kLogLinesShown = 4;
constexpr int kRowPadding = 6;
// Both day counts include today, so periodStart() steps back one day less than the number here.
constexpr int kWeekDays = 7;
constexpr int kMonthDays = 31;

// Indexed by the value of bandOf(), lowest level first. A new level needs a name here, or its
// entry would be a null pointer.
const char* const kLevelNames[kGradeLevels] = {"Низький", "Середній", "Достатній", "Високий"};

QString qt(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

// The order matters: buildWindow() creates the table and log that the handlers use, and the
// handlers are connected before start() so that nothing it emits is lost. The service is a child
// of the window, which therefore deletes it.
ConsoleWindow::ConsoleWindow(const ConsoleSettings& settings, Options options, QWidget* parent)
    : QMainWindow(parent), m_options(std::move(options)) {
    setWindowTitle(QStringLiteral("Знання — консоль учителя"));
    m_service = new ConsoleService(m_options.service, this);
    m_model.setGradingScale(settings.gradingScale);
    buildWindow();
    connect(m_service, &ConsoleService::runsArrived, this, [this](const std::vector<ClassRow>& rows) {
        m_model.addRuns(rows);
        m_table->scrollToBottom();
        refreshSummary();
    });
    connect(m_service, &ConsoleService::runsStored, this,
            [this](const std::vector<std::string>& keys) { m_model.markStored(keys); });
    connect(m_service, &ConsoleService::runResent, this,
            [this](const ClassRow& row) { m_model.countResend(row); });
    connect(m_service, &ConsoleService::note, this,
            [this](const QString& line) { m_log->appendPlainText(line); });
    connect(m_service, &ConsoleService::stateChanged, this, &ConsoleWindow::refreshState);
    m_service->start(settings, m_options.defaultDatabase);
    reload();
}

// The base class deletes the service as a child only after m_model has been destroyed. Stopping it
// here happens while the model and widgets its handlers touch still exist.
ConsoleWindow::~ConsoleWindow() {
    m_service->stop();
}

void ConsoleWindow::buildWindow() {
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Результати класу"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    title->setFont(titleFont);
    top->addWidget(title);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("Показати:")));
    // The items stand in the order of the Period enum, because periodStart() and setPeriod() cast
    // between the index and the enum.
    m_period = new QComboBox;
    m_period->addItems({QStringLiteral("сьогодні"), QStringLiteral("за тиждень"), QStringLiteral("за місяць"),
                        QStringLiteral("усі результати")});
    // Connected after the items are added: the first item changes the index from -1 to 0, which
    // would call reload() before the table, log and labels exist.
    connect(m_period, &QComboBox::currentIndexChanged, this, [this] { reload(); });
    top->addWidget(m_period);
    top->addStretch(1);
    auto* exportButton = new QPushButton(QStringLiteral("Експорт у CSV…"));
    connect(exportButton, &QPushButton::clicked, this, &ConsoleWindow::exportClicked);
    top->addWidget(exportButton);
    auto* settingsButton = new QPushButton(QStringLiteral("Налаштування…"));
    connect(settingsButton, &QPushButton::clicked, this, &ConsoleWindow::settingsClicked);
    top->addWidget(settingsButton);
    layout->addLayout(top);

    // Stays hidden until refreshState() has a problem to show; the text can be selected so that an
    // error can be copied.
    m_problem = new QLabel;
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problem->setStyleSheet(
        QStringLiteral("QLabel { background: #fbe3e1; color: #7a1c12; border: 1px solid #e6a39b;"
                       " border-radius: 4px; padding: 6px; }"));
    m_problem->hide();
    layout->addWidget(m_problem);

    // Sorting happens in the proxy alone, so m_model keeps its own row order and a view row must
    // go through mapToSource() before it indexes the model.
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(&m_model);
    m_sorted->setSortRole(ClassTableModel::kSortRole);
    m_sorted->setSortLocaleAware(true);
    m_table = new QTableView;
    m_table->setModel(m_sorted);
    // Enabling sorting sorts at once by the header's current section, so the reset to column -1
    // has to come after it.
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(-1, Qt::AscendingOrder); // arrival order until the teacher picks a column
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + kRowPadding);
    QHeaderView* header = m_table->horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    // One mode per column, in column order; the first and third share the spare width. An entry
    // left out would become zero, which is Interactive, and the column would no longer size
    // itself.
    const std::array<QHeaderView::ResizeMode, kClassColumns> modes{
        QHeaderView::Stretch,          QHeaderView::ResizeToContents, QHeaderView::Stretch,
        QHeaderView::ResizeToContents, QHeaderView::ResizeToContents, QHeaderView::ResizeToContents,
        QHeaderView::ResizeToContents, QHeaderView::ResizeToContents};
    for (int c = 0; c < kClassColumns; ++c)
        header->setSectionResizeMode(c, modes[static_cast<std::size_t>(c)]);
    header->setMinimumSectionSize(m_table->fontMetrics().horizontalAdvance(QStringLiteral("Оцінка")) + 24);

    m_log = new QPlainTextEdit;
    m_log->setReadOnly(true);
    m_log->setMaximumBlockCount(kLogLines);
    m_log->setPlaceholderText(
        QStringLiteral("Журнал консолі: відмовлені й повторні повідомлення, стан бази"));
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(m_table);
    split->addWidget(m_log);
    // Extra height goes to the table when the window grows; the log keeps its size unless the
    // splitter is dragged.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    // The log starts just tall enough for its lines and frame: with a line spacing of 16 and a
    // frame of 1 that is 16 * 4 + 2 + 8 = 74 pixels.
    split->setSizes({600, m_log->fontMetrics().lineSpacing() * kLogLinesShown + 2 * m_log->frameWidth() + 8});
    layout->addWidget(split, 1);

    m_summary = new QLabel;
    layout->addWidget(m_summary);
    setCentralWidget(central);

    m_status = new QLabel;
    statusBar()->addWidget(m_status, 1);
}

// Gives the first moment of the period as "yyyy-MM-dd 00:00:00", or an empty string for All, which
// has no lower bound. The day comes from the service's clock, not from QDate::currentDate(), so
// the period agrees with the times in the log.
std::string ConsoleWindow::periodStart() const {
    const QDate today = QDate::fromString(qt(m_service->now()).left(10), Qt::ISODate);
    QDate from;
    switch (static_cast<Period>(m_period->currentIndex())) {
    case Period::Today:
        from = today;
        break;
    case Period::Week:
        // Six days back plus today makes seven: on a Sunday the period starts on the Monday
        // before.
        from = today.addDays(-(kWeekDays - 1));
        break;
    case Period::Month:
        from = today.addDays(-(kMonthDays - 1));
        break;
    case Period::All:
        return {};
    }
    return from.toString(Qt::ISODate).toStdString() + " 00:00:00";
}

// Changing the index emits currentIndexChanged, which runs reload(). Setting the period already
// shown emits nothing and so reads nothing again.
void ConsoleWindow::setPeriod(Period period) {
    m_period->setCurrentIndex(static_cast<int>(period));
}

// Reads the chosen period again and replaces all rows, then brings the summary, banner and status
// line up to date. A read error goes to the log only when the service reports no store problem, so
// the same failure is not told twice.
void ConsoleWindow::reload() {
    QString error;
    m_model.setRows(m_service->rowsSince(periodStart(), &error));
    // A database that is away is reported above the table already.
    if (!error.isEmpty() && m_service->storeProblem().isEmpty())
        m_log->appendPlainText(
            QStringLiteral("%1  Не вдалося прочитати базу: %2").arg(qt(m_service->now()).mid(11), error));
    m_table->scrollToBottom();
    refreshSummary();
    refreshState();
}

// Works over the model's rows, so it covers the period shown. The early return for an empty table
// also keeps the average from dividing by zero.
QString ConsoleWindow::summaryText() const {
    const std::vector<ClassRow>& rows = m_model.rows();
    if (rows.empty())
        return QStringLiteral("Результатів ще немає: вони з'являться, щойно учні завершать тест.");
    const int scale = m_model.gradingScale();
    std::array<int, kGradeLevels> levels{};
    long long sum = 0;
    for (const ClassRow& row : rows) {
        sum += gradeOf(row.result, scale);
        // The band serves directly as an index, so it must lie between 0 and kGradeLevels - 1.
        ++levels[static_cast<std::size_t>(bandOf(row.result, scale))];
    }
    // The sum is turned into a double before dividing to keep the fraction: grades adding up to 30
    // over 4 rows give 7.5, written "7,5" in the Ukrainian locale.
    QString text =
        QStringLiteral("Результатів: %1   ·   середня оцінка %2 із %3")
            .arg(rows.size())
            .arg(QLocale(QLocale::Ukrainian).toString(static_cast<double>(sum) / rows.size(), 'f', 1))
            .arg(scale);
    // Counts down so that the highest level is named first.
    for (int level = kGradeLevels - 1; level >= 0; --level)
        text += QStringLiteral("   ·   %1: %2").arg(QString::fromUtf8(kLevelNames[level])).arg(levels[level]);
    return text;
}

void ConsoleWindow::refreshSummary() {
    m_summary->setText(summaryText());
}

// The port and allow list appear only while the service listens, and the count of waiting results
// only when it is above zero.
QString ConsoleWindow::statusText() const {
    const ConsoleSettings& s = m_service->settings();
    QString text = m_service->listening() ? QStringLiteral("Слухаю порт %1 · дозволено: %2")
                                                .arg(m_service->port())
                                                .arg(qt(allowListText(s.allow)))
                                          : QStringLiteral("Не слухаю");
    text += QStringLiteral(" · ") + m_service->databaseDescription();
    if (m_service->unstoredCount() > 0)
        text += QStringLiteral(" · чекають запису: %1").arg(m_service->unstoredCount());
    return text;
}

// Listening and storing can fail independently, so the banner may carry both problems, one per
// line. It disappears once neither is left.
void ConsoleWindow::refreshState() {
    QStringList problems;
    if (!m_service->listenProblem().isEmpty()) problems << m_service->listenProblem();
    if (!m_service->storeProblem().isEmpty())
        problems << QStringLiteral(
                        "База недоступна: %1. Отримані результати показано в таблиці курсивом; консоль "
                        "запише їх, щойно база відповість.")
                        .arg(m_service->storeProblem());
    m_problem->setText(problems.join(QStringLiteral("\n")));
    m_problem->setVisible(!problems.isEmpty());
    m_status->setText(statusText());
}

bool ConsoleWindow::exportCsv(const QString& file) {
    // In the order the table shows them.
    std::vector<ClassRow> rows;
    // The proxy has no filter, so its rows are the model's rows in another order. Any column would
    // do for the mapping, since only the row number is used.
    for (int r = 0; r < m_sorted->rowCount(); ++r)
        rows.push_back(
            m_model.rows()[static_cast<std::size_t>(m_sorted->mapToSource(m_sorted->index(r, 0)).row())]);
    const std::string bytes = classCsv(rows, m_model.gradingScale());
    // QString::toStdString() gives UTF-8, which u8path() expects; a plain path constructor could
    // misread Cyrillic names on Windows.
    const FileOutcome written = replaceFileAtomically(std::filesystem::u8path(file.toStdString()), bytes);
    if (!written) {
        message(QStringLiteral("Не вдалося записати %1:\n%2").arg(file, qt(written.error)));
        return false;
    }
    // mid(11) skips the ten characters of the date and the space after them, leaving the time.
    m_log->appendPlainText(QStringLiteral("%1  Експортовано %2 результатів у %3")
                               .arg(qt(m_service->now()).mid(11))
                               .arg(m_model.rowCount())
                               .arg(file));
    return true;
}

void ConsoleWindow::exportClicked() {
    const QString suggested =
        QDir::home().filePath(QStringLiteral("Результати %1.csv").arg(qt(m_service->now()).left(10)));
    const QString file = m_options.chooseExportFile
                             ? m_options.chooseExportFile(suggested)
                             : QFileDialog::getSaveFileName(this, QStringLiteral("Експорт результатів"),
                                                            suggested, QStringLiteral("Таблиця CSV (*.csv)"));
    // An empty name means that the choice was cancelled.
    if (!file.isEmpty()) exportCsv(file);
}

// Saving comes first, but a failed save is only reported: the new settings still take effect for
// this run. The scale is set before the service starts again and before reload() computes the
// summary, so both the rows and the average use it.
void ConsoleWindow::applySettings(const ConsoleSettings& settings) {
    if (!m_options.settingsFile.isEmpty()) {
        const std::filesystem::path path = std::filesystem::u8path(m_options.settingsFile.toStdString());
        // The folder may not exist yet when settings are saved for the first time.
        QDir().mkpath(QFileInfo(m_options.settingsFile).absolutePath());
        // The file's old text is handed to consoleSettingsIni() along with the new settings; a
        // file that cannot be read counts as empty text.
        const std::string previous = readFileBytes(path).value_or(std::string());
        const FileOutcome saved = replaceFileAtomically(path, consoleSettingsIni(settings, previous));
        if (!saved) message(QStringLiteral("Налаштування не збережено:\n") + qt(saved.error));
    }
    m_model.setGradingScale(settings.gradingScale);
    m_service->start(settings, m_options.defaultDatabase);
    reload();
}

void ConsoleWindow::settingsClicked() {
    // The dialog edits its own copy of the settings, so cancelling leaves the service as it was.
    SettingsDialog dialog(m_service->settings(), m_options.defaultDatabase, this);
    if (dialog.exec() == QDialog::Accepted) applySettings(dialog.settings());
}

void ConsoleWindow::message(const QString& text) {
    if (m_options.showMessage)
        m_options.showMessage(text);
    else
        QMessageBox::warning(this, windowTitle(), text);
}

// Asks before closing while results wait to be stored, and any answer but Yes keeps the window
// open. With a showMessage hook set the question is skipped, because a modal box would wait for an
// answer that nobody gives.
void ConsoleWindow::closeEvent(QCloseEvent* event) {
    const int waiting = m_service->unstoredCount();
    if (waiting > 0 && !m_options.showMessage &&
        QMessageBox::question(
            this, windowTitle(),
            QStringLiteral("%1 отриманих результатів ще не записано в базу: вона недоступна. "
                           "Якщо закрити консоль, вони пропадуть з консолі (на комп'ютерах учнів "
                           "вони лишаються й їх можна надіслати ще раз). Закрити?")
                .arg(waiting)) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace znannia::console
