// The registration card in the real main window: the typed name's rules, the start allowed only
// with four characters, the class recorded with the first task, and a test without
// personification starting at once.
#include "RunWindowSupport.h"

#include "config/ClassLists.h"
#include "config/ui/DesignDialog.h"
#include "shell/DesignCommand.h"
#include "shell/RegistrationCard.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace znannia::runwin {
namespace {

std::vector<ComposedTask> oneTask() {
    return {single("Два плюс два?", {"три", "чотири"}, 2)};
}

/// The class 7-Б in School.dbs and "За списком" choosing it.
void classListFolder(const RunFolder& folder) {
    folder.writeDecor([](DecorSettings& d) {
        d.registrationByList = true;
        d.classNumber = "7";
        d.classLetter = cp("Б");
    });
    const ClassList list{7, cp("Б"), "", {cp("Петренко Іван Степанович"), cp("Яна"), cp("Коваль")}};
    ASSERT_TRUE(WriteClassLists(classListsPath(folder.path()), {list}));
    folder.addTest("Картка", oneTask(), settingsFor(WorkMode::Training));
}

void choosePupil(RunWindow& w, int index) {
    QComboBox& names = w.run().card().pupilList();
    names.setCurrentIndex(index);
    Q_EMIT names.activated(index);
}

TEST(RegistrationCard, TheTypedNameFollowsItsRulesAndFourCharactersAllowTheStart) {
    RunFolder folder("card");
    folder.writeDecor();
    folder.addTest("Картка", oneTask(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Картка");
    w.ok();
    ASSERT_TRUE(w.run().card().shown());
    QLineEdit& name = w.run().card().nameBox();
    EXPECT_TRUE(name.isVisible());
    // The card stands in the answer area, its boxes under the controls.
    const Box& area = w.model().layout.answerArea;
    EXPECT_TRUE(toQRect(area).contains(name.geometry()));
    const QPoint inCard(w.model().scale().sx(40), w.model().scale().sy(110));
    EXPECT_NE(w.pixel(WindowControl::AnswerArea, inCard),
              w.model().appearance.pieces.answerArea.pixel(inCard.x(), inCard.y()));

    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {" .петренко", "Петренко"},          // no blank or full stop at the start
        {"петренко  іван", "Петренко Іван"}, // no second blank in a row; words start upper case
        {"о.  ї", "О. Ї"},                   // after two separators in a row no further blank
        {"єва", "Єва"},                      // є, і and ї have their own capitals
        {"абвгдежзиійклмнопрстуфхцчшщ", "Абвгдежзиійклмнопрстуфх"}, // at most 23 characters
    };
    for (const Case& c : cases) {
        name.clear();
        typeText(name, QString::fromUtf8(c.typed));
        EXPECT_EQ(name.text().toStdString(), c.shown) << c.typed;
    }
    // Enter is refused; three characters do not start the run, the fourth does.
    name.clear();
    typeText(name, QString::fromUtf8("ів"));
    QTest::keyClick(&name, Qt::Key_Return);
    EXPECT_EQ(name.text().toStdString(), "Ів");
    typeText(name, QString::fromUtf8("а"));
    EXPECT_FALSE(w.state().nameReady);
    w.ok();
    EXPECT_FALSE(w.state().running);
    EXPECT_TRUE(w.run().card().shown());
    typeText(name, QString::fromUtf8("н"));
    w.run().card().classNumberList().setCurrentIndex(9);
    w.ok();
    ASSERT_TRUE(w.state().running);
    EXPECT_FALSE(w.run().card().shown());
    EXPECT_FALSE(name.isVisible());
    EXPECT_EQ(w.state().pupilName, cp("Іван"));
    EXPECT_EQ(w.state().pupilClass, "10"); // no letter chosen
}

TEST(RegistrationCard, WithoutPersonificationTheRunStartsAtOnce) {
    RunFolder folder("nocard");
    folder.writeDecor();
    TestSettings settings = settingsFor(WorkMode::Training);
    settings.personification = false;
    folder.addTest("Без картки", oneTask(), settings);
    RunWindow w(folder);
    w.openTest("Без картки");
    w.ok();
    EXPECT_TRUE(w.state().running);
    EXPECT_FALSE(w.run().card().shown());
    EXPECT_FALSE(w.cuePlayed("see"));
    EXPECT_TRUE(w.state().pupilName.empty());
    EXPECT_TRUE(w.state().pupilClass.empty());
}

TEST(RegistrationCard, TheSettingsCommandClearsTheCardWithTheAnswerArea) {
    RunFolder folder("card-settings");
    folder.writeDecor();
    folder.addTest("Картка", oneTask(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Картка");
    w.ok();
    ASSERT_TRUE(w.run().card().shown());
    // "Вихід" asks first; "Hi" takes the question down and makes "Установки" available again.
    w.clickCaption("Вихід");
    ASSERT_TRUE(w.model().exitConfirmation.showing);
    const ScaleFactors& sc = w.model().scale();
    QTest::mouseClick(&w.box(WindowControl::TitlePanel), Qt::LeftButton, {}, QPoint(sc.sx(120), sc.sy(50)));
    ASSERT_FALSE(w.model().exitConfirmation.showing);
    ASSERT_EQ(w.model().captions[MenuCaption::Settings].colour, CaptionColour::Navy);
    w.clickCaption("Установки");
    // The answer area is cleared and no longer waits for OK: the card's boxes go with it.
    EXPECT_FALSE(w.run().card().nameBox().isVisible());
    EXPECT_FALSE(w.run().card().classNumberList().isVisible());
    EXPECT_FALSE(w.run().card().shown());
}

TEST(RegistrationCard, ThePupilPicksTheNameFromTheClassList) {
    RunFolder folder("card-list");
    classListFolder(folder);
    RunWindow w(folder);
    EXPECT_TRUE(w.messages.empty());
    w.openTest("Картка");
    w.ok();
    RegistrationCard& card = w.run().card();
    ASSERT_TRUE(card.shown());
    ASSERT_TRUE(card.byList());
    EXPECT_TRUE(card.pupilList().isVisible());
    EXPECT_FALSE(card.nameBox().isVisible());
    EXPECT_TRUE(toQRect(w.model().layout.answerArea).contains(card.pupilList().geometry()));
    ASSERT_EQ(card.pupilList().count(), 3);
    EXPECT_EQ(card.pupilList().currentIndex(), -1);
    // The class is the list's, fixed.
    EXPECT_EQ(card.classNumberList().currentText().toStdString(), "7");
    EXPECT_EQ(card.classLetterList().currentText().toStdString(), "Б");
    EXPECT_FALSE(card.classNumberList().isEnabled());
    EXPECT_FALSE(card.classLetterList().isEnabled());
    // "Вихід", then "Ні": while the names are offered the menus stay as they were.
    const CaptionColour test = w.model().captions[MenuCaption::Test].colour;
    w.clickCaption("Вихід");
    ASSERT_TRUE(w.model().exitConfirmation.showing);
    const ScaleFactors& sc = w.model().scale();
    QTest::mouseClick(&w.box(WindowControl::TitlePanel), Qt::LeftButton, {}, QPoint(sc.sx(120), sc.sy(50)));
    ASSERT_FALSE(w.model().exitConfirmation.showing);
    EXPECT_EQ(w.model().captions[MenuCaption::Test].colour, test);
    EXPECT_EQ(w.model().captions[MenuCaption::Exit].colour, CaptionColour::Navy);

    // Three characters do not start the run; a full name gives the surname and initials.
    choosePupil(w, 1);
    EXPECT_FALSE(w.state().nameReady);
    w.ok();
    EXPECT_FALSE(w.state().running);
    choosePupil(w, 0);
    EXPECT_EQ(w.state().pupilName, cp("Петренко І.С."));
    const Image24 plainStrip =
        w.model().appearance.pieces.infoStrip.copy(w.model().appearance.pieces.infoStrip.rect());
    w.ok();
    ASSERT_TRUE(w.state().running);
    EXPECT_FALSE(card.pupilList().isVisible());
    EXPECT_EQ(w.state().pupilClass, cp("7-Б"));
    // The banner above the diagram shows the name.
    EXPECT_NE(w.model().controls[WindowControl::InfoStrip].qimage(), plainStrip.qimage());
}

TEST(RegistrationCard, ADamagedClassListIsReportedAndTheNameIsTyped) {
    RunFolder folder("card-damaged");
    classListFolder(folder);
    std::ofstream(classListsPath(folder.path()), std::ios::binary) << std::string(57, '\x7f');
    RunWindow w(folder);
    EXPECT_EQ(w.messages, std::vector<std::string>{kClassListFileError});
    w.openTest("Картка");
    w.ok();
    EXPECT_TRUE(w.run().card().shown());
    EXPECT_FALSE(w.run().card().byList());
    EXPECT_TRUE(w.run().card().nameBox().isVisible());

    // Without "За списком" a missing School.dbs is not worth a word.
    RunFolder typed("card-typed");
    typed.writeDecor();
    typed.addTest("Картка", oneTask(), settingsFor(WorkMode::Training));
    RunWindow plain(typed);
    EXPECT_TRUE(plain.messages.empty());
}

TEST(RegistrationCard, AListSavedInTheDesignDialogIsOfferedAtOnce) {
    RunFolder folder("card-saved");
    folder.writeDecor([](DecorSettings& d) {
        d.registrationByList = true;
        d.classNumber = "5";
        d.classLetter = cp("А");
    });
    folder.addTest("Картка", oneTask(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    // "За списком" without School.dbs is reported.
    EXPECT_EQ(w.messages, std::vector<std::string>{kClassListFileError});
    w.clickCaption("Оформлення");
    DesignCommand& design = w.window->menu().design();
    ASSERT_TRUE(pumpUntil([&] { return design.dialogOpen(); }));
    DesignDialog& d = design.dialog();
    d.tabs().setCurrentIndex(2);
    EXPECT_EQ(d.findChild<QComboBox*>("classNumber")->currentText().toStdString(), "5");
    d.findChild<QPlainTextEdit*>("names")->setPlainText(QString::fromUtf8("Гнатюк Тарас\nМельник Ірина"));
    d.findChild<QPushButton*>("saveList")->click();
    d.reject(); // the close box: the lists stay saved
    ASSERT_TRUE(pathExists(classListsPath(folder.path())));
    w.openTest("Картка");
    w.ok();
    ASSERT_TRUE(w.run().card().byList());
    EXPECT_EQ(w.run().card().pupilList().count(), 2);
    EXPECT_EQ(w.run().card().classNumberList().currentText().toStdString(), "5");
}

TEST(RegistrationCard, DateLineAndFrames) {
    EXPECT_EQ(cardDateLine(LocalTime{2026, 12, 21}), cp("21 грудня 2026 р."));
    EXPECT_EQ(cardDateLine(LocalTime{2025, 3, 1}), cp("1 березня 2025 р."));
    EXPECT_EQ(cardDateLine(LocalTime{2025, 13, 1}), cp("1 січня 2025 р.")); // no such month: January
    EXPECT_EQ(cardFrameOf(ColourScheme::Fir), CardFrame::Timber);
    EXPECT_EQ(cardFrameOf(ColourScheme::Pumpkin), CardFrame::Timber);
    EXPECT_EQ(cardFrameOf(ColourScheme::Rain), CardFrame::Water);
    EXPECT_EQ(cardFrameOf(ColourScheme::Sea), CardFrame::Water);
    EXPECT_EQ(cardFrameOf(ColourScheme::Spring), CardFrame::Plain);
    // The card at (25, 100) in the answer area, 50 narrower and 220 lower, at any scale.
    const CardLayout l = registrationCardLayout(ScaleFactors{2.4, 1.8, 1.8}, 924, 981);
    EXPECT_EQ(l.card, QRect(60, 180, 924 - 120, 981 - 396));
    EXPECT_TRUE(QRect(QPoint(0, 0), l.card.size()).contains(l.nameBox));
    EXPECT_TRUE(QRect(QPoint(0, 0), l.card.size()).contains(l.classLetterBox));
    EXPECT_LT(l.nameBox.bottom(), l.classNumberBox.top());
}

} // namespace
} // namespace znannia::runwin
