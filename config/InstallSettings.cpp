/*
 * Builds a complete InstallSettings from install.ini, starting from the defaults. Numbers,
 * switches and the server address replace a default only when they pass a check; text is taken as
 * it stands, or cut. Reader joins the parsed file to the list of rejected keys,
 * parseInstallSettings applies the keys in order, and ReadInstallSettings finds and loads the
 * file. The order matters for the password pair: the shift is settled before the substitute is
 * tested against it.
 */
#include "InstallSettings.h"

#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "platform/IniFile.h"

#include <system_error>

namespace znannia {
namespace {

constexpr std::string_view kSection = "install";
constexpr int kCr = 13;
constexpr int kLf = 10;
constexpr int kEndOfFile = 26;
constexpr int kMaxCheckAddend = 1'000'000; // keeps length + addend far from overflow
constexpr int kMaxByte = 255;

// With shift 24 the digits 0 to 9 become 24 to 33; digit 2 gives 26, the code that the substitute
// replaces.
int shiftedDigit(int digit, int shift) {
    return '0' + digit - shift;
}

// The three-character limit keeps value at 999 or less before the final comparison. Leading zeros
// pass, so "001" is accepted, while "256" is not.
bool isOctet(std::string_view part) {
    if (part.empty() || part.size() > 3) return false;
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= kMaxByte;
}

bool isIpv4Address(std::string_view text) {
    int parts = 0;
    while (true) {
        // Without a further dot, find gives npos and substr takes the whole rest. A trailing dot
        // leaves an empty last part, which isOctet refuses.
        const auto dot = text.find('.');
        if (!isOctet(text.substr(0, dot))) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return parts == 4;
}

class Reader {
  public:
    Reader(const IniFile& ini, std::vector<std::string>* rejected) : m_ini(ini), m_rejected(rejected) {}

    /// An integer key within [low, high]; otherwise the field keeps its value.
    void integer(std::string_view key, int& field, int low, int high) {
        // An absent key leaves quietly; the rejection below is for a key that is there but has no
        // usable value.
        if (!m_ini.value(kSection, key)) return;
        const auto v = m_ini.intValue(kSection, key);
        if (v && *v >= low && *v <= high)
            field = *v;
        else
            reject(key);
    }

    /// A switch key, 0 or 1.
    void flag(std::string_view key, bool& field) {
        int value = field ? 1 : 0;
        integer(key, value, 0, 1);
        field = value != 0;
    }

    std::optional<std::string> text(std::string_view key) const { return m_ini.value(kSection, key); }

    void reject(std::string_view key) {
        if (m_rejected) m_rejected->push_back("install.ini: " + std::string(key) + " ignored");
    }

  private:
    // Held by reference: the IniFile must outlive the Reader.
    const IniFile& m_ini;
    std::vector<std::string>* m_rejected;
};

} // namespace

InstallSettings::InstallSettings() {
    // The literals are UTF-8 while the card holds cp1251. Fewer entries than kCardLines would
    // leave null pointers for the conversion loop.
    const char* header[kCardLines] = {
        "", "У К Р А Ї Н А", "", "[..................]", "", "[назва]", "[навчального]", "[закладу]", "", ""};
    for (int i = 0; i < kCardLines; ++i)
        cardLines[static_cast<std::size_t>(i)] = utf8ToCp1251(header[i]);
}

// Testing all ten digits leaves the shifts -198 to 34, and 48. Shift 35, for example, turns digit
// 0 into 13, a carriage return.
bool isUsablePasswordShift(int shift) {
    for (int digit = 0; digit <= 9; ++digit) {
        const int code = shiftedDigit(digit, shift);
        if (code < 0 || code > kMaxByte || code == kCr || code == kLf) return false;
    }
    return true;
}

bool isUsablePasswordSubstitute(int substitute, int shift) {
    if (substitute < 0 || substitute > kMaxByte) return false;
    if (substitute == kEndOfFile || substitute == kCr || substitute == kLf) return false;
    // A substitute equal to another digit's code would make two digits share one byte. Under shift
    // 24, 1 passes and 30 fails.
    for (int digit = 0; digit <= 9; ++digit)
        if (substitute == shiftedDigit(digit, shift)) return false;
    return true;
}

InstallSettings parseInstallSettings(std::string_view bytes, std::vector<std::string>* rejected) {
    const IniFile ini = IniFile::fromBytes(bytes);
    InstallSettings s;
    const InstallSettings defaults;
    Reader read(ini, rejected);

    read.integer("factoryPassword", s.factoryPassword, 1, kMaxPassword);
    if (auto v = read.text("institution")) {
        if (v->size() > kInstitutionBytes) v->resize(kInstitutionBytes);
        s.institution = *v;
    }
    read.integer("checkAddend", s.checkAddend, 0, kMaxCheckAddend);
    read.integer("checkDigitFrom", s.checkDigitFrom, 0, 9);
    read.integer("checkDigitTo", s.checkDigitTo, 0, 9);

    read.integer("passwordShift", s.passwordShift, -kMaxByte, kMaxByte);
    if (!isUsablePasswordShift(s.passwordShift)) {
        read.reject("passwordShift");
        s.passwordShift = defaults.passwordShift;
    }
    read.integer("passwordSubstitute", s.passwordSubstitute, 0, kMaxByte);
    if (!isUsablePasswordSubstitute(s.passwordSubstitute, s.passwordShift)) {
        read.reject("passwordSubstitute");
        s.passwordSubstitute = defaults.passwordSubstitute;
        // The default substitute may itself clash with a chosen shift: then the pair falls back.
        if (!isUsablePasswordSubstitute(s.passwordSubstitute, s.passwordShift)) {
            // Among the usable shifts only 48 leads here with the default substitute 1: it turns
            // the digits into 0 to 9, which include 1.
            read.reject("passwordShift");
            s.passwordShift = defaults.passwordShift;
        }
    }
    read.integer("resultShift", s.resultShift, 0, kMaxByte);

    read.flag("kioskWarning", s.kioskWarning);
    read.flag("resumeClockRuns", s.resumeClockRuns);
    read.flag("pupilDiscardsRun", s.pupilDiscardsRun);

    if (const auto v = read.text("serverAddress")) {
        if (isIpv4Address(*v))
            s.serverAddress = *v;
        else
            read.reject("serverAddress");
    }
    for (int i = 0; i < kCardLines; ++i)
        if (const auto v = read.text("cardLine" + std::to_string(i + 1)))
            s.cardLines[static_cast<std::size_t>(i)] = *v;
    return s;
}

InstallSettings ReadInstallSettings(const std::filesystem::path& programFolder,
                                    std::vector<std::string>* rejected) {
    const std::filesystem::path file = resolvePath(programFolder / "Decor" / "install.ini");
    std::error_code ec;
    // A missing file is a normal case and adds nothing to rejected; the error_code form keeps a
    // failed lookup from throwing.
    if (!std::filesystem::exists(file, ec)) return InstallSettings();
    std::string error;
    const auto bytes = readFileBytes(file, &error, kMaxIniFileBytes);
    if (!bytes) {
        if (rejected) rejected->push_back(error);
        return InstallSettings();
    }
    return parseInstallSettings(*bytes, rejected);
}

} // namespace znannia
