#pragma once
// The settings of the workplace rather than of a test: backgrounds, text colours and styles, the
// transition effect, the clock's look, sound, screen mode, the current test set, the general
// result file, the journal server's address and the registration mode. They are kept in the
// appearance file Decor/decor<suffix>.ini (decorM.ini for Base_M), a cp1251 INI file with one
// section per setting whose key is named after the design dialog's control that edits it
// (for example [фон програми] ComboBox1=Накат, [Kлас] ComboBox4=10 with a Latin K).
#include "config/DecorChoices.h"
#include "config/InstallSettings.h"
#include "platform/DataFile.h"
#include "platform/IniFile.h"
#include "platform/Rgb.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace znannia {

inline constexpr int kMaxPointerSpeed = 3;
inline constexpr int kServerAddressFields = 4;

/// The appearance and working-condition settings. Texts are cp1251 bytes; the names of schemes,
/// effects and built-in backgrounds are decoded when read (DecorChoices.h). The comment of each
/// field gives its section and key in the file.
struct DecorSettings {
    /// [набор тестів] ComboBox7: the current test set (its folder name).
    std::string testSet;
    /// [фон програми] ComboBox1: a picture of Decor/Fon1, "Градієнт", "Накат" or "Прозорий".
    BackgroundChoice programBackground{BuiltInBackground::Roller};
    /// [фон питання] ComboBox2: a picture of Decor/Fon2, "Прозорий" or "Пергамент".
    BackgroundChoice questionBackground{BuiltInBackground::Parchment};
    /// [фон відповідей] ComboBox8: as the question background, for the answer area.
    BackgroundChoice answerBackground{BuiltInBackground::Parchment};
    /// [фон діаграми] ComboBox10: the colour scheme; a name of no scheme reads as "Прозорий".
    ColourScheme diagramScheme = ColourScheme::Pumpkin;
    /// [Фон годинника] CheckBox8.
    bool clockBackground = false;
    /// [Колір годинника] CheckBox9: forced off while the clock background is on.
    bool clockColour = false;
    /// [ефект] ComboBox5: the transition effect; a name of no effect reads as "Нема".
    TransitionEffect transitionEffect = TransitionEffect::Tear;
    /// [звук] CheckBox1: sound cues on.
    bool sound = false;
    /// [вказівник] TrackBar1: speed 0..3 of the restoration pointer.
    int pointerSpeed = 0;
    /// [клавіатура] CheckBox4: the on-screen keyboard.
    bool onScreenKeyboard = false;
    /// [колір питання] Label1: the question text colour code (textColourOfCode).
    int questionColour = 0;
    /// [колір відповідей] Label2: the answer text colour code.
    int answerColour = 0;
    /// [результати] ComboBox3: the general result file REZULT/<name>.Db.
    std::string resultFile;
    /// [На весь екран] CheckBox3.
    bool fullScreen = true;
    /// [Пропорційно] CheckBox5: scale proportionally in full screen.
    bool proportional = false;
    /// [Стиль питання] Button1: questions in bold.
    bool questionBold = false;
    /// [Стиль відповідей] Button2: answers in bold.
    bool answerBold = false;
    /// [Адрес1] Edit3.Text to [Адрес4] Edit6.Text: the four octets of the journal server's address.
    std::array<std::string, kServerAddressFields> serverAddress;
    /// [сервер] CheckBox6: send results to the journal server.
    bool sendToServer = false;
    /// [За списком] CheckBox7: registration by class list.
    bool registrationByList = false;
    /// [Kлас] ComboBox4 (the section starts with a Latin K): class number of the list.
    std::string classNumber;
    /// [буква] ComboBox11: class letter of the list.
    std::string classLetter;
    /// [підгрупа] ComboBox12: subgroup of the list.
    std::string subgroup;

    friend bool operator==(const DecorSettings&, const DecorSettings&) = default;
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

/// Stores every setting into the file's sections and keys (new ones in the order of the fields). A
/// key whose text already reads as the setting keeps its text, so a file read and written back
/// keeps its keys and values byte for byte, also a name that reads as a fallback.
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

/// What WriteDecorChanges did: whether the file was written, and the failure's reason.
struct DecorWrite {
    FileOutcome outcome;
    bool written = false;
};

/// Writes into the appearance file only the settings that differ between `before` (what the
/// program held) and `after` (what the design dialog confirmed), and the numbers the file holds
/// outside their range (read back inside it); `pinTestSet` stores the test set even when it is
/// the same. Keys of settings that did not change stay as they are, missing ones
/// are not added, and when nothing changes the file is not written at all, so a dialog confirmed
/// without a change leaves it byte for byte. The file is replaced as by WriteDecorSettings.
DecorWrite WriteDecorChanges(const std::filesystem::path& file, const DecorSettings& before,
                             const DecorSettings& after, bool pinTestSet = false);

/// The RGB of a question or answer text colour code; a code outside 0..7 gives black.
Rgb textColourOfCode(int code);

} // namespace znannia
