/*
 * Holds the state and rules of the design dialog apart from its drawing. The constructor copies
 * the current settings and brings them into a form the dialog can show; the setters then edit that
 * working copy, applying the rules that link one option to another. Typed text such as address
 * octets and the result file name may be invalid while editing, because the full check is left to
 * confirm. That method works on a further copy and returns either a refusal with a message and the
 * tab to show, or the settings to use.
 */
#include "DesignForm.h"

#include "config/ResultFileName.h"
#include "platform/Cp1251.h"

#include <algorithm>

namespace znannia {
namespace {

constexpr int kDesignWidth = 800;
constexpr char32_t kBackspace = 8;
// Indexed by the DesignTab value. The trailing spaces belong to the scrolling text and keep its
// end apart from its beginning when designCaption rotates it.
constexpr const char* kCaptions[kDesignTabs] = {"Оформлення ", "Налашування ", "Списки     "};

constexpr const char* kAddressMessage = "Адреса сервера — чотири числа від 0 до 255, наприклад 192.168.1.1.";
constexpr const char* kResultFileMessage =
    "Назва файлу результатів — до 29 знаків без пропусків і знаків : ; < = > ? @ * / \\ \" |, "
    "і не «.» чи «..».";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// An address field as the dialog can show it: its digits, at most three, at most 255.
std::string heldOctet(const std::string& text) {
    // Digits are collected until there are three, so "1a92" becomes "192", "1234" becomes "123"
    // and "999" becomes "255". The limit also keeps std::stoi within range, and text without
    // digits gives an empty field.
    std::string digits;
    for (const char c : text)
        if (isDigit(c) && digits.size() < static_cast<std::size_t>(kOctetChars)) digits += c;
    if (!digits.empty() && std::stoi(digits) > kMaxOctet) digits = std::to_string(kMaxOctet);
    return digits;
}

bool isOfferedLetter(const std::string& letter) {
    if (letter.empty()) return true;
    for (const char* offered : kClassLetters)
        if (letter == utf8ToCp1251(offered)) return true;
    return false;
}

// The order of the tests matters: std::stoi runs only on one to three digits, so it can neither
// throw on empty or foreign text nor overflow.
bool octetInRange(const std::string& octet) {
    return !octet.empty() && octet.size() <= static_cast<std::size_t>(kOctetChars) &&
           std::all_of(octet.begin(), octet.end(), isDigit) && std::stoi(octet) <= kMaxOctet;
}

} // namespace

// The reverse of the lookup in chooseSwatch; a code that no row holds is shown as row 0.
int swatchRowOf(int code) {
    for (std::size_t row = 0; row < kSwatchCodes.size(); ++row)
        if (kSwatchCodes[row] == code) return static_cast<int>(row);
    return 0;
}

// Rotates the caption left by `step` characters, wrapping at its length: step 1 turns "Оформлення
// " into "формлення О" and step 11 gives the original again. `step` must not be negative. It works
// on code points because rotating UTF-8 bytes would split the two-byte Cyrillic letters.
std::string designCaption(DesignTab tab, int step) {
    std::u32string text = utf8ToCodePoints(kCaptions[static_cast<int>(tab)]);
    if (!text.empty())
        std::rotate(text.begin(), text.begin() + step % static_cast<int>(text.size()), text.end());
    std::string out;
    for (const char32_t c : text)
        appendUtf8(out, c);
    return out;
}

DesignChoices designChoices(std::vector<std::string> fon1, std::vector<std::string> fon2,
                            std::vector<std::string> testSets, std::vector<std::string> resultFiles) {
    DesignChoices c;
    // Pictures from the folder come first and the built-in names follow them.
    c.programBackgrounds = std::move(fon1);
    for (const BuiltInBackground b :
         {BuiltInBackground::Gradient, BuiltInBackground::Roller, BuiltInBackground::Clear})
        c.programBackgrounds.push_back(decorName(b));
    c.questionBackgrounds = std::move(fon2);
    for (const BuiltInBackground b : {BuiltInBackground::Clear, BuiltInBackground::Parchment})
        c.questionBackgrounds.push_back(decorName(b));
    c.testSets = std::move(testSets);
    c.resultFiles = std::move(resultFiles);
    return c;
}

// Gives the field's text after a key, or nullopt for a key that is refused: a non-digit, or a
// digit when the field is full. Backspace on an empty field is accepted and leaves it empty. The
// value is not limited here, so "999" can be typed and is caught by confirm.
std::optional<std::string> octetAfterKey(const std::string& octet, char32_t key) {
    if (key == kBackspace) return octet.empty() ? octet : octet.substr(0, octet.size() - 1);
    if (key < '0' || key > '9' || octet.size() >= static_cast<std::size_t>(kOctetChars)) return std::nullopt;
    return octet + static_cast<char>(key);
}

DesignForm::DesignForm(const DecorSettings& current, const ScreenFacts& screen, std::vector<ClassList> lists)
    : m_original(current), m_settings(current), m_screen(screen), m_page(std::move(lists)) {
    DecorSettings& s = m_settings;
    s.pointerSpeed = std::clamp(s.pointerSpeed, 0, kMaxPointerSpeed);
    // The two codes are corrected through pointers to the members, so one loop covers question and
    // answer.
    for (int* code : {&s.questionColour, &s.answerColour})
        if (*code < 0 || *code >= static_cast<int>(kSwatchCodes.size()))
            *code = 0; // the colour it shows: near black
    if (s.clockBackground) s.clockColour = false;
    for (std::string& octet : s.serverAddress)
        octet = heldOctet(octet);
    s.resultFile = heldResultFileName(s.resultFile);
    // An empty number and a single space both mean no class and stay as they are; other text that
    // classNumberOf turns into 0 becomes a space.
    if (!s.classNumber.empty() && s.classNumber != " " && classNumberOf(s.classNumber) == 0)
        s.classNumber = " ";
    if (!isOfferedLetter(s.classLetter)) s.classLetter = " ";
    // One byte is one character in cp1251, so this keeps the first character whole.
    if (s.subgroup.size() > 1) s.subgroup.resize(1);
    // Starts true wherever the option is available, so confirm asks for a lock only after
    // setDesktopFree(false).
    m_desktopFree = desktopEnabled();
    // Runs last because it passes on the class number, letter and subgroup as corrected above.
    if (s.registrationByList) m_page.showChosen(classNumberOf(s.classNumber), s.classLetter, s.subgroup);
}

void DesignForm::setProgramBackground(std::string name) {
    m_settings.programBackground = BackgroundChoice(std::move(name));
}

void DesignForm::setQuestionBackground(std::string name) {
    m_settings.questionBackground = BackgroundChoice(std::move(name));
}

void DesignForm::setAnswerBackground(std::string name) {
    m_settings.answerBackground = BackgroundChoice(std::move(name));
}

void DesignForm::setScheme(ColourScheme scheme) {
    m_settings.diagramScheme = scheme;
}

void DesignForm::setEffect(TransitionEffect effect) {
    m_settings.transitionEffect = effect;
}

void DesignForm::chooseSwatch(bool task, int row) {
    if (row < 0 || row >= static_cast<int>(kSwatchCodes.size())) return;
    (task ? m_settings.questionColour : m_settings.answerColour) =
        kSwatchCodes[static_cast<std::size_t>(row)];
}

int DesignForm::swatchRow(bool task) const {
    return swatchRowOf(task ? m_settings.questionColour : m_settings.answerColour);
}

void DesignForm::toggleBold(bool task) {
    bool& bold = task ? m_settings.questionBold : m_settings.answerBold;
    bold = !bold;
}

void DesignForm::setClockBackground(bool on) {
    m_settings.clockBackground = on;
    // Keeps the pair exclusive; the constructor applies the same rule to the settings it is given.
    if (on) m_settings.clockColour = false;
}

void DesignForm::setClockColour(bool on) {
    m_settings.clockColour = on && clockColourEnabled();
}

void DesignForm::chooseTestSet(std::string name) {
    m_settings.testSet = std::move(name);
    // Set even when the chosen name is the one already held.
    m_testSetChosen = true;
}

void DesignForm::setResultFile(std::string name) {
    m_settings.resultFile = std::move(name);
}

// Returns the name as it would read with the key added and stores nothing; setResultFile does
// that.
std::optional<std::string> DesignForm::resultFileKey(std::uint8_t key) const {
    const auto byte = resultFileNameKey(m_settings.resultFile, key);
    if (!byte) return std::nullopt;
    return m_settings.resultFile + static_cast<char>(*byte);
}

// Applies a key to one octet and returns the field that should have the focus next, or nullopt if
// the key is refused. With "19" in field 0, typing 2 stores "192" and returns 1; if field 1 holds
// "168", a following 1 replaces it with "1". After the last field the focus wraps to field 0.
std::optional<int> DesignForm::addressKey(int field, char32_t key) {
    if (field < 0 || field >= kServerAddressFields) return std::nullopt;
    std::string& octet = m_settings.serverAddress[static_cast<std::size_t>(field)];
    // A field the focus moved on to is taken over whole by the next key.
    const std::string base = m_takenOver == field ? std::string() : octet;
    const auto after = octetAfterKey(base, key);
    // A refused key changes nothing, so a pending takeover stays in force for the next one.
    if (!after) return std::nullopt;
    const bool third = key != kBackspace && base.size() == static_cast<std::size_t>(kOctetChars - 1);
    octet = *after;
    m_takenOver = third ? (field + 1) % kServerAddressFields : -1;
    return third ? m_takenOver : field;
}

void DesignForm::setOctet(int field, std::string text) {
    if (field < 0 || field >= kServerAddressFields) return;
    // Ends a pending takeover, so the next key extends the text set here instead of replacing it.
    m_takenOver = -1;
    m_settings.serverAddress[static_cast<std::size_t>(field)] = std::move(text);
}

void DesignForm::setSendToServer(bool on) {
    m_settings.sendToServer = on;
}

void DesignForm::setSound(bool on) {
    m_settings.sound = on;
}

void DesignForm::setKeyboard(bool on) {
    m_settings.onScreenKeyboard = on;
}

void DesignForm::setPointerSpeed(int speed) {
    m_settings.pointerSpeed = std::clamp(speed, 0, kMaxPointerSpeed);
}

void DesignForm::setRegistrationByList(bool on) {
    m_settings.registrationByList = on;
}

bool DesignForm::desktopEnabled() const {
    return m_screen.screenWidth != kDesignWidth && !m_screen.scaled && !m_screen.desktopLocked;
}

bool DesignForm::fullScreenEnabled() const {
    return m_screen.screenWidth != kDesignWidth;
}

// Depends on the full screen setting as it stands now, so the answer can change after
// setFullScreen.
bool DesignForm::proportionalEnabled() const {
    return m_screen.screenWidth != kDesignWidth && !m_screen.scaled && m_settings.fullScreen;
}

void DesignForm::setDesktopFree(bool on) {
    if (desktopEnabled()) m_desktopFree = on;
}

void DesignForm::setFullScreen(bool on) {
    if (!fullScreenEnabled()) return;
    m_settings.fullScreen = on;
    // Proportional scaling is available only in full screen, so it must not stay on without it.
    if (!on) m_settings.proportional = false;
}

void DesignForm::setProportional(bool on) {
    if (proportionalEnabled()) m_settings.proportional = on;
}

// Copies the page's choice into the settings, writing class number 0 as a single space. The
// settings do not follow the page by themselves, so this has to run after each change there.
void DesignForm::pageClassChanged() {
    const ClassListPage& p = m_page;
    m_settings.classNumber = p.classNumber() ? std::to_string(p.classNumber()) : std::string(" ");
    m_settings.classLetter = p.letter();
    m_settings.subgroup = p.subgroup();
}

void DesignForm::listDeleted() {
    m_settings.registrationByList = false;
    pageClassChanged();
}

DesignConfirmation DesignForm::confirm() const {
    DesignConfirmation c;
    c.settings = m_settings;
    DecorSettings& s = c.settings;
    // Fills in the refusal and returns a copy of it, so the first failing check ends confirm.
    const auto refuse = [&](const char* message, DesignTab tab) {
        c.ok = false;
        c.message = message;
        c.tab = tab;
        return c;
    };
    // While sending is on, all four octets must be valid. Otherwise empty ones pass, but "300" is
    // still refused.
    for (const std::string& octet : s.serverAddress)
        if ((s.sendToServer || !octet.empty()) && !octetInRange(octet))
            return refuse(kAddressMessage, DesignTab::Conditions);
    if (!s.resultFile.empty() && !isPlainResultFileName(s.resultFile))
        return refuse(kResultFileMessage, DesignTab::Conditions);
    if (s.registrationByList) {
        const int chosen = findChosenClassList(m_page.lists(), s.classNumber, s.classLetter, s.subgroup);
        // The sign is tested before the index is used. A chosen list that is not found or has no
        // names does not refuse the dialog: registration by list is switched off in the returned
        // copy, and the form's own settings stay unchanged.
        if (chosen < 0 || m_page.lists()[static_cast<std::size_t>(chosen)].names.empty()) {
            s.registrationByList = false;
            s.classNumber = " ";
            s.classLetter = " ";
        }
    }
    c.lockDesktop = desktopEnabled() && !m_desktopFree;
    return c;
}

} // namespace znannia
