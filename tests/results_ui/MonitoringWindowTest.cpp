// The monitoring window on the offscreen platform: its pages and menus, the bars per page through
// F1, F2 and the arrow buttons with their limits, the arrows staying in place on a resize, the pie
// turning on a fake clock, and "Друк" writing one PDF page per shown chart.
#include "platform_gui/GuiTestApp.h"

#include "content/ContentTestSupport.h"
#include "platform/DataFile.h"
#include "platform/chart/BarChartView.h"
#include "platform/chart/PieChartView.h"
#include "results/ui/MonitoringWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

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
    EXPECT_EQ(menus, (QStringList{"Діаграми", "  Результат", "  Досягнення", "  Успішність", "Команди",
                                  "  Зменшити    F1", "  Збільшити   F2", "  Друк"}));
}

TEST_F(MonitoringWindowTest, OneRunShowsOnlyItsResult) {
    open(chemistryCharts(false, "Y101"));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Результат тесту"));
    EXPECT_EQ(m_window->resultChart().content().title, QStringLiteral("Результат тесту (%)"));
    EXPECT_EQ(m_window->resultChart().shownValues(), (std::vector<int>{0, 100, 100, 66, 100, 50}));
    EXPECT_FALSE(m_window->pageAction(Page::Achievement).isEnabled());
    EXPECT_FALSE(m_window->pageAction(Page::Success).isEnabled());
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
