#pragma once
// ItemAnalysisPage: the page "Аналіз завдань" of the monitoring window — which tasks of the test
// worked, from its stored runs. A scatter of every task's facility (across) and discrimination
// (up) over the bands of the flags, the figures of the test (runs, groups, mean, standard
// deviation, alpha, standard error of measurement) and a table of the figures per task with the
// options chosen. The figures are AnalyseItems' as they stand; when the runs are too few to
// compare groups the page says so instead. Printed, the page fits one sheet: the scatter and the
// test's figures on the left, the table on the right.
#include "platform/chart/PrintableChart.h"
#include "results/ItemAnalysis.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QSplitter;
class QStackedWidget;
class QTableWidget;

namespace znannia {

class ScatterChartView;

/// The colours of the page, from the window's scheme.
struct ItemAnalysisColours {
    QColor point;        // a task without flags
    QColor flaggedPoint; // a task with a flag
    QColor tooEasy;      // the bands and the flag cells
    QColor tooHard;
    QColor wrongKey;
    QColor weak; // the flag cell of a weak task
};

/// What the page shows.
struct ItemAnalysisContent {
    StoredRunsAnalysis stored;
    QString error; // why the test's tasks could not be read; shown instead of the figures
    ItemAnalysisColours colours;
};

class ItemAnalysisPage : public QWidget, public PrintableChart {
    Q_OBJECT

  public:
    /// The table's columns.
    enum Column {
        TaskColumn,
        FormatColumn,
        PointsColumn,
        MeanColumn,
        FacilityColumn,
        DiscriminationColumn,
        PointBiserialColumn,
        FlagsColumn,
        OptionsColumn,
        ColumnCount
    };

    explicit ItemAnalysisPage(QWidget* parent = nullptr);
    ~ItemAnalysisPage() override;

    void setContent(ItemAnalysisContent content);
    const ItemAnalysisContent& content() const { return m_content; }

    /// False when the page shows its message instead of the figures.
    bool showsFigures() const;
    QString message() const;
    QString summary() const;
    const QTableWidget& table() const { return *m_table; }
    const ScatterChartView& chart() const { return *m_chart; }

    /// Fonts for a window scale.
    void setTextScale(double scale);

    void renderTo(QPainter& painter, const QRectF& area) const override;
    QString printTitle() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fillTable();
    void fitColumns();
    void shareHeight();
    void applyFonts();
    QString summaryText() const;
    QString notesText() const;

    ItemAnalysisContent m_content;
    double m_textScale = 1.0;
    bool m_splitMoved = false; // the teacher moved the line between the scatter and the table
    QStackedWidget* m_stack = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_figures = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_notes = nullptr;
    QSplitter* m_splitter = nullptr;
    ScatterChartView* m_chart = nullptr;
    QTableWidget* m_table = nullptr;
};

} // namespace znannia
