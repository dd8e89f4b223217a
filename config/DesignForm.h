#pragma once
// DesignForm: what the design dialog "Оформлення" holds while it is open, and its rules, without a
// window. The appearance tab (backgrounds, colour scheme, effect, the text colour swatches with
// their codes, the bold buttons, the clock's look), the working conditions (test set, general
// result file, server address, sound, keyboard, pointer speed, registration by list, the screen
// options with their enabling rules and the desktop lock) and the class lists page. The dialog
// shows the form after every change and takes from it what OK writes.
//
// A form starts from the settings in force, each field held within what the dialog can show (a
// field read out of range shows, and is written back, inside it), and keeps no link to them:
// closing the dialog without OK leaves the settings as they were.
#include "config/ClassLists.h"
#include "config/DecorSettings.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace znannia {

enum class DesignTab { Appearance = 0, Conditions = 1, Lists = 2 };
inline constexpr int kDesignTabs = 3;

/// The eight swatches of a text colour list, top to bottom, by colour code.
inline constexpr std::array<int, 8> kSwatchCodes = {0, 7, 6, 2, 4, 1, 3, 5};
/// The swatch row that shows a colour code (0 for a code of no swatch).
int swatchRowOf(int code);

inline constexpr int kOctetChars = 3;
inline constexpr int kMaxOctet = 255;
inline constexpr int kCaptionAnimationSteps = 12;

/// The dialog's caption while its tab shows, rotated `step` characters to the left (UTF-8):
/// "Оформлення ", "Налашування ", "Списки     ".
std::string designCaption(DesignTab tab, int step);

/// What the screen the program runs on allows.
struct ScreenFacts {
    int screenWidth = 0; // pixels, at start-up
    bool scaled = false; // the main window's scale is not 1
    bool desktopLocked = false;
};

/// The lists the dialog offers (cp1251 texts).
struct DesignChoices {
    std::vector<std::string> programBackgrounds; // Decor/Fon1 pictures, "Градієнт", "Накат", "Прозорий"
    std::vector<std::string> questionBackgrounds; // Decor/Fon2 pictures, "Прозорий", "Пергамент"
    std::vector<std::string> testSets;            // the sets of Base_M
    std::vector<std::string> resultFiles;         // REZULT/*.Db without the extension
};

/// The lists from the names of the background pictures (without ".bmp"), the test sets and the
/// result files; the built-in backgrounds follow the pictures.
DesignChoices designChoices(std::vector<std::string> fon1, std::vector<std::string> fon2,
                            std::vector<std::string> testSets, std::vector<std::string> resultFiles);

/// The server address field after a key: digits and backspace only, at most three characters;
/// nullopt when the key is refused.
std::optional<std::string> octetAfterKey(const std::string& octet, char32_t key);

/// What OK leads to: the settings to write, or why the dialog stays open (UTF-8, and the tab that
/// holds the field in question).
struct DesignConfirmation {
    bool ok = true;
    std::string message;
    DesignTab tab = DesignTab::Appearance;
    DecorSettings settings;
    bool lockDesktop = false; // "Робочій стіл" was cleared: the desktop is locked from now on
};

class DesignForm {
  public:
    DesignForm(const DecorSettings& current, const ScreenFacts& screen, std::vector<ClassList> lists = {});

    /// The settings as the form holds them.
    const DecorSettings& settings() const { return m_settings; }
    /// The settings the form was opened with, before they were held in range.
    const DecorSettings& original() const { return m_original; }

    // "Оформлення".
    void setProgramBackground(std::string name);
    void setQuestionBackground(std::string name);
    void setAnswerBackground(std::string name);
    void setScheme(ColourScheme scheme);
    void setEffect(TransitionEffect effect);
    /// A swatch chosen in the question (task = true) or answer colour list, by row.
    void chooseSwatch(bool task, int row);
    int swatchRow(bool task) const;
    void toggleBold(bool task);
    /// "Фон годинника": while ticked, "Колір годинника" is cleared and cannot be ticked.
    void setClockBackground(bool on);
    void setClockColour(bool on);
    bool clockColourEnabled() const { return !m_settings.clockBackground; }

    // "Налаштування".
    /// A test set chosen from the list (also the one already shown: the choice is kept).
    void chooseTestSet(std::string name);
    bool testSetChosen() const { return m_testSetChosen; }
    void setResultFile(std::string name);
    /// A key (cp1251) typed at the end of the result file name: the new name, or nullopt.
    std::optional<std::string> resultFileKey(std::uint8_t key) const;
    const std::string& octet(int field) const {
        return m_settings.serverAddress.at(static_cast<std::size_t>(field));
    }
    /// A key typed into an address field; the field the focus is in afterwards (the next field
    /// once a third character is typed, the fourth going back to the first, its text selected so
    /// that the next key replaces it), or nullopt when the key is refused.
    std::optional<int> addressKey(int field, char32_t key);
    void setOctet(int field, std::string text);
    void setSendToServer(bool on);
    void setSound(bool on);
    void setKeyboard(bool on);
    void setPointerSpeed(int speed);
    void setRegistrationByList(bool on);

    /// The screen options: "Робочій стіл" (ticked while the desktop is free), "На весь екран" and
    /// "Пропорційно", each with whether it can be changed.
    bool desktopFree() const { return m_desktopFree; }
    bool desktopEnabled() const;
    bool fullScreenEnabled() const;
    bool proportionalEnabled() const;
    void setDesktopFree(bool on);
    void setFullScreen(bool on);
    void setProportional(bool on);

    // "Списки".
    ClassListPage& lists() { return m_page; }
    const ClassListPage& lists() const { return m_page; }
    /// The page's class was changed: the setting of "За списком" follows it.
    void pageClassChanged();
    /// A saved list was deleted: "За списком" is switched off.
    void listDeleted();

    /// OK: the address and the result file name checked; the class list brought up to date (no
    /// list for the chosen class switches "За списком" off and blanks the class and letter).
    DesignConfirmation confirm() const;

  private:
    DecorSettings m_original;
    DecorSettings m_settings;
    ScreenFacts m_screen;
    bool m_desktopFree = true;
    bool m_testSetChosen = false;
    int m_takenOver = -1; // the address field the focus moved on to
    ClassListPage m_page;
};

} // namespace znannia
