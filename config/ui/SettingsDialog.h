#pragma once
// SettingsDialog "Установки": the teacher's settings of the open test on four tabs — the work
// mode, control switches and time ("Установки"), grading with weights, guessing and the password
// ("Оцінювання"), the serving order with intervals and linked tasks ("Сортування"), and a fixed
// help text ("Довідка"). The rules live in SettingsForm; the dialog shows the form after every
// change. OK writes config.ini (a failure says so and leaves the old file and the dialog as they
// were) and closes; the close box closes without writing.
#include "config/InstallSettings.h"
#include "config/SettingsForm.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTextEdit;

namespace znannia {

class TaskStrip;

/// What the dialog edits: the open test and its settings.
struct SettingsDialogInput {
    std::string testName;             // the window's caption (UTF-8)
    std::filesystem::path testFolder; // where OK writes config.ini
    TestSettings settings;
    int taskCount = 0;
    std::vector<int> defaultPoints; // the tasks' own points, 1..N (index 0 unused)
    InstallSettings install;
};

/// The dialog's designed size on the screen (its frame) and the size of its client area.
inline constexpr int kSettingsDialogWidth = 350;
inline constexpr int kSettingsDialogHeight = 285;
inline constexpr int kSettingsClientWidth = 344;
inline constexpr int kSettingsClientHeight = 260;

/// The message of a config.ini that could not be written.
inline constexpr const char* kSettingsWriteFailed =
    "Помилка запису файлу config.ini.\nУстановки тесту залишилися попередні.";

class SettingsDialog : public QDialog {
    Q_OBJECT

  public:
    /// The dialog's geometry and fonts are those of the design base times `scale` (the main
    /// window's uniform scale); `showMessage` reports a failed write (a message box when not given).
    explicit SettingsDialog(QWidget* parent = nullptr, double scale = 1.0,
                            std::function<void(const QString&)> showMessage = {});
    ~SettingsDialog() override;

    /// Fills the dialog for the test: the form starts from its settings, the first tab shows,
    /// both password fields are empty.
    void load(const SettingsDialogInput& input);

    /// Places the dialog over the main window: 120 × scaleY below its top, and centred on the
    /// answer area's middle (45 × scaleX + half the answer area's width from its left).
    void placeOver(QPoint mainTopLeft, double scaleX, double scaleY, int answerAreaWidth);

    const SettingsForm& form() const { return *m_form; }
    /// OK wrote config.ini (false after the close box, and after OK that found nothing to change).
    bool written() const { return m_written; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int px(int base) const;
    QRect px(const QRect& base) const;
    QFont font(const char* family, int points, bool bold = false) const;
    void build();
    void buildSettingsTab();
    void buildGradingTab();
    void buildPasswordPanel();
    void buildSortingTab();
    void buildHelpTab(int factoryPassword);
    void connectControls();
    void showForm();
    void showWeightGrid();
    void showIntervalGrid();
    void showTabGroups();
    void tabChanged(int index);
    void okPressed();
    bool gridKey(QTableWidget& grid, QKeyEvent& key);

    double m_scale = 1.0;
    std::function<void(const QString&)> m_showMessage;
    std::unique_ptr<SettingsForm> m_form;
    SettingsDialogInput m_input;
    bool m_written = false;

    QTabWidget* m_tabs = nullptr;
    // "Установки"
    QGroupBox* m_modeGroup = nullptr;
    std::array<QRadioButton*, kModeButtons> m_modes{};
    QGroupBox* m_controlGroup = nullptr;
    std::array<QCheckBox*, 6> m_switches{};
    QGroupBox* m_timeGroup = nullptr;
    QSlider* m_time = nullptr;
    QLabel* m_timeLabel = nullptr;
    QPushButton* m_ok = nullptr;
    // "Оцінювання"
    QGroupBox* m_gradingGroup = nullptr;
    QPushButton* m_weightButton = nullptr;
    QTableWidget* m_weights = nullptr;
    QLabel* m_sumCaption = nullptr;
    QLabel* m_sum = nullptr;
    QComboBox* m_guess = nullptr;
    QLineEdit* m_gradingScale = nullptr;
    QPushButton* m_autoSetup = nullptr;
    QFrame* m_passwordPanel = nullptr;
    QLineEdit* m_currentPassword = nullptr;
    QLineEdit* m_newPassword = nullptr;
    // "Сортування"
    QFrame* m_sortingPanel = nullptr;
    QCheckBox* m_sorting = nullptr;
    QPushButton* m_intervalButton = nullptr;
    QPushButton* m_linkButton = nullptr;
    QSpinBox* m_intervalCount = nullptr;
    QLabel* m_intervalCountCaption = nullptr;
    QTableWidget* m_intervals = nullptr;
    QPushButton* m_clearLinks = nullptr;
    QLabel* m_error = nullptr;
    TaskStrip* m_strip = nullptr;
    QScrollBar* m_stripScroll = nullptr;
    // "Довідка"
    QTextEdit* m_help = nullptr;
};

} // namespace znannia
