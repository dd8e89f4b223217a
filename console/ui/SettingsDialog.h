#pragma once
// The console's settings dialog: the port and the addresses it listens to, the grading scale, and
// the database (an SQLite file, or a PostgreSQL server whose password stays in ~/.pgpass).
#include "console/ConsoleSettings.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;

namespace znannia::console {

class SettingsDialog : public QDialog {
    Q_OBJECT

  public:
    SettingsDialog(const ConsoleSettings& settings, const QString& defaultDatabase,
                   QWidget* parent = nullptr);

    /// The settings as the dialog shows them (valid once it was accepted).
    ConsoleSettings settings() const { return m_settings; }

    void accept() override;

  private:
    void fitHeight();

    ConsoleSettings m_settings;
    std::function<void(int)> m_showPage;
    QSpinBox* m_port = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_allow = nullptr;
    QSpinBox* m_scale = nullptr;
    QComboBox* m_driver = nullptr;
    QStackedWidget* m_databasePage = nullptr;
    QLineEdit* m_file = nullptr;
    QLineEdit* m_pgHost = nullptr;
    QSpinBox* m_pgPort = nullptr;
    QLineEdit* m_pgName = nullptr;
    QLineEdit* m_pgUser = nullptr;
    QLineEdit* m_pgOptions = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace znannia::console
