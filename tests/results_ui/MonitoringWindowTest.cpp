// The monitoring window on the offscreen platform: its pages and menus, the bars per page through
// F1, F2 and the arrow buttons with their limits, the arrows staying in place on a resize, the pie
// turning on a fake clock, "Друк" writing one PDF page per shown chart, and the item analysis of
// the worked example's stored runs: its table and scatter read back against AnalyseItems.
#include "platform_gui/GuiTestApp.h"

#include "content/ContentTestSupport.h"
#include "platform/DataFile.h"
#include "platform/chart/BarChartView.h"
#include "platform/chart/PieChartView.h"
#include "platform/chart/ScatterChartView.h"
#include "platform/gui/Fonts.h"
#include "results/ExampleStoredRuns.h"
#include "results/ui/ItemAnalysisPage.h"
#include "results/ui/MonitoringWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace znannia {
namespace {

namespace fs = std::filesystem;
using Page = MonitoringWindow::Page;
using Arrow = MonitoringWindow::Arrow;

/// The chemistry fixture summed as the program sums it: six tasks worth 1, 3, 1, 3, 4, 4 points,
/// Y103's interactive file deleted.
MonitoringCharts chemistryCharts(bool allRuns = true, const std::string& review = "") {
    static const auto table = [] {
        auto t = std::make_unique<TaskTable>();
        const int points[] = {1, 3, 1, 3, 4, 4};
        for (int i = 0; i < 6; ++i)
            t->slots[static_cast<std::size_t>(i + 1)].points = points[i];
        return t;
    }();
    const auto bytes = readFileBytes(fs::path(ZNANNIA_TEST_DATA) / "results" / "chemistry.dm");
    EXPECT_TRUE(bytes);
    MonitoringCharts charts;
    charts.allRuns = allRuns;
    charts.data = summarizeMonitoring(*bytes, *table, TestSettings{}, 6,
                                      {"Y100", "Y101", "Y102", "Y104", "Y105"}, allRuns, review);
    charts.testName = QStringLiteral("Хімія");
    charts.runName = QString::fromStdString(review);
    return charts;
}

/// Pages of the PDF, counted by their page objects.
int pdfPages(const fs::path& path) {
    const auto bytes = readFileBytes(path);
    if (!bytes) return -1;
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes->begin(), bytes->end(), page), {}));
}

class MonitoringWindowTest : public testing::Test {
  protected:
    MonitoringWindowTest() : m_folder("monitoring-window") {
        test::guiApp();
        MonitoringWindow::Options options;
        options.ticks = &m_clock;
        options.showMessage = [this](const QString& text) { m_messages.push_back(text); };
        options.printerAllowed = false;
        m_window = std::make_unique<MonitoringWindow>(nullptr, options);
    }

    void open(MonitoringCharts charts, const ScaleFactors& scale = {}) {
        charts.printFolder = m_folder.path();
        m_window->present(charts, scale, QRect(0, 0, 1024, 768));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    /// Chooses a menu entry by its caption, as the teacher does.
    void choose(const QString& menu, const QString& entry) {
        for (QAction* top : m_window->menuBar().actions()) {
            if (top->text() != menu) continue;
            for (QAction* a : top->menu()->actions())
                if (a->text() == entry) {
                    ASSERT_TRUE(a->isEnabled()) << entry.toStdString();
                    a->trigger();
                    return;
                }
        }
        FAIL() << "no entry " << entry.toStdString();
    }

    void press(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(m_window.get(), key);
    }

    testsupport::TempFolder m_folder;
    ManualTickSource m_clock;
    std::vector<QString> m_messages;
    std::unique_ptr<MonitoringWindow> m_window;
};

TEST_F(MonitoringWindowTest, OpensOnTheResultChartAlone) {
    open(chemistryCharts(), {1.25, 1.25, 1.25});
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Моніторинг"));
    EXPECT_EQ(m_window->size(), QSize(500, 375));
    EXPECT_NEAR(m_window->geometry().center().x(), 512, 2);
    EXPECT_NEAR(m_window->geometry().center().y(), 384, 2);
    EXPECT_TRUE(m_window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(m_window->page(), Page::Result);
    EXPECT_TRUE(m_window->resultChart().isVisible());
    EXPECT_FALSE(m_window->achievementChart().isVisible());
    EXPECT_FALSE(m_window->successChart().isVisible());

    const BarChartContent& result = m_window->resultChart().content();
    EXPECT_EQ(result.title, QStringLiteral("Середній результат тесту (%)"));
    EXPECT_EQ(result.colour, QColor(0, 255, 0));
    EXPECT_EQ(result.axisMaximum, 100);
    EXPECT_EQ(m_window->resultChart().barsPerPage(), 12);
    EXPECT_EQ(m_window->resultChart().shownLabels(), (QStringList{"1", "2", "3", "4", "5", "6"}));

    // The achievement chart: a page as wide as the window holds for the longest name (18
    // characters): 500 / 180 bars.
    const BarChartContent& achievement = m_window->achievementChart().content();
    EXPECT_EQ(achievement.title, QStringLiteral("Досягнення користувачів (в балах)"));
    EXPECT_EQ(achievement.colour, QColor(0, 50, 255));
    EXPECT_EQ(achievement.axisMaximum, 12);
    EXPECT_EQ(m_window->achievementChart().barsPerPage(), 2);
    EXPECT_EQ(m_window->successChart().content().title, QStringLiteral("Успішність користувачів"));

    // The menus as the teacher reads them.
    QStringList menus;
    for (QAction* a : m_window->menuBar().actions()) {
        menus << a->text();
        for (QAction* entry : a->menu()->actions())
            menus << "  " + entry->text();
    }
    EXPECT_EQ(menus,
              (QStringList{"Діаграми", "  Результат", "  Досягнення", "  Успішність", "  Аналіз завдань",
                           "Команди", "  Зменшити    F1", "  Збільшити   F2", "  Друк"}));
}

TEST_F(MonitoringWindowTest, OneRunShowsOnlyItsResult) {
    open(chemistryCharts(false, "Y101"));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Результат тесту"));
    EXPECT_EQ(m_window->resultChart().content().title, QStringLiteral("Результат тесту (%)"));
    EXPECT_EQ(m_window->resultChart().shownValues(), (std::vector<int>{0, 100, 100, 66, 100, 50}));
    EXPECT_FALSE(m_window->pageAction(Page::Achievement).isEnabled());
    EXPECT_FALSE(m_window->pageAction(Page::Success).isEnabled());
    EXPECT_FALSE(m_window->pageAction(Page::Analysis).isEnabled());
    m_window->showPage(Page::Success);
    EXPECT_EQ(m_window->page(), Page::Result);

    // Opened again for all runs, every page is there again.
    open(chemistryCharts());
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Моніторинг"));
    choose("Діаграми", "Успішність");
    EXPECT_EQ(m_window->page(), Page::Success);
}

TEST_F(MonitoringWindowTest, BarsPerPageKeepWithinTwoAndForty) {
    open(chemistryCharts());
    BarChartView& result = m_window->resultChart();
    press(Qt::Key_F1, 50);
    EXPECT_EQ(result.barsPerPage(), 40);
    press(Qt::Key_F2, 50);
    EXPECT_EQ(result.barsPerPage(), 2);
    // Two tasks a page: the scroll bar moves the page along the six.
    EXPECT_EQ(result.shownLabels(), (QStringList{"1", "2"}));
    result.setFirstBar(10);
    EXPECT_EQ(result.shownLabels(), (QStringList{"5", "6"}));

    choose("Команди", "Зменшити    F1");
    EXPECT_EQ(result.barsPerPage(), 3);
    choose("Команди", "Збільшити   F2");
    EXPECT_EQ(result.barsPerPage(), 2);

    // The arrows act on their own chart: right more, left fewer, within the same limits.
    choose("Діаграми", "Досягнення");
    BarChartView& achievement = m_window->achievementChart();
    QToolButton& more = m_window->arrow(Page::Achievement, Arrow::More);
    QToolButton& fewer = m_window->arrow(Page::Achievement, Arrow::Fewer);
    ASSERT_TRUE(more.isVisible());
    for (int i = 0; i < 45; ++i)
        QTest::mouseClick(&more, Qt::LeftButton);
    EXPECT_EQ(achievement.barsPerPage(), 40);
    QTest::mouseClick(&fewer, Qt::LeftButton);
    EXPECT_EQ(achievement.barsPerPage(), 39);
    EXPECT_EQ(result.barsPerPage(), 2);
    // F1 acts on the shown chart only; on the pie it does nothing.
    press(Qt::Key_F2);
    EXPECT_EQ(achievement.barsPerPage(), 38);
    EXPECT_EQ(result.barsPerPage(), 2);
    choose("Діаграми", "Успішність");
    press(Qt::Key_F1);
    EXPECT_EQ(achievement.barsPerPage(), 38);
}

TEST_F(MonitoringWindowTest, AChangeOfBarsUndoesTheZoom) {
    open(chemistryCharts());
    BarChartView& result = m_window->resultChart();
    // A rectangle dragged over the chart zooms into it.
    const QRect area = result.chartArea();
    QWidget* canvas = result.childAt(area.center());
    ASSERT_NE(canvas, nullptr);
    QTest::mousePress(canvas, Qt::LeftButton, {}, canvas->mapFrom(&result, area.center() - QPoint(60, 0)));
    QTest::mouseMove(canvas, canvas->mapFrom(&result, area.center() + QPoint(60, 20)));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, canvas->mapFrom(&result, area.center() + QPoint(60, 20)));
    ASSERT_TRUE(result.zoomed());
    press(Qt::Key_F1);
    EXPECT_FALSE(result.zoomed());
    EXPECT_EQ(result.barsPerPage(), 13);
}

TEST_F(MonitoringWindowTest, ArrowsKeepTheirPlaceOnAResize) {
    open(chemistryCharts());
    BarChartView& result = m_window->resultChart();
    for (const QSize size : {QSize(400, 300), QSize(900, 500), QSize(320, 260)}) {
        m_window->resize(size);
        QTest::qWait(1);
        const QRect chart = result.chartArea();
        const QRect more = m_window->arrow(Page::Result, Arrow::More).geometry();
        const QRect fewer = m_window->arrow(Page::Result, Arrow::Fewer).geometry();
        EXPECT_EQ(chart.right() + 1 - more.left(), 22) << size.width();
        EXPECT_EQ(more.top(), fewer.top());
        EXPECT_LT(fewer.left(), 10);
    }
}

TEST_F(MonitoringWindowTest, ThePieTurnsADegreeEveryTenthOfASecondWhileShown) {
    open(chemistryCharts());
    PieChartView& pie = m_window->successChart();
    // Five runs: two high grades, one in each other band; the biggest slice is pulled out.
    EXPECT_EQ(pie.shownLabels(),
              (QStringList{"Низький 20%", "Середній 20%", "Достатній 20%", "Високий 40%"}));
    EXPECT_EQ(pie.pulledOutSlice(), 3);
    EXPECT_EQ(pie.content().slices[1].colour, QColor(0, 50, 255));

    m_clock.advance(1000); // not shown: it stays
    EXPECT_DOUBLE_EQ(pie.rotation(), 0);
    choose("Діаграми", "Успішність");
    m_clock.advance(1000);
    EXPECT_DOUBLE_EQ(pie.rotation(), 10);
    m_clock.advance(250);
    EXPECT_DOUBLE_EQ(pie.rotation(), 12);
    choose("Діаграми", "Результат");
    EXPECT_FALSE(m_clock.active());
    choose("Діаграми", "Успішність");
    m_window->close();
    EXPECT_FALSE(m_clock.active());
    EXPECT_DOUBLE_EQ(pie.rotation(), 12);
}

TEST_F(MonitoringWindowTest, PrintingWithoutAPrinterWritesOnePdfPagePerShownChart) {
    open(chemistryCharts());
    choose("Команди", "Друк");
    const fs::path result = m_folder.path() / "Хімія - Результат.pdf";
    EXPECT_EQ(m_window->pdfPath(), result);
    EXPECT_EQ(pdfPages(result), 1);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].indexOf(QString::fromStdString(result.string())), -1)
        << m_messages[0].toStdString();

    choose("Діаграми", "Успішність");
    choose("Команди", "Друк");
    EXPECT_EQ(pdfPages(m_folder.path() / "Хімія - Успішність.pdf"), 1);

    // One run's chart is named after the run too.
    open(chemistryCharts(false, "Y101"));
    m_window->print();
    EXPECT_EQ(pdfPages(m_folder.path() / "Хімія - Результат Y101.pdf"), 1);
}

TEST_F(MonitoringWindowTest, APdfThatCannotBeWrittenIsReported) {
    MonitoringCharts charts = chemistryCharts();
    open(charts);
    // The folder is gone (the test folder was removed while the window was open).
    fs::remove_all(m_folder.path());
    m_window->print();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("Діаграму не надруковано.")))
        << m_messages[0].toStdString();
}

TEST_F(MonitoringWindowTest, NoKeptRunLeavesTheOtherChartsEmpty) {
    MonitoringCharts charts = chemistryCharts();
    charts.data = MonitoringData{};
    charts.data.taskResults = {0, 0, 0};
    open(charts);
    EXPECT_EQ(m_window->resultChart().shownValues(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(m_window->achievementChart().barCount(), 0);
    EXPECT_EQ(m_window->achievementChart().content().axisTitle,
              QStringLiteral("Середня успішність: 0,0 бал"));
    EXPECT_TRUE(m_window->successChart().shownLabels().isEmpty());
    EXPECT_EQ(m_window->successChart().pulledOutSlice(), -1);
}

} // namespace
} // namespace znannia

namespace znannia {
namespace {

using namespace testsupport;

/// The worked example's test (composed from tests/data/tools/analysis.txt) with the first `runs`
/// of its stored Control work runs, the Hint run X500 and `extra` files of other names.
class AnalysisFolder {
  public:
    explicit AnalysisFolder(int runs, const std::map<std::string, std::string>& extra = {})
        : m_folder("monitoring-analysis") {
        for (const char* name : {"test.txt", "Config.ini"})
            fs::copy_file(fs::path(ZNANNIA_TEST_DATA) / "results" / "analysis" / name, m_folder / name);
        for (int r = 0; r < runs; ++r)
            writeFile(m_folder / (exampleRunName(r) + ".rez"), exampleRunFile(r));
        writeFile(m_folder / "X500.rez", exampleHintRunFile());
        for (const auto& [name, bytes] : extra)
            writeFile(m_folder / name, bytes);
        Random order;
        order.pin(5);
        const LoadResult load = LoadTestFile(m_folder / "test.txt", InstallSettings{}, *m_table, order);
        EXPECT_EQ(load.taskCount(), kExampleTasks);
    }

    const fs::path& path() const { return m_folder.path(); }
    const TaskTable& table() const { return *m_table; }

    /// What the window is opened with for the folder, as the program gathers it.
    MonitoringCharts charts() const {
        MonitoringCharts c = chemistryCharts();
        c.items = AnalyseStoredRuns(path(), table(), TestSettings{}, kExampleTasks);
        return c;
    }

  private:
    TempFolder m_folder;
    std::unique_ptr<TaskTable> m_table = std::make_unique<TaskTable>();
};

QString figureOrDash(std::optional<double> value) {
    return value ? figureText(*value, 2) : QStringLiteral("—");
}

QString cellText(const QTableWidget& table, int row, int column) {
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text() : QString();
}

using Column = ItemAnalysisPage::Column;

} // namespace

// Through the menu, the page shows the figures AnalyseItems gives for the stored runs, which are
// those of the worked example, worked by hand in the documentation.
TEST_F(MonitoringWindowTest, TheAnalysisPageShowsTheFiguresOfTheStoredRuns) {
    const AnalysisFolder folder(kExampleRuns);
    open(folder.charts());
    choose("Діаграми", "Аналіз завдань");
    EXPECT_EQ(m_window->page(), Page::Analysis);
    ItemAnalysisPage& page = m_window->analysisPage();
    ASSERT_TRUE(page.isVisible());
    ASSERT_TRUE(page.showsFigures());

    const ItemAnalysis expected = AnalyseItems(
        itemAnalysisInput(ReadStoredRuns(folder.path(), folder.table(), TestSettings{}, kExampleTasks),
                          folder.table(), kExampleTasks)
            .input);
    const QTableWidget& table = page.table();
    ASSERT_EQ(table.rowCount(), kExampleTasks);
    for (int t = 0; t < kExampleTasks; ++t) {
        SCOPED_TRACE(t + 1);
        const TaskFigures& f = expected.tasks[static_cast<std::size_t>(t)];
        EXPECT_EQ(cellText(table, t, Column::TaskColumn), QString::number(t + 1));
        EXPECT_EQ(cellText(table, t, Column::PointsColumn), QString::number(f.maxPoints));
        EXPECT_EQ(cellText(table, t, Column::MeanColumn), figureText(f.meanPoints, 2));
        EXPECT_EQ(cellText(table, t, Column::FacilityColumn), figureOrDash(f.facility));
        EXPECT_EQ(cellText(table, t, Column::DiscriminationColumn), figureOrDash(f.discrimination));
        EXPECT_EQ(cellText(table, t, Column::PointBiserialColumn), figureOrDash(f.pointBiserial));
    }

    // The worked example's figures as a teacher reads them.
    struct Row {
        const char *format, *facility, *discrimination, *pointBiserial, *flags, *options;
    };
    const Row rows[] = {
        {"Одиничний вибір", "1,00", "0,00", "—", "надто легке",
         "Київ — 10 (ключ); Львів — 0; Одеса — 0; нічого — 0"},
        {"Одиничний вибір", "0,50", "0,60", "0,48", "",
         "Дніпро — 5 (ключ); Дністер — 2; Десна — 3; нічого — 0"},
        {"Множинний вибір-2", "0,55", "0,70", "0,70", "",
         "2 — 7 (ключ); 3 — 4 (ключ); 4 — 6; 9 — 3; нічого — 0"},
        {"Одиничний вибір", "0,40", "−0,40", "−0,53", "хибний ключ?\nслабке",
         "8 — 4 (ключ); 6 — 5; 4 — 1; нічого — 0"},
        {"Пряме введення", "0,40", "0,80", "0,37", "", ""},
    };
    for (int t = 0; t < kExampleTasks; ++t) {
        SCOPED_TRACE(t + 1);
        const Row& r = rows[t];
        EXPECT_EQ(cellText(table, t, Column::FormatColumn), QString::fromUtf8(r.format));
        EXPECT_EQ(cellText(table, t, Column::FacilityColumn), QString::fromUtf8(r.facility));
        EXPECT_EQ(cellText(table, t, Column::DiscriminationColumn), QString::fromUtf8(r.discrimination));
        EXPECT_EQ(cellText(table, t, Column::PointBiserialColumn), QString::fromUtf8(r.pointBiserial));
        EXPECT_EQ(cellText(table, t, Column::FlagsColumn), QString::fromUtf8(r.flags));
        // Each option's count keeps to its text: no-break spaces inside, a line may break after ";".
        EXPECT_EQ(cellText(table, t, Column::OptionsColumn).replace(QChar(0x00A0), QLatin1Char(' ')),
                  QString::fromUtf8(r.options));
    }

    // The test's figures, the groups and the scores as stored.
    const QString summary = page.summary();
    for (const char* part :
         {"Запусків із даними завдань: 10.", "Без даних завдань («Підказка», «Залік»): 1.",
          "верхня й нижня половини запусків за сумою балів, по 5", "ваги вчителя не враховано",
          "Середній результат: 3,40 бала", "Стандартне відхилення: 1,36", "Альфа Кронбаха: 0,29",
          "Стандартна похибка вимірювання: 1,15"})
        EXPECT_TRUE(summary.contains(QString::fromUtf8(part))) << part << "\n" << summary.toStdString();
}

// One point per task at its facility (across) and discrimination (up), labelled with its number,
// over the three bands of the flags.
TEST_F(MonitoringWindowTest, TheScatterHasAPointPerTaskWhereItsFiguresAre) {
    const AnalysisFolder folder(kExampleRuns);
    open(folder.charts());
    choose("Діаграми", "Аналіз завдань");
    const ScatterChartView& chart = m_window->analysisPage().chart();
    const std::vector<TaskFigures>& tasks = m_window->charts().items.analysis.tasks;
    const std::vector<QPointF> points = chart.shownPoints();
    ASSERT_EQ(points.size(), tasks.size());
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        EXPECT_DOUBLE_EQ(points[t].x(), *tasks[t].facility) << t + 1;
        EXPECT_DOUBLE_EQ(points[t].y(), *tasks[t].discrimination) << t + 1;
    }
    EXPECT_EQ(chart.shownLabels(), (QStringList{"1", "2", "3", "4", "5"}));
    // Drawn where the axes put them: task 1 (facility 1) rightmost; tasks 4 and 5 (facility 0,4)
    // one above the other, the wrong key low.
    QTest::qWait(20); // the chart lays itself out in the widened window
    const QPointF one = chart.pointPosition(0), four = chart.pointPosition(3), five = chart.pointPosition(4);
    EXPECT_GT(one.x(), chart.pointPosition(1).x());
    EXPECT_NEAR(four.x(), five.x(), 1.0);
    EXPECT_GT(four.y(), five.y() + 50);
    EXPECT_TRUE(chart.rect().contains(one.toPoint()));
    EXPECT_EQ(chart.legendLabels(), (QStringList{"надто складне", "надто легке", "хибний ключ?"}));
    EXPECT_EQ(chart.axisLabels(Qt::Horizontal).first(), QStringLiteral("0"));
    EXPECT_EQ(chart.axisLabels(Qt::Horizontal).at(9), QStringLiteral("0,9"));
    EXPECT_EQ(chart.axisLabels(Qt::Vertical).first(), QStringLiteral("−1"));
    // Flagged tasks stand out in the low band's red, the others in the achievement blue.
    EXPECT_EQ(chart.content().points[3].colour, QColor(255, 0, 0));
    EXPECT_EQ(chart.content().points[1].colour, QColor(0, 50, 255));

    // Tasks in one place share one label.
    MonitoringCharts same = folder.charts();
    same.items.analysis.tasks[1].facility = 1.0;
    same.items.analysis.tasks[1].discrimination = 0.0;
    open(same);
    choose("Діаграми", "Аналіз завдань");
    EXPECT_EQ(chart.shownPoints().size(), 5u);
    EXPECT_EQ(chart.shownLabels(), (QStringList{"1, 2", "3", "4", "5"}));
}

// "Друк" on the page puts the scatter, the test's figures and the table on one sheet.
TEST_F(MonitoringWindowTest, TheAnalysisPrintsOnOnePdfPage) {
    const AnalysisFolder folder(kExampleRuns);
    open(folder.charts());
    choose("Діаграми", "Аналіз завдань");
    choose("Команди", "Друк");
    const fs::path pdf = m_folder.path() / "Хімія - Аналіз завдань.pdf";
    EXPECT_EQ(m_window->pdfPath(), pdf);
    EXPECT_EQ(pdfPages(pdf), 1);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].indexOf(QString::fromStdString(pdf.string())), -1) << m_messages[0].toStdString();
}

// Too few runs to compare groups: the page says so, names what was left out, and prints the
// message.
TEST_F(MonitoringWindowTest, TooFewRunsForAnAnalysisAreSaidSo) {
    struct Case {
        int runs;
        const char* says;
    };
    const Case cases[] = {
        {0, "Аналізувати нічого: тест ще не має збережених запусків із даними завдань."},
        {1, "Для аналізу завдань замало запусків: збережено лише один запуск"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runs);
        const AnalysisFolder folder(c.runs, {{"b200.rez", "not a stored run"}});
        open(folder.charts());
        choose("Діаграми", "Аналіз завдань");
        ItemAnalysisPage& page = m_window->analysisPage();
        EXPECT_FALSE(page.showsFigures());
        const QString message = page.message();
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.says))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("«Підказка» і «Залік»"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("b200: файл пошкоджено"))) << message.toStdString();
        EXPECT_EQ(m_window->size(), QSize(400, 300)); // a message needs no more room
        m_messages.clear();
        m_window->print();
        EXPECT_EQ(pdfPages(m_folder.path() / "Хімія - Аналіз завдань.pdf"), 1);
    }

    // A test whose tasks cannot be read says that instead.
    MonitoringCharts charts = chemistryCharts();
    charts.itemsError = QStringLiteral("Завдань тесту не вдалося прочитати: Нема даних.");
    open(charts);
    choose("Діаграми", "Аналіз завдань");
    EXPECT_EQ(m_window->analysisPage().message(), charts.itemsError);
}

// The page needs room: shown, it widens the window within the desktop, its letters grown with the
// scale as the charts' are.
TEST_F(MonitoringWindowTest, TheAnalysisPageMakesRoomForItself) {
    const AnalysisFolder folder(kExampleRuns);
    struct Case {
        ScaleFactors scale;
        QSize desktop, expected;
    };
    const Case cases[] = {
        {{1, 1, 1}, {800, 600}, {720, 540}},
        {{2.4, 1.8, 1.8}, {1920, 1080}, {1728, 972}},
        {{1, 1, 1}, {640, 480}, {640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop.width());
        MonitoringCharts charts = folder.charts();
        charts.printFolder = m_folder.path();
        m_window->present(charts, c.scale, QRect(QPoint(0, 0), c.desktop));
        EXPECT_EQ(m_window->size(), QSize(c.scale.sx(400), c.scale.sy(300)));
        choose("Діаграми", "Аналіз завдань");
        EXPECT_EQ(m_window->size(), c.expected);
        EXPECT_NEAR(m_window->geometry().center().x(), c.desktop.width() / 2, 2);
        EXPECT_GE(m_window->analysisPage().table().font().pixelSize(),
                  fonts::toQFont("Arial", static_cast<int>(std::lround(8 * c.scale.min))).pixelSize());
        // Back to a chart, the window keeps its size.
        choose("Діаграми", "Результат");
        EXPECT_EQ(m_window->size(), c.expected);
    }
}

} // namespace znannia
