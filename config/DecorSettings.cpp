/*
 * Moves the appearance settings between the DecorSettings struct and an INI file. One table ties
 * each section and key to a struct member, and reading, storing and comparing all walk it through
 * withField, which hands the member to a generic lambda; readKey and keyText then convert by the
 * member's type. Reading ends with corrections that span or limit fields, so they run after the
 * whole table. Writing first reads the existing file and changes keys inside it, which is how
 * foreign keys survive.
 */
#include "DecorSettings.h"

#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <type_traits>
#include <variant>

namespace znannia {
namespace {

// A member pointer cannot name one element of an array, so an octet of serverAddress is given by
// its index instead.
struct AddressField {
    std::size_t index;
};
using Field = std::variant<std::string DecorSettings::*, bool DecorSettings::*, int DecorSettings::*,
                           ColourScheme DecorSettings::*, TransitionEffect DecorSettings::*,
                           BackgroundChoice DecorSettings::*, AddressField>;

// One row of the table. A new setting needs a row here, and if its type is new, also an
// alternative in Field, a readKey specialisation and a keyText overload.
struct Entry {
    std::string_view section; // UTF-8 here, cp1251 in the file
    std::string_view key;
    Field field;
};

// The file's sections and keys in the order the writer adds them.
const Entry kEntries[] = {
    {"набор тестів", "ComboBox7", &DecorSettings::testSet},
    {"фон програми", "ComboBox1", &DecorSettings::programBackground},
    {"фон питання", "ComboBox2", &DecorSettings::questionBackground},
    {"фон відповідей", "ComboBox8", &DecorSettings::answerBackground},
    {"фон діаграми", "ComboBox10", &DecorSettings::diagramScheme},
    {"Фон годинника", "CheckBox8", &DecorSettings::clockBackground},
    {"Колір годинника", "CheckBox9", &DecorSettings::clockColour},
    {"ефект", "ComboBox5", &DecorSettings::transitionEffect},
    {"звук", "CheckBox1", &DecorSettings::sound},
    {"вказівник", "TrackBar1", &DecorSettings::pointerSpeed},
    {"клавіатура", "CheckBox4", &DecorSettings::onScreenKeyboard},
    {"колір питання", "Label1", &DecorSettings::questionColour},
    {"колір відповідей", "Label2", &DecorSettings::answerColour},
    {"результати", "ComboBox3", &DecorSettings::resultFile},
    {"На весь екран", "CheckBox3", &DecorSettings::fullScreen},
    {"Пропорційно", "CheckBox5", &DecorSettings::proportional},
    {"Стиль питання", "Button1", &DecorSettings::questionBold},
    {"Стиль відповідей", "Button2", &DecorSettings::answerBold},
    {"Адрес1", "Edit3.Text", AddressField{0}},
    {"Адрес2", "Edit4.Text", AddressField{1}},
    {"Адрес3", "Edit5.Text", AddressField{2}},
    {"Адрес4", "Edit6.Text", AddressField{3}},
    {"сервер", "CheckBox6", &DecorSettings::sendToServer},
    {"За списком", "CheckBox7", &DecorSettings::registrationByList},
    {"Kлас", "ComboBox4", &DecorSettings::classNumber}, // Latin K
    {"буква", "ComboBox11", &DecorSettings::classLetter},
    {"підгрупа", "ComboBox12", &DecorSettings::subgroup},
};

// Indexed directly by the colour code in the file, so reordering the rows would recolour existing
// settings. Code 3, for example, is {160, 200, 255}.
constexpr Rgb kTextColours[] = {
    {8, 8, 8},   {0, 32, 96},  {32, 96, 32},    {160, 200, 255},
    {128, 0, 0}, {128, 0, 64}, {255, 255, 128}, {244, 244, 244},
};

// Merges several lambdas into one callable, so std::visit can pick the member pointer lambda or
// the AddressField one by type.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// Calls `visit` with the setting that a field of the table names.
template <class Settings, class Visitor>
void withField(Settings& settings, const Field& field, Visitor&& visit) {
    // With const settings the visitor receives a const reference, so the same function serves
    // reading and writing. An address field arrives as a plain std::string.
    std::visit(Overloaded{
                   [&]<class T>(T DecorSettings::*member) { visit(settings.*member); },
                   [&](AddressField a) { visit(settings.serverAddress[a.index]); },
               },
               field);
}

// What the text of a key reads as: nullopt when the key is missing or holds no value of the type
// (the setting then keeps its value). A name of no scheme or effect reads as the one the program
// then uses.
template <class T>
std::optional<T> readKey(const IniFile& ini, std::string_view section, std::string_view key);

template <>
std::optional<std::string> readKey(const IniFile& ini, std::string_view section, std::string_view key) {
    return ini.value(section, key);
}

template <> std::optional<bool> readKey(const IniFile& ini, std::string_view section, std::string_view key) {
    return ini.boolValue(section, key);
}

template <> std::optional<int> readKey(const IniFile& ini, std::string_view section, std::string_view key) {
    return ini.intValue(section, key);
}

template <>
std::optional<ColourScheme> readKey(const IniFile& ini, std::string_view section, std::string_view key) {
    const auto text = ini.value(section, key);
    if (!text) return std::nullopt;
    // Only a key that is present falls back to Clear; a missing one has already returned nullopt
    // and leaves the setting alone.
    return colourSchemeNamed(*text).value_or(ColourScheme::Clear);
}

template <>
std::optional<TransitionEffect> readKey(const IniFile& ini, std::string_view section, std::string_view key) {
    const auto text = ini.value(section, key);
    if (!text) return std::nullopt;
    return transitionEffectNamed(*text).value_or(TransitionEffect::None);
}

// Any text is accepted, since a name outside the built-in table may be that of a picture.
template <>
std::optional<BackgroundChoice> readKey(const IniFile& ini, std::string_view section, std::string_view key) {
    auto text = ini.value(section, key);
    if (!text) return std::nullopt;
    return BackgroundChoice(std::move(*text));
}

// The text a setting is stored as.
std::string keyText(const std::string& text) {
    return text;
}
std::string keyText(bool flag) {
    return flag ? "1" : "0";
}
std::string keyText(int number) {
    return std::to_string(number);
}
std::string keyText(ColourScheme scheme) {
    return decorName(scheme);
}
std::string keyText(TransitionEffect effect) {
    return decorName(effect);
}
// The name is stored rather than the built-in enum, so a picture's name, which decodes to None, is
// not lost.
std::string keyText(const BackgroundChoice& background) {
    return background.name();
}

// Stores the settings into the file's keys; `changed` says which entries to store (all when empty).
void storeEntries(IniFile& ini, const DecorSettings& settings,
                  const std::function<bool(const Entry&)>& changed = {}) {
    for (const Entry& e : kEntries) {
        // An empty std::function tests false, so without a filter no entry is skipped.
        if (changed && !changed(e)) continue;
        const std::string section = utf8ToCp1251(e.section);
        withField(settings, e.field, [&]<class T>(const T& value) {
            // Compares the meaning, not the text: a scheme key with an unknown name reads as
            // Clear, so storing Clear leaves that name in place. A missing key reads as nullopt,
            // which equals no value, and is therefore added.
            if (readKey<T>(ini, section, e.key) == value) return; // its text stays as it was
            ini.setValue(section, e.key, keyText(value));
        });
    }
}

} // namespace

DecorSettings startupDecorSettings(const InstallSettings& install, std::string defaultTestSet) {
    DecorSettings s;
    s.testSet = std::move(defaultTestSet);
    std::string_view address = install.serverAddress;
    for (std::string& octet : s.serverAddress) {
        const auto dot = address.find('.');
        // Without a dot, find returns npos and substr takes all that is left.
        octet = std::string(address.substr(0, dot));
        address = dot == std::string_view::npos ? std::string_view() : address.substr(dot + 1);
    }
    return s;
}

std::filesystem::path decorFilePath(const std::filesystem::path& programFolder, std::string_view baseSuffix) {
    return resolvePath(programFolder / "Decor" / ("decor" + std::string(baseSuffix) + ".ini"));
}

void applyDecorSettings(const IniFile& ini, DecorSettings& settings, bool applyProgramBackground) {
    // Copied before the loop, which overwrites the program background like any other setting.
    const BackgroundChoice keepProgramBackground = settings.programBackground;
    settings.fullScreen = true; // the one key whose default is not the current value
    for (const Entry& e : kEntries) {
        const std::string section = utf8ToCp1251(e.section);
        withField(settings, e.field, [&]<class T>(T& value) {
            // A nullopt leaves the current value, which is how missing and unreadable keys keep
            // their setting.
            if (auto read = readKey<T>(ini, section, e.key)) value = std::move(*read);
        });
    }
    if (!applyProgramBackground) settings.programBackground = keepProgramBackground;
    // The speed is a slider position: nothing else can be shown or used.
    settings.pointerSpeed = std::clamp(settings.pointerSpeed, 0, kMaxPointerSpeed);
    // Must come after the loop, when both clock keys have been read; the background wins if the
    // file turns both on.
    if (settings.clockBackground) settings.clockColour = false;
}

void storeDecorSettings(IniFile& ini, const DecorSettings& settings) {
    storeEntries(ini, settings);
}

FileOutcome ReadDecorSettings(const std::filesystem::path& file, DecorSettings& settings,
                              bool applyProgramBackground) {
    std::string error;
    const auto ini = readIniFile(file, &error);
    // Applying an empty file still has effects: full screen is switched on, the pointer speed is
    // clamped and the clock rule is enforced.
    applyDecorSettings(ini ? *ini : IniFile(), settings, applyProgramBackground);
    return ini ? FileOutcome{} : FileOutcome::failure(error);
}

FileOutcome WriteDecorSettings(const std::filesystem::path& file, const DecorSettings& settings) {
    std::string error;
    auto ini = readIniFile(file, &error);
    // Returning before the write keeps a file that could not be read from being replaced by one
    // holding just these settings.
    if (!ini) return FileOutcome::failure(error);
    storeDecorSettings(*ini, settings);
    return writeIniFile(file, *ini);
}

// Filters storeEntries down to the changed entries, then compares the file's bytes before and
// after to decide whether to write. An entry that passes the filter can still be left alone when
// its key already reads as the new value.
DecorWrite WriteDecorChanges(const std::filesystem::path& file, const DecorSettings& before,
                             const DecorSettings& after, bool pinTestSet) {
    DecorWrite out;
    std::string error;
    auto ini = readIniFile(file, &error);
    if (!ini) {
        out.outcome = FileOutcome::failure(error);
        return out;
    }
    const std::string old = ini->toBytes();
    storeEntries(*ini, after, [&](const Entry& e) {
        // The variant must be tested for a string member before std::get, which throws on another
        // alternative. Pinning matters when the test set's key is missing or holds another name.
        if (pinTestSet && std::holds_alternative<std::string DecorSettings::*>(e.field) &&
            std::get<std::string DecorSettings::*>(e.field) == &DecorSettings::testSet)
            return true;
        bool differs = false;
        withField(before, e.field, [&]<class T>(const T& was) {
            withField(after, e.field, [&]<class U>(const U& now) {
                // Both visits use the same field, so the types match at run time. The lambda is
                // still compiled for other pairs of types, and the constexpr test keeps those from
                // comparing unlike values.
                if constexpr (std::is_same_v<T, U>) differs = !(was == now);
            });
            // A number the reader held in range is written back inside it.
            if constexpr (std::is_same_v<T, int>) {
                // If the file says 7 for the pointer speed, the program held 3 after clamping; 7
                // differs from 3, so the key is rewritten even though the user changed nothing. A
                // missing key gives nullopt and is not added.
                const auto stored = ini->intValue(utf8ToCp1251(e.section), e.key);
                differs = differs || (stored && *stored != was);
            }
        });
        return differs;
    });
    // Leaves outcome as constructed and written false, since there is nothing to save.
    if (ini->toBytes() == old) return out;
    out.outcome = writeIniFile(file, *ini);
    out.written = out.outcome.ok;
    return out;
}

// Both bounds are checked before indexing: 7 is the last valid code, while -1 and 8 give kBlack.
Rgb textColourOfCode(int code) {
    return code >= 0 && code < static_cast<int>(std::size(kTextColours)) ? kTextColours[code] : kBlack;
}

} // namespace znannia
