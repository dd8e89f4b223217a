// The design dialog "Оформлення" driven through its controls offscreen: each tab's rules as
// tables, what OK leaves in decorM.ini (the same bytes when nothing changed, every kind of change
// read back by the reader, fields held out of range written back inside it, a failed write
// leaving the old file and the dialog open), and the class lists saved and deleted in School.dbs.
#include "config/ui/DesignDialog.h"
#include "config/ConfigTestSupport.h"
#include "platform/Cp1251.h"
#include "platform/DataFile.h"
#include "platform/gui/KeyboardLayouts.h"
#include "platform/gui/Rgb.h"
#include "platform_gui/GuiTestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

namespace znannia {
namespace {

namespace fs = std::filesystem;

const fs::path kFullFixture = fs::path(ZNANNIA_TEST_DATA) / "config" / "decorM-full.ini";

// Source text is UTF-8, while the .ini and .dbs files hold CP1251, so expected strings pass
// through here before they are compared with file bytes or settings.
std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

// Changes the first match only and works on a copy, so the caller keeps the original. A missing
// key fails the test by name instead of letting replace() throw on npos.
std::string replaced(std::string bytes, const char* from, const char* to) {
    const std::string f = cp(from);
    const auto at = bytes.find(f);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) bytes.replace(at, f.size(), cp(to));
    return bytes;
}

// Gives each test a temporary program folder with Decor/decorM.ini and School.dbs, and a dialog
// whose messages, questions and clearing of result files end in the vectors below. Tests act
// through the widgets' object names. The vectors are not emptied by open(), so counts run over a
// whole test.
class DesignDialogTest : public testing::Test {
  public: // the change table's steps call the helpers
    // Qt needs its application object before the first widget, so guiApp() comes ahead of any
    // dialog.
    DesignDialogTest() : m_folder("design-dialog") {
        test::guiApp();
        fs::create_directories(decorFolder());
    }

    fs::path decorFolder() const { return m_folder.path() / "Decor"; }
    fs::path decorFile() const { return decorFolder() / "decorM.ini"; }
    fs::path schoolFile() const { return m_folder.path() / "School.dbs"; }

    /// Opens the dialog on decorM.ini as it stands (`bytes` written first when given), as the
    /// program holds it after reading the file at start-up.
    void open(const std::string* bytes = nullptr, ScreenFacts screen = ScreenFacts{1024, false, false},
              std::vector<ClassList> lists = {}) {
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before they are read below. Binary mode keeps the CR LF ends as given. Without bytes the
        // file from an earlier open() or OK stays, which the reopening tests rely on.
        if (bytes) std::ofstream(decorFile(), std::ios::binary) << *bytes;
        DesignDialogInput in;
        in.decor = startupDecorSettings(InstallSettings{}, cp("Демо-набір"));
        EXPECT_TRUE(ReadDecorSettings(decorFile(), in.decor, true));
        in.screen = screen;
        in.choices =
            designChoices({cp("Дуб")}, {cp("Клітинка")}, {cp("Демо-набір"), cp("Алгебра")}, {"Zvit"});
        in.classLists = std::move(lists);
        in.decorFile = decorFile();
        in.classListFile = schoolFile();
        // Only notes the name. Returning true tells the dialog that the clearing succeeded, after
        // which it takes the name off its list.
        in.clearResultFile = [this](const std::string& name) {
            m_cleared.push_back(name);
            return true;
        };
        m_dialog = std::make_unique<DesignDialog>(
            nullptr, 1.0, [this](const QString& m) { m_messages.push_back(m); }, &m_keyboard);
        // Reads m_answer when a question is asked, so a test can change the reply while the dialog
        // is open.
        m_dialog->setAsk([this](const QString& q) {
            m_questions.push_back(q);
            return m_answer;
        });
        m_dialog->load(in);
        // Shown although offscreen: tests tell a dialog that stayed open from a closed one by
        // isVisible().
        m_dialog->show();
    }
    void openFixture() {
        const std::string bytes = *readFileBytes(kFullFixture);
        open(&bytes);
    }

    // Finds a child by object name and type, where a base class will do: click() asks for
    // QAbstractButton and gets check boxes and push buttons alike. The reference ends with the
    // dialog, so it must be fetched again after open().
    template <typename T> T& get(const char* name) {
        T* w = m_dialog->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
    /// Picks the entry of a list as the teacher does.
    void choose(const char* list, const char* entry) {
        auto& box = get<QComboBox>(list);
        const int at = box.findText(QString::fromUtf8(entry));
        ASSERT_GE(at, 0) << entry;
        box.setCurrentIndex(at);
        // setCurrentIndex alone does not emit activated, which Qt keeps for the user's own choice;
        // the emit makes the dialog react as to a real pick.
        Q_EMIT box.activated(at);
    }
    void chooseRow(const char* list, int row) {
        auto& box = get<QComboBox>(list);
        box.setCurrentIndex(row);
        Q_EMIT box.activated(row);
    }
    // A click on a disabled button does nothing, so the order of clicks matters where one option
    // enables another.
    void click(const char* name) { get<QAbstractButton>(name).click(); }
    /// Keys typed wherever the focus is, one after another.
    void typeAtFocus(const QString& keys) {
        for (const QChar c : keys) {
            // Asked anew for each key, because a full address field hands the focus to the next
            // one in the middle of the text. A \b is sent as Backspace.
            QWidget* focus = m_dialog->focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, c.toLatin1() ? c.toLatin1() : 'a', Qt::NoModifier);
        }
    }
    void typeInto(const char* name, const QString& text) {
        QWidget& w = get<QWidget>(name);
        w.setFocus();
        for (const QChar c : text) {
            // Built by hand with the character as the event's text, because typeAtFocus sends 'a'
            // for a letter outside Latin-1, such as a Cyrillic one.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&w, &press);
        }
    }
    void ok(int tab = 0) { click(("ok" + std::to_string(tab)).c_str()); }
    // Starts from plain settings, not from the dialog's, so the checks see what the file holds.
    DecorSettings readBack() const {
        DecorSettings d;
        ReadDecorSettings(decorFile(), d, true);
        return d;
    }

    test::TempFolder m_folder;
    std::unique_ptr<DesignDialog> m_dialog;
    std::vector<QString> m_messages;
    std::vector<std::string> m_cleared;
    std::vector<QString> m_questions;
    bool m_answer = true;
    KeyboardLayouts m_keyboard{nullptr};
};

TEST_F(DesignDialogTest, OpensWithTheSettingsAndConfirmedUnchangedLeavesTheFileAsItWas) {
    openFixture();
    EXPECT_EQ(m_dialog->windowTitle().toStdString(), "Оформлення ");
    EXPECT_EQ(m_dialog->tabs().currentIndex(), 0);
    EXPECT_EQ(get<QComboBox>("programBackground").currentText().toStdString(), "Накат");
    EXPECT_EQ(get<QComboBox>("programBackground").count(), 4); // "Дуб", then the three built in
    EXPECT_EQ(get<QComboBox>("answerBackground").currentText().toStdString(), "Прозорий");
    EXPECT_EQ(get<QComboBox>("scheme").currentText().toStdString(), "Морська");
    EXPECT_EQ(get<QComboBox>("effect").currentText().toStdString(), "Жалюзі");
    EXPECT_EQ(get<QComboBox>("questionColour").currentIndex(), 5); // code 1 is the sixth swatch
    EXPECT_EQ(get<QLabel>("questionColourCode").text().toStdString(), "1");
    EXPECT_EQ(get<QLabel>("answerColourCode").text().toStdString(), "4");
    EXPECT_EQ(get<QPushButton>("questionColourBold").text().toStdString(), "Ж");
    EXPECT_TRUE(get<QPushButton>("answerColourBold").text().isEmpty());
    EXPECT_TRUE(get<QCheckBox>("clockColour").isChecked());
    EXPECT_EQ(get<QComboBox>("testSet").currentText().toStdString(), "Демо-набір");
    EXPECT_EQ(get<QComboBox>("resultFile").currentText().toStdString(), "Журнал9");
    EXPECT_EQ(get<QLineEdit>("octet1").text().toStdString(), "10");
    EXPECT_EQ(get<QLineEdit>("octet4").text().toStdString(), "7");
    EXPECT_EQ(get<QSlider>("pointerSpeed").value(), 2);
    EXPECT_TRUE(get<QCheckBox>("sound").isChecked());
    EXPECT_FALSE(get<QCheckBox>("fullScreen").isChecked());
    EXPECT_TRUE(get<QCheckBox>("desktop").isChecked());
    // The dialog wears the scheme's colour.
    EXPECT_EQ(m_dialog->palette().color(QPalette::Window), toQColor(designFormColour(ColourScheme::Sea)));

    const auto before = readFileBytes(decorFile());
    ok();
    EXPECT_TRUE(m_dialog->confirmed());
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(readFileBytes(decorFile()), before);
    EXPECT_TRUE(m_messages.empty());

    // A file holding a single key is left as it is too: the keys it lacks are not added.
    const std::string one = cp("[Kлас]\r\nComboBox4=10\r\n");
    open(&one);
    ok(1);
    EXPECT_TRUE(m_dialog->confirmed());
    EXPECT_EQ(readFileBytes(decorFile()), one);
}

// A bad value counts as a change even if nobody touches the dialog: showing 7 as 3, 9 as 0 and 300
// as 255 is enough for OK to write the corrected keys.
TEST_F(DesignDialogTest, FieldsOutOfRangeShowInRangeAndAreWrittenBackSo) {
    std::string bytes = *readFileBytes(kFullFixture);
    bytes = replaced(bytes, "TrackBar1=2", "TrackBar1=7");
    bytes = replaced(bytes, "Label1=1", "Label1=9");
    bytes = replaced(bytes, "Edit3.Text=10", "Edit3.Text=300");
    bytes = replaced(bytes, "ComboBox3=Журнал9", "ComboBox3=Жур нал:9");
    open(&bytes);
    EXPECT_EQ(get<QSlider>("pointerSpeed").value(), 3);
    EXPECT_EQ(get<QLabel>("questionColourCode").text().toStdString(), "0");
    EXPECT_EQ(get<QLineEdit>("octet1").text().toStdString(), "255");
    EXPECT_EQ(get<QComboBox>("resultFile").currentText().toStdString(), "Журнал9");
    ok();
    // Starts from the untouched fixture. The file name needs no step of its own, since "Жур нал:9"
    // without its space and colon is the fixture's "Журнал9".
    std::string expected = *readFileBytes(kFullFixture);
    expected = replaced(expected, "TrackBar1=2", "TrackBar1=3");
    expected = replaced(expected, "Label1=1", "Label1=0");
    expected = replaced(expected, "Edit3.Text=10", "Edit3.Text=255");
    EXPECT_EQ(readFileBytes(decorFile()), expected);
}

TEST_F(DesignDialogTest, EveryKindOfChangeIsWrittenAndReadBack) {
    using Step = std::function<void(DesignDialogTest&)>;
    using Check = std::function<void(const DecorSettings&)>;
    struct Row {
        const char* what;
        Step change;
        Check check;
    };
    // Colours are picked by row but stored by code: the rows stand for 0, 7, 6, 2, 4, 1, 3, 5, so
    // row 2 gives 6 and row 7 gives 5. The file name is typed after the existing "Журнал9" with a
    // Ukrainian і, which is stored as a Latin i.
    const Row rows[] = {
        {"program background", [](DesignDialogTest& t) { t.choose("programBackground", "Дуб"); },
         [](const DecorSettings& d) { EXPECT_EQ(d.programBackground.name(), cp("Дуб")); }},
        {"question background", [](DesignDialogTest& t) { t.choose("questionBackground", "Прозорий"); },
         [](const DecorSettings& d) { EXPECT_TRUE(d.questionBackground.is(BuiltInBackground::Clear)); }},
        {"answer background", [](DesignDialogTest& t) { t.choose("answerBackground", "Клітинка"); },
         [](const DecorSettings& d) { EXPECT_EQ(d.answerBackground.name(), cp("Клітинка")); }},
        {"scheme", [](DesignDialogTest& t) { t.choose("scheme", "Ялиця"); },
         [](const DecorSettings& d) { EXPECT_EQ(d.diagramScheme, ColourScheme::Fir); }},
        {"effect", [](DesignDialogTest& t) { t.choose("effect", "Проявлення"); },
         [](const DecorSettings& d) { EXPECT_EQ(d.transitionEffect, TransitionEffect::FadeIn); }},
        {"question colour, third swatch", [](DesignDialogTest& t) { t.chooseRow("questionColour", 2); },
         [](const DecorSettings& d) { EXPECT_EQ(d.questionColour, 6); }},
        {"answer colour, last swatch", [](DesignDialogTest& t) { t.chooseRow("answerColour", 7); },
         [](const DecorSettings& d) { EXPECT_EQ(d.answerColour, 5); }},
        {"bold answers", [](DesignDialogTest& t) { t.click("answerColourBold"); },
         [](const DecorSettings& d) { EXPECT_TRUE(d.answerBold); }},
        {"clock background", [](DesignDialogTest& t) { t.click("clockBackground"); },
         [](const DecorSettings& d) {
             // The fixture has the clock colour on, so this shows that choosing the background
             // also wrote the colour as off.
             EXPECT_TRUE(d.clockBackground);
             EXPECT_FALSE(d.clockColour);
         }},
        {"test set", [](DesignDialogTest& t) { t.choose("testSet", "Алгебра"); },
         [](const DecorSettings& d) { EXPECT_EQ(d.testSet, cp("Алгебра")); }},
        {"result file", [](DesignDialogTest& t) { t.typeInto("resultFileEdit", QString::fromUtf8("і2")); },
         [](const DecorSettings& d) { EXPECT_EQ(d.resultFile, cp("Журнал9i2")); }},
        {"server address and sending",
         [](DesignDialogTest& t) {
             // The field must have the focus before typeAtFocus; the backspaces clear the
             // fixture's 7 so that 25 is the whole value.
             t.get<QLineEdit>("octet4").setFocus();
             t.typeAtFocus("\b\b\b");
             t.typeAtFocus("25");
             t.click("server");
         },
         [](const DecorSettings& d) {
             EXPECT_EQ(d.serverAddress[3], "25");
             EXPECT_TRUE(d.sendToServer);
         }},
        {"sound off", [](DesignDialogTest& t) { t.click("sound"); },
         [](const DecorSettings& d) { EXPECT_FALSE(d.sound); }},
        {"keyboard", [](DesignDialogTest& t) { t.click("keyboard"); },
         [](const DecorSettings& d) { EXPECT_TRUE(d.onScreenKeyboard); }},
        {"pointer speed", [](DesignDialogTest& t) { t.get<QSlider>("pointerSpeed").setValue(0); },
         [](const DecorSettings& d) { EXPECT_EQ(d.pointerSpeed, 0); }},
        {"full screen and proportional",
         [](DesignDialogTest& t) {
             // Must come first: the fixture has full screen off, and the proportional box can be
             // clicked only while it is on.
             t.click("fullScreen");
             t.click("proportional");
         },
         [](const DecorSettings& d) {
             EXPECT_TRUE(d.fullScreen);
             EXPECT_TRUE(d.proportional);
         }},
    };
    const std::string fixture = *readFileBytes(kFullFixture);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Writes the fixture again for every row, so changes do not add up.
        open(&fixture);
        r.change(*this);
        ok(m_dialog->tabs().currentIndex());
        ASSERT_TRUE(m_dialog->confirmed());
        const auto after = readFileBytes(decorFile());
        // Guards against a row whose step did nothing; its check could otherwise pass on the
        // fixture's own value.
        EXPECT_NE(after, fixture);
        EXPECT_NE(after->find(cp("[журнал]\r\nPort=62\r\n")), std::string::npos); // unknown keys stay
        EXPECT_NE(after->find(cp("Remark=залишити")), std::string::npos);
        r.check(readBack());
    }
}

TEST_F(DesignDialogTest, AppearanceTabRules) {
    openFixture();
    // "Фон годинника" clears "Колір годинника" and holds it off.
    click("clockBackground");
    EXPECT_FALSE(get<QCheckBox>("clockColour").isChecked());
    EXPECT_FALSE(get<QCheckBox>("clockColour").isEnabled());
    click("clockBackground");
    EXPECT_TRUE(get<QCheckBox>("clockColour").isEnabled());
    // A swatch shows its code; a bold button toggles its letter.
    const int codes[] = {0, 7, 6, 2, 4, 1, 3, 5};
    for (int row = 0; row < 8; ++row) {
        chooseRow("answerColour", row);
        EXPECT_EQ(get<QLabel>("answerColourCode").text().toInt(), codes[row]);
    }
    click("answerColourBold");
    EXPECT_EQ(get<QPushButton>("answerColourBold").text().toStdString(), "Ж");
    click("answerColourBold");
    EXPECT_TRUE(get<QPushButton>("answerColourBold").text().isEmpty());
    // The dialog takes the colours of the scheme chosen.
    for (const ColourScheme s :
         {ColourScheme::Fir, ColourScheme::Pumpkin, ColourScheme::Spring, ColourScheme::Clear}) {
        // The row number is the enum value, so the list must keep the order of ColourScheme.
        chooseRow("scheme", static_cast<int>(s));
        EXPECT_EQ(m_dialog->palette().color(QPalette::Window), toQColor(designFormColour(s)));
    }
    EXPECT_EQ(designFormColour(ColourScheme::Slate), Rgb(32, 255, 255));
}

TEST_F(DesignDialogTest, ScreenOptionsByScreenAndTheirRules) {
    struct Row {
        ScreenFacts screen;
        bool desktop, full, proportional; // enabled, with full screen on
    };
    const Row rows[] = {
        {{1024, false, false}, true, true, true},
        {{800, false, false}, false, false, false},
        {{1920, true, false}, false, true, false},
        {{1024, false, true}, false, true, true},
    };
    // Full screen is on in the file for all rows, since the proportional box is otherwise disabled
    // and would tell nothing about the screen.
    std::string bytes = replaced(*readFileBytes(kFullFixture), "CheckBox3=0", "CheckBox3=1");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screen.screenWidth);
        open(&bytes, r.screen);
        EXPECT_EQ(get<QCheckBox>("desktop").isEnabled(), r.desktop);
        // The fixture has the desktop option on; where the screen does not allow it, the box shows
        // as cleared too.
        EXPECT_EQ(get<QCheckBox>("desktop").isChecked(), r.desktop);
        EXPECT_EQ(get<QCheckBox>("fullScreen").isEnabled(), r.full);
        EXPECT_EQ(get<QCheckBox>("proportional").isEnabled(), r.proportional);
    }
    // Clearing "На весь екран" clears and disables "Пропорційно"; both are written as 0.
    bytes = replaced(bytes, "CheckBox5=0", "CheckBox5=1");
    open(&bytes);
    // Both keys are 1 now; without this assertion the two checks after the click could pass on a
    // box that was never on.
    ASSERT_TRUE(get<QCheckBox>("proportional").isChecked());
    click("fullScreen");
    EXPECT_FALSE(get<QCheckBox>("proportional").isChecked());
    EXPECT_FALSE(get<QCheckBox>("proportional").isEnabled());
    // Clearing "Робочій стіл" asks for the desktop to be locked.
    click("desktop");
    ok(1);
    EXPECT_TRUE(m_dialog->confirmation().lockDesktop);
    EXPECT_FALSE(readBack().fullScreen);
    EXPECT_FALSE(readBack().proportional);
}

TEST_F(DesignDialogTest, AddressAndFileNameKeys) {
    openFixture();
    // Six digits typed into the first field: three there, the next three in the second.
    get<QLineEdit>("octet1").setFocus();
    // Two backspaces remove the fixture's 10. The third digit, 2, moves the focus on, and the 168
    // then replaces what the second field held.
    typeAtFocus("\b\b");
    typeAtFocus("172168");
    EXPECT_EQ(get<QLineEdit>("octet1").text().toStdString(), "172");
    EXPECT_EQ(get<QLineEdit>("octet2").text().toStdString(), "168");
    EXPECT_EQ(m_dialog->focusWidget(), &get<QLineEdit>("octet3"));
    EXPECT_EQ(get<QLineEdit>("octet3").selectedText().toStdString(), "0"); // the next key replaces it
    typeInto("octet3", "x.-");
    EXPECT_EQ(get<QLineEdit>("octet3").text().toStdString(), "0"); // refused

    // The file name refuses the keys that would break it and takes the Latin i for і.
    QLineEdit& name = get<QLineEdit>("resultFileEdit");
    name.setText("");
    // Space, slash, colon and the other signs are dropped and each і becomes i, so seven
    // characters remain; the 40 letters typed next are cut off at a total of 29.
    typeInto("resultFileEdit", QString::fromUtf8("Звіт 7/Б: і*?\"|<>@;=\\'"));
    EXPECT_EQ(name.text().toStdString(), "Звiт7Бi");
    typeInto("resultFileEdit", QString(40, 'q'));
    EXPECT_EQ(name.text().size(), 29);

    // An address over 255 with sending on keeps the dialog open with a message.
    get<QLineEdit>("octet4").setFocus();
    typeAtFocus("\b");
    // Three digits fit the field whatever their value; the limit of 255 is checked when OK is
    // pressed.
    typeAtFocus("999");
    click("server");
    ok(1);
    EXPECT_FALSE(m_dialog->confirmed());
    EXPECT_TRUE(m_dialog->isVisible());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].toStdString().find("255"), std::string::npos);
    // The test never switched tabs, so the dialog itself has turned to the page with the address.
    EXPECT_EQ(m_dialog->tabs().currentIndex(), 1);

    // A click into the file name switches the keyboard to English; closing goes back.
    QTest::mouseClick(&name, Qt::LeftButton);
    EXPECT_EQ(m_keyboard.lastRequested(), KeyboardLayouts::kEnglish);
    m_dialog->reject();
    EXPECT_EQ(m_keyboard.lastRequested(), KeyboardLayouts::kUkrainian);

    // "Очистити" asks, then deletes the named file and takes the name off.
    open();
    choose("resultFile", "Zvit");
    // First a no: the question must be asked, but nothing cleared.
    m_answer = false;
    click("clearResult");
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_NE(m_questions[0].toStdString().find("«Zvit»"), std::string::npos);
    EXPECT_TRUE(m_cleared.empty());
    m_answer = true;
    click("clearResult");
    EXPECT_EQ(m_cleared, std::vector<std::string>{"Zvit"});
    EXPECT_EQ(get<QComboBox>("resultFile").findText("Zvit"), -1);
    EXPECT_TRUE(get<QComboBox>("resultFile").currentText().isEmpty());
}

TEST_F(DesignDialogTest, TheCaptionTurnsForTwelveStepsPerTab) {
    openFixture();
    EXPECT_TRUE(m_dialog->captionTurning());
    // The steps are made by direct calls, so no time has to pass. One step moves the first
    // character to the end: the О of "Оформлення " goes behind the trailing space.
    m_dialog->turnCaption();
    EXPECT_EQ(m_dialog->windowTitle().toStdString(), "формлення О");
    // A new tab shows its title unturned and starts the count of steps afresh.
    m_dialog->tabs().setCurrentIndex(2);
    EXPECT_EQ(m_dialog->windowTitle().toStdString(), "Списки     ");
    // Starts at 1 and so makes one step fewer than the limit; the caption is still turning, and
    // the next step ends it.
    for (int i = 1; i < kCaptionAnimationSteps; ++i)
        m_dialog->turnCaption();
    EXPECT_TRUE(m_dialog->captionTurning());
    m_dialog->turnCaption();
    EXPECT_FALSE(m_dialog->captionTurning());
    EXPECT_EQ(m_dialog->windowTitle().toStdString(), "Списки     "); // it never rests turned
    m_dialog->tabs().setCurrentIndex(1);
    EXPECT_EQ(m_dialog->windowTitle().toStdString(), "Налашування ");
    EXPECT_TRUE(m_dialog->captionTurning());
    m_dialog->reject();
    EXPECT_FALSE(m_dialog->captionTurning());
    EXPECT_FALSE(m_dialog->confirmed());
}

TEST_F(DesignDialogTest, AReadOnlyDecorFolderIsReportedAndTheOldFileStays) {
    openFixture();
    const auto before = readFileBytes(decorFile());
    choose("scheme", "Рожева");
    {
        // Covers only the first OK: leaving the block lifts the folder's protection and any size
        // limit, so the second OK can write.
        test::ReadOnlyFolder readOnly(decorFolder());
        // Root writes into a read-only folder all the same: a full disk stops it.
        std::unique_ptr<test::TinyFileSizeLimit> full;
        if (!readOnly.effective()) full = std::make_unique<test::TinyFileSizeLimit>();
        ok();
    }
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].toStdString(), kDecorWriteFailed);
    EXPECT_FALSE(m_dialog->confirmed());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(readFileBytes(decorFile()), before);
    // One entry means that the failed write left no temporary file beside decorM.ini.
    EXPECT_EQ(std::distance(fs::directory_iterator(decorFolder()), {}), 1);
    // Once the folder can be written OK goes through.
    ok();
    EXPECT_TRUE(m_dialog->confirmed());
    EXPECT_EQ(readBack().diagramScheme, ColourScheme::Pink);
}

TEST_F(DesignDialogTest, TheListsPageSavesAndDeletesInSchoolDbs) {
    const std::vector<ClassList> lists = {{7, cp("Б"), "", {cp("Коваль Іван"), cp("Білик Ольга")}}};
    // open() hands the lists over separately from the file's path, so the file and the dialog are
    // given the same content here.
    ASSERT_TRUE(WriteClassLists(schoolFile(), lists));
    open(nullptr, ScreenFacts{1024, false, false}, lists);
    m_dialog->tabs().setCurrentIndex(2);
    EXPECT_FALSE(get<QPushButton>("saveList").isEnabled());
    EXPECT_FALSE(get<QPushButton>("deleteList").isEnabled());

    // A class of its own: typed names, saved as a new list after the first.
    chooseRow("classNumber", 10);
    // Row 10 above is class 10, as row 0 of that list means no class; the letters likewise begin
    // at row 1.
    chooseRow("classLetter", 1); // "А"
    EXPECT_TRUE(get<QPlainTextEdit>("names").toPlainText().isEmpty());
    get<QComboBox>("subgroup").setEditText("2");
    // The two spaces at the end of a line are trimmed, and the first empty line ends the list, so
    // "Забутий" is lost and reported.
    get<QPlainTextEdit>("names").setPlainText(QString::fromUtf8("Олійник Марта  \nЯрема Петро\n\nЗабутий"));
    EXPECT_TRUE(get<QPushButton>("saveList").isEnabled());
    click("saveList");
    std::vector<ClassList> expected = lists;
    expected.push_back({10, cp("А"), "2", {cp("Олійник Марта"), cp("Ярема Петро")}});
    EXPECT_EQ(readFileBytes(schoolFile()), encodeClassLists(expected));
    // Each list takes one record more than it has names: (2 + 1) + (2 + 1) = 6.
    EXPECT_EQ(readFileBytes(schoolFile())->size(), 6 * kClassListRecordSize);
    ASSERT_EQ(m_messages.size(), 1u); // the names after the empty line were not taken
    EXPECT_EQ(m_messages[0].toStdString(), kNamesDropped);
    EXPECT_EQ(get<QPlainTextEdit>("names").toPlainText().toStdString(), "Олійник Марта\nЯрема Петро");
    EXPECT_FALSE(get<QPushButton>("saveList").isEnabled());
    EXPECT_TRUE(get<QPushButton>("deleteList").isEnabled());
    EXPECT_EQ(get<QComboBox>("savedLists").count(), 2);
    EXPECT_TRUE(m_dialog->classListsChanged());

    // Choosing the first class shows its names; deleting it leaves the new list alone.
    chooseRow("classNumber", 7);
    chooseRow("classLetter", 2); // "Б"
    EXPECT_EQ(get<QPlainTextEdit>("names").toPlainText().toStdString(), "Коваль Іван\nБілик Ольга");
    // Turned on so that the check below can see the deletion turn it off; it starts off.
    click("byList");
    click("deleteList");
    // The remaining list is written as if it were the only one; no gap stays where the deleted
    // records were.
    EXPECT_EQ(readFileBytes(schoolFile()), encodeClassLists({expected[1]}));
    EXPECT_FALSE(get<QCheckBox>("byList").isChecked());
    EXPECT_EQ(get<QComboBox>("classNumber").currentIndex(), 0);
    EXPECT_TRUE(get<QPlainTextEdit>("names").toPlainText().isEmpty());
    EXPECT_FALSE(get<QPushButton>("deleteList").isEnabled());
    EXPECT_EQ(m_dialog->classLists(), std::vector<ClassList>{expected[1]});

    // No class chosen: refused with a message, the file as it was.
    const auto before = readFileBytes(schoolFile());
    // The deletion has put the class number back to row 0, so there are names but no class.
    get<QPlainTextEdit>("names").setPlainText(QString::fromUtf8("Хтось"));
    click("saveList");
    EXPECT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(readFileBytes(schoolFile()), before);

    // A write that fails says so and keeps the old file and the page.
    chooseRow("classNumber", 3);
    get<QPlainTextEdit>("names").setPlainText(QString::fromUtf8("Новенький"));
    {
        // Limits only this click; the block ends before the file is read for comparison.
        test::TinyFileSizeLimit full;
        click("saveList");
    }
    ASSERT_EQ(m_messages.size(), 3u);
    EXPECT_EQ(m_messages[2].toStdString(), kClassListWriteFailed);
    EXPECT_EQ(readFileBytes(schoolFile()), before);
    // The button stays enabled, so the names can be saved again.
    EXPECT_TRUE(get<QPushButton>("saveList").isEnabled());
}

TEST_F(DesignDialogTest, RegistrationByListNeedsTheChosenClassToHaveAList) {
    const std::vector<ClassList> lists = {{7, cp("Б"), "", {cp("Коваль Іван")}}};
    open(nullptr, ScreenFacts{1024, false, false}, lists);
    // Nothing has written decorM.ini yet, so the dialog holds the start-up settings, with this
    // option off.
    click("byList");
    m_dialog->tabs().setCurrentIndex(2);
    chooseRow("classNumber", 7);
    chooseRow("classLetter", 2);
    ok(2);
    DecorSettings d = readBack();
    EXPECT_TRUE(d.registrationByList);
    EXPECT_EQ(d.classNumber, "7");
    EXPECT_EQ(d.classLetter, cp("Б"));
    // A class without a list: "За списком" goes off and the class is blanked.
    open(nullptr, ScreenFacts{1024, false, false}, lists);
    // The file written by the first OK is read here, so the option and class 7 "Б" come from disk,
    // and the names from the lists passed in.
    EXPECT_TRUE(get<QCheckBox>("byList").isChecked());
    EXPECT_EQ(get<QPlainTextEdit>("names").toPlainText().toStdString(), "Коваль Іван");
    // The letter stays "Б", and the lists have no class 8 "Б".
    chooseRow("classNumber", 8);
    ok(2);
    d = readBack();
    EXPECT_FALSE(d.registrationByList);
    // A blank class is read back as one space, not as an empty string.
    EXPECT_EQ(d.classNumber, " ");
}

} // namespace
} // namespace znannia
