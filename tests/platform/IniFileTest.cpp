/*
 * Pins down how INI text in Windows-1251 is parsed, looked up, edited and written back. Most tests
 * build an IniFile from bytes or from scratch, then compare the values it returns or the bytes it
 * produces; the last one goes through files on disk. Text with Cyrillic letters passes through
 * cp() first, because the literals here are UTF-8 while the lookups compare code page bytes.
 */
#include "platform/IniFile.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

using namespace znannia;

namespace {
std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}
} // namespace

TEST(IniFile, ReadsWhatHandsAndOtherProgramsWrite) {
    const IniFile ini = IniFile::fromBytes(cp("; comment\n"
                                              "top=before any section\r\n"
                                              "[ фон програми ]\r\n"
                                              "  ComboBox1  =  Накат  \r\n"
                                              "ComboBox1=second\n"
                                              "no equals sign here\n"
                                              "[quoted]\n"
                                              "space=\" \"\n"
                                              "inner=\"a b\" \n"
                                              "half=\"x\n"
                                              "empty=\n"
                                              "[фон програми]\n"
                                              "later=1"));
    struct Row {
        const char* section;
        const char* key;
        // No value means that the key was not found; an empty string means that it is there with
        // nothing after the equals sign.
        std::optional<std::string> expected;
    };
    // Blanks outside the quotes go first, then a matching pair of quotes: inner="a b" with a
    // trailing blank gives a b. A lone opening quote is part of the value, so half keeps it.
    const Row rows[] = {
        {"фон програми", "ComboBox1", cp("Накат")}, // blanks trimmed, first key wins
        {"ФОН ПРОГРАМИ", "combobox1", cp("Накат")}, // case of Latin and Cyrillic letters ignored
        {"фон програми", "later", std::nullopt},    // only the first section of a name counts
        {"quoted", "space", " "},
        {"quoted", "inner", "a b"},
        {"quoted", "half", "\"x"},
        {"quoted", "empty", ""},
        {"quoted", "missing", std::nullopt},
        {"missing", "ComboBox1", std::nullopt},
        {"", "top", std::nullopt}, // keys before the first section belong to none
    };
    for (const Row& r : rows)
        EXPECT_EQ(ini.value(cp(r.section), r.key), r.expected) << r.section << " / " << r.key;
}

TEST(IniFile, LatinAndCyrillicLookAlikesDiffer) {
    const IniFile ini = IniFile::fromBytes(cp("[Kлас]\r\nComboBox4=10\r\n")); // Latin K
    EXPECT_EQ(ini.value(cp("Kлас"), "ComboBox4"), "10");
    // Case is folded within each alphabet: Latin K matches k and Cyrillic лас matches ЛАС, but a
    // Latin letter never equals the Cyrillic one that looks the same.
    EXPECT_EQ(ini.value(cp("kЛАС"), "ComboBox4"), "10");
    EXPECT_EQ(ini.value(cp("Клас"), "ComboBox4"), std::nullopt); // Cyrillic К
    EXPECT_FALSE(ini.hasSection(cp("Клас")));
}

TEST(IniFile, NumbersMustBeWholeValues) {
    const IniFile ini =
        IniFile::fromBytes("[s]\nplain=12\nblanks=  -3 \nsuffix=12abc\nempty=\nbig=99999999999\n");
    // The whole value must be a number once the blanks around it are gone. 12abc is not cut down
    // to 12, and 99999999999 does not fit a 32-bit int, so both give no value instead of a wrong
    // one.
    EXPECT_EQ(ini.intValue("s", "plain"), 12);
    EXPECT_EQ(ini.intValue("s", "blanks"), -3);
    EXPECT_EQ(ini.intValue("s", "suffix"), std::nullopt);
    EXPECT_EQ(ini.intValue("s", "empty"), std::nullopt);
    EXPECT_EQ(ini.intValue("s", "big"), std::nullopt);
    // A number other than zero, here -3, reads as true. Text that is no number gives no value,
    // which a caller can tell from false.
    EXPECT_EQ(ini.boolValue("s", "blanks"), true);
    EXPECT_EQ(ini.boolValue("s", "suffix"), std::nullopt);
}

TEST(IniFile, RewriteKeepsEverythingItDoesNotSet) {
    // The input has bare line feeds, but the output below ends every line with CR LF. Comments,
    // blank lines and untouched keys keep their order, while the line that is set loses the blanks
    // around its equals sign: "x = 1" becomes "x=10".
    IniFile ini = IniFile::fromBytes("; made by hand\n"
                                     "[b]\n"
                                     "Keep=me\n"
                                     "x = 1\n"
                                     "\n"
                                     "[a]\n"
                                     "y=2\n");
    ini.setValue("B", "X", "10");    // existing key: same place, its own spelling
    ini.setValue("b", "new", "n");   // new key: after the last key of the section
    ini.setInt("c", "z", 3);         // new section: at the end
    ini.setValue("a", "pad", " p "); // blanks at the ends survive in quotes
    // A line break inside a value would start a new line of the file, so CR and LF each become a
    // blank: "one\r\ntwo" is written with two blanks between the words.
    ini.setValue("a", "broken", "one\r\ntwo");
    EXPECT_EQ(ini.toBytes(), "; made by hand\r\n"
                             "[b]\r\n"
                             "Keep=me\r\n"
                             "x=10\r\n"
                             "new=n\r\n"
                             "\r\n"
                             "[a]\r\n"
                             "y=2\r\n"
                             "pad=\" p \"\r\n"
                             "broken=one  two\r\n"
                             "[c]\r\n"
                             "z=3\r\n");
    const IniFile back = IniFile::fromBytes(ini.toBytes());
    EXPECT_EQ(back.value("a", "pad"), " p ");
    EXPECT_EQ(back.sectionNames(), (std::vector<std::string>{"b", "a", "c"}));
}

TEST(IniFile, QuotedValuesReadBackUnchanged) {
    // Written bare, several of these would change on reading: blanks at the ends would be trimmed
    // and the quotes of "both" taken for the file's own. The writer has to protect them so that
    // the reader's unquoting gives back exactly v.
    for (const std::string v : {" ", "  lead", "trail ", "\"", "\"both\"", "plain", ""}) {
        IniFile ini;
        ini.setValue("s", "k", v);
        EXPECT_EQ(IniFile::fromBytes(ini.toBytes()).value("s", "k"), v) << "[" << v << "]";
    }
}

TEST(IniFile, MissingFileIsEmptyAndWriteGoesThroughReplacement) {
    const auto dir = std::filesystem::temp_directory_path() / ("znannia-ini-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Decor");
    // A missing file is a success with no sections, so callers need no special case for a first
    // start.
    const auto missing = readIniFile(dir / "decor" / "decorM.ini");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->sectionNames().empty());

    IniFile ini;
    ini.setValue("s", "k", "v");
    ASSERT_TRUE(writeIniFile(dir / "DECOR" / "decorM.ini", ini)); // the folder found ignoring case
    // The file name is matched ignoring case too: it was written as decorM.ini.
    const auto back = readIniFile(dir / "Decor" / "DecorM.INI");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value("s", "k"), "v");
    // A missing folder, unlike a missing file on reading, is an error.
    EXPECT_FALSE(writeIniFile(dir / "none" / "x.ini", ini));
    std::filesystem::remove_all(dir);
}
