// The design command in the real main window: "Оформлення" opens the dialog one tick later over
// the answer area; OK writes decorM.ini and the design is re-applied at once (the scheme, the
// start music rule, the test set chosen and kept over a restart); the close box changes nothing;
// clearing "Робочій стіл" locks the desktop for the rest of the program's life.
#include "RunWindowSupport.h"

#include "config/ui/DesignDialog.h"
#include "shell/DesignCommand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <algorithm>

namespace znannia::runwin {
namespace {

DesignDialog& openDesign(RunWindow& w) {
    w.clickCaption("Оформлення");
    DesignCommand& design = w.window->menu().design();
    EXPECT_TRUE(pumpUntil([&] { return design.dialogOpen(); }));
    return design.dialog();
}

void choose(DesignDialog& d, const char* list, const char* entry) {
    auto* box = d.findChild<QComboBox*>(list);
    ASSERT_NE(box, nullptr) << list;
    const int at = box->findText(QString::fromUtf8(entry));
    ASSERT_GE(at, 0) << entry;
    box->setCurrentIndex(at);
    Q_EMIT box->activated(at);
}

void pressOk(RunWindow& w, DesignDialog& d) {
    d.findChild<QPushButton*>("ok0")->click();
    ASSERT_TRUE(pumpUntil([&] { return !w.window->menu().dispatcherArmed(); }));
    w.run().settle(); // the announcement's transition
}

/// A program folder with one test and the appearance file of the run window tests.
void prepare(const RunFolder& folder) {
    folder.writeDecor();
    folder.addTest("Перший", {single("Два плюс два?", {"три", "чотири"}, 2)},
                   settingsFor(WorkMode::Training));
}

int plays(const RunWindow& w, const std::string& name) {
    return static_cast<int>(std::count(w.cues.begin(), w.cues.end(), name));
}

TEST(DesignCommand, OkWritesTheDesignAndAppliesItAtOnce) {
    RunFolder folder("design");
    prepare(folder);
    RunWindow w(folder);
    MainModel& m = w.model();
    const auto before = readFileBytes(folder.path() / "Decor" / "decorM.ini");
    DesignDialog& d = openDesign(w);
    EXPECT_TRUE(m.captions[MenuCaption::Design].highlighted);
    // Over the answer area: 75 below the window's top, centred on the answer area's middle.
    const QPoint origin = w.window->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(d.y(), origin.y() + 75);
    EXPECT_EQ(d.x() + kDesignDialogWidth / 2, origin.x() + 45 + m.layout.answerArea.width / 2);
    EXPECT_EQ(d.tabs().currentIndex(), 0);

    // The close box: nothing written, nothing applied.
    d.reject();
    EXPECT_FALSE(m.captions[MenuCaption::Design].highlighted);
    EXPECT_FALSE(w.window->menu().dispatcherArmed());
    EXPECT_EQ(readFileBytes(folder.path() / "Decor" / "decorM.ini"), before);

    // A new scheme with OK: written, read back and applied to the window.
    DesignDialog& again = openDesign(w);
    const int musicBefore = plays(w, "Start");
    choose(again, "scheme", "Ялиця");
    pressOk(w, again);
    EXPECT_FALSE(again.isVisible());
    EXPECT_FALSE(m.captions[MenuCaption::Design].highlighted);
    EXPECT_EQ(m.decor.diagramScheme, ColourScheme::Fir);
    EXPECT_EQ(m.appearance.scheme, ColourScheme::Fir);
    DecorSettings read;
    ReadDecorSettings(folder.path() / "Decor" / "decorM.ini", read, true);
    EXPECT_EQ(read.diagramScheme, ColourScheme::Fir);
    // The music still playing with sound on is not started again.
    EXPECT_EQ(plays(w, "Start"), musicBefore);

    // Sound switched off: the music is given to the player and stopped.
    DesignDialog& third = openDesign(w);
    third.tabs().setCurrentIndex(1);
    third.findChild<QCheckBox*>("sound")->click();
    pressOk(w, third);
    EXPECT_FALSE(m.decor.sound);
    EXPECT_FALSE(m.sound.musicPlaying);
    EXPECT_TRUE(w.messages.empty());
}

TEST(DesignCommand, TheTestSetChosenIsKeptOverARestart) {
    RunFolder folder("design-set");
    folder.addTest("Перший", {single("Два плюс два?", {"три", "чотири"}, 2)},
                   settingsFor(WorkMode::Training));
    // A second set beside the first, and an appearance file that names none: the program takes
    // whichever set the folder lists last.
    const fs::path second = folder.path() / "Base_M" / "Другий набір" / "Тест";
    fs::create_directories(second);
    fs::copy(folder.testFolder("Перший") / "test.txt", second / "test.txt");
    fs::create_directories(folder.path() / "Decor");
    std::ofstream(folder.path() / "Decor" / "decorM.ini", std::ios::binary)
        << cp("[На весь екран]\r\nCheckBox3=0\r\n[ефект]\r\nComboBox5=Нема\r\n");
    std::string other;
    {
        RunWindow w(folder);
        const std::string shown = w.session().package.currentSet;
        other = shown == "Набір" ? "Другий набір" : "Набір";
        DesignDialog& d = openDesign(w);
        d.tabs().setCurrentIndex(1);
        choose(d, "testSet", other.c_str());
        pressOk(w, d);
        EXPECT_EQ(w.session().package.currentSet, other);
        EXPECT_EQ(w.model().testSetCaption.text, other);
    }
    RunWindow restarted(folder);
    EXPECT_EQ(restarted.session().package.currentSet, other);
}

TEST(DesignCommand, ClearingTheDesktopOptionLocksTheDesktopForGood) {
    RunFolder folder("design-lock");
    prepare(folder);
    RunWindow w(folder);
    DesignDialog& d = openDesign(w);
    d.tabs().setCurrentIndex(1);
    auto* desktop = d.findChild<QCheckBox*>("desktop");
    ASSERT_TRUE(desktop->isEnabled());
    ASSERT_TRUE(desktop->isChecked());
    desktop->click();
    pressOk(w, d);
    EXPECT_TRUE(w.model().shell.desktopLocked);
    DesignDialog& again = openDesign(w);
    again.tabs().setCurrentIndex(1);
    desktop = again.findChild<QCheckBox*>("desktop");
    EXPECT_FALSE(desktop->isEnabled());
    EXPECT_FALSE(desktop->isChecked());
    again.reject();
    EXPECT_TRUE(w.model().shell.desktopLocked);
}

} // namespace
} // namespace znannia::runwin
