/*
 * Shows the results of one run or of all stored runs of a test as a stack of chart pages, with
 * menus, bar-count arrows, a turning pie and printing. The constructor builds the pages and menus
 * once; present then stores the data, scale and desktop, refills every page and opens the first
 * one. The table m_pages ties each page to its view, menu entry, arrows and printable chart, and
 * nearly every action goes through it by way of entry. showPage keeps m_page and the stack in step
 * and runs the tick source while the pie is on show.
 */
#include "MonitoringWindow.h"

#include "platform/Cp1251.h"
#include "platform/chart/BarChartView.h"
#include "platform/chart/PieChartView.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/QtTickSource.h"
#include "results/ui/ItemAnalysisPage.h"

#include <QAction>
#include <QDate>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace znannia {

namespace {

constexpr int kWindowWidth = 400; // design units, times the scale factors
constexpr int kWindowHeight = 300;
// The arrow's size plus its margin, so the right arrow keeps the same 4 units from the edge as the
// left one.
constexpr int kArrowFromRight = 22; // the right arrow's left edge, from the chart's right edge
constexpr int kArrowMargin = 4;
constexpr int kArrowSize = 18;
// Both the base size and the floor of the menu font: at scale 2 it becomes 18, while at 0.8 it
// stays 9 rather than 7.
constexpr int kMenuPoints = 9;

const QColor kResultColour(0, 255, 0);
const QColor kAchievementColour(0, 50, 255);
// Indexed by grade band from the lowest up. The order must match GradeLevel, because
// successContent pairs colour, name and count by the same index.
const std::array<QColor, kGradeLevels> kBandColours{QColor(255, 0, 0), QColor(0, 50, 255),
                                                    QColor(255, 255, 0), QColor(0, 255, 0)};
constexpr int kShadeAlpha = 60; // the item analysis's bands over the plot

QColor shade(QColor colour) {
    colour.setAlpha(kShadeAlpha);
    return colour;
}

/// The item analysis in the window's colours: tasks in the achievement blue, a flagged one in the
/// low band's red; too easy in the high band's green, too hard in the sufficient band's yellow,
/// a likely wrong key in red.
ItemAnalysisColours analysisColours() {
    ItemAnalysisColours c;
    c.point = kAchievementColour;
    c.flaggedPoint = kBandColours[0];
    c.tooEasy = shade(kBandColours[3]);
    c.tooHard = shade(kBandColours[2]);
    c.wrongKey = shade(kBandColours[0]);
    c.weak = shade(kBandColours[1]);
    return c;
}

QString fromCp(const std::string& bytes) {
    // QString::fromStdString reads UTF-8, so CP1251 bytes passed to it directly would come out
    // garbled.
    return QString::fromStdString(cp1251ToUtf8(bytes));
}

/// "Середня успішність: 6,5 бал": one decimal, written with a comma as Ukrainian figures are.
QString averageGradeTitle(double average) {
    // QString::number ignores the user's locale and writes a dot, so the replacement gives a comma
    // on any system.
    return QStringLiteral("Середня успішність: %1 бал")
        .arg(QString::number(average, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')));
}

BarChartContent resultContent(const MonitoringCharts& charts) {
    BarChartContent c;
    c.title = charts.allRuns ? QStringLiteral("Середній результат тесту (%)")
                             : QStringLiteral("Результат тесту (%)");
    c.colour = kResultColour;
    // Tasks are labelled from 1, while the results are indexed from 0.
    for (std::size_t t = 0; t < charts.data.taskResults.size(); ++t) {
        c.labels.append(QString::number(t + 1));
        c.values.push_back(charts.data.taskResults[t]);
    }
    c.axisMaximum = 100;
    return c;
}

BarChartContent achievementContent(const MonitoringCharts& charts) {
    BarChartContent c;
    c.title = QStringLiteral("Досягнення користувачів (в балах)");
    c.colour = kAchievementColour;
    for (const MonitoringRow& row : charts.data.runs) {
        c.labels.append(fromCp(row.pupilName));
        c.values.push_back(row.grade);
    }
    // The axis ends at the test's own grading scale rather than at the best grade, so bar heights
    // show the share of the full mark.
    c.axisMaximum = charts.gradingScale;
    c.axisTitle = averageGradeTitle(charts.data.averageGrade);
    return c;
}

PieChartContent successContent(const MonitoringCharts& charts) {
    PieChartContent c;
    c.title = QStringLiteral("Успішність користувачів");
    for (int band = 0; band < kGradeLevels; ++band)
        c.slices.push_back({fromCp(gradeLevelName(static_cast<GradeLevel>(band))),
                            charts.data.bands[static_cast<std::size_t>(band)],
                            kBandColours[static_cast<std::size_t>(band)]});
    return c;
}

/// Characters a file name cannot hold on the systems a test folder travels between.
QString fileNamePart(QString text) {
    // Control characters are replaced as well as the listed ones, one underscore for each, so
    // "А/Б" becomes "А_Б". Spaces at the ends are cut afterwards.
    for (QChar& c : text)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('_');
    return text.trimmed();
}

} // namespace

MonitoringWindow::MonitoringWindow(QWidget* parent) : MonitoringWindow(parent, Options()) {}

MonitoringWindow::MonitoringWindow(QWidget* parent, Options options)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_options(std::move(options)) {
    // A tick source passed in the options stays the caller's and must outlive this window, since
    // the destructor still calls stop on it. Without one the window makes and owns its own; the
    // rest of the code uses m_options.ticks in both cases.
    if (!m_options.ticks) {
        m_ownTicks = std::make_unique<QtTickSource>();
        m_options.ticks = m_ownTicks.get();
    }
    setWindowTitle(QStringLiteral("Моніторинг"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    // Pages come before menus, because createMenus makes an entry for each element of m_pages and
    // stores the action in it.
    createPages();
    createMenus();
}

void MonitoringWindow::keyPressEvent(QKeyEvent* event) {
    // The keys the menu entries name. While the main window has the keyboard (in kiosk mode it
    // keeps it) its hot keys give them to the charts.
    switch (event->key()) {
    case Qt::Key_F1:
        moreBars();
        return;
    case Qt::Key_F2:
        fewerBars();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

MonitoringWindow::~MonitoringWindow() {
    // The callback given to the ticks holds this window, so it must be stopped before the members
    // go. An owned source is still alive here, as members are destroyed after this body.
    m_options.ticks->stop();
}

void MonitoringWindow::createPages() {
    m_result = new BarChartView(m_stack);
    m_achievement = new BarChartView(m_stack);
    m_success = new PieChartView(m_stack);
    m_analysis = new ItemAnalysisPage(m_stack);
    // The same widget fills several roles: the view in the stack, the bar chart if it is one, and
    // the chart to print. A null bar chart means no arrows, and F1 and F2 do nothing there. The
    // last flag marks the pages that need all runs; present disables them for a single run.
    m_pages = {
        {Page::Result, QStringLiteral("Результат"), m_result, m_result, m_result, false},
        {Page::Achievement, QStringLiteral("Досягнення"), m_achievement, m_achievement, m_achievement, true},
        {Page::Success, QStringLiteral("Успішність"), m_success, nullptr, m_success, true},
        {Page::Analysis, QStringLiteral("Аналіз завдань"), m_analysis, nullptr, m_analysis, true},
    };
    for (ChartPage& p : m_pages) {
        m_stack->addWidget(p.view);
        if (p.bars) addArrows(p);
    }
}

void MonitoringWindow::createMenus() {
    QMenu* charts = m_menuBar->addMenu(QStringLiteral("Діаграми"));
    for (ChartPage& p : m_pages) {
        p.action = charts->addAction(p.caption);
        // The handler captures the page's enum value and not the loop's entry, so it keeps no
        // reference into m_pages.
        const Page page = p.page;
        connect(p.action, &QAction::triggered, this, [this, page] { showPage(page); });
    }
    QMenu* commands = m_menuBar->addMenu(QStringLiteral("Команди"));
    // The captions speak of the size of the bars, not of their number: more bars on a page make
    // each one narrower, so "Зменшити" leads to moreBars and "Збільшити" to fewerBars.
    connect(commands->addAction(QStringLiteral("Зменшити    F1")), &QAction::triggered, this,
            &MonitoringWindow::moreBars);
    connect(commands->addAction(QStringLiteral("Збільшити   F2")), &QAction::triggered, this,
            &MonitoringWindow::fewerBars);
    connect(commands->addAction(QStringLiteral("Друк")), &QAction::triggered, this, &MonitoringWindow::print);
}

void MonitoringWindow::addArrows(ChartPage& p) {
    BarChartView* chart = p.bars;
    // The buttons are children of the chart, so they lie over it and disappear with its page.
    // Their clicks change this very chart, whatever m_page says.
    p.fewer = new QToolButton(chart);
    p.fewer->setArrowType(Qt::LeftArrow);
    p.fewer->setToolTip(QStringLiteral("Менше стовпців на сторінці"));
    connect(p.fewer, &QToolButton::clicked, this, [this, chart] { changeBars(*chart, -1); });
    p.more = new QToolButton(chart);
    p.more->setArrowType(Qt::RightArrow);
    p.more->setToolTip(QStringLiteral("Більше стовпців на сторінці"));
    connect(p.more, &QToolButton::clicked, this, [this, chart] { changeBars(*chart, +1); });
    const Page page = p.page;
    // The plot area moves when the chart lays itself out anew, so the arrows follow this signal
    // instead of a resize of the window.
    connect(chart, &BarChartView::areaChanged, this, [this, page] { placeArrows(entry(page)); });
}

void MonitoringWindow::placeArrows(const ChartPage& p) {
    const QRect area = p.bars->chartArea();
    const int size = m_scale.sm(kArrowSize);
    const int top = area.top() + m_scale.sy(kArrowMargin);
    p.fewer->setGeometry(area.left() + m_scale.sx(kArrowMargin), top, size, size);
    // QRect::right() is the last pixel inside, hence the + 1. For an area 400 wide from 0 at scale
    // 1 the arrow starts at 378 and ends 4 pixels before the edge.
    p.more->setGeometry(area.right() + 1 - m_scale.sx(kArrowFromRight), top, size, size);
    p.fewer->raise();
    p.more->raise();
}

// One search for both the const and the non-const entry. The result is dereferenced unchecked, so
// every Page value asked for must have its row in m_pages; a new enum value needs one in
// createPages.
template <class Pages> auto& pageIn(Pages& pages, MonitoringWindow::Page page) {
    return *std::find_if(pages.begin(), pages.end(), [page](const auto& p) { return p.page == page; });
}

MonitoringWindow::ChartPage& MonitoringWindow::entry(Page page) {
    return pageIn(m_pages, page);
}

const MonitoringWindow::ChartPage& MonitoringWindow::entry(Page page) const {
    return pageIn(m_pages, page);
}

// Valid for pages with a bar chart, Result and Achievement, since addArrows makes the buttons for
// those alone.
QToolButton& MonitoringWindow::arrow(Page page, Arrow which) {
    ChartPage& p = entry(page);
    return which == Arrow::Fewer ? *p.fewer : *p.more;
}

QAction& MonitoringWindow::pageAction(Page page) {
    return *entry(page).action;
}

void MonitoringWindow::present(const MonitoringCharts& charts, const ScaleFactors& scale,
                               const QRect& desktop) {
    // Stored first, because fillCharts, showPage and later printing read these members and not the
    // arguments.
    m_charts = charts;
    m_scale = scale;
    m_desktop = desktop;
    setWindowTitle(charts.allRuns ? QStringLiteral("Моніторинг") : QStringLiteral("Результат тесту"));
    const QSize size(scale.sx(kWindowWidth), scale.sy(kWindowHeight));
    // The size must be set before fillCharts, which works out the number of achievement bars from
    // width(). It also undoes any growth left by the analysis page of an earlier call.
    resize(size);
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(desktop.center());
    move(placed.topLeft());
    // Done before showPage, which refuses a page with a disabled entry. Result does not need all
    // runs, so opening it below succeeds for a single run too.
    for (ChartPage& p : m_pages)
        p.action->setEnabled(charts.allRuns || !p.allRunsOnly);
    fillCharts();
    showPage(Page::Result);
    show();
    raise();
    activateWindow();
}

void MonitoringWindow::fillCharts() {
    const double textScale = m_scale.min;
    // The menus grow with the charts (a menu is a window of its own: it gets the font too).
    const QFont menuFont = fonts::toQFont("Arial", std::max(kMenuPoints, nearest(kMenuPoints * textScale)));
    m_menuBar->setFont(menuFont);
    // Each action of the bar has a menu because createMenus adds nothing but menus there; a plain
    // action put on the bar would make menu() null here.
    for (QAction* top : m_menuBar->actions())
        top->menu()->setFont(menuFont);
    m_result->setTextScale(textScale);
    m_result->setContent(resultContent(m_charts));
    m_result->setBarsPerPage(kResultBarsPerPage);
    m_achievement->setTextScale(textScale);
    m_achievement->setContent(achievementContent(m_charts));
    m_achievement->setBarsPerPage(achievementBarsPerPage(width(), m_charts.data.longestLabel));
    m_success->setTextScale(textScale);
    m_success->setContent(successContent(m_charts));
    m_analysis->setTextScale(textScale);
    // The braces fill ItemAnalysisContent in the order of its fields: analysis, error, colours.
    m_analysis->setContent({m_charts.items, m_charts.itemsError, analysisColours()});
    // The arrows' size and margins depend on m_scale, which can change while a chart's area stays
    // the same, so they are placed here as well as on areaChanged.
    for (const ChartPage& p : m_pages)
        if (p.bars) placeArrows(p);
}

void MonitoringWindow::showPage(Page page) {
    ChartPage& p = entry(page);
    // A disabled page leaves the current one, its ticks and m_page untouched.
    if (!p.action->isEnabled()) return;
    m_page = page;
    m_stack->setCurrentWidget(p.view);
    // The timer is needed for the pie alone, so going to any other page stops it.
    if (page == Page::Success)
        m_options.ticks->start(kPieTurnMs, [this] { turnPie(); });
    else
        m_options.ticks->stop();
    // A message (too few runs) fits the window as it is; the figures need room.
    if (page == Page::Analysis && m_analysis->showsFigures()) makeRoomForAnalysis();
}

void MonitoringWindow::makeRoomForAnalysis() {
    // Taking the larger of each side keeps a window that was already enlarged. If 900 is wanted on
    // a desktop 800 wide, the bound below brings it to 800.
    QSize wanted(std::max(width(), m_scale.sx(kAnalysisWidth)),
                 std::max(height(), m_scale.sy(kAnalysisHeight)));
    if (!m_desktop.isEmpty()) wanted = wanted.boundedTo(m_desktop.size());
    // Without this return a window that is big enough would jump back to the centre whenever the
    // page is chosen.
    if (wanted.width() <= width() && wanted.height() <= height()) return;
    QRect placed(QPoint(0, 0), wanted);
    // With no desktop known the window grows around its own centre; geometry() is read before the
    // resize, while it still tells the old place.
    placed.moveCenter(m_desktop.isEmpty() ? geometry().center() : m_desktop.center());
    resize(wanted);
    move(placed.topLeft());
}

void MonitoringWindow::turnPie() {
    // The angle is kept in the chart, and each tick adds to whatever it holds.
    m_success->setRotation(m_success->rotation() + kPieTurnDegrees);
}

void MonitoringWindow::hideEvent(QHideEvent* event) {
    // Closing the window hides it as well, so the pie does not go on turning unseen. present opens
    // the Result page, so the ticks start again once the pie is chosen.
    m_options.ticks->stop();
    QWidget::hideEvent(event);
}

// The arrows, the keys and the menu all end here. The zoom is dropped first, so the new count
// applies to the whole chart.
void MonitoringWindow::changeBars(BarChartView& chart, int by) {
    chart.resetZoom();
    chart.setBarsPerPage(chart.barsPerPage() + by);
}

void MonitoringWindow::moreBars() {
    if (BarChartView* bars = entry(m_page).bars) changeBars(*bars, +1);
}

void MonitoringWindow::fewerBars() {
    if (BarChartView* bars = entry(m_page).bars) changeBars(*bars, -1);
}

std::filesystem::path MonitoringWindow::pdfPath() const {
    // The name is cleaned as a whole, before the extension and without the folder, whose
    // separators must survive. Test "А/Б", run "Р1" on the first page gives "А_Б - Результат
    // Р1.pdf".
    QString name = m_charts.testName + QStringLiteral(" - ") + entry(m_page).caption;
    if (!m_charts.allRuns) name += QLatin1Char(' ') + m_charts.runName;
    return m_charts.printFolder /
           std::filesystem::path((fileNamePart(name) + QStringLiteral(".pdf")).toStdString());
}

void MonitoringWindow::print() {
    ChartPrintJob job;
    // The visible charts: the stack shows one page at a time.
    for (const ChartPage& p : m_pages)
        if (p.view == m_stack->currentWidget()) job.charts.push_back(p.printable);
    QString heading = m_charts.testName;
    if (!m_charts.allRuns) heading += QStringLiteral(" — ") + m_charts.runName;
    job.heading =
        heading + QStringLiteral(" — ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // The path is named after m_page while the charts come from the stack's current widget; the
    // two agree because showPage sets them together.
    job.pdfPath = pdfPath();
    job.printerAllowed = m_options.printerAllowed;
    const ChartPrintOutcome out = printCharts(job);
    switch (out.where) {
    case PrintedOn::Printer:
        tell(QStringLiteral("Діаграму надіслано на принтер «%1».").arg(out.printerName));
        break;
    case PrintedOn::PdfFile:
        // An empty error beside a PDF is reported as no printer found; otherwise the error itself
        // explains why the chart went to the file.
        tell((out.error.isEmpty() ? QStringLiteral("Принтера не знайдено.") : out.error) +
             QStringLiteral(" Діаграму збережено у файл:\n") + QString::fromStdString(out.pdfPath.string()));
        break;
    case PrintedOn::Nothing:
        tell(QStringLiteral("Діаграму не надруковано. ") + out.error);
        break;
    }
}

void MonitoringWindow::tell(const QString& text) {
    // A handler from the options takes the place of the message box, which is modal and would hold
    // up print until someone closes it.
    if (m_options.showMessage) {
        m_options.showMessage(text);
        return;
    }
    QMessageBox::information(this, windowTitle(), text);
}

} // namespace znannia
