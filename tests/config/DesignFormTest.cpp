// The design dialog's rules without its window: fields held in range, the screen options, the
// clock, the swatches, the address and file-name keys, OK's checks, and the writer that touches
// only what changed.
#include "config/DesignForm.h"
#include "ConfigTestSupport.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace znannia;

namespace {

std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

ScreenFacts windowed() {
    return ScreenFacts{1024, false, false};
}

} // namespace

TEST(DesignForm, FieldsReadOutOfRangeAreHeldInIt) {
    DecorSettings d;
    d.pointerSpeed = 7;
    d.questionColour = 9;
    d.answerColour = -2;
    d.serverAddress = {"300", "1a2", "12345", ""};
    d.resultFile = cp("журнал 7/Б:і");
    d.classNumber = "15";
    d.classLetter = cp("Е");
    d.subgroup = "12";
    d.clockBackground = true;
    d.clockColour = true;
    const DesignForm f(d, windowed());
    const DecorSettings& s = f.settings();
    EXPECT_EQ(s.pointerSpeed, 3);
    EXPECT_EQ(s.questionColour, 0); // black shows as the near-black of code 0
    EXPECT_EQ(s.answerColour, 0);
    EXPECT_EQ(s.serverAddress, (std::array<std::string, 4>{"255", "12", "123", ""}));
    EXPECT_EQ(s.resultFile, cp("журнал7Бi"));
    EXPECT_EQ(s.classNumber, " ");
    EXPECT_EQ(s.classLetter, " ");
    EXPECT_EQ(s.subgroup, "1");
    EXPECT_FALSE(s.clockColour);
    EXPECT_EQ(f.original().pointerSpeed, 7); // what the file held, for the writer
    EXPECT_TRUE(DesignForm(DecorSettings{.resultFile = ".."}, windowed()).settings().resultFile.empty());
}

TEST(DesignForm, ScreenOptionsByScreen) {
    struct Row {
        ScreenFacts screen;
        bool fullScreen;
        bool desktop, full, proportional; // enabled
    };
    const Row rows[] = {
        {{1024, false, false}, true, true, true, true},
        {{1024, false, false}, false, true, true, false}, // not full screen: no proportional
        {{800, false, false}, true, false, false, false}, // an 800-wide screen
        {{1920, true, false}, true, false, true, false},  // a scaled window
        {{1024, false, true}, true, false, true, true},   // the desktop already locked
    };
    for (const Row& r : rows) {
        DecorSettings d;
        d.fullScreen = r.fullScreen;
        const DesignForm f(d, r.screen);
        EXPECT_EQ(f.desktopEnabled(), r.desktop) << r.screen.screenWidth;
        EXPECT_EQ(f.desktopFree(), r.desktop) << "a disabled desktop option shows cleared";
        EXPECT_EQ(f.fullScreenEnabled(), r.full) << r.screen.screenWidth;
        EXPECT_EQ(f.proportionalEnabled(), r.proportional) << r.screen.screenWidth;
    }
    // Clearing full screen clears and disables proportional; the desktop lock is asked for once.
    DecorSettings d;
    d.proportional = true;
    DesignForm f(d, windowed());
    f.setFullScreen(false);
    EXPECT_FALSE(f.settings().proportional);
    EXPECT_FALSE(f.proportionalEnabled());
    f.setProportional(true);
    EXPECT_FALSE(f.settings().proportional);
    EXPECT_FALSE(f.confirm().lockDesktop);
    f.setDesktopFree(false);
    EXPECT_TRUE(f.confirm().lockDesktop);
    DesignForm locked(d, ScreenFacts{1024, false, true});
    locked.setDesktopFree(false);
    EXPECT_FALSE(locked.confirm().lockDesktop);
}

TEST(DesignForm, ClockSwatchesAndBold) {
    DesignForm f(DecorSettings{}, windowed());
    f.setClockColour(true);
    EXPECT_TRUE(f.settings().clockColour);
    f.setClockBackground(true);
    EXPECT_FALSE(f.settings().clockColour);
    EXPECT_FALSE(f.clockColourEnabled());
    f.setClockColour(true);
    EXPECT_FALSE(f.settings().clockColour);
    // The swatches top to bottom are the codes 0, 7, 6, 2, 4, 1, 3, 5.
    const int codes[] = {0, 7, 6, 2, 4, 1, 3, 5};
    for (int row = 0; row < 8; ++row) {
        f.chooseSwatch(true, row);
        EXPECT_EQ(f.settings().questionColour, codes[row]);
        EXPECT_EQ(f.swatchRow(true), row);
    }
    f.chooseSwatch(false, 2);
    EXPECT_EQ(f.settings().answerColour, 6); // the third row: pale yellow
    f.toggleBold(false);
    EXPECT_TRUE(f.settings().answerBold);
    EXPECT_FALSE(f.settings().questionBold);
    f.toggleBold(false);
    EXPECT_FALSE(f.settings().answerBold);
}

TEST(DesignForm, AddressKeysMoveOnAfterTheThirdDigit) {
    DecorSettings d;
    d.serverAddress = {"", "1", "", "7"};
    DesignForm f(d, windowed());
    // Six digits typed into the first field: three there, three in the second (whose old text
    // the first of them replaces).
    int field = 0;
    for (const char32_t key : std::u32string(U"192168")) {
        const auto next = f.addressKey(field, key);
        ASSERT_TRUE(next);
        field = *next;
    }
    EXPECT_EQ(f.octet(0), "192");
    EXPECT_EQ(f.octet(1), "168");
    EXPECT_EQ(field, 2);
    EXPECT_FALSE(f.addressKey(2, U'x'));
    EXPECT_FALSE(f.addressKey(2, U'.'));
    EXPECT_EQ(f.addressKey(0, U'1'), std::nullopt); // a full field takes no more
    EXPECT_EQ(f.addressKey(0, 8), 0);               // backspace
    EXPECT_EQ(f.octet(0), "19");
    f.addressKey(3, U'4');
    EXPECT_EQ(f.addressKey(3, U'5'), 0); // the fourth field goes back to the first
    EXPECT_EQ(f.octet(3), "745");
    EXPECT_EQ(f.addressKey(0, U'8'), 0); // ... and the key replaces what it held
    EXPECT_EQ(f.octet(0), "8");
}

TEST(DesignForm, ResultFileNameKeys) {
    DesignForm f(DecorSettings{}, windowed());
    struct Case {
        const char* key;
        const char* becomes; // nullptr: refused
    };
    const Case cases[] = {
        {"а", "а"},      {"і", "i"},      {"7", "7"},     {"_", "_"},     {"(", "("},     {".", "."},
        {" ", nullptr},  {":", nullptr},  {"?", nullptr}, {"@", nullptr}, {"*", nullptr}, {"/", nullptr},
        {"\\", nullptr}, {"\"", nullptr}, {"|", nullptr}, {"<", nullptr}, {"'", nullptr},
    };
    for (const Case& c : cases) {
        const auto after = f.resultFileKey(static_cast<std::uint8_t>(cp(c.key)[0]));
        if (c.becomes)
            EXPECT_EQ(after, cp(c.becomes)) << c.key;
        else
            EXPECT_FALSE(after) << c.key;
    }
    f.setResultFile(std::string(29, 'a'));
    EXPECT_FALSE(f.resultFileKey('b')); // at most 29 characters
}

TEST(DesignForm, OkChecksTheAddressAndTheFileName) {
    DecorSettings d;
    d.serverAddress = {"192", "168", "1", "1"};
    DesignForm f(d, windowed());
    EXPECT_TRUE(f.confirm().ok);
    f.setSendToServer(true);
    f.setOctet(3, "");
    DesignConfirmation c = f.confirm();
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.tab, DesignTab::Conditions);
    EXPECT_NE(c.message.find("255"), std::string::npos);
    f.setOctet(3, "256");
    EXPECT_FALSE(f.confirm().ok);
    f.setSendToServer(false);
    f.setOctet(3, "");
    EXPECT_TRUE(f.confirm().ok); // an address left empty is fine while nothing is sent
    f.setResultFile("..");
    c = f.confirm();
    EXPECT_FALSE(c.ok);
    EXPECT_NE(c.message.find("29"), std::string::npos);
    f.setResultFile("");
    EXPECT_TRUE(f.confirm().ok);
}

TEST(DesignForm, RegistrationByListNeedsAListWithNames) {
    const std::vector<ClassList> lists = {{7, cp("Б"), "", {cp("Коваль")}}, {8, " ", "", {}}};
    DecorSettings d;
    d.registrationByList = true;
    d.classNumber = "7";
    d.classLetter = cp("Б");
    DesignForm f(d, windowed(), lists);
    EXPECT_EQ(f.lists().target(), 0); // the page opens on the chosen list
    EXPECT_EQ(f.lists().names(), cp("Коваль"));
    EXPECT_TRUE(f.confirm().settings.registrationByList);
    // A class whose list is empty (or missing) switches the option off and blanks the class.
    f.lists().chooseClass(8, " ");
    f.pageClassChanged();
    const DesignConfirmation c = f.confirm();
    EXPECT_FALSE(c.settings.registrationByList);
    EXPECT_EQ(c.settings.classNumber, " ");
    EXPECT_EQ(c.settings.classLetter, " ");
    // Without "За списком" the page starts blank and the stored class is left alone.
    d.registrationByList = false;
    const DesignForm typed(d, windowed(), lists);
    EXPECT_EQ(typed.lists().classNumber(), 0);
    EXPECT_EQ(typed.confirm().settings.classNumber, "7");
}

TEST(DesignForm, TheCaptionTurnsLeft) {
    EXPECT_EQ(designCaption(DesignTab::Appearance, 0), "Оформлення ");
    EXPECT_EQ(designCaption(DesignTab::Appearance, 1), "формлення О");
    EXPECT_EQ(designCaption(DesignTab::Appearance, 11), "Оформлення ");
    EXPECT_EQ(designCaption(DesignTab::Conditions, 4), "шування Нала");
    EXPECT_EQ(designCaption(DesignTab::Lists, 2), "иски     Сп");
}

TEST(WriteDecorChanges, OnlyWhatChangedIsWritten) {
    test::TempFolder dir("decor-changes");
    const auto file = dir.path() / "decorM.ini";
    // Lone LF line ends, an unknown key, a comment and an effect of no name the program knows.
    const auto fileWith = [](const char* speed) {
        return cp("; робоче місце\n[звук]\nCheckBox1=1\n[журнал]\nPort=62\n[вказівник]\nTrackBar1=") + speed +
               cp("\n[ефект]\nComboBox5=Веселка\n");
    };
    const std::string original = fileWith("2");
    std::ofstream(file, std::ios::binary) << original;
    DecorSettings before;
    ASSERT_TRUE(ReadDecorSettings(file, before, true));

    // Nothing changed: not written at all.
    DecorWrite w = WriteDecorChanges(file, before, before);
    EXPECT_TRUE(w.outcome.ok);
    EXPECT_FALSE(w.written);
    EXPECT_EQ(readFileBytes(file), original);

    // A change rewrites its own line only (the unknown effect's name stays, missing keys are not
    // added); a speed the reader held in range is written back inside it.
    std::ofstream(file, std::ios::binary) << fileWith("9");
    ASSERT_TRUE(ReadDecorSettings(file, before, true));
    EXPECT_EQ(before.pointerSpeed, 3);
    DecorSettings after = before;
    after.sound = false;
    w = WriteDecorChanges(file, before, after);
    EXPECT_TRUE(w.written);
    EXPECT_EQ(readFileBytes(file), cp("; робоче місце\r\n[звук]\r\nCheckBox1=0\r\n[журнал]\r\nPort=62\r\n"
                                      "[вказівник]\r\nTrackBar1=3\r\n[ефект]\r\nComboBox5=Веселка\r\n"));

    // A chosen test set is stored although it is the one in force.
    after.testSet = cp("Хімія");
    w = WriteDecorChanges(file, after, after, true);
    EXPECT_TRUE(w.written);
    DecorSettings back;
    ReadDecorSettings(file, back, true);
    EXPECT_EQ(back.testSet, cp("Хімія"));
    EXPECT_FALSE(back.sound);
}
