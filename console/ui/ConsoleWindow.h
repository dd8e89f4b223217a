#pragma once
// The teacher's console window: the class's results in a table that grows as the pupils' machines
// send them, a line of figures for the class, the console's log, and what the console listens on
// and stores into. The teacher chooses the period shown, exports the table to a spreadsheet file
// and changes the settings.
#include "console/ConsoleSettings.h"
#include "console/service/ConsoleService.h"
#include "console/ui/ClassTableModel.h"

#include <QMainWindow>

#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSortFilterProxyModel;
class QTableView;

namespace znannia::console {

class ConsoleWindow : public QMainWindow {
    Q_OBJECT

  public:
    struct Options {
        /// Where the settings are kept (an INI file); nothing is saved when empty.
        QString settingsFile;
        /// The SQLite file used when the settings name none.
        QString defaultDatabase;
        ConsoleService::Options service;
        /// Asks for a file to export to; a file dialog when empty (tests give one).
        std::function<QString(const QString& suggested)> chooseExportFile;
        /// Shows a message; a message box when empty.
        std::function<void(const QString&)> showMessage;
    };

    /// The periods the table can show.
    enum class Period { Today, Week, Month, All };

    ConsoleWindow(const ConsoleSettings& settings, Options options, QWidget* parent = nullptr);
    ~ConsoleWindow() override;

    ConsoleService& service() { return *m_service; }
    ClassTableModel& model() { return m_model; }
    QTableView& table() { return *m_table; }
    const QPlainTextEdit& log() const { return *m_log; }
    QString summaryText() const;
    QString statusText() const;

    void setPeriod(Period period);

    /// Writes the rows shown to a spreadsheet file; false (after telling the teacher) when it
    /// cannot be written.
    bool exportCsv(const QString& file);

    /// Applies new settings: the table's scale, then listening and the database again; saves them.
    void applySettings(const ConsoleSettings& settings);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildWindow();
    void reload();
    void refreshState();
    void refreshSummary();
    void exportClicked();
    void settingsClicked();
    void message(const QString& text);
    std::string periodStart() const;

    Options m_options;
    ConsoleService* m_service = nullptr;
    ClassTableModel m_model;
    QSortFilterProxyModel* m_sorted = nullptr;
    QTableView* m_table = nullptr;
    QComboBox* m_period = nullptr;
    QLabel* m_problem = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_status = nullptr;
    QPlainTextEdit* m_log = nullptr;
};

} // namespace znannia::console
