#pragma once
// The monitoring window: the charts of a test's monitoring file for the teacher. Its pages are
// the average result per task ("Результат"), each pupil's grade ("Досягнення"), the share of
// pupils per grade band ("Успішність") and which tasks worked, from the test's stored runs
// ("Аналіз завдань"), one page shown at a time and chosen from the menu "Діаграми"; for one
// stored run only its result per task. The menu "Команди" and the keys F1
// and F2 change the bars per page of the shown bar chart (as do the arrow buttons in its upper
// corners), and print the shown chart. The pie turns by a degree every 100 ms while it shows.
//
// The pages are a table: each has its menu caption, its view and whether it needs all runs, so a
// further page is one more entry.
#include "platform/Scaling.h"
#include "platform/TickSource.h"
#include "platform/chart/ChartPrinting.h"
#include "results/ItemAnalysis.h"
#include "results/MonitoringData.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenuBar;
class QStackedWidget;
class QToolButton;

namespace znannia {

class BarChartView;
class ItemAnalysisPage;
class PieChartView;

/// What the window is opened with.
struct MonitoringCharts {
    bool allRuns = true;
    MonitoringData data;
    int gradingScale = 12;
    QString testName;                  // the test's name: the printed heading and the PDF's name
    QString runName;                   // one run: its interactive file name
    std::filesystem::path printFolder; // where the PDF goes when there is no printer
    StoredRunsAnalysis items;          // all runs: the item analysis of the stored runs
    QString itemsError;                // why the analysis could not be made (the test unreadable)
};

class MonitoringWindow : public QWidget {
    Q_OBJECT

  public:
    struct Options {
        /// The pie's turning; the window's own Qt timer when null.
        TickSource* ticks = nullptr;
        /// Tells the teacher how printing went (UTF-8 text); a message box when empty.
        std::function<void(const QString&)> showMessage;
        /// False: "Друк" writes the PDF file even when a printer is there.
        bool printerAllowed = true;
    };

    enum class Page { Result, Achievement, Success, Analysis };
    enum class Arrow { Fewer, More };

    static constexpr int kPieTurnMs = 100;
    static constexpr double kPieTurnDegrees = 1.0;
    static constexpr int kResultBarsPerPage = 12;
    /// The item analysis needs more room than the charts: shown, it widens the window to at
    /// least this (design units, times the scale factors), within the desktop.
    static constexpr int kAnalysisWidth = 720;
    static constexpr int kAnalysisHeight = 540;

    explicit MonitoringWindow(QWidget* parent = nullptr);
    MonitoringWindow(QWidget* parent, Options options);
    ~MonitoringWindow() override;

    /// Fills the charts and shows the window with the result chart alone, 400 x 300 times the
    /// scale, centred on `desktop`.
    void present(const MonitoringCharts& charts, const ScaleFactors& scale, const QRect& desktop);

    /// Shows one page alone (pages that need all runs are refused for one run).
    void showPage(Page page);
    Page page() const { return m_page; }

    /// "Зменшити" (F1) and "Збільшити" (F2): on the shown bar chart, zoom undone, one bar more or
    /// fewer per page, within 2..40.
    void moreBars();
    void fewerBars();
    /// "Друк": the shown chart on the default printer, or into the PDF file.
    void print();
    /// Where "Друк" puts the pages when there is no printer.
    std::filesystem::path pdfPath() const;

    BarChartView& resultChart() { return *m_result; }
    BarChartView& achievementChart() { return *m_achievement; }
    PieChartView& successChart() { return *m_success; }
    ItemAnalysisPage& analysisPage() { return *m_analysis; }
    QToolButton& arrow(Page page, Arrow which);
    QAction& pageAction(Page page);
    QMenuBar& menuBar() { return *m_menuBar; }
    const MonitoringCharts& charts() const { return m_charts; }

  protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct ChartPage {
        Page page;
        QString caption;
        QWidget* view;
        BarChartView* bars; // the page's bar chart, or null
        PrintableChart* printable;
        bool allRunsOnly;
        QAction* action = nullptr;
        QToolButton* fewer = nullptr;
        QToolButton* more = nullptr;
    };

    void createPages();
    void createMenus();
    void addArrows(ChartPage& page);
    void placeArrows(const ChartPage& page);
    void changeBars(BarChartView& chart, int by);
    void turnPie();
    void makeRoomForAnalysis();
    void fillCharts();
    ChartPage& entry(Page page);
    const ChartPage& entry(Page page) const;
    void tell(const QString& text);

    Options m_options;
    std::unique_ptr<TickSource> m_ownTicks;
    MonitoringCharts m_charts;
    ScaleFactors m_scale;
    QRect m_desktop;
    std::vector<ChartPage> m_pages;
    Page m_page = Page::Result;
    QMenuBar* m_menuBar = nullptr;
    QStackedWidget* m_stack = nullptr;
    BarChartView* m_result = nullptr;
    BarChartView* m_achievement = nullptr;
    PieChartView* m_success = nullptr;
    ItemAnalysisPage* m_analysis = nullptr;
};

} // namespace znannia
