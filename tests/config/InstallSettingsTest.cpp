/*
 * Checks how install settings are read, either from a file under a given folder by
 * ReadInstallSettings or from text by parseInstallSettings. Expectations start from kDefaults, and
 * a value that fails its check falls back to the default and is reported in the rejected list.
 * Fields collects the numbers and texts compared together, and expectFields names the row at
 * fault. The last test asks the password checks directly at the edges of the shifts they accept.
 */
#include "config/InstallSettings.h"
#include "ConfigTestSupport.h"
#include "platform/Cp1251.h"
#include "platform/DataFile.h"

#include <gtest/gtest.h>

using namespace znannia;

namespace {

// File bytes and settings are in code page 1251 while this source is UTF-8, so Ukrainian text is
// converted before it is written or compared.
std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

// Filled by position in fieldsOf, kDefaults and the tables, so the order of members matters: the
// first seven are all int, and a swap would compile without a warning.
struct Fields {
    int factoryPassword, checkAddend, checkDigitFrom, checkDigitTo, passwordShift, passwordSubstitute,
        resultShift;
    std::string institution, serverAddress;
};

Fields fieldsOf(const InstallSettings& s) {
    return {s.factoryPassword,    s.checkAddend, s.checkDigitFrom, s.checkDigitTo, s.passwordShift,
            s.passwordSubstitute, s.resultShift, s.institution,    s.serverAddress};
}

// Compares field by field instead of as a whole, so a failure names both the field and, through
// where, the row that caused it.
void expectFields(const InstallSettings& s, const Fields& f, const std::string& where) {
    const Fields got = fieldsOf(s);
    EXPECT_EQ(got.factoryPassword, f.factoryPassword) << where;
    EXPECT_EQ(got.checkAddend, f.checkAddend) << where;
    EXPECT_EQ(got.checkDigitFrom, f.checkDigitFrom) << where;
    EXPECT_EQ(got.checkDigitTo, f.checkDigitTo) << where;
    EXPECT_EQ(got.passwordShift, f.passwordShift) << where;
    EXPECT_EQ(got.passwordSubstitute, f.passwordSubstitute) << where;
    EXPECT_EQ(got.resultShift, f.resultShift) << where;
    EXPECT_EQ(got.institution, f.institution) << where;
    EXPECT_EQ(got.serverAddress, f.serverAddress) << where;
}

// The default shift 24 and substitute 1 have to fit together: the digits '0' to '9', bytes 48 to
// 57, become 24 to 33, which misses 1 as well as LF (10) and CR (13).
const Fields kDefaults{47213, 173, 4, 9, 24, 1, 7, "", "192.168.1.1"};

} // namespace

// No file is a normal state: the defaults apply and nothing is reported as rejected.
TEST(InstallSettings, MissingFileGivesTheDefaults) {
    test::TempFolder dir("install-missing");
    std::vector<std::string> rejected;
    const InstallSettings s = ReadInstallSettings(dir.path(), &rejected);
    expectFields(s, kDefaults, "no file");
    EXPECT_EQ(s.cardLines[1], cp("У К Р А Ї Н А"));
    EXPECT_EQ(s.cardLines[7], cp("[закладу]"));
    EXPECT_TRUE(s.kioskWarning);
    // An interrupted run resumes with its clock as it stood, and only the teacher discards it.
    EXPECT_FALSE(s.resumeClockRuns);
    EXPECT_FALSE(s.pupilDiscardsRun);
    EXPECT_TRUE(rejected.empty());
}

// Folder, file name, section and the kiosk key are written in unusual letter case and must still
// be found. The zeros given for the addend, the first digit and the result shift are valid values,
// not signs of a missing key.
TEST(InstallSettings, ReadsEveryKeyFromTheFileIgnoringCase) {
    test::TempFolder dir("install-read");
    std::filesystem::create_directories(dir.path() / "DECOR");
    // Asserted, because without the file the reader would quietly return defaults and the failures
    // below would mislead.
    ASSERT_TRUE(replaceFileAtomically(dir.path() / "DECOR" / "Install.INI", cp("[install]\r\n"
                                                                               "factoryPassword=11111\r\n"
                                                                               "institution=Ліцей 7\r\n"
                                                                               "checkAddend=0\r\n"
                                                                               "checkDigitFrom=0\r\n"
                                                                               "checkDigitTo=7\r\n"
                                                                               "passwordShift=30\r\n"
                                                                               "passwordSubstitute=200\r\n"
                                                                               "resultShift=0\r\n"
                                                                               "serverAddress=10.0.0.5\r\n"
                                                                               "cardLine2=Ш К О Л А\r\n"
                                                                               "cardLine10=\"  кінець  \"\r\n"
                                                                               "KIOSKWARNING=0\r\n"
                                                                               "resumeClockRuns=1\r\n"
                                                                               "pupilDiscardsRun=1\r\n")));
    std::vector<std::string> rejected;
    const InstallSettings s = ReadInstallSettings(dir.path(), &rejected);
    expectFields(s, {11111, 0, 0, 7, 30, 200, 0, cp("Ліцей 7"), "10.0.0.5"}, "file");
    // Card lines count from 1 in the file and from 0 in the array, so cardLine2 lands in element 1
    // and cardLine10 in element 9, whose quotes keep the outer blanks.
    EXPECT_EQ(s.cardLines[1], cp("Ш К О Л А"));
    EXPECT_EQ(s.cardLines[9], cp("  кінець  "));
    EXPECT_EQ(s.cardLines[0], ""); // keys not given keep the default header lines
    EXPECT_EQ(s.cardLines[5], cp("[назва]"));
    EXPECT_FALSE(s.kioskWarning);
    EXPECT_TRUE(s.resumeClockRuns);
    EXPECT_TRUE(s.pupilDiscardsRun);
    EXPECT_TRUE(rejected.empty());
}

// Each row changes one thing and states the result and whether anything was reported. Falling back
// and reporting go together except for an institution name of more than ten characters, which is
// cut to ten without a report.
TEST(InstallSettings, ValuesThatWouldBreakTheirFilesFallBack) {
    struct Row {
        // May hold several lines, even a new section header, since it is pasted into the text as
        // it is.
        const char* lines; // after [install]
        Fields expected;
        bool rejected;
    };
    const Fields d = kDefaults;
    // Copies the defaults and lets the row alter only the fields it is about, so a changed default
    // needs no edit in these rows.
    auto with = [&](auto change) {
        Fields f = d;
        change(f);
        return f;
    };
    // Shift and substitute are judged as a pair. Shift 48 turns the digits into bytes 0 to 9, so
    // it is accepted with substitute 200 but not with the default 1.
    const Row rows[] = {
        // The shift must keep every digit off CR and LF and inside a byte.
        {"passwordShift=36", d, true},   // '1' - 36 = 13 (CR)
        {"passwordShift=40", d, true},   // '2' - 40 = 10 (LF)
        {"passwordShift=49", d, true},   // '0' - 49 < 0
        {"passwordShift=-199", d, true}, // '9' + 199 > 255
        {"passwordShift=48\npasswordSubstitute=200", with([](Fields& f) {
             f.passwordShift = 48;
             f.passwordSubstitute = 200;
         }),
         false},
        // With S = 48 the digit 1 is written as the byte 1: the default T would clash, so both fall back.
        {"passwordShift=48", d, true},
        {"passwordShift=20", with([](Fields& f) { f.passwordShift = 20; }), false},
        // The substitute must differ from 26, CR, LF and every shifted digit.
        {"passwordSubstitute=26", d, true},
        {"passwordSubstitute=13", d, true},
        {"passwordSubstitute=10", d, true},
        {"passwordSubstitute=25", d, true}, // '1' - 24
        {"passwordSubstitute=256", d, true},
        {"passwordSubstitute=0", with([](Fields& f) { f.passwordSubstitute = 0; }), false},
        {"checkDigitFrom=10", d, true},
        {"checkDigitTo=-1", d, true},
        {"checkAddend=-5", d, true},
        {"checkAddend=12x", d, true},
        {"resultShift=256", d, true},
        {"resultShift=255", with([](Fields& f) { f.resultShift = 255; }), false},
        {"factoryPassword=0", d, true},
        {"factoryPassword=123456", d, true},
        {"factoryPassword=abc", d, true},
        {"factoryPassword=1", with([](Fields& f) { f.factoryPassword = 1; }), false},
        {"institution=12345678901234", with([](Fields& f) { f.institution = "1234567890"; }), false},
        {"serverAddress=10.0.0.256", d, true},
        {"serverAddress=10.0.0", d, true},
        {"serverAddress=10..0.1", d, true},
        {"serverAddress=host.example", d, true},
        {"[other]\nresultShift=9", d, false}, // keys of another section are not ours
        {"resultShift", d, false},            // no "=": not a key
        {"kioskWarning=2", d, true},
        {"kioskWarning=yes", d, true},
        {"resumeClockRuns=2", d, true},
        {"pupilDiscardsRun=-1", d, true},
    };
    for (const Row& r : rows) {
        // A new list for each row; one kept across rows would stay non-empty after the first
        // rejection.
        std::vector<std::string> rejected;
        const InstallSettings s =
            parseInstallSettings(std::string("[install]\n") + r.lines + "\n", &rejected);
        expectFields(s, r.expected, r.lines);
        // Only whether something was reported is checked, so the wording of the entries may change
        // freely.
        EXPECT_EQ(!rejected.empty(), r.rejected) << r.lines;
    }
}

TEST(InstallSettings, ShiftAndSubstituteChecks) {
    EXPECT_TRUE(isUsablePasswordShift(24));
    EXPECT_TRUE(isUsablePasswordSubstitute(1, 24));
    // Each of these shifts moves some digit onto a line-end byte: 35 to 44 put one on CR (35 gives
    // '0' - 35 = 13), and 38 to 47 put one on LF (47 gives '9' - 47 = 10).
    for (int shift = 35; shift <= 47; ++shift)
        EXPECT_FALSE(isUsablePasswordShift(shift)) << shift;
    // The nearest usable neighbours: 34 gives bytes 14 to 23, just above CR, and 48 gives 0 to 9,
    // just below LF.
    EXPECT_TRUE(isUsablePasswordShift(34));
    EXPECT_TRUE(isUsablePasswordShift(48));
    // '1' - 48 is 1, the same byte as the substitute, so the two could not be told apart when
    // read.
    EXPECT_FALSE(isUsablePasswordSubstitute(1, 48));
}
