/*
 * Shows the item analysis of the stored runs on screen and on paper: a scatter of the tasks, a
 * summary with notes and a table with one row per task, or a message when there is nothing to
 * compare. New content is stored first, and the widgets are then refilled from it. Printing takes
 * the table's texts back from the widget but the flags from the stored content, so the two must
 * agree row for row. Column widths depend on the fonts, so a refill and a change of text scale
 * both end with a new fit of the columns.
 */
#include "ItemAnalysisPage.h"

#include "platform/Cp1251.h"
#include "platform/chart/ScatterChartView.h"
#include "platform/gui/Fonts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace znannia {

namespace {

constexpr const char* kFamily = "Arial";
constexpr int kTextPoints = 8; // the page's texts at scale 1
constexpr int kMessagePoints = 10;
constexpr int kPlaces = 2; // figures as the tool prints them
constexpr double kAxisMargin = 0.05;
constexpr int kTopStretch = 3; // of the splitter: the scatter and the texts above the table
constexpr int kTableStretch = 2;
constexpr int kChartStretch = 5; // across the top: the scatter beside the texts
constexpr int kTextStretch = 3;
const QString kNoFigure = QStringLiteral("—");
const QColor kMessageColour(0, 0, 128);
const QColor kGridColour(160, 160, 160);
const QColor kHeaderBackground(214, 226, 240);
const QColor kTextColour(0, 0, 0);
constexpr int kCellTint = 90; // alpha of a flag cell's colour

// Printing: the left column holds the scatter over the test's figures, the right one the table.
constexpr qreal kPrintLeftShare = 0.40;
constexpr qreal kPrintChartShare = 0.62; // of the height, the scatter
constexpr qreal kPrintGapShare = 0.015;  // of the width, between the columns
constexpr qreal kPrintPoints = 9;
constexpr qreal kSmallestPrintPoints = 5;
constexpr qreal kPrintPointsStep = 0.5;
constexpr qreal kNotesPoints = 8;
constexpr qreal kCellPadding = 0.3; // of the line height, around a cell's text

const QString kNoRunsMessage = QString::fromUtf8(kNoRunsToAnalyse);

// Option texts and captions arrive as cp1251 bytes and are recoded here; the left-out lines are
// read as UTF-8 directly and must not pass through this.
QString fromCp(const std::string& bytes) {
    return QString::fromStdString(cp1251ToUtf8(bytes));
}

// A missing value prints as a dash, which keeps it apart from a real zero.
QString figure(std::optional<double> value) {
    return value ? figureText(*value, kPlaces) : kNoFigure;
}

// One flag to a line: fitColumns and layOut split at the line break, so the column is as wide as
// its longest flag and not as all flags side by side.
QString flagWords(const std::vector<ItemFlag>& flags) {
    QStringList words;
    for (ItemFlag f : flags)
        words << QString::fromUtf8(itemFlagName(f).data(), static_cast<int>(itemFlagName(f).size()));
    return words.join(QLatin1Char('\n'));
}

/// The options of a choice task: "Київ — 8 (ключ)", ...; the runs that marked none last. An
/// option's count stays on the line of its text (no-break spaces around the dash and before the
/// note).
QStringList optionCounts(const TaskFigures& f) {
    const QString dash = QStringLiteral("\u00A0—\u00A0");
    QStringList lines;
    // Other formats have no options to count, so their cell stays blank.
    if (!isChoiceFormat(f.format)) return lines;
    for (const OptionCount& c : f.options) {
        QString line = fromCp(c.option.text) + dash + QString::number(c.chosen);
        if (c.option.right) line += QStringLiteral("\u00A0(ключ)");
        // This note begins with an ordinary space, so a line may wrap before it, unlike before the
        // key note.
        if (!c.option.inTest) line += QStringLiteral(" (немає в тесті)");
        lines << line;
    }
    // Added even when the count is 0, so a choice task's cell is never blank.
    lines << QStringLiteral("нічого") + dash + QString::number(f.noChoice);
    return lines;
}

/// The colour a task's flags give its cell and point: the first flag's.
QColor flagColour(const std::vector<ItemFlag>& flags, const ItemAnalysisColours& c) {
    // With no flags the colour is invalid; the callers check for flags before they use it.
    if (flags.empty()) return {};
    switch (flags.front()) {
    case ItemFlag::TooEasy:
        return c.tooEasy;
    case ItemFlag::TooHard:
        return c.tooHard;
    case ItemFlag::WrongKey:
        return c.wrongKey;
    case ItemFlag::Weak:
        return c.weak;
    }
    // Reached only by a value that is none of the flags above.
    return {};
}

QColor tint(QColor colour) {
    colour.setAlpha(kCellTint);
    return colour;
}

/// The scatter of the tasks that have both figures, over the bands of the flags.
ScatterChartContent scatterOf(const ItemAnalysisContent& content) {
    ScatterChartContent c;
    c.title = QStringLiteral("Легкість і розрізнення завдань");
    c.x = {QStringLiteral("Легкість (частка набраних балів)"), 0, 1, 0.1, kAxisMargin};
    // The discrimination axis is 2 long where the facility axis is 1 long, so its margin is
    // doubled too.
    c.y = {QStringLiteral("Розрізнення"), -1, 1, 0.2, 2 * kAxisMargin};
    // An infinite edge leaves a band open on that side, so the bands need not follow the axis
    // ranges above.
    const double edge = std::numeric_limits<double>::infinity();
    const ItemAnalysisColours& colours = content.colours;
    // The bands overlap: a task with a very low facility and a negative discrimination lies both
    // in the "too hard" and in the "wrong key" band. The weak flag has no band of its own and
    // shows only through the point's colour.
    c.bands = {
        {QStringLiteral("надто складне"), -edge, kTooHardFacility, -edge, edge, colours.tooHard},
        {QStringLiteral("надто легке"), kTooEasyFacility, edge, -edge, edge, colours.tooEasy},
        {QStringLiteral("хибний ключ?"), -edge, edge, -edge, 0, colours.wrongKey},
    };
    for (const TaskFigures& f : content.stored.analysis.tasks) {
        // A point needs both coordinates. The tasks skipped here are listed by number in
        // summaryText, which tests the same condition.
        if (!f.facility || !f.discrimination) continue;
        c.points.push_back({QString::number(f.task), QPointF(*f.facility, *f.discrimination),
                            f.flags.empty() ? colours.point : colours.flaggedPoint});
    }
    return c;
}

QString tooFewText(const ItemAnalysisContent& content) {
    // An error text stands alone; the advice about runs below would not explain it.
    if (!content.error.isEmpty()) return content.error;
    const ItemAnalysis& a = content.stored.analysis;
    // Any count other than 0 gets the text about a single run, which relies on groups being formed
    // from two runs on.
    QString text = a.runs == 0
                       ? kNoRunsMessage
                       : QStringLiteral("Для аналізу завдань замало запусків: збережено лише один запуск "
                                        "із даними завдань, а щоб порівняти сильніших і слабших учнів, "
                                        "потрібно щонайменше два.");
    text += QStringLiteral("\n\nДані завдань зберігають запуски в режимах «Тренінг», «Контрольна робота» і "
                           "«Моніторинг».");
    // Runs without task data are mentioned only when there are some, so a zero is never printed.
    if (content.stored.withoutTasks > 0)
        text += QStringLiteral(" Запусків у режимах «Підказка» і «Залік», що їх не зберігають: %1.")
                    .arg(content.stored.withoutTasks);
    if (!content.stored.leftOut.empty()) {
        text += QStringLiteral("\n\nНе враховано:");
        for (const std::string& l : content.stored.leftOut)
            text += QStringLiteral("\n") + QString::fromStdString(l);
    }
    return text;
}

/// A table laid out for a printed page: column widths and row heights at one font size.
struct PrintedTable {
    QFont font;
    QFont bold;
    std::vector<qreal> widths;
    std::vector<qreal> heights; // the header first
    qreal padding = 0;
    // Stays false when layOut gives up on the widths, and then `heights` is empty as well.
    bool fits = false;
};

} // namespace

// Builds two stacked pages, the message and the figures, of which setContent shows one. The
// widgets are all created under a Qt parent, so they are deleted with the page and the member
// pointers need no cleanup.
ItemAnalysisPage::ItemAnalysisPage(QWidget* parent) : QWidget(parent) {
    // The window keeps the size it is given (its charts open at 400 x 300): the page takes what
    // it gets, and the window makes room for it when it is shown.
    setMinimumSize(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    m_message = new QLabel(m_stack);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMargin(24);
    QPalette messagePalette = m_message->palette();
    messagePalette.setColor(QPalette::WindowText, kMessageColour);
    m_message->setPalette(messagePalette);
    m_stack->addWidget(m_message);

    m_figures = new QWidget(m_stack);
    auto* figures = new QVBoxLayout(m_figures);
    figures->setContentsMargins(4, 4, 4, 4);
    m_splitter = new QSplitter(Qt::Vertical, m_figures);
    m_splitter->setChildrenCollapsible(false);
    // Qt emits this when the handle is moved, not on setSizes, so the sizes given by shareHeight
    // do not count as a choice of the user.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_splitMoved = true; });
    // Above: the scatter, and beside it the test's figures and what the columns mean.
    auto* top = new QWidget(m_splitter);
    auto* beside = new QHBoxLayout(top);
    beside->setContentsMargins(0, 0, 0, 0);
    m_chart = new ScatterChartView(top);
    beside->addWidget(m_chart, kChartStretch);
    auto* texts = new QVBoxLayout();
    m_summary = new QLabel(top);
    m_notes = new QLabel(top);
    for (QLabel* label : {m_summary, m_notes}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(label);
    }
    // Takes up the spare height, so both labels stay together at the top.
    texts->addStretch(1);
    beside->addLayout(texts, kTextStretch);
    m_table = new QTableWidget(m_splitter);
    // Labels, tool tips and the cells in fillTable are matched by position only, so a new column
    // must be added at the same place in all three and in the column constants.
    m_table->setColumnCount(ColumnCount);
    m_table->setHorizontalHeaderLabels({"№", "Формат", "Бали", "Середнє", "Легкість", "Розрізнення",
                                        "Кор. з рештою", "Позначки", "Вибір варіантів"});
    const QStringList tips = {
        QStringLiteral("Номер завдання в тесті; так само підписано точки діаграми"),
        QStringLiteral("Формат завдання"),
        QStringLiteral("Найбільше балів, запропонованих за завдання"),
        QStringLiteral("Середня кількість набраних балів"),
        QStringLiteral("Частка набраних балів від запропонованих, 0…1"),
        QStringLiteral("Легкість у сильнішій групі мінус легкість у слабшій, −1…1"),
        QStringLiteral("Кореляція балів завдання з балами решти тесту"),
        QString::fromUtf8(kItemFlagsNote),
        QStringLiteral("Скільки запусків позначили кожен варіант (ключ — правильний за ключем)"),
    };
    for (int c = 0; c < ColumnCount; ++c)
        m_table->horizontalHeaderItem(c)->setToolTip(tips[c]);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(true);
    // The figures as wide as they need, the options the rest, wrapped: rows grow to hold them.
    m_table->horizontalHeader()->setSectionResizeMode(OptionsColumn, QHeaderView::Stretch);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Both widgets already have the splitter as parent; adding them in turn fixes the order. Index
    // 0 is the scatter and texts, index 1 the table, and the stretch factors and the sizes in
    // shareHeight count on that.
    m_splitter->addWidget(top);
    m_splitter->addWidget(m_table);
    m_splitter->setStretchFactor(0, kTopStretch);
    m_splitter->setStretchFactor(1, kTableStretch);
    figures->addWidget(m_splitter);
    m_stack->addWidget(m_figures);
    // Must come after the header labels are set, because it puts the bold font on the header
    // items.
    applyFonts();
}

ItemAnalysisPage::~ItemAnalysisPage() = default;

void ItemAnalysisPage::setContent(ItemAnalysisContent content) {
    // Stored before anything else: showsFigures, summaryText and fillTable read the member, not
    // the argument.
    m_content = std::move(content);
    const bool figures = showsFigures();
    // Emptied while the figures show, so message() returns text only when the message page is the
    // visible one.
    m_message->setText(figures ? QString() : tooFewText(m_content));
    m_stack->setCurrentWidget(figures ? m_figures : static_cast<QWidget*>(m_message));
    m_summary->setText(summaryText());
    QStringList leftOut;
    for (const std::string& l : m_content.stored.leftOut)
        leftOut << QString::fromStdString(l);
    // The summary gives only the number of left-out files; the lines themselves appear in its tool
    // tip, and an empty list clears the tip of earlier content.
    m_summary->setToolTip(leftOut.join(QLatin1Char('\n')));
    m_notes->setText(notesText());
    m_chart->setContent(scatterOf(m_content));
    fillTable();
}

bool ItemAnalysisPage::showsFigures() const {
    // An error hides the figures even if an analysis came with it. A group size of 0 means there
    // were no stronger and weaker groups to compare, so the discrimination would have no basis.
    return m_content.error.isEmpty() && m_content.stored.analysis.groupSize > 0;
}

QString ItemAnalysisPage::message() const {
    return m_message->text();
}

QString ItemAnalysisPage::summary() const {
    return m_summary->text();
}

QString ItemAnalysisPage::printTitle() const {
    return QStringLiteral("Аналіз завдань");
}

// Used both for the label on screen and for the printed left column, so a change here alters both.
QString ItemAnalysisPage::summaryText() const {
    const StoredRunsAnalysis& s = m_content.stored;
    const ItemAnalysis& a = s.analysis;
    const TestFigures& t = a.test;
    QStringList lines = {QStringLiteral("Запусків із даними завдань: %1.").arg(a.runs)};
    if (s.withoutTasks > 0)
        lines << QStringLiteral("Без даних завдань («Підказка», «Залік»): %1.").arg(s.withoutTasks);
    if (!s.leftOut.empty()) lines << QStringLiteral("Не враховано файлів: %1.").arg(s.leftOut.size());
    // The empty string makes a blank line between the facts about the runs and the figures of the
    // test. Alpha and the standard error may be missing and then print as a dash; the mean and the
    // deviation always have a value.
    lines << QString::fromStdString(itemGroupsText(a)) << QString::fromUtf8(kItemScoresNote) << QString()
          << QStringLiteral("Середній результат: %1 бала").arg(figureText(t.mean, kPlaces))
          << QStringLiteral("Стандартне відхилення: %1").arg(figureText(t.sd, kPlaces))
          << QStringLiteral("Альфа Кронбаха: %1").arg(figure(t.alpha))
          << QStringLiteral("Стандартна похибка вимірювання: %1").arg(figure(t.sem));
    // The exact complement of the filter in scatterOf: each task is either a point or in this
    // list. Change both conditions together.
    QStringList unplaced;
    for (const TaskFigures& f : a.tasks)
        if (!f.facility || !f.discrimination) unplaced << QString::number(f.task);
    if (!unplaced.isEmpty())
        lines << QString()
              << QStringLiteral("Без точки на діаграмі (за завдання не пропонували балів): %1.")
                     .arg(unplaced.join(QStringLiteral(", ")));
    return lines.join(QLatin1Char('\n'));
}

QString ItemAnalysisPage::notesText() const {
    return QStringLiteral("Легкість — частка набраних балів; розрізнення — легкість у сильнішій групі мінус "
                          "у слабшій; кор. з рештою — кореляція балів завдання з рештою тесту. ") +
           QString::fromUtf8(kItemFlagsNote);
}

void ItemAnalysisPage::fillTable() {
    const std::vector<TaskFigures>& tasks = m_content.stored.analysis.tasks;
    const std::vector<std::string>& captions = m_content.stored.captions;
    // Rows are measured once the table is full, not at every cell put in.
    QHeaderView* rows = m_table->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Drops the cells but keeps the header items, which carry the tool tips and the bold font.
    m_table->clearContents();
    m_table->setRowCount(static_cast<int>(tasks.size()));
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const TaskFigures& f = tasks[i];
        // There may be fewer captions than tasks; the tasks beyond them get a blank format cell.
        const QString caption = i < captions.size() ? fromCp(captions[i]) : QString();
        // The order must be that of the column constants, since the loop below uses the index as
        // the column.
        const QString cells[ColumnCount] = {QString::number(f.task),
                                            caption,
                                            QString::number(f.maxPoints),
                                            figureText(f.meanPoints, kPlaces),
                                            figure(f.facility),
                                            figure(f.discrimination),
                                            figure(f.pointBiserial),
                                            flagWords(f.flags),
                                            optionCounts(f).join(QStringLiteral("; "))};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            const bool figureColumn = c != FormatColumn && c != FlagsColumn && c != OptionsColumn;
            item->setTextAlignment((figureColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            // The table takes ownership of the item, so it is not deleted here.
            m_table->setItem(static_cast<int>(i), c, item);
        }
        if (!f.flags.empty())
            m_table->item(static_cast<int>(i), FlagsColumn)
                ->setBackground(tint(flagColour(f.flags, m_content.colours)));
    }
    // The widths are set while the row heights are still fixed. The options column takes what is
    // left, and that width decides how its text wraps, so rows measured earlier would come out
    // wrong.
    fitColumns();
    rows->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void ItemAnalysisPage::fitColumns() {
    // Measured here with the fonts drawn: the header's own measure leaves bold captions short.
    const QFontMetrics text(m_table->font());
    // applyFonts gives all header items the same font, so the first one stands for the whole
    // header.
    const QFontMetrics caption(m_table->horizontalHeaderItem(0)->font());
    // Two average letters of slack: with letters 6 pixels wide, a text of 50 pixels gets a column
    // of 62.
    const int margin = 2 * text.averageCharWidth();
    // Stops before the options column, which stretches over the rest. That column must stay the
    // last, or the ones after it would never be fitted.
    for (int c = 0; c < OptionsColumn; ++c) {
        int width = caption.horizontalAdvance(m_table->horizontalHeaderItem(c)->text());
        // Every row must already have an item in each of these columns, as fillTable leaves it;
        // with no rows only the captions count.
        for (int r = 0; r < m_table->rowCount(); ++r)
            for (const QString& line : m_table->item(r, c)->text().split(QLatin1Char('\n')))
                width = std::max(width, text.horizontalAdvance(line));
        m_table->setColumnWidth(c, width + margin);
    }
}

void ItemAnalysisPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    shareHeight();
}

void ItemAnalysisPage::shareHeight() {
    // The scatter takes the larger share until the teacher moves the line.
    if (m_splitMoved) return;
    const int total = std::max(1, m_splitter->height());
    // A height of 500 is split into 300 and 200. With 501 the integer divisions give the same
    // pair, and the splitter hands out the odd pixel itself.
    m_splitter->setSizes({total * kTopStretch / (kTopStretch + kTableStretch),
                          total * kTableStretch / (kTopStretch + kTableStretch)});
}

void ItemAnalysisPage::setTextScale(double scale) {
    // Zero, a negative value or a NaN falls back to 1, since each of them fails the comparison.
    m_textScale = scale > 0 ? scale : 1.0;
    m_chart->setTextScale(m_textScale);
    QHeaderView* rows = m_table->verticalHeader();
    // As in fillTable, the rows are measured once, after both the new fonts and the new widths are
    // in place.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    applyFonts();
    fitColumns();
    rows->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void ItemAnalysisPage::applyFonts() {
    // The scale only enlarges: at 1.5 a base of 8 gives 12 points, while at 0.5 the computed 4 is
    // raised back to 8.
    const auto points = [this](int base) {
        return std::max(base, static_cast<int>(std::lround(base * m_textScale)));
    };
    const QFont text = fonts::toQFont(kFamily, points(kTextPoints));
    m_summary->setFont(text);
    m_notes->setFont(text);
    m_table->setFont(text);
    // On the header items, so that the header measures the letters it draws.
    const QFont bold = fonts::toQFont(kFamily, points(kTextPoints), true);
    for (int c = 0; c < ColumnCount; ++c)
        m_table->horizontalHeaderItem(c)->setFont(bold);
    m_message->setFont(fonts::toQFont(kFamily, points(kMessagePoints), true));
}

namespace {

/// The cells of the printed table, the header first; options on one line each.
std::vector<std::vector<QString>> printedCells(const QTableWidget& table) {
    // Row 0 is the header, so the row at index r belongs to task r - 1 of the analysis; renderTo
    // relies on this shift.
    std::vector<std::vector<QString>> rows(1);
    for (int c = 0; c < table.columnCount(); ++c)
        rows[0].push_back(table.horizontalHeaderItem(c)->text());
    for (int r = 0; r < table.rowCount(); ++r) {
        std::vector<QString> row;
        for (int c = 0; c < table.columnCount(); ++c)
            row.push_back(table.item(r, c) ? table.item(r, c)->text() : QString());
        rows.push_back(std::move(row));
    }
    return rows;
}

/// Lays the table out at `points` within `area`: every column as wide as its widest cell except
/// the last, which takes the rest and wraps.
PrintedTable layOut(const std::vector<std::vector<QString>>& cells, const QRectF& area, qreal points,
                    QPaintDevice* device) {
    PrintedTable t;
    // The size given here is only a start: the next line replaces it with `points`, which may be a
    // half size.
    t.font = fonts::toQFont(kFamily, kTextPoints);
    t.font.setPointSizeF(points);
    t.bold = t.font;
    t.bold.setBold(true);
    // Measured for the device that is painted on, because the same point size covers a different
    // number of units on a printer than on the screen.
    const QFontMetricsF fm(t.font, device), fmBold(t.bold, device);
    t.padding = fm.height() * kCellPadding;
    // Needs at least one row; printedCells always supplies the header.
    const std::size_t columns = cells.front().size();
    t.widths.assign(columns, 0);
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c + 1 < columns; ++c) {
            qreal w = 0;
            for (const QString& line : cells[r][c].split(QLatin1Char('\n')))
                w = std::max(w, (r == 0 ? fmBold : fm).horizontalAdvance(line));
            // Two of the three paddings are the cell's sides and the third is the slack: with a
            // line height of 10 the padding is 3, so 9 is added to the widest line.
            t.widths[c] = std::max(t.widths[c], w + 3 * t.padding); // a little slack: no wrap by rounding
        }
    qreal fixed = 0;
    for (std::size_t c = 0; c + 1 < columns; ++c)
        fixed += t.widths[c];
    // May come out negative when the other columns already exceed the area; the next test catches
    // that too.
    t.widths.back() = area.width() - fixed;
    // Below 14 average letters the options would wrap into a very tall strip. The layout is given
    // up with no heights, and the caller goes on to a smaller size while there is one.
    if (t.widths.back() < fm.averageCharWidth() * 14) return t;
    qreal total = 0;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        qreal h = 0;
        for (std::size_t c = 0; c < columns; ++c) {
            // The width is the cell less its padding on both sides, the same as renderTo draws in,
            // so the lines break at the same places. The height of 1e6 stands for no limit.
            const QRectF box = (r == 0 ? fmBold : fm)
                                   .boundingRect(QRectF(0, 0, t.widths[c] - 2 * t.padding, 1e6),
                                                 Qt::TextWordWrap, cells[r][c]);
            h = std::max(h, box.height());
        }
        t.heights.push_back(h + 2 * t.padding);
        total += t.heights.back();
    }
    // Heights are complete even when the sum is too large, so the caller can still draw the rows
    // that have room.
    t.fits = total <= area.height();
    return t;
}

} // namespace

// Draws within one area and starts no new page. The size of the printed letters does not depend on
// the text scale of the screen.
void ItemAnalysisPage::renderTo(QPainter& painter, const QRectF& area) const {
    painter.save();
    QPaintDevice* device = painter.device();
    if (!showsFigures()) {
        QFont font = fonts::toQFont(kFamily, kMessagePoints, true);
        font.setPointSizeF(kMessagePoints + 2);
        painter.setFont(font);
        painter.setPen(kMessageColour);
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, tooFewText(m_content));
        // This path returns early, so it needs its own restore to match the save above.
        painter.restore();
        return;
    }
    // For an area 1000 wide the left column takes 400, the gap 15 and the table the remaining 585.
    const qreal gap = area.width() * kPrintGapShare;
    const QRectF left(area.left(), area.top(), area.width() * kPrintLeftShare, area.height());
    const QRectF right(left.right() + gap, area.top(), area.right() - left.right() - gap, area.height());

    const QRectF chart(left.left(), left.top(), left.width(), left.height() * kPrintChartShare);
    m_chart->renderTo(painter, chart);
    QFont notes = fonts::toQFont(kFamily, kTextPoints);
    notes.setPointSizeF(kNotesPoints);
    painter.setFont(notes);
    painter.setPen(kTextColour);
    // One line of the notes' font is left free between the scatter and the text below it.
    const qreal line = QFontMetricsF(notes, device).height();
    painter.drawText(
        QRectF(left.left(), chart.bottom() + line, left.width(), left.bottom() - chart.bottom() - line),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, summaryText() + "\n\n" + notesText());

    // The largest letters at which the whole table fits the column.
    const std::vector<std::vector<QString>> cells = printedCells(*m_table);
    PrintedTable t;
    // Tries 9, 8.5 and so on down to 5, nine sizes at most; halves are exact in binary, so 5
    // itself is reached. If none fits, `t` keeps the layout at 5 points and the rows below are cut
    // at the bottom.
    for (qreal points = kPrintPoints; points >= kSmallestPrintPoints; points -= kPrintPointsStep) {
        t = layOut(cells, right, points, device);
        if (t.fits) break;
    }
    const std::vector<TaskFigures>& tasks = m_content.stored.analysis.tasks;
    qreal y = right.top();
    // The second condition covers a layout given up on its widths, which has cells but no heights.
    for (std::size_t r = 0; r < cells.size() && r < t.heights.size(); ++r) {
        qreal x = right.left();
        // The last row that has room is shortened to the column's bottom; for the next one nothing
        // is left and the loop ends.
        const qreal h = std::min(t.heights[r], right.bottom() - y);
        if (h <= 0) break;
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            const QRectF cell(x, y, t.widths[c], h);
            // The ground is filled first, then the border and the text are drawn over it; in
            // another order the fill would cover them.
            if (r == 0)
                painter.fillRect(cell, kHeaderBackground);
            else if (c == FlagsColumn && !tasks[r - 1].flags.empty())
                painter.fillRect(cell, tint(flagColour(tasks[r - 1].flags, m_content.colours)));
            // Width 0 makes a cosmetic pen, one device pixel wide whatever the painter's scaling.
            painter.setPen(QPen(kGridColour, 0));
            painter.drawRect(cell);
            painter.setPen(kTextColour);
            painter.setFont(r == 0 ? t.bold : t.font);
            // Only task rows align figures to the right; header cells are left-aligned in every
            // column.
            const bool figureColumn = r > 0 && c != FormatColumn && c != FlagsColumn && c != OptionsColumn;
            painter.drawText(cell.adjusted(t.padding, t.padding, -t.padding, -t.padding),
                             (figureColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop |
                                 Qt::TextWordWrap,
                             cells[r][c]);
            x += t.widths[c];
        }
        y += h;
    }
    painter.restore();
}

} // namespace znannia
