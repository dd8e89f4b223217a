#pragma once
// DesignDialog "Оформлення": the workplace's settings on three tabs — the appearance
// ("Оформлення": backgrounds, colour scheme, transition effect, text colours and bold styles, the
// clock's look), the working conditions ("Налаштування": test set, general result file, server
// address, sound, keyboard, pointer speed, registration by list, the screen options and the
// desktop lock) and the class lists ("Списки"). The rules live in DesignForm; the dialog shows
// the form after every change, takes the colours of the chosen scheme and turns its caption.
// OK checks the form and writes decorM.ini (only what changed; a failure says so and leaves the
// old file and the dialog as they were) and closes; the close box closes without writing. The
// class lists are saved and deleted at once, School.dbs being replaced whole.
#include "config/DesignForm.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStyle;
class QPushButton;
class QSlider;
class QTabWidget;

namespace znannia {

class KeyboardLayouts;

/// What the dialog edits and where it writes.
struct DesignDialogInput {
    DecorSettings decor;
    ScreenFacts screen;
    DesignChoices choices;
    std::vector<ClassList> classLists;
    std::filesystem::path decorFile;     // Decor/decorM.ini
    std::filesystem::path classListFile; // School.dbs
    /// "Очистити": deletes REZULT/<name>.Db when it exists; false when a file stays.
    std::function<bool(const std::string& name)> clearResultFile;
};

/// The dialog's designed size on the screen (its frame) and the size of its client area.
inline constexpr int kDesignDialogWidth = 301;
inline constexpr int kDesignClientWidth = 295;
inline constexpr int kDesignClientHeight = 318;

inline constexpr const char* kDecorWriteFailed =
    "Помилка запису файлу decorM.ini.\nОформлення залишилося попереднім.";
inline constexpr const char* kClassListWriteFailed =
    "Помилка запису файлу School.dbs.\nСписки залишилися попередніми.";
inline constexpr const char* kResultFileNotCleared = "Файл результатів не вдалося видалити.";
/// The question before "Очистити"; %1 is the file's name.
inline constexpr const char* kClearResultQuestion =
    "Видалити файл результатів «%1» з усіма результатами, що в ньому зібрано?";
inline constexpr const char* kNamesDropped =
    "Список збережено до першого порожнього рядка; імена після нього не збережено.";

/// The form colour of the dialog in a scheme; the lists and the tab strip take lighter shades.
Rgb designFormColour(ColourScheme scheme);

class DesignDialog : public QDialog {
    Q_OBJECT

  public:
    /// The dialog's geometry and fonts are those of the design base times `scale` (the main
    /// window's uniform scale). `showMessage` reports what went wrong (a message box when not
    /// given); `keyboard` is switched to English in the result file name and back to Ukrainian
    /// when the dialog closes.
    explicit DesignDialog(QWidget* parent = nullptr, double scale = 1.0,
                          std::function<void(const QString&)> showMessage = {},
                          KeyboardLayouts* keyboard = nullptr);
    ~DesignDialog() override;

    /// Fills the dialog: the lists, every control from the settings, the first tab, the colours
    /// of the scheme; the caption starts turning.
    void load(const DesignDialogInput& input);

    /// Places the dialog over the main window: 75 × scaleY below its top, and centred on the
    /// answer area's middle (45 × scaleX + half the answer area's width from its left).
    void placeOver(QPoint mainTopLeft, double scaleX, double scaleY, int answerAreaWidth);

    const DesignForm& form() const { return *m_form; }
    /// After OK: what was confirmed (and written to decorM.ini when anything changed).
    const DesignConfirmation& confirmation() const { return m_confirmation; }
    bool confirmed() const { return m_confirmed; }
    /// The class lists as School.dbs holds them now (saved and deleted lists included).
    const std::vector<ClassList>& classLists() const { return m_form->lists().lists(); }
    /// Whether a list was saved or deleted since the dialog was filled.
    bool classListsChanged() const { return m_listsChanged; }

    /// Asks the teacher before "Очистити" deletes a result file (a yes/no message box unless set).
    void setAsk(std::function<bool(const QString&)> ask) { m_ask = std::move(ask); }

    QTabWidget& tabs() { return *m_tabs; }
    bool captionTurning() const { return m_caption.isActive(); }
    /// One tick of the caption animation (tests drive it).
    void turnCaption();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    int px(int base) const;
    QRect px(const QRect& base) const;
    QFont font(int points, bool bold = false) const;
    void build();
    void buildAppearanceTab(QWidget* page);
    void buildConditionsTab(QWidget* page);
    void buildListsTab(QWidget* page);
    QComboBox* comboBox(QWidget* page, const char* name, const QRect& place);
    QCheckBox* checkBox(QWidget* page, const char* name, const char* text, const QRect& place);
    QLabel* caption(QWidget* page, const char* text, const QRect& place);
    void connectControls();
    void fillChoices();
    void showForm();
    void showListsPage();
    void recolour(ColourScheme scheme);
    void tabChanged(int index);
    void okPressed();
    /// Writes the class lists `p` proposes, or says why not (false).
    bool writeLists(const ClassListPage::Proposal& p);
    void saveList();
    void deleteList();
    void clearResultFile();
    void message(const QString& text);
    bool addressKey(int field, QKeyEvent& key);
    bool resultFileKey(QKeyEvent& key);

    double m_scale = 1.0;
    std::function<void(const QString&)> m_showMessage;
    std::function<bool(const QString&)> m_ask;
    KeyboardLayouts* m_keyboard = nullptr;
    std::unique_ptr<DesignForm> m_form;
    DesignDialogInput m_input;
    DesignConfirmation m_confirmation;
    bool m_confirmed = false;
    bool m_listsChanged = false;
    bool m_showing = false;          // the form is being shown: the controls' signals are not edits
    std::unique_ptr<QStyle> m_style; // check boxes that grow with the scale
    QTimer m_caption;
    int m_captionStep = 0;

    QTabWidget* m_tabs = nullptr;
    std::array<QPushButton*, kDesignTabs> m_ok{};
    // "Оформлення"
    QComboBox* m_programBackground = nullptr;
    QComboBox* m_questionBackground = nullptr;
    QComboBox* m_answerBackground = nullptr;
    QComboBox* m_scheme = nullptr;
    QComboBox* m_effect = nullptr;
    std::array<QComboBox*, 2> m_colours{}; // question, answer
    std::array<QLabel*, 2> m_colourCodes{};
    std::array<QPushButton*, 2> m_bold{};
    QCheckBox* m_clockBackground = nullptr;
    QCheckBox* m_clockColour = nullptr;
    // "Налаштування"
    QComboBox* m_testSet = nullptr;
    QComboBox* m_resultFile = nullptr;
    QPushButton* m_clearResult = nullptr;
    std::array<QLineEdit*, kServerAddressFields> m_octets{};
    QCheckBox* m_server = nullptr;
    QCheckBox* m_sound = nullptr;
    QCheckBox* m_keyboardOption = nullptr;
    QCheckBox* m_byList = nullptr;
    QGroupBox* m_extra = nullptr;
    QSlider* m_pointerSpeed = nullptr;
    QCheckBox* m_desktop = nullptr;
    QCheckBox* m_fullScreen = nullptr;
    QCheckBox* m_proportional = nullptr;
    // "Списки"
    QComboBox* m_classNumber = nullptr;
    QComboBox* m_classLetter = nullptr;
    QComboBox* m_subgroup = nullptr;
    QComboBox* m_savedLists = nullptr;
    QPlainTextEdit* m_names = nullptr;
    QPushButton* m_saveList = nullptr;
    QPushButton* m_deleteList = nullptr;
};

} // namespace znannia
