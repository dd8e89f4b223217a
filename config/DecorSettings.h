#pragma once
// The settings of the workplace rather than of a test: backgrounds, text colours and styles, the
// transition effect, the clock's look, sound, screen mode, the current test set, the general
// result file, the journal server's address and the registration mode. They are kept in the
// appearance file Decor/decor<suffix>.ini (decorM.ini for Base_M), a cp1251 INI file with one
// section per setting whose key is named after the design dialog's control that edits it
// (for example [фон програми] ComboBox1=Накат, [Kлас] ComboBox4=10 with a Latin K).
#include "config/InstallSettings.h"
#include "platform/DataFile.h"
#include "platform/IniFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace znannia {

inline constexpr int kMaxPointerSpeed = 3;
inline constexpr int kServerAddressFields = 4;

/// The appearance and working-condition settings. Texts are cp1251 bytes. The comment of each
/// field gives its section and key in the file.
struct DecorSettings {
    DecorSettings();

    std::string testSet; // [набор тестів] ComboBox7: the current test set (folder name)
    std::string programBackground; // [фон програми] ComboBox1: picture of Decor/Fon1, "Градієнт", "Накат" or
                                   // "Прозорий"
    std::string
        questionBackground; // [фон питання] ComboBox2: picture of Decor/Fon2, "Прозорий" or "Пергамент"
    std::string answerBackground; // [фон відповідей] ComboBox8: as the question background
    std::string diagramScheme; // [фон діаграми] ComboBox10: "Ялиця", "Гарбуз", ... "Прозорий"
    bool clockBackground = false; // [Фон годинника] CheckBox8
    bool clockColour = false; // [Колір годинника] CheckBox9: forced off while clockBackground is on
    std::string transitionEffect; // [ефект] ComboBox5: "Відрив", "Розчинення", ... "Проявлення"
    bool sound = false;            // [звук] CheckBox1: sound cues on
    int pointerSpeed = 0;          // [вказівник] TrackBar1: 0..3, restoration pointer speed
    bool onScreenKeyboard = false; // [клавіатура] CheckBox4
    int questionColour = 0;        // [колір питання] Label1: text colour code 0..7
    int answerColour = 0;          // [колір відповідей] Label2: text colour code 0..7
    std::string resultFile;        // [результати] ComboBox3: REZULT/<name>.Db
    bool fullScreen = true;        // [На весь екран] CheckBox3
    bool proportional = false;     // [Пропорційно] CheckBox5: scale proportionally in full screen
    bool questionBold = false;     // [Стиль питання] Button1
    bool answerBold = false;       // [Стиль відповідей] Button2
    std::array<std::string, kServerAddressFields> serverAddress; // [Адрес1..4] Edit3.Text..Edit6.Text: octets
    bool sendToServer = false;                                   // [сервер] CheckBox6
    bool registrationByList = false;                             // [За списком] CheckBox7
    std::string classNumber;                                     // [Kлас] ComboBox4 (Latin K)
    std::string classLetter;                                     // [буква] ComboBox11
    std::string subgroup;                                        // [підгрупа] ComboBox12
};

/// The settings before any appearance file is read: the defaults above, the test set given (the
/// last folder of Base_M) and the installation's server address split into its four fields.
DecorSettings startupDecorSettings(const InstallSettings& install, std::string defaultTestSet);

/// <programFolder>/Decor/decor<baseSuffix>.ini, matched ignoring case.
std::filesystem::path decorFilePath(const std::filesystem::path& programFolder,
                                    std::string_view baseSuffix = "M");

/// Takes every setting the file holds; a missing key (or one that holds no number where a number
/// belongs) keeps the current value, except full screen, which is on when its key is missing.
/// The program background is taken only when `applyProgramBackground` is set. A pointer speed
/// outside 0..3 is taken to that range.
void applyDecorSettings(const IniFile& ini, DecorSettings& settings, bool applyProgramBackground);

/// Stores every setting into the file's sections and keys (new ones in the order of the fields).
void storeDecorSettings(IniFile& ini, const DecorSettings& settings);

/// Reads the appearance file into `settings` (see applyDecorSettings). A missing file counts as
/// an empty one and is not an error; a file that cannot be read is treated the same way and its
/// reason returned.
FileOutcome ReadDecorSettings(const std::filesystem::path& file, DecorSettings& settings,
                              bool applyProgramBackground);

/// Writes every setting into the appearance file, keeping the sections and keys of the existing
/// file that are not settings. The file is replaced through a temporary file, so a failure leaves
/// the previous one; an existing file that cannot be read is not replaced. The failure's reason
/// is returned.
FileOutcome WriteDecorSettings(const std::filesystem::path& file, const DecorSettings& settings);

/// A colour of the design.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// The RGB of a question or answer text colour code; a code outside 0..7 gives black.
Rgb textColourOfCode(int code);

} // namespace znannia
