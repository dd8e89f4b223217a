// znannia-design-review PROGRAM_FOLDER OUT_FOLDER: takes screenshots of the design dialog
// "Оформлення" over the main window — each of its three tabs, at 800 x 600 and 1920 x 1080 — and
// of the registration card with a class list at 800 x 600, 1366 x 768 and 1920 x 1080, so that
// they can be looked at. It works on a copy of the program folder (with a class list and the
// setting "За списком" of its own), which it removes afterwards.
#include "ReviewSupport.h"

#include "config/ClassLists.h"
#include "config/DecorSettings.h"
#include "config/TestSettingsFile.h"
#include "content/TestPackage.h"
#include "platform/Cp1251.h"
#include "platform/TickSource.h"
#include "platform/gui/DesktopShell.h"
#include "platform/gui/DisplayCheck.h"
#include "shell/DesignCommand.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/MenuWindow.h"
#include "shell/RegistrationCard.h"
#include "shell/RunController.h"
#include "shell/TitleScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPainter>
#include <QTabWidget>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace znannia;

namespace {

namespace fs = std::filesystem;

// Serves both as the test's folder name under Base_M and as the menu entry to look for, so the two
// have to agree.
constexpr const char* kDemoTest = "Географія";

// The literals here are UTF-8, while the settings and class lists take cp1251 text.
std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

// Lets layout, painting and the window's own timers run between an action and the screenshot of
// its effect.
void pump(int ms = 30) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

/// A copy of the program folder with full screen on, the class 7-Б in School.dbs and "За
/// списком" choosing it, and the demo test asking for the card.
fs::path prepareFolder(const fs::path& programFolder) {
    // The process id keeps two runs at the same time apart. An old folder with the same id is
    // removed first, because the recursive copy throws on a file that already exists.
    const fs::path copy = fs::temp_directory_path() / ("znannia-design-review-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(programFolder, copy, fs::copy_options::recursive);
    // Fields not set below keep the values startupDecorSettings gives for the copy's default test
    // set.
    DecorSettings d = startupDecorSettings(InstallSettings{}, utf8ToCp1251(FindDefaultTestSet(copy)));
    d.fullScreen = true;
    d.transitionEffect = TransitionEffect::None;
    d.registrationByList = true;
    // Number and letter have to match the first ClassList below, or the card would have no such
    // class to offer and shootCard could not take its pictures.
    d.classNumber = "7";
    d.classLetter = cp("Б");
    d.resultFile = "journal7b";
    WriteDecorSettings(decorFilePath(copy), d);
    ClassList list{7, cp("Б"), "", {}};
    for (const char* name : {"Бондаренко Олена Петрівна", "Гнатюк Тарас Ярославович", "Ковальчук Марія",
                             "Лисенко Андрій Олександрович", "Мельник Ірина", "Петренко Іван Степанович",
                             "Шевчук Анастасія-Вікторія Володимирівна"})
        list.names.push_back(cp(name));
    // The second class, 10-А, is not the one chosen by the settings above.
    WriteClassLists(classListsPath(copy), {list, ClassList{10, cp("А"), "1", {cp("Савчук Олег")}}});
    return copy;
}

// A failed write is reported on stderr and the remaining pictures are still taken.
void save(const QImage& frame, const fs::path& out, const std::string& name) {
    const fs::path file = out / (name + ".png");
    if (!frame.save(QString::fromStdString(file.string())))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    std::printf("%s\n", file.c_str());
}

/// The main window with a dialog laid over it where it stands on the screen.
QImage over(MainWindow& window, QWidget& dialog) {
    // The dialog is a window of its own, so grabbing the main window leaves it out. Both positions
    // are in screen coordinates, and their difference is the place in the frame: a dialog at (150,
    // 80) over a window at (10, 0) is drawn at (140, 80).
    QImage frame = window.grab().toImage();
    QPainter p(&frame);
    p.drawImage(dialog.pos() - window.pos(), dialog.grab().toImage());
    return frame;
}

// Opens a new main window at the given screen size, brings it past the title to the menus and
// photographs the dialog over it tab by tab, then with a colour list open.
int shootDialog(const fs::path& folder, const fs::path& out, QSize screen) {
    DesktopShell desktop;
    MainWindow::Options options = review::shotWindowOptions(folder, screen);
    options.manualRunTimers = true;
    // Messages go to stderr, as nobody is there to close a message box.
    options.showMessage = [](const QString& t) {
        std::fprintf(stderr, "message: %s\n", t.toUtf8().constData());
    };
    // The window keeps a pointer to this tick source, so it is declared before the window and
    // outlives it.
    ManualTickSource title;
    options.titleTicks = &title;
    options.titleFadeMs = 0;
    MainWindow window(desktop, options);
    window.move(window.model().geometry.window.left, window.model().geometry.window.top);
    window.show();
    pump();
    // The title advances only by the ticks given to it here, and the menu is used only after it
    // has ended.
    review::playTitleToMenus(window, title);
    DesignCommand& design = window.menu().design();
    design.openDialog();
    pump();
    DesignDialog& dialog = design.dialog();
    const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    // In the order of the tab indexes, since the loop uses one number for both. Tab 0 at 800 x 600
    // becomes 800x600-design-appearance.png.
    const char* names[kDesignTabs] = {"appearance", "conditions", "lists"};
    for (int tab = 0; tab < kDesignTabs; ++tab) {
        dialog.tabs().setCurrentIndex(tab);
        pump();
        save(over(window, dialog), out, size + "-design-" + names[tab]);
    }
    // The question colour list opened.
    dialog.tabs().setCurrentIndex(0);
    // Found by its object name and used without a check, so renaming the combo box in the dialog
    // means changing this string too.
    auto* colours = dialog.findChild<QComboBox*>("questionColour");
    colours->showPopup();
    pump();
    QImage frame = over(window, dialog);
    // An open list is a separate top-level window, missing from both grabs, so it is painted in at
    // its screen position like the dialog.
    for (QWidget* popup : QApplication::topLevelWidgets())
        if (popup->isVisible() && popup->windowType() == Qt::Popup) {
            QPainter p(&frame);
            p.drawImage(popup->pos() - window.pos(), popup->grab().toImage());
        }
    save(frame, out, size + "-design-colours");
    colours->hidePopup();
    // Left by reject rather than accept, because the same folder copy serves the later shots.
    dialog.reject();
    pump();
    return 0;
}

// Opens the demo test through the menu and photographs the registration card with its list closed,
// open and with a pupil chosen. Returns 1 if the card with the list does not show, which makes the
// program exit with 1.
int shootCard(const fs::path& folder, const fs::path& out, QSize screen) {
    DesktopShell desktop;
    MainWindow::Options options = review::shotWindowOptions(folder, screen);
    options.manualRunTimers = true;
    ManualTickSource title;
    options.titleTicks = &title;
    options.titleFadeMs = 0;
    MainWindow window(desktop, options);
    window.show();
    pump();
    review::playTitleToMenus(window, title);
    MainModel& m = window.model();
    const fs::path test = fs::path(folder) / "Base_M" / m.session.package.currentSet / kDemoTest;
    // The test is told to ask for the card before it is opened below. Only this field changes; the
    // rest is written back as read.
    TestSettings settings = ReadTestSettings(test, 1, m.session.install).settings;
    settings.personification = true;
    WriteTestSettings(test, settings, 1, m.session.install);
    // "Тест", then the demo test, as a pupil opens it.
    QElapsedTimer wait;
    // Started before the clicks, so the 10 seconds cover opening the menu as well as loading the
    // test.
    wait.start();
    window.menu().pointerOverCaption(MenuCaption::Test);
    window.menu().clickCaption(MenuCaption::Test);
    const DropDownMenu& menu = m.menu.dropDown;
    // Entries count from 1. If none matches, nothing is clicked, the wait below runs out and the
    // check of the card ends the shot with 1.
    for (int n = 1; n <= kListEntries; ++n)
        if (menu[n].shown && menu[n].text == kDemoTest) window.menu().clickEntry(n);
    while (!m.session.testLoaded && wait.elapsed() < 10000)
        pump(5);
    pump();
    // The run timers are manual, so the run is settled before OK is pressed and again before the
    // card is looked at.
    window.run().settle();
    window.run().okPressed();
    window.run().settle();
    pump();
    RegistrationCard& card = window.run().card();
    // A card that is shown but not by list also counts as a failure, since the pictures below are
    // of the list.
    if (!card.shown() || !card.byList()) {
        std::fprintf(stderr, "the card with the class list did not show at %dx%d\n", screen.width(),
                     screen.height());
        return 1;
    }
    const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    save(window.grab().toImage(), out, size + "-card-list");
    card.pupilList().showPopup();
    pump();
    QImage frame = window.grab().toImage();
    for (QWidget* popup : QApplication::topLevelWidgets())
        if (popup->isVisible() && popup->windowType() == Qt::Popup) {
            QPainter p(&frame);
            p.drawImage(popup->pos() - window.pos(), popup->grab().toImage());
        }
    save(frame, out, size + "-card-list-open");
    card.pupilList().hidePopup();
    // Index 6 needs seven entries, and the class written by prepareFolder has exactly seven names.
    card.pupilList().setCurrentIndex(6);
    // Setting the index from code does not emit activated, which Qt sends only for a user's
    // choice, so it is emitted by hand for the card to react as it would to a pupil.
    Q_EMIT card.pupilList().activated(6);
    pump();
    save(window.grab().toImage(), out, size + "-card-list-chosen");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: znannia-design-review PROGRAM_FOLDER OUT_FOLDER\n");
        return 2;
    }
    display::useOffscreenPlatform(); // it draws into files, with or without a display
    QApplication app(argc, argv);
    const fs::path out = fs::absolute(argv[2]);
    fs::create_directories(out);
    // Both functions work in this one copy, so the program folder itself is only read.
    const fs::path folder = prepareFolder(fs::absolute(argv[1]));
    int failures = 0;
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)})
        failures += shootDialog(folder, out, screen);
    for (const QSize screen : {QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)})
        failures += shootCard(folder, out, screen);
    // Each window lives inside its shoot function, so none is open when the copy is removed.
    fs::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
