/*
 * Pins down how DecorSettings values travel to and from an ini file written in code page 1251.
 * Some tests hand bytes to IniFile::fromBytes and applyDecorSettings, others go through the disk
 * with ReadDecorSettings and WriteDecorSettings in a scratch folder, and then whole structs,
 * single keys or raw bytes are compared. Reading works on a settings value that is already filled
 * in, so what it held before the call shows wherever the file gives nothing usable. everyFieldSet
 * serves as that earlier value or as the one to write, so that a field skipped on the way shows up
 * as a difference.
 */
#include "config/DecorSettings.h"
#include "ConfigTestSupport.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <climits>

using namespace znannia;

namespace {

// The source text is UTF-8, but settings and file bytes hold code page 1251, so Ukrainian text
// must pass through here before it is parsed or compared. Plain ASCII is the same in both, which
// is why names such as "Width" are used bare.
std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

// ZNNANIA_TEST_DATA comes from the build as the folder of test data. Tests that write copy this
// file to a scratch folder first, so the shared original stays as it is.
const std::filesystem::path kFixture = std::filesystem::path(ZNANNIA_TEST_DATA) / "config" / "decorM.ini";

/// Settings that differ from the start-up values in every field.
DecorSettings everyFieldSet() {
    // A new field of DecorSettings needs a line here with a value other than its start-up one, or
    // the round-trip tests cannot notice that it is not stored.
    DecorSettings s;
    s.testSet = cp("Географія");
    s.programBackground = BackgroundChoice(BuiltInBackground::Clear);
    // Given by name where the line above uses the enumerator; both ways must lead to an equal
    // choice after the round trip.
    s.questionBackground = BackgroundChoice(cp("Прозорий"));
    // A name outside the built-in table, so the round trip also covers a background known only by
    // its name.
    s.answerBackground = BackgroundChoice(cp("мій фон"));
    s.diagramScheme = ColourScheme::Fir;
    s.clockBackground = true;
    // Has to stay false while clockBackground is true: reading switches the clock colour off in
    // that case, so true would not survive the round trip.
    s.clockColour = false;
    s.transitionEffect = TransitionEffect::DriveIn;
    s.sound = true;
    // The top of the range 0 to 3; a higher number would be read back as 3 and break the
    // comparison.
    s.pointerSpeed = 3;
    s.onScreenKeyboard = true;
    s.questionColour = 6;
    s.answerColour = 7;
    s.resultFile = "Zvit 2024";
    // The opposite of what a file without this key gives, so the tests can see full screen being
    // switched back on.
    s.fullScreen = false;
    s.proportional = true;
    s.questionBold = true;
    s.answerBold = true;
    s.serverAddress = {"10", "0", "0", "254"};
    s.sendToServer = true;
    s.registrationByList = true;
    s.classNumber = "10";
    s.classLetter = " "; // a class without a letter is stored as a blank
    s.subgroup = "2";
    return s;
}

} // namespace

// The start-up value takes its test set from the argument and its address from the install
// settings, where the dotted text is split at the dots into four strings. The backgrounds are
// checked by name and by enumerator, because the two are separate ways to ask the same choice.
TEST(DecorSettings, StartUpValues) {
    InstallSettings install;
    install.serverAddress = "10.1.20.3";
    const DecorSettings s = startupDecorSettings(install, cp("Алгебра"));
    EXPECT_EQ(s.testSet, cp("Алгебра"));
    EXPECT_EQ(s.programBackground.name(), cp("Накат"));
    EXPECT_TRUE(s.programBackground.is(BuiltInBackground::Roller));
    EXPECT_EQ(s.questionBackground.name(), cp("Пергамент"));
    EXPECT_TRUE(s.answerBackground.is(BuiltInBackground::Parchment));
    EXPECT_EQ(s.diagramScheme, ColourScheme::Pumpkin);
    EXPECT_EQ(s.transitionEffect, TransitionEffect::Tear);
    EXPECT_TRUE(s.fullScreen);
    EXPECT_EQ(s.serverAddress, (std::array<std::string, 4>{"10", "1", "20", "3"}));
}

// A missing file is no error: the call succeeds and leaves the caller's values alone. Only full
// screen changes, and it starts as false here so that the change can be seen.
TEST(DecorSettings, MissingFileKeepsEverySettingButFullScreen) {
    test::TempFolder dir("decor-missing");
    DecorSettings s = everyFieldSet();
    EXPECT_TRUE(ReadDecorSettings(decorFilePath(dir.path()), s, true));
    DecorSettings expected = everyFieldSet();
    expected.fullScreen = true; // its default is on, whatever it was
    EXPECT_EQ(s, expected);
}

// Two section names look the same on screen but differ in the first letter, and only the one with
// the Latin K sets the class.
TEST(DecorSettings, OnlyTheClassSectionWithTheLatinK) {
    DecorSettings s = everyFieldSet();
    // The first letter of this section is a Latin K and the rest is Cyrillic. Retyping the name on
    // one keyboard layout would turn it into the other section and make the test fail.
    applyDecorSettings(IniFile::fromBytes(cp("[Kлас]\r\nComboBox4=11\r\n")), s, true);
    DecorSettings expected = everyFieldSet();
    expected.fullScreen = true;
    expected.classNumber = "11";
    EXPECT_EQ(s, expected);

    // The same name with a Cyrillic К is another section.
    applyDecorSettings(IniFile::fromBytes(cp("[Клас]\r\nComboBox4=5\r\n")), s, true);
    // Still the 11 of the first text: the 5 sits in the look-alike section, and a class key that
    // is not found leaves the value as it was.
    EXPECT_EQ(s.classNumber, "11");
}

// Walks an existing file through read, change and write, then checks that unknown keys, section
// order and the leading comment outlive the write.
TEST(DecorSettings, ReadsTheFixtureAndKeepsWhatItDoesNotKnow) {
    test::TempFolder dir("decor-fixture");
    std::filesystem::create_directories(dir.path() / "decor");
    // Folder and file are spelt in other letter case than the Decor/decorM.ini used for a new
    // file, so reading and writing must both find them with case ignored, even where the file
    // system tells cases apart.
    const auto file = dir.path() / "decor" / "DECORM.INI";
    std::filesystem::copy_file(kFixture, file);

    DecorSettings s = startupDecorSettings(InstallSettings(), "");
    ASSERT_TRUE(ReadDecorSettings(decorFilePath(dir.path()), s, true));
    EXPECT_EQ(s.testSet, cp("Хімія"));
    EXPECT_TRUE(s.programBackground.is(BuiltInBackground::Gradient));
    EXPECT_EQ(s.classNumber, "10");
    EXPECT_EQ(s.pointerSpeed, 2);

    s.classNumber = "9";
    s.programBackground = BackgroundChoice(BuiltInBackground::Roller);
    ASSERT_TRUE(WriteDecorSettings(decorFilePath(dir.path()), s));
    // One entry means that the existing file was rewritten under its own spelling, with no second
    // decorM.ini beside it and no temporary file left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "decor"), {}), 1);

    const auto ini = readIniFile(file);
    ASSERT_TRUE(ini);
    // Width, Remark and Port are not settings of this program and must come through unchanged. The
    // two class sections must stay apart as well: 9 goes to the one with the Latin K, while the
    // Cyrillic one keeps its 11.
    EXPECT_EQ(ini->value(cp("фон програми"), "Width"), "640");
    EXPECT_EQ(ini->value(cp("Kлас"), "Remark"), cp("залишити"));
    EXPECT_EQ(ini->value(cp("Kлас"), "ComboBox4"), "9");
    EXPECT_EQ(ini->value(cp("Клас"), "ComboBox4"), "11");
    EXPECT_EQ(ini->value(cp("журнал"), "Port"), "62");
    // Taking begin() + 6 below is valid only while the file has at least six sections, so a
    // shorter fixture would need a smaller number here.
    const auto sections = ini->sectionNames();
    // The sections of the old file keep their order; the new ones follow.
    const std::vector<std::string> firstSix(sections.begin(), sections.begin() + 6);
    EXPECT_EQ(firstSix, (std::vector<std::string>{cp("набор тестів"), cp("фон програми"), cp("Kлас"),
                                                  cp("Клас"), cp("журнал"), cp("вказівник")}));
    const auto bytes = readFileBytes(file);
    ASSERT_TRUE(bytes);
    // rfind with position 0 tries the very start only, so the result 0 means that the file still
    // begins with its comment line, ended by CR LF.
    EXPECT_EQ(bytes->rfind(cp("; Оформлення робочого місця") + "\r\n", 0), 0u);

    // Read into a fresh start-up value rather than into s, so that equality has to come from the
    // file.
    DecorSettings back = startupDecorSettings(InstallSettings(), "");
    ASSERT_TRUE(ReadDecorSettings(file, back, true));
    EXPECT_EQ(back, s);
}

// Here no file exists yet, so the writer chooses its name, section order and keys. The Decor
// folder is made first because a write into a missing folder fails.
TEST(DecorSettings, RoundTripOfANewFile) {
    test::TempFolder dir("decor-new");
    std::filesystem::create_directories(dir.path() / "Decor");
    const DecorSettings s = everyFieldSet();
    ASSERT_TRUE(WriteDecorSettings(decorFilePath(dir.path()), s));
    const auto file = dir.path() / "Decor" / "decorM.ini";
    ASSERT_TRUE(std::filesystem::exists(file));

    const auto ini = readIniFile(file);
    ASSERT_TRUE(ini);
    // The order in which a new file gets its sections. Comparing the whole list catches a section
    // that is missing, added or moved, and the class section again needs its Latin K.
    const std::vector<std::string> expectedSections = {
        cp("набор тестів"),
        cp("фон програми"),
        cp("фон питання"),
        cp("фон відповідей"),
        cp("фон діаграми"),
        cp("Фон годинника"),
        cp("Колір годинника"),
        cp("ефект"),
        cp("звук"),
        cp("вказівник"),
        cp("клавіатура"),
        cp("колір питання"),
        cp("колір відповідей"),
        cp("результати"),
        cp("На весь екран"),
        cp("Пропорційно"),
        cp("Стиль питання"),
        cp("Стиль відповідей"),
        cp("Адрес1"),
        cp("Адрес2"),
        cp("Адрес3"),
        cp("Адрес4"),
        cp("сервер"),
        cp("За списком"),
        cp("Kлас"),
        cp("буква"),
        cp("підгрупа"),
    };
    EXPECT_EQ(ini->sectionNames(), expectedSections);
    // The section is UTF-8 and is converted when it is looked up, while value already holds code
    // page 1251; converting value a second time would spoil its Ukrainian letters.
    struct Key {
        const char* section;
        const char* key;
        std::string value;
    };
    // Samples the ways values are written: a scheme by its name, a switch as 1 or 0, a number in
    // decimal, one part of the address. The class letter must come back as one blank, not as an
    // empty text.
    const Key keys[] = {
        {"набор тестів", "ComboBox7", cp("Географія")},
        {"фон діаграми", "ComboBox10", cp("Ялиця")},
        {"Фон годинника", "CheckBox8", "1"},
        {"Колір годинника", "CheckBox9", "0"},
        {"вказівник", "TrackBar1", "3"},
        {"колір питання", "Label1", "6"},
        {"На весь екран", "CheckBox3", "0"},
        {"Адрес4", "Edit6.Text", "254"},
        {"Kлас", "ComboBox4", "10"},
        {"буква", "ComboBox11", " "},
    };
    for (const Key& k : keys)
        EXPECT_EQ(ini->value(cp(k.section), k.key), k.value) << k.section;

    // Starts from a plain DecorSettings, so a setting written but not read back, or the reverse,
    // makes the comparison fail.
    DecorSettings back;
    ASSERT_TRUE(ReadDecorSettings(file, back, true));
    EXPECT_EQ(back, s);
}

// One text gathers values that are refused, held in range or overruled by another setting. The
// fields set beforehand differ from what a careless parser would put there, so "unchanged" can be
// told from "reset to zero".
TEST(DecorSettings, ValuesThatCannotBeUsed) {
    DecorSettings s;
    s.programBackground = BackgroundChoice(BuiltInBackground::Roller);
    s.sound = true;
    s.questionColour = 3;
    // The false at the end of this call is the flag under which the clear background is not
    // accepted for the program; the Roller set above therefore stays.
    applyDecorSettings(IniFile::fromBytes(cp("[фон програми]\nComboBox1=Прозорий\n"
                                             "[звук]\nCheckBox1=так\n"
                                             "[колір питання]\nLabel1=\n"
                                             "[колір відповідей]\nLabel2=12\n"
                                             "[вказівник]\nTrackBar1=7\n"
                                             "[Фон годинника]\nCheckBox8=1\n"
                                             "[Колір годинника]\nCheckBox9=1\n"
                                             "[Пропорційно]\nCheckBox5=2\n")),
                       s, false);
    EXPECT_EQ(s.programBackground.name(), cp("Накат")); // not taken without the flag
    EXPECT_TRUE(s.sound);                               // no number: unchanged
    // An empty value is no number, so the 3 set above remains instead of becoming 0.
    EXPECT_EQ(s.questionColour, 3);
    EXPECT_EQ(s.answerColour, 12); // kept as read; it draws black
    // The 7 in the file is beyond the top of the range and is held at 3.
    EXPECT_EQ(s.pointerSpeed, 3);
    EXPECT_TRUE(s.clockBackground);
    EXPECT_FALSE(s.clockColour); // off while the clock has its background
    // The file has 2 here, so a switch counts as on for a number other than 1 too.
    EXPECT_TRUE(s.proportional);
}

// Each number of the file is read into the range of the control that edits it; a colour code
// outside the list is kept as the file has it (a file read and written back keeps its values)
// and draws black.
TEST(DecorSettings, NumbersAreReadIntoTheirRanges) {
    // One row is one key of the file, its text and the field it should reach.
    struct Row {
        const char* section;
        const char* key;
        const char* text;
        // A pointer to a member: s.*r.field below picks the named int out of the settings, so a
        // single loop can check several fields.
        int DecorSettings::*field;
        int expected;
    };
    // The pointer speed is held between its ends, so -1 gives 0 and 2000000000 gives 3. Colour
    // codes are not held: 99 and the smallest int arrive unchanged, which also shows that the
    // lowest value an int can carry is parsed without overflow.
    const Row rows[] = {
        {"вказівник", "TrackBar1", "-1", &DecorSettings::pointerSpeed, 0},
        {"вказівник", "TrackBar1", "2", &DecorSettings::pointerSpeed, 2},
        {"вказівник", "TrackBar1", "2000000000", &DecorSettings::pointerSpeed, 3},
        {"колір питання", "Label1", "7", &DecorSettings::questionColour, 7},
        {"колір питання", "Label1", "-2147483648", &DecorSettings::questionColour, INT_MIN},
        {"колір відповідей", "Label2", "99", &DecorSettings::answerColour, 99},
    };
    for (const Row& r : rows) {
        // A new value for each row, so that nothing read for one row can make the next one pass.
        DecorSettings s;
        const std::string file = std::string("[") + r.section + "]\n" + r.key + "=" + r.text + "\n";
        applyDecorSettings(IniFile::fromBytes(cp(file.c_str())), s, true);
        EXPECT_EQ(s.*r.field, r.expected) << r.section << " = " << r.text;
    }
    // The odd codes are dealt with only when a colour is asked for: the setting keeps the number
    // and the drawing falls back to black.
    EXPECT_EQ(textColourOfCode(INT_MIN), kBlack);
    EXPECT_EQ(textColourOfCode(99), kBlack);
}

// Each row builds one file with three names, and the three are decoded independently. Names match
// exactly: "накат" in small letters, " Накат" with a blank before it and "Градиент" with another
// vowel are not the built-in backgrounds. They give None, as unknown schemes give Clear and
// unknown effects give None.
TEST(DecorSettings, NamesAreDecodedWhenRead) {
    struct Case {
        const char* scheme;
        ColourScheme schemeRead;
        const char* effect;
        TransitionEffect effectRead;
        const char* background;
        BuiltInBackground backgroundRead;
    };
    // A name the table does not hold reads as the scheme and the effect the program then uses.
    const Case cases[] = {
        {"Ялиця", ColourScheme::Fir, "Відрив", TransitionEffect::Tear, "Градієнт",
         BuiltInBackground::Gradient},
        {"Гарбуз", ColourScheme::Pumpkin, "Розчинення", TransitionEffect::Dissolve, "Накат",
         BuiltInBackground::Roller},
        {"Морська", ColourScheme::Sea, "Жалюзі", TransitionEffect::Blinds, "Прозорий",
         BuiltInBackground::Clear},
        {"Рожева", ColourScheme::Pink, "Нема", TransitionEffect::None, "Пергамент",
         BuiltInBackground::Parchment},
        {"Дощ", ColourScheme::Rain, "В`їзд", TransitionEffect::DriveIn, "Море", BuiltInBackground::None},
        {"Сланець", ColourScheme::Slate, "Падіння", TransitionEffect::Fall, "накат", BuiltInBackground::None},
        {"Весна", ColourScheme::Spring, "Поява", TransitionEffect::Appear, "", BuiltInBackground::None},
        {"Прозорий", ColourScheme::Clear, "Проявлення", TransitionEffect::FadeIn, "Нема",
         BuiltInBackground::None},
        {"Бузок", ColourScheme::Clear, "Веселка", TransitionEffect::None, "Градиент",
         BuiltInBackground::None},
        {"", ColourScheme::Clear, "", TransitionEffect::None, " Накат", BuiltInBackground::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        DecorSettings s;
        // The background stands in quotes so that the leading blank of " Накат" belongs to the
        // value; blanks around an unquoted value are dropped.
        applyDecorSettings(IniFile::fromBytes(cp("[фон діаграми]\r\nComboBox10=") + cp(c.scheme) +
                                              cp("\r\n[ефект]\r\nComboBox5=") + cp(c.effect) +
                                              cp("\r\n[фон питання]\r\nComboBox2=\"") + cp(c.background) +
                                              "\"\r\n"),
                           s, true);
        EXPECT_EQ(s.diagramScheme, c.schemeRead);
        EXPECT_EQ(s.transitionEffect, c.effectRead);
        EXPECT_EQ(s.questionBackground.builtIn(), c.backgroundRead);
        // The text is kept even when builtIn() is None, since the name is then all there is to
        // find a picture by.
        EXPECT_EQ(s.questionBackground.name(), cp(c.background)); // the picture looked for
    }
    // Every entry of the tables under its own name.
    for (int i = 0; i < kColourSchemes; ++i)
        EXPECT_EQ(colourSchemeNamed(decorName(ColourScheme(i))), ColourScheme(i));
    // The cast needs the enumerators to run from 0 without gaps up to the count. An entry added
    // without a name of its own would decode to a different one and fail here.
    for (int i = 0; i < kTransitionEffects; ++i)
        EXPECT_EQ(transitionEffectNamed(decorName(TransitionEffect(i))), TransitionEffect(i));
    // None is absent from this list because it stands for a name that the table does not hold.
    for (BuiltInBackground b : {BuiltInBackground::Gradient, BuiltInBackground::Roller,
                                BuiltInBackground::Clear, BuiltInBackground::Parchment})
        EXPECT_EQ(BackgroundChoice(b), BackgroundChoice(decorName(b)));
}

TEST(DecorSettings, AFileReadAndWrittenBackKeepsItsKeysAndValues) {
    // Every key present, spelt as a hand-edited file may spell them: blanks around "=", a key in
    // other letters, names of no scheme or effect, a number with a leading zero, a quoted value.
    const std::string original = cp("; Оформлення\r\n"
                                    "[набор тестів]\r\nComboBox7=Хімія\r\n"
                                    "[фон програми]\r\nComboBox1 = Градієнт\r\nWidth=640\r\n"
                                    "[фон питання]\r\ncombobox2=Мармур\r\n"
                                    "[фон відповідей]\r\nComboBox8=\" мій фон\"\r\n"
                                    "[фон діаграми]\r\nComboBox10=Бузок\r\n"
                                    "[Фон годинника]\r\nCheckBox8=0\r\n"
                                    "[Колір годинника]\r\nCheckBox9=01\r\n"
                                    "[ефект]\r\nComboBox5=Веселка\r\n"
                                    "[звук]\r\nCheckBox1=1\r\n"
                                    "[вказівник]\r\nTrackBar1= 2\r\n"
                                    "[клавіатура]\r\nCheckBox4=0\r\n"
                                    "[колір питання]\r\nLabel1=6\r\n"
                                    "[колір відповідей]\r\nLabel2=12\r\n"
                                    "[результати]\r\nComboBox3=Zvit\r\n"
                                    "[На весь екран]\r\nCheckBox3=1\r\n"
                                    "[Пропорційно]\r\nCheckBox5=0\r\n"
                                    "[Стиль питання]\r\nButton1=0\r\n"
                                    "[Стиль відповідей]\r\nButton2=1\r\n"
                                    "[Адрес1]\r\nEdit3.Text=10\r\n"
                                    "[Адрес2]\r\nEdit4.Text=0\r\n"
                                    "[Адрес3]\r\nEdit5.Text=0\r\n"
                                    "[Адрес4]\r\nEdit6.Text=254\r\n"
                                    "[сервер]\r\nCheckBox6=0\r\n"
                                    "[За списком]\r\nCheckBox7=0\r\n"
                                    "[Kлас]\r\nComboBox4=10\r\n"
                                    "[буква]\r\nComboBox11=\" \"\r\n"
                                    "[підгрупа]\r\nComboBox12=\r\n");
    // The same IniFile is read from and stored into. Storing needs the old text of each key to see
    // whether its meaning has changed.
    IniFile ini = IniFile::fromBytes(original);
    DecorSettings s;
    applyDecorSettings(ini, s, true);
    // "Бузок" and "Веселка" are unknown and read as Clear and None. Writing the names of those
    // values back would lose the user's text, so the store must leave a line alone if it already
    // decodes to the setting.
    EXPECT_EQ(s.diagramScheme, ColourScheme::Clear);
    EXPECT_EQ(s.transitionEffect, TransitionEffect::None);
    // "01" counts as on, and nothing overrules it because the clock background is 0 in this file.
    EXPECT_TRUE(s.clockColour);
    storeDecorSettings(ini, s);
    // Compared byte for byte, so the blanks around "=", the small letters of "combobox2", the zero
    // of "01" and the quotes all have to stay.
    EXPECT_EQ(ini.toBytes(), original);

    // A setting that changes rewrites its own line and no other.
    s.diagramScheme = ColourScheme::Sea;
    s.transitionEffect = TransitionEffect::Tear;
    storeDecorSettings(ini, s);
    std::string expected = original;
    // Each old name occurs once in the text, so find hits the right line. If a name were taken out
    // of the original, find would return npos and replace would throw.
    expected.replace(expected.find(cp("Бузок")), cp("Бузок").size(), cp("Морська"));
    expected.replace(expected.find(cp("Веселка")), cp("Веселка").size(), cp("Відрив"));
    EXPECT_EQ(ini.toBytes(), expected);
}

// Codes 0 to 7 have colours of their own, and 8 and -1 stand just outside the list on either side.
// Code 0 is the near-black 8, 8, 8, so it can be told from the plain black of an unknown code.
TEST(DecorSettings, TextColours) {
    struct Row {
        int code;
        Rgb rgb;
    };
    const Row rows[] = {
        {0, {8, 8, 8}},    {1, {0, 32, 96}},     {2, {32, 96, 32}},    {3, {160, 200, 255}}, {4, {128, 0, 0}},
        {5, {128, 0, 64}}, {6, {255, 255, 128}}, {7, {244, 244, 244}}, {8, {0, 0, 0}},       {-1, {0, 0, 0}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(textColourOfCode(r.code), r.rgb) << r.code;
}

// A write that fails halfway must leave the old bytes in place and clean up after itself.
TEST(DecorSettings, FailedWriteKeepsTheOldFile) {
    test::TempFolder dir("decor-fail");
    std::filesystem::create_directories(dir.path() / "Decor");
    const auto file = dir.path() / "Decor" / "decorM.ini";
    std::filesystem::copy_file(kFixture, file);
    const auto before = readFileBytes(file);
    {
        // Lives in a block of its own so that the limit of a few bytes is lifted before the checks
        // below and before anything else in the process has to write a file.
        test::TinyFileSizeLimit full;
        const FileOutcome outcome = WriteDecorSettings(file, everyFieldSet());
        EXPECT_FALSE(outcome.ok);
        EXPECT_FALSE(outcome.error.empty());
    }
    EXPECT_EQ(readFileBytes(file), before);
    // Only the old file may be in the folder; a second entry would be a half-written temporary
    // one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "Decor"), {}), 1);

    // A missing Decor folder is reported too.
    EXPECT_FALSE(WriteDecorSettings(dir.path() / "none" / "decorM.ini", everyFieldSet()));
}
