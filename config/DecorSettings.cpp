#include "DecorSettings.h"

#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <algorithm>
#include <system_error>
#include <variant>

namespace znannia {
namespace {

struct AddressField {
    std::size_t index;
};
using Field =
    std::variant<std::string DecorSettings::*, bool DecorSettings::*, int DecorSettings::*, AddressField>;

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

constexpr Rgb kTextColours[] = {
    {8, 8, 8},   {0, 32, 96},  {32, 96, 32},    {160, 200, 255},
    {128, 0, 0}, {128, 0, 64}, {255, 255, 128}, {244, 244, 244},
};

template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

DecorSettings::DecorSettings()
    : programBackground(utf8ToCp1251("Накат")), questionBackground(utf8ToCp1251("Пергамент")),
      answerBackground(utf8ToCp1251("Пергамент")), diagramScheme(utf8ToCp1251("Гарбуз")),
      transitionEffect(utf8ToCp1251("Відрив")) {}

DecorSettings startupDecorSettings(const InstallSettings& install, std::string defaultTestSet) {
    DecorSettings s;
    s.testSet = std::move(defaultTestSet);
    std::string_view address = install.serverAddress;
    for (std::string& octet : s.serverAddress) {
        const auto dot = address.find('.');
        octet = std::string(address.substr(0, dot));
        address = dot == std::string_view::npos ? std::string_view() : address.substr(dot + 1);
    }
    return s;
}

std::filesystem::path decorFilePath(const std::filesystem::path& programFolder, std::string_view baseSuffix) {
    return resolvePath(programFolder / "Decor" / ("decor" + std::string(baseSuffix) + ".ini"));
}

void applyDecorSettings(const IniFile& ini, DecorSettings& settings, bool applyProgramBackground) {
    const std::string keepProgramBackground = settings.programBackground;
    settings.fullScreen = true; // the one key whose default is not the current value
    for (const Entry& e : kEntries) {
        const std::string section = utf8ToCp1251(e.section);
        std::visit(Overloaded{
                       [&](std::string DecorSettings::*text) {
                           if (auto v = ini.value(section, e.key)) settings.*text = std::move(*v);
                       },
                       [&](bool DecorSettings::*flag) {
                           if (auto v = ini.boolValue(section, e.key)) settings.*flag = *v;
                       },
                       [&](int DecorSettings::*number) {
                           if (auto v = ini.intValue(section, e.key)) settings.*number = *v;
                       },
                       [&](AddressField a) {
                           if (auto v = ini.value(section, e.key))
                               settings.serverAddress[a.index] = std::move(*v);
                       },
                   },
                   e.field);
    }
    if (!applyProgramBackground) settings.programBackground = keepProgramBackground;
    // The speed is a slider position and a colour code an item of the dialog's colour list:
    // nothing else can be shown or used.
    settings.pointerSpeed = std::clamp(settings.pointerSpeed, 0, kMaxPointerSpeed);
    for (int* code : {&settings.questionColour, &settings.answerColour})
        if (*code < 0 || *code >= static_cast<int>(std::size(kTextColours))) *code = 0;
    if (settings.clockBackground) settings.clockColour = false;
}

void storeDecorSettings(IniFile& ini, const DecorSettings& settings) {
    for (const Entry& e : kEntries) {
        const std::string section = utf8ToCp1251(e.section);
        std::visit(
            Overloaded{
                [&](std::string DecorSettings::*text) { ini.setValue(section, e.key, settings.*text); },
                [&](bool DecorSettings::*flag) { ini.setBool(section, e.key, settings.*flag); },
                [&](int DecorSettings::*number) { ini.setInt(section, e.key, settings.*number); },
                [&](AddressField a) { ini.setValue(section, e.key, settings.serverAddress[a.index]); },
            },
            e.field);
    }
}

FileOutcome ReadDecorSettings(const std::filesystem::path& file, DecorSettings& settings,
                              bool applyProgramBackground) {
    std::string error;
    const auto ini = readIniFile(file, &error);
    applyDecorSettings(ini ? *ini : IniFile(), settings, applyProgramBackground);
    return ini ? FileOutcome{} : FileOutcome::failure(error);
}

FileOutcome WriteDecorSettings(const std::filesystem::path& file, const DecorSettings& settings) {
    std::string error;
    auto ini = readIniFile(file, &error);
    if (!ini) return FileOutcome::failure(error);
    storeDecorSettings(*ini, settings);
    return writeIniFile(file, *ini);
}

Rgb textColourOfCode(int code) {
    return code >= 0 && code < static_cast<int>(std::size(kTextColours)) ? kTextColours[code] : kBlack;
}

} // namespace znannia
