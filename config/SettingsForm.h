#pragma once
// SettingsForm: what the settings dialog "Установки" holds while it is open, and its rules,
// without a window. The mode buttons and what a choice changes; the control switches; the time
// slider with its digit keys and the moving minutes label; the grading page ("Вага ТЗ" and the
// weight cells with their sum, the guess-probability item, the grading scale, the auto-setup);
// the sorting page (the interval grid and its check, the task strip on which tasks are linked);
// the password panel; which tab shows and whether OK can be pressed. The dialog shows the form
// after every change and takes the settings to write from it.
//
// A form starts from the open test's settings, each field held within its range (a field read
// out of range shows, and is written back, inside it), and keeps no link to them: closing the
// dialog without OK leaves the test's settings as they were.
#include "config/TestSettings.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace znannia {

enum class SettingsTab { Settings = 0, Grading = 1, Sorting = 2, Help = 3 };
inline constexpr int kSettingsTabs = 4;

/// The check boxes: five on the first tab ("Контроль") and "Сортування" on the sorting tab.
enum class SettingsSwitch {
    Grade,           // "Оцінка"
    Percent,         // "Результати  %"
    Personification, // "Персоніфікація"
    Delay,           // "Затримка"
    NoNavigation,    // "Заборона  ПТЗ"
    ComposedOrder,   // "Перегляд за УТ"
    Sorting,         // "Сортування"
};

inline constexpr int kModeButtons = 5;
inline constexpr int kWeightCellChars = 2;
inline constexpr int kIntervalCellChars = 2;
inline constexpr int kGradingScaleChars = 3;
inline constexpr int kCurrentPasswordChars = 8;
inline constexpr int kNewPasswordDigits = 5;
inline constexpr int kIntervalColumns = 3; // number, first task, last task

/// The task strip: eight boxes per view.
inline constexpr int kStripBoxes = 8;
inline constexpr int kStripBoxStep = 35;
inline constexpr int kStripBoxSize = 20;
inline constexpr int kStripMargin = 5;

/// One box of the task strip as it is drawn.
struct StripBox {
    enum class Fill { Free, Linked, LinkStart };
    int task = 0;
    int left = 0; // 5 + 35 * i on the strip
    Fill fill = Fill::Free;
    bool connector = false;   // the next task continues this box's link group
    bool intervalEnd = false; // the last task of an interval: a line follows the box
};

/// The minutes label's left edge above the slider's thumb.
int timeLabelLeft(int minutes);
/// The label's text, "30 хв." (UTF-8).
std::string timeLabelText(int minutes);

/// The interval check: every cell holds an integer, the first interval starts at 1, the last
/// ends at N, each interval's first task comes before its last (a one-task test has the one
/// interval 1..1), and each starts just after the one before.
bool intervalsPass(const std::vector<std::array<std::string, 2>>& bounds, int taskCount);

class SettingsForm {
  public:
    /// The form for the open test: its settings, its N tasks and their default points (index
    /// 1..N; the weight grid shows them while no weights are set), and the installation's factory
    /// password.
    SettingsForm(const TestSettings& settings, int taskCount, const std::vector<int>& defaultPoints,
                 int factoryPassword);

    int taskCount() const { return m_taskCount; }

    // "Режим роботи".
    WorkMode mode() const { return m_mode; }
    /// Chooses a mode: "Вага ТЗ" comes up and the weight grid turns grey and read-only; in Hint
    /// and Credit the button is disabled and the guess list drawn on the window colour.
    void chooseMode(WorkMode mode);
    bool weightButtonEnabled() const;
    bool guessListWhite() const { return weightButtonEnabled(); }

    // The check boxes.
    bool switchOn(SettingsSwitch s) const;
    void setSwitch(SettingsSwitch s, bool on);

    // "Час".
    int timeLimit() const { return m_timeLimit; }
    void setTimeLimit(int minutes);
    /// A character typed on the slider: "0" gives 1 minute, "1" to "9" give 10 to 90; other
    /// characters are ignored (false).
    bool timeKey(char32_t key);

    // "Оцінювання".
    const std::string& gradingScaleText() const { return m_scaleText; }
    /// The scale as typed (digits only, at most three, kept as they are).
    void setGradingScaleText(const std::string& text);
    /// Whether the typed scale will be written as it stands (5 to 120); otherwise 12 is written.
    bool gradingScaleInRange() const;

    bool weightEditing() const { return m_weightEditing; }
    void pressWeightButton();
    const std::string& weightCell(int task) const { return m_weightCells.at(static_cast<std::size_t>(task)); }
    /// A key in a weight cell while "Вага ТЗ" is down: a digit (at most two per cell) or
    /// backspace; false when the key is refused. Afterwards the weights are the cells' numbers
    /// when every cell holds one above 0, otherwise all 0 and the sum is hidden.
    bool weightKey(int task, char32_t key);
    bool sumShown() const { return m_sumShown; }
    int sum() const { return m_sum; }

    int guessItem() const { return m_guessItem; }
    void chooseGuessItem(int item);

    /// "Оцінювання комп'ютером": scale 12, "Вага ТЗ" up, "Відсутня", no weights; the grid shows
    /// the default points and the sum their total.
    void autoSetup();

    // "Сортування".
    bool intervalMode() const { return m_intervalMode; } // "вказати проміжки" down
    bool linkMode() const { return m_linkMode; }         // "зв`язати завдання" down
    void pressIntervalButton();
    void pressLinkButton();
    bool intervalsEditable() const { return m_intervalsEditable; }
    int intervalCount() const { return static_cast<int>(m_bounds.size()); }
    /// Gives the grid that many rows (1 to 6) with empty bounds, the first starting at 1 and the
    /// last ending at N.
    void setIntervalCount(int count);
    /// Row 0..count-1; column 0 the interval's number, 1 its first task, 2 its last.
    std::string intervalCell(int row, int column) const;
    /// A key in a bound cell while the grid is editable: a digit (at most two) or backspace.
    bool intervalKey(int row, int column, char32_t key);
    bool intervalsValid() const { return intervalsPass(m_bounds, m_taskCount); }
    bool errorShown() const { return m_errorShown; } // "Помилка!"
    bool clearLinksEnabled() const { return m_clearLinksEnabled; }
    void clearLinks();

    bool stripScrollShown() const { return m_scrollShown; }
    int stripFirst() const { return m_stripFirst; }
    /// The first task of the last view (its view ends with task N).
    int stripLastFirst() const;
    /// Scrolls the strip (a started link is forgotten).
    void scrollStrip(int firstTask);
    std::vector<StripBox> stripBoxes() const;
    /// A click on box 0..7 while linking: the first click on a free task marks the start, the
    /// second on a later free task of the same interval at most 7 tasks on links them; any other
    /// second click forgets the start. Returns whether the strip changed.
    bool clickStripBox(int box);
    int linkStart() const { return m_linkStart; }
    int link(int task) const { return m_links.at(static_cast<std::size_t>(task)); }

    // The password panel.
    /// The current-password text (at most 8 characters); the stored password unlocks the new one.
    void setCurrentPasswordText(const std::string& text);
    bool currentPasswordLocked() const { return m_currentLocked; }
    bool newPasswordEnabled() const { return m_newEnabled; }
    /// A key in the new-password field: a digit (at most five) or backspace, which clears the
    /// whole entry; false when refused.
    bool newPasswordKey(char32_t key);
    /// A click in the new-password field clears it and means the factory password.
    void clickNewPassword();
    int newPasswordGlyphs() const { return static_cast<int>(m_newDigits.size()); }
    bool factoryPasswordMark() const { return m_factoryMark; }

    // Tabs and OK.
    SettingsTab tab() const { return m_tab; }
    /// A tab change: OK follows the interval check ("Помилка!" shows when it fails) and stays
    /// off while the new-password field is open and empty; the sorting page resets its strip, or
    /// lets both its buttons up while "Помилка!" shows.
    void changeTab(SettingsTab tab);
    bool okEnabled() const { return m_okEnabled; }

    /// The settings to write: the open test's with every field the form shows.
    TestSettings result() const;
    /// The new password to write, when one was entered (the factory password for a mark).
    std::optional<int> newPassword() const;

  private:
    void applyWeightCells();
    void showDefaultPoints();
    bool sameInterval(int a, int b) const;

    TestSettings m_settings;
    int m_taskCount = 0;
    std::vector<int> m_points;
    int m_factoryPassword = 0;

    WorkMode m_mode = WorkMode::Training;
    int m_timeLimit = 30;
    std::string m_scaleText;
    bool m_weightEditing = false;
    std::vector<std::string> m_weightCells; // 1..N
    std::array<int, kWeightSlots + 1> m_weights{};
    bool m_sumShown = true;
    int m_sum = 0;
    int m_guessItem = 0;

    bool m_intervalMode = false;
    bool m_linkMode = false;
    bool m_intervalsEditable = false;
    std::vector<std::array<std::string, 2>> m_bounds;
    bool m_errorShown = false;
    bool m_clearLinksEnabled = false;
    bool m_scrollShown = true;
    int m_stripFirst = 1;
    int m_linkStart = 0;
    std::array<int, kWeightSlots + 1> m_links{};

    bool m_currentLocked = false;
    bool m_newEnabled = false;
    std::string m_newDigits;
    bool m_factoryMark = false;

    SettingsTab m_tab = SettingsTab::Settings;
    bool m_okEnabled = true;
};

} // namespace znannia
