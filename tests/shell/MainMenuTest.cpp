// The main menu driven through the real main window with pointer and key events: arming the
// captions, the Test list and opening a demo test, the Results list and its pages, the password
// prompt, "Очистка ", the exit command during a run, and the dispatcher reading the captions at
// its tick.
#include "ShellTestSupport.h"
#include "TitleTestSupport.h"

#include "config/TestSettingsFile.h"
#include "platform/chart/BarChartView.h"
#include "platform/chart/PieChartView.h"
#include "platform/chart/ScatterChartView.h"
#include "platform/gui/DesktopShell.h"
#include "results/ExampleStoredRuns.h"
#include "results/MonitorFile.h"
#include "results/ui/FlowerDiagram.h"
#include "results/ui/ItemAnalysisPage.h"
#include "run/OpenTest.h"
#include "shell/DropDownMenu.h"
#include "shell/ExitConfirmation.h"
#include "shell/HelpWindow.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/MenuWindow.h"
#include "shell/PasswordPrompt.h"
#include "shell/PictureBox.h"
#include "shell/RunController.h"
#include "shell/SettingsCommand.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>

namespace znannia {
namespace {

namespace fs = std::filesystem;
using test::cp;

constexpr const char* kSet = "Демо-набір";
constexpr const char* kChemistry = "Хімія";
constexpr int kTeacherPassword = 31415;

/// A program folder holding the demo test set, with the chemistry test's settings and result files
/// as a case needs them.
class DemoFolder {
  public:
    explicit DemoFolder(const std::string& name) : m_folder("menu-" + name) {
        fs::create_directories(path() / "Base_M");
        fs::copy(fs::path(ZNANNIA_BINARY_DIR) / "demo-base" / "Base_M" / kSet, path() / "Base_M" / kSet,
                 fs::copy_options::recursive);
        fs::create_directories(path() / "Decor");
        DecorSettings d = startupDecorSettings(InstallSettings{}, cp(kSet));
        d.fullScreen = false;
        EXPECT_TRUE(WriteDecorSettings(path() / "Decor" / "decorM.ini", d).ok);
    }
    const fs::path& path() const { return m_folder.path(); }
    fs::path test(const char* name = kChemistry) const { return path() / "Base_M" / kSet / name; }

    /// Rewrites the chemistry test's settings after `edit`.
    void editSettings(const std::function<void(TestSettings&)>& edit, const InstallSettings& install = {}) {
        const TestSettingsRead read = ReadTestSettings(test(), 6, install);
        TestSettings s = read.settings;
        edit(s);
        ASSERT_TRUE(WriteTestSettings(test(), s, 6, install).ok);
    }

    /// Result files named Y100.rez, Y101.rez, ... in the chemistry test.
    void addResultFiles(int count) const {
        for (int i = 0; i < count; ++i)
            std::ofstream(test() / ("Y" + std::to_string(100 + i) + ".rez")) << "x";
    }

    void writeInstall(const std::string& text) const {
        std::ofstream(path() / "Decor" / "install.ini") << text;
    }

  private:
    testsupport::TempFolder m_folder;
};

class MainMenuTest : public testing::Test {
  protected:
    MainMenuTest() : m_folder(testing::UnitTest::GetInstance()->current_test_info()->name()) {
        test::guiApp();
    }

    void start() {
        MainWindow::Options options;
        options.programFolder = m_folder.path();
        options.screen = [] { return QSize(1024, 768); };
        options.endProcess = [this] { ++m_ended; };
        options.showMessage = [this](const QString& text) { m_messages.push_back(text.toStdString()); };
        // The pointer starts away from the window, so that showing it arms no caption.
        QCursor::setPos(QPoint(1020, 760));
        options.titleTicks = &m_titleTicks;
        options.titleFadeMs = 0;
        m_window = std::make_unique<MainWindow>(m_desktop, options);
        m_window->show();
        // The announcement's transition ends first (a test opens only when no presentation runs);
        // the title it starts makes the menu available.
        ASSERT_TRUE(waitFor([&] { return !m_window->run().presenting(); }));
        ASSERT_TRUE(test::playTitleToMenus(model(), m_titleTicks));
        ASSERT_NE(caption(MenuCaption::Test).colour, CaptionColour::Grey);
    }

    MainModel& model() { return m_window->model(); }
    const CaptionState& caption(MenuCaption c) { return model().captions[c]; }

    QLabel* label(MenuCaption c) {
        const QString text = QString::fromStdString(model().captions[c].text);
        for (QLabel* l : m_window->findChildren<QLabel*>())
            if (l->text() == text && l->y() < model().layout.topBar.height) return l;
        return nullptr;
    }

    static bool waitFor(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            QTest::qWait(2);
        }
        return true;
    }

    void hover(MenuCaption c) {
        QLabel* l = label(c);
        ASSERT_NE(l, nullptr);
        QTest::mouseMove(l, QPoint(3, 3));
    }
    void click(MenuCaption c) {
        hover(c);
        QTest::mouseClick(label(c), Qt::LeftButton, {}, QPoint(3, 3));
    }

    MenuWindow& dropDown() { return m_window->menu().dropDownWindow(); }
    const DropDownMenu& menu() { return model().menu.dropDown; }

    /// The label of the drop-down showing `text` (0 when none).
    int entry(const std::string& text) {
        for (int n = 1; n <= kDropDownLabels; ++n)
            if (menu()[n].shown && menu()[n].text == text) return n;
        return 0;
    }
    /// The pointer over label n of the drop-down (sent to the window itself: the offscreen
    /// platform routes moves by its own idea of which window is on top).
    void pointAtEntry(int n) {
        const Box b = dropDownLabelBox(menu(), n);
        const QPointF at(b.left + 2, b.top + b.height / 2);
        QMouseEvent move(QEvent::MouseMove, at, dropDown().mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&dropDown(), &move);
    }
    void clickEntry(int n) {
        ASSERT_NE(n, 0);
        pointAtEntry(n);
        const Box b = dropDownLabelBox(menu(), n);
        QTest::mouseClick(&dropDown(), Qt::LeftButton, {}, QPoint(b.left + 2, b.top + b.height / 2));
    }

    /// Opens the chemistry test from the Test list and waits for the open follow-up.
    void openChemistry() { openTest(kChemistry); }

    void openTest(const char* name) {
        click(MenuCaption::Test);
        ASSERT_TRUE(dropDown().isVisible());
        clickEntry(entry(name));
        // The follow-up's transition brings the announcement in; OK is armed at its end.
        ASSERT_TRUE(waitFor([&] {
            return model().session.testLoaded && !m_window->menu().openFollowUpArmed() &&
                   !m_window->menu().dispatcherArmed() && !m_window->run().presenting();
        }));
    }

    void openResults() {
        click(MenuCaption::Results);
        ASSERT_TRUE(dropDown().isVisible());
    }

    void choose(const char* text) {
        clickEntry(entry(text));
        ASSERT_TRUE(waitFor([&] { return !m_window->menu().dispatcherArmed(); }));
    }

    QLineEdit& passwordBox() { return m_window->menu().passwordPrompt().box(); }

    int resultFilesLeft() {
        int n = 0;
        for (const auto& e : fs::directory_iterator(m_folder.test()))
            if (e.path().extension() == ".rez" || e.path().extension() == ".dm") ++n;
        return n;
    }

    DemoFolder m_folder;
    DesktopShell m_desktop;
    ManualTickSource m_titleTicks; // Timer9, outliving the window
    std::unique_ptr<MainWindow> m_window;
    int m_ended = 0;
    std::vector<std::string> m_messages;
};

TEST_F(MainMenuTest, PointerArmsAvailableCaptionsOnly) {
    start();
    // The first screen makes "Тест" and "Оформлення" available; the rest wait for a test.
    EXPECT_EQ(caption(MenuCaption::Test).colour, CaptionColour::Navy);
    EXPECT_EQ(caption(MenuCaption::Design).colour, CaptionColour::Navy);
    EXPECT_EQ(caption(MenuCaption::Settings).colour, CaptionColour::Grey);
    EXPECT_EQ(caption(MenuCaption::Results).colour, CaptionColour::Grey);

    hover(MenuCaption::Test);
    EXPECT_EQ(caption(MenuCaption::Test).colour, CaptionColour::Blue);
    EXPECT_EQ(label(MenuCaption::Test)->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    // A grey caption neither arms nor disarms anything.
    hover(MenuCaption::Settings);
    EXPECT_EQ(caption(MenuCaption::Settings).colour, CaptionColour::Grey);
    EXPECT_EQ(caption(MenuCaption::Test).colour, CaptionColour::Navy);
    // A click on a grey caption does nothing.
    click(MenuCaption::Results);
    EXPECT_FALSE(dropDown().isVisible());

    hover(MenuCaption::Exit);
    EXPECT_EQ(caption(MenuCaption::Exit).colour, CaptionColour::Blue);
    EXPECT_EQ(caption(MenuCaption::Test).colour, CaptionColour::Navy);
    EXPECT_EQ(caption(MenuCaption::Design).colour, CaptionColour::Navy);

    // While the run clock runs only "Оформлення", "Вихід" and "?" follow the pointer.
    model().session.run.clockRunning = true;
    hover(MenuCaption::Test);
    EXPECT_EQ(caption(MenuCaption::Exit).colour, CaptionColour::Blue);
    hover(MenuCaption::Design);
    EXPECT_EQ(caption(MenuCaption::Design).colour, CaptionColour::Blue);
    EXPECT_EQ(caption(MenuCaption::Exit).colour, CaptionColour::Navy);
    model().session.run.clockRunning = false;
}

TEST_F(MainMenuTest, OpeningADemoTestFromTheTestList) {
    m_folder.addResultFiles(2);
    m_folder.editSettings(
        [](TestSettings& s) { s.guessProbability = static_cast<std::int32_t>(GuessProbability::None); });
    start();
    click(MenuCaption::Test);
    ASSERT_TRUE(dropDown().isVisible());
    EXPECT_TRUE(caption(MenuCaption::Test).highlighted);
    // Every test of the set and "Довідка", in one column, the window just wide enough.
    for (const char* name : {"Алгебра", "Географія", "Українська мова", "Хімія", "Довідка"})
        EXPECT_NE(entry(name), 0) << name;
    const Box widest = dropDownLabelBox(menu(), entry("Українська мова"));
    EXPECT_GE(dropDown().width(), widest.right());
    EXPECT_GT(dropDown().height(), dropDownLabelBox(menu(), kHelpLabel).bottom());
    EXPECT_EQ(dropDown().geometry().topLeft(), m_window->mapToGlobal(QPoint(2, 23)));

    // The entry under the pointer lights up.
    pointAtEntry(entry(kChemistry));
    EXPECT_TRUE(menu()[entry(kChemistry)].lit);
    EXPECT_FALSE(menu()[kHelpLabel].lit);

    openChemistry();
    const MainModel& m = model();
    EXPECT_FALSE(dropDown().isVisible());
    EXPECT_EQ(m.session.package.currentTestName, kChemistry);
    EXPECT_EQ(m.session.run.taskCount, 6);
    EXPECT_EQ(caption(MenuCaption::Design).colour, CaptionColour::Grey);
    EXPECT_EQ(caption(MenuCaption::Settings).colour, CaptionColour::Navy);
    EXPECT_EQ(caption(MenuCaption::Results).text, "Результат 2");
    EXPECT_EQ(caption(MenuCaption::Results).colour, CaptionColour::Navy);
    EXPECT_EQ(label(MenuCaption::Results)->text(), QStringLiteral("Результат 2"));

    // OK is armed for the start; no skip button without the guessing correction.
    EXPECT_TRUE(m.session.run.okArmed);
    EXPECT_EQ(m.controls[WindowControl::OkButton].qimage(), m.appearance.buttons.okArmed.qimage());
    EXPECT_FALSE(m.shell.skipButtonShown);
    // The title panel shows the test's title, the question window the announcement frame.
    EXPECT_NE(m.controls[WindowControl::TitlePanel].qimage(), m.appearance.pieces.titlePanel.qimage());
    EXPECT_NE(m.controls[WindowControl::QuestionWindow].qimage(),
              m.appearance.pieces.questionWindow.qimage());
    EXPECT_TRUE(m_messages.empty());

    // "Оформлення" stays grey for good: the pointer cannot arm it.
    hover(MenuCaption::Design);
    EXPECT_EQ(caption(MenuCaption::Design).colour, CaptionColour::Grey);
}

TEST_F(MainMenuTest, TestListReadsTheSetFolderEachTimeItOpens) {
    start();
    click(MenuCaption::Test);
    EXPECT_EQ(entry("Фізика"), 0);
    // A test composed while the program runs is offered at the next opening; one removed is not.
    fs::copy(m_folder.test(), m_folder.path() / "Base_M" / kSet / "Фізика", fs::copy_options::recursive);
    fs::remove_all(m_folder.test("Алгебра"));
    click(MenuCaption::Test);
    EXPECT_NE(entry("Фізика"), 0);
    EXPECT_EQ(entry("Алгебра"), 0);
    clickEntry(entry("Фізика"));
    ASSERT_TRUE(waitFor([&] { return model().session.testLoaded && !m_window->run().presenting(); }));
    EXPECT_EQ(model().session.package.currentTestName, "Фізика");
}

TEST_F(MainMenuTest, TestThatCannotBeReadShowsItsMessage) {
    fs::remove(m_folder.test("Алгебра") / "test.txt");
    start();
    click(MenuCaption::Test);
    clickEntry(entry("Алгебра"));
    ASSERT_TRUE(waitFor([&] { return !m_messages.empty(); }));
    EXPECT_EQ(m_messages.front(), "Нема даних");
    EXPECT_FALSE(model().session.testLoaded);
    EXPECT_FALSE(model().session.run.okArmed);
}

TEST_F(MainMenuTest, ResultsListPagesByFifteen) {
    struct Case {
        int files;
        bool nextPage;
    };
    for (const Case c : {Case{15, false}, Case{16, true}}) {
        SCOPED_TRACE(c.files);
        for (const auto& e : fs::directory_iterator(m_folder.test()))
            if (e.path().extension() == ".rez") fs::remove(e.path());
        m_folder.addResultFiles(c.files);
        start();
        openChemistry();
        openResults();
        EXPECT_TRUE(caption(MenuCaption::Results).highlighted);
        EXPECT_EQ(caption(MenuCaption::Settings).colour, CaptionColour::Grey);
        int names = 0;
        for (int n = 1; n <= kResultsPageSize; ++n)
            if (menu()[n].shown && !menu()[n].text.empty()) ++names;
        EXPECT_EQ(names, 15);
        EXPECT_NE(entry(kClearEntry), 0);
        // "Моніторинг" is there but cannot be chosen without a monitoring file.
        EXPECT_FALSE(menu()[kMonitoringLabel].enabled);
        EXPECT_EQ(entry(kNextPageEntry) != 0, c.nextPage);
        EXPECT_EQ(dropDown().geometry().topLeft(),
                  m_window->mapToGlobal(QPoint(label(MenuCaption::Results)->x(), 21)));
        if (c.nextPage) {
            const QSize size = dropDown().size();
            clickEntry(entry(kNextPageEntry));
            // The page shows the 16th name alone; the window keeps its size and stays open.
            EXPECT_TRUE(dropDown().isVisible());
            EXPECT_EQ(model().menu.resultsPage, 15);
            EXPECT_EQ(menu()[1].text, model().menu.resultFiles.prefixes[16]);
            for (int n = 2; n <= kResultsPageSize; ++n)
                EXPECT_TRUE(menu()[n].text.empty());
            EXPECT_EQ(entry(kNextPageEntry), 0);
            EXPECT_EQ(dropDown().size(), size);
            // A click on a control keeps the highlight; one on the window's free area takes it off.
            QTest::mouseClick(label(MenuCaption::Exit), Qt::RightButton);
            EXPECT_TRUE(caption(MenuCaption::Results).highlighted);
            const QPoint free(404, 300);
            ASSERT_EQ(m_window->childAt(free), nullptr);
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, free);
            EXPECT_FALSE(caption(MenuCaption::Results).highlighted);
            // A name chooses that stored run.
            hover(MenuCaption::Results);
            choose(menu()[1].text.c_str());
            EXPECT_EQ(model().shell.chosenResultsEntry, model().menu.resultFiles.prefixes[16]);
            EXPECT_FALSE(caption(MenuCaption::Results).highlighted);
        }
        m_window.reset();
    }
}

TEST_F(MainMenuTest, PasswordPromptTakesFiveDigitsAndActsOnTheRightOnes) {
    m_folder.addResultFiles(3);
    std::ofstream(m_folder.test() / "Monitor.dm") << "x";
    m_folder.editSettings([](TestSettings& s) { s.password = kTeacherPassword; });
    start();
    openChemistry();
    openResults();
    EXPECT_TRUE(menu()[kMonitoringLabel].enabled);
    choose(kClearEntry);
    // Not the factory password: nothing is cleared yet, the prompt asks.
    EXPECT_EQ(resultFilesLeft(), 4);
    ASSERT_TRUE(passwordBox().isVisible());
    EXPECT_EQ(m_window->focusWidget(), &passwordBox());

    struct Typing {
        const char* keys;
        const char* typed; // what the prompt holds afterwards
    };
    const Typing typings[] = {
        {"98765", "98765"}, // five digits are kept, shown masked
        {"4", ""},          // a sixth empties the box
        {"12a", ""},        // so does a letter
        {"77", "77"},
    };
    for (const Typing& t : typings) {
        QTest::keyClicks(&passwordBox(), t.keys);
        EXPECT_EQ(model().menu.password.typed(), t.typed) << t.keys;
        EXPECT_EQ(passwordBox().text().size(), static_cast<int>(std::string(t.typed).size())) << t.keys;
        EXPECT_TRUE(passwordBox().isVisible());
    }
    QTest::keyClick(&passwordBox(), Qt::Key_Backspace);
    EXPECT_EQ(model().menu.password.typed(), "");
    EXPECT_EQ(resultFilesLeft(), 4);

    // The stored digits clear the results without any further click.
    QTest::keyClicks(&passwordBox(), "31415");
    EXPECT_FALSE(passwordBox().isVisible());
    EXPECT_EQ(resultFilesLeft(), 0);
    EXPECT_EQ(caption(MenuCaption::Results).text, "Результат");
    EXPECT_EQ(caption(MenuCaption::Results).colour, CaptionColour::Grey);
    // Nothing failed; the one message tells where the results went.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("Очищено "), std::string::npos) << m_messages[0];
}

TEST_F(MainMenuTest, SettingsAndMonitoringOpenAfterThePassword) {
    m_folder.addResultFiles(1);
    std::ofstream(m_folder.test() / "Monitor.dm") << "x";
    m_folder.editSettings([](TestSettings& s) { s.password = kTeacherPassword; });
    start();
    openChemistry();

    // "Установки": the prompt; the "x" closes it and takes the highlight off.
    click(MenuCaption::Settings);
    EXPECT_TRUE(caption(MenuCaption::Settings).highlighted);
    EXPECT_FALSE(model().session.run.okArmed);
    ASSERT_TRUE(passwordBox().isVisible());
    QTest::mouseClick(&m_window->menu().passwordPrompt().closeMark(), Qt::LeftButton);
    EXPECT_FALSE(passwordBox().isVisible());
    EXPECT_FALSE(caption(MenuCaption::Settings).highlighted);
    EXPECT_TRUE(model().session.run.okArmed);
    click(MenuCaption::Settings);
    QTest::keyClicks(&passwordBox(), "31415");
    EXPECT_FALSE(passwordBox().isVisible());
    // The settings dialog; its close box leaves the test ready to start.
    SettingsDialog& dialog = m_window->menu().settings().dialog();
    ASSERT_TRUE(dialog.isVisible());
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(model().session.run.okArmed);

    // "Моніторинг": the prompt, then the results are unlocked and nothing is deleted.
    openResults();
    EXPECT_FALSE(model().shell.resultsUnlocked);
    choose(kMonitoringEntry);
    EXPECT_EQ(model().shell.chosenResultsEntry, "-");
    EXPECT_FALSE(m_window->monitoring().isVisible());
    QTest::keyClicks(&passwordBox(), "31415");
    EXPECT_FALSE(passwordBox().isVisible());
    EXPECT_TRUE(model().shell.resultsUnlocked);
    EXPECT_EQ(model().shell.chosenResultsEntry, "");
    EXPECT_EQ(resultFilesLeft(), 2);
    // The monitoring window follows the password; the file holds no whole run, so its charts
    // show nothing.
    EXPECT_TRUE(m_window->monitoring().isVisible());
    EXPECT_EQ(m_window->monitoring().achievementChart().barCount(), 0);
}

TEST_F(MainMenuTest, FactoryPasswordOfTheInstallationClearsAtOnce) {
    // The installation's own factory password, not the built-in one, means no prompt.
    m_folder.writeInstall("[install]\r\nfactoryPassword=27182\r\n");
    InstallSettings install;
    install.factoryPassword = 27182;
    m_folder.editSettings([](TestSettings& s) { s.password = 27182; }, install);
    m_folder.addResultFiles(2);
    start();
    openChemistry();
    openResults();
    choose(kClearEntry);
    EXPECT_FALSE(passwordBox().isVisible());
    EXPECT_EQ(resultFilesLeft(), 0);
    EXPECT_EQ(caption(MenuCaption::Results).colour, CaptionColour::Grey);
    EXPECT_FALSE(caption(MenuCaption::Results).highlighted);
}

TEST_F(MainMenuTest, ExitStopsARunningTestThenEndsTheProgram) {
    m_folder.editSettings([](TestSettings& s) { s.personification = false; });
    start();
    openChemistry();
    // OK starts the run; the first task comes in with its transition.
    PictureBox* ok = nullptr;
    const Box& b = model().layout.okButton;
    for (PictureBox* box : m_window->findChildren<PictureBox*>())
        if (box->geometry() == toQRect(b)) ok = box;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(b.width / 2, b.height / 2));
    ASSERT_TRUE(waitFor([&] { return model().session.run.clockRunning && !m_window->run().presenting(); }));

    click(MenuCaption::Exit);
    const RunState& run = model().session.run;
    EXPECT_FALSE(run.clockRunning);
    EXPECT_FALSE(m_window->run().clockTimer().armed());
    EXPECT_FALSE(m_window->menu().dispatcherArmed());
    EXPECT_EQ(run.errorTotal, -1);
    EXPECT_FALSE(model().session.testLoaded);
    EXPECT_FALSE(model().exitConfirmation.showing);
    EXPECT_EQ(m_ended, 0);
    EXPECT_EQ(caption(MenuCaption::Test).colour, CaptionColour::Navy);
    EXPECT_EQ(caption(MenuCaption::Settings).colour, CaptionColour::Grey);
    EXPECT_EQ(caption(MenuCaption::Results).colour, CaptionColour::Grey);
    EXPECT_EQ(model().controls[WindowControl::OkButton].qimage(), model().appearance.buttons.okIdle.qimage());

    // " Тест перервано" comes in; the stopped test no longer counts as open, so "Вихід" again
    // ends the program.
    ASSERT_TRUE(waitFor([&] { return !m_window->run().presenting(); }));
    click(MenuCaption::Exit);
    EXPECT_EQ(m_ended, 1);
}

TEST_F(MainMenuTest, ExitWithAnOpenTestAsksFirst) {
    start();
    click(MenuCaption::Exit); // nothing open yet would end at once: open a test first
    ASSERT_EQ(m_ended, 1);
    m_window.reset();
    m_ended = 0;
    start();
    openChemistry();
    // While the run-end sign turns, "Вихід" waits for the pupil's click on the sign.
    m_window->run().endSignTimer().arm();
    click(MenuCaption::Exit);
    EXPECT_FALSE(model().exitConfirmation.showing);
    EXPECT_FALSE(caption(MenuCaption::Exit).highlighted);
    m_window->run().endSignTimer().disarm();

    click(MenuCaption::Exit);
    EXPECT_TRUE(model().exitConfirmation.showing);
    EXPECT_TRUE(caption(MenuCaption::Exit).highlighted);
    EXPECT_EQ(m_ended, 0);
    // "Ні" brings the test's title back to the title panel.
    EXPECT_EQ(ExitConfirmationClick(model(), 120, 50), ConfirmationAnswer::Stay);
    EXPECT_NE(model().controls[WindowControl::TitlePanel].qimage(),
              model().appearance.pieces.titlePanel.qimage());
}

TEST_F(MainMenuTest, DispatcherReadsTheCaptionsAtItsTick) {
    start();
    click(MenuCaption::Test);
    ASSERT_TRUE(dropDown().isVisible());
    // The appearance file changes behind the program, then the pointer goes to "Оформлення"
    // while the Test list is open: the click on a test re-applies the design instead.
    DecorSettings d = model().decor;
    d.diagramScheme = ColourScheme::Sea;
    ASSERT_TRUE(WriteDecorSettings(m_folder.path() / "Decor" / "decorM.ini", d).ok);
    hover(MenuCaption::Design);
    ASSERT_EQ(caption(MenuCaption::Design).colour, CaptionColour::Blue);
    choose(kChemistry);
    EXPECT_FALSE(model().session.testLoaded);
    EXPECT_FALSE(model().session.package.testOpen());
    EXPECT_EQ(model().decor.diagramScheme, ColourScheme::Sea);
    EXPECT_EQ(caption(MenuCaption::Design).colour, CaptionColour::Blue);
    EXPECT_EQ(model().appearance.scheme, ColourScheme::Sea);
}

TEST_F(MainMenuTest, SettingsDialogLeavesTheTestAsItWas) {
    m_folder.editSettings([](TestSettings& s) {
        s.password = InstallSettings{}.factoryPassword;
        s.personification = true;
    });
    start();
    openChemistry();
    const MainModel& m = model();
    auto shown = [&](WindowControl c) { return m.controls[c].qimage(); };
    const QImage clock = shown(WindowControl::Clock), diagram = shown(WindowControl::Diagram),
                 ok = shown(WindowControl::OkButton);
    ASSERT_TRUE(m.session.run.okArmed);

    // With the factory password the dialog opens at once, over the answer area.
    click(MenuCaption::Settings);
    SettingsDialog& dialog = m_window->menu().settings().dialog();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_TRUE(caption(MenuCaption::Settings).highlighted);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(kChemistry));
    EXPECT_EQ(dialog.pos(), m_window->mapToGlobal(QPoint(45 + 385 / 2 - 350 / 2, 120)));
    EXPECT_EQ(dialog.form().taskCount(), 6);
    // While it shows, the test cannot be started.
    EXPECT_FALSE(m.session.run.okArmed);
    EXPECT_EQ(shown(WindowControl::Clock), m.appearance.pieces.clockClean.qimage());
    EXPECT_EQ(shown(WindowControl::Diagram), m.appearance.pieces.diagramClean.qimage());

    // The close box: the clock, the diagram and OK come back, and OK starts the test.
    dialog.close();
    EXPECT_FALSE(caption(MenuCaption::Settings).highlighted);
    EXPECT_NE(caption(MenuCaption::Settings).colour, CaptionColour::Grey); // available again
    EXPECT_EQ(shown(WindowControl::Clock), clock);
    EXPECT_EQ(shown(WindowControl::Diagram), diagram);
    EXPECT_EQ(shown(WindowControl::OkButton), ok);
    EXPECT_TRUE(m.session.run.okArmed);
    EXPECT_TRUE(m.session.run.awaitingOk);
    m_window->run().okPressed();
    // The registration card comes: the run has begun and its menus turn grey.
    EXPECT_TRUE(waitFor([&] { return caption(MenuCaption::Settings).colour == CaptionColour::Grey; }));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(MainMenuTest, SettingsWrittenTakeEffectAtOnce) {
    m_folder.editSettings([](TestSettings& s) {
        s.password = kTeacherPassword;
        s.timeLimit = 30;
        s.workMode = static_cast<int>(WorkMode::Training);
    });
    start();
    openChemistry();
    click(MenuCaption::Settings);
    QTest::keyClicks(&passwordBox(), "31415");
    SettingsDialog& dialog = m_window->menu().settings().dialog();
    ASSERT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.findChild<QSlider*>("time"), '5');
    QTest::mouseClick(dialog.findChild<QRadioButton*>("mode2"), Qt::LeftButton, {}, QPoint(6, 8));
    QTest::mouseClick(dialog.findChild<QPushButton*>("ok"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.written());
    // The test is opened again with its new settings, ready to start.
    const TestSettings read = ReadTestSettings(m_folder.test(), 6, InstallSettings{}).settings;
    EXPECT_EQ(read.timeLimit, 50);
    EXPECT_EQ(read.workMode, 2);
    ASSERT_TRUE(waitFor([&] { return model().session.run.okArmed && !m_window->run().presenting(); }));
    EXPECT_EQ(model().session.settings.timeLimit, 50);
    EXPECT_EQ(model().session.mode(), WorkMode::ControlWork);
    EXPECT_NE(caption(MenuCaption::Settings).colour, CaptionColour::Grey); // available again
    EXPECT_FALSE(caption(MenuCaption::Settings).highlighted);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(MainMenuTest, ATestThatFailsToOpenLeavesNothingOfThePreviousOne) {
    std::filesystem::remove(m_folder.test("Алгебра") / "test.txt");
    start();
    openChemistry();
    ASSERT_EQ(caption(MenuCaption::Settings).colour, CaptionColour::Navy);
    ASSERT_NE(model().controls[WindowControl::Diagram].qimage(),
              model().appearance.pieces.diagramClean.qimage());
    click(MenuCaption::Test);
    clickEntry(entry("Алгебра"));
    ASSERT_TRUE(waitFor([&] { return !m_messages.empty(); }));
    EXPECT_EQ(m_messages.front(), "Нема даних");
    EXPECT_EQ(caption(MenuCaption::Settings).colour, CaptionColour::Grey);
    EXPECT_EQ(model().controls[WindowControl::Clock].qimage(), model().appearance.pieces.clockClean.qimage());
    EXPECT_EQ(model().controls[WindowControl::Diagram].qimage(),
              model().appearance.pieces.diagramClean.qimage());
    // "Установки" can no longer be armed.
    hover(MenuCaption::Settings);
    EXPECT_EQ(caption(MenuCaption::Settings).colour, CaptionColour::Grey);
}

/// The chemistry test with the monitoring fixture of six runs; Y103's interactive file is gone.
void addMonitoringRuns(const DemoFolder& folder) {
    fs::copy_file(fs::path(ZNANNIA_TEST_DATA) / "results" / "chemistry.dm", folder.test() / "Monitor.dm");
    for (const char* name : {"Y100", "Y101", "Y102", "Y104", "Y105"})
        std::ofstream(folder.test() / (std::string(name) + ".rez")) << "x";
}

TEST_F(MainMenuTest, MonitoringChartsTheRunsWhoseFilesRemain) {
    addMonitoringRuns(m_folder);
    start();
    openChemistry();
    openResults();
    choose(kMonitoringEntry);
    MonitoringWindow& w = m_window->monitoring();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Моніторинг"));
    EXPECT_EQ(w.page(), MonitoringWindow::Page::Result);
    EXPECT_FALSE(caption(MenuCaption::Results).highlighted);

    // Five runs counted: the average percent per task (integer division), Y103 left out.
    EXPECT_EQ(w.resultChart().content().values, (std::vector<int>{40, 66, 60, 59, 75, 65}));
    const BarChartContent& achievement = w.achievementChart().content();
    EXPECT_EQ(achievement.labels,
              (QStringList{"Андрій Шевченко", "Богдана", "Y102", "Вікторія Коваленко", "Олег"}));
    EXPECT_EQ(achievement.values, (std::vector<int>{12, 9, 5, 2, 11}));
    EXPECT_EQ(achievement.axisTitle, QStringLiteral("Середня успішність: 7,8 бал"));
    EXPECT_EQ(w.successChart().shownLabels(),
              (QStringList{"Низький 20%", "Середній 20%", "Достатній 20%", "Високий 40%"}));
    // The result files are no stored runs: the item analysis has nothing to go on and says why.
    EXPECT_FALSE(w.analysisPage().showsFigures());
    EXPECT_TRUE(w.analysisPage().message().contains(QStringLiteral("Y104: файл пошкоджено")))
        << w.analysisPage().message().toStdString();

    // While it shows, F1 and F2 are the charts' wherever the keyboard is (in kiosk mode the main
    // window keeps it); F1 opens the help again once it is gone.
    QTest::keyClick(m_window.get(), Qt::Key_F2);
    EXPECT_EQ(w.resultChart().barsPerPage(), 11);
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    EXPECT_EQ(w.resultChart().barsPerPage(), 12);
    EXPECT_FALSE(m_window->menu().helpWindow().isVisible());

    // The next command hides the window.
    openResults();
    choose(kClearEntry);
    EXPECT_FALSE(w.isVisible());
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    EXPECT_TRUE(m_window->menu().helpWindow().isVisible());
    EXPECT_EQ(w.resultChart().barsPerPage(), 12);
}

// "Аналіз завдань" in the monitoring window of the open test: the figures AnalyseItems gives for
// its stored runs, here the worked example's ten.
TEST_F(MainMenuTest, MonitoringAnalysesTheTasksOfTheStoredRuns) {
    using namespace testsupport;
    constexpr const char* kAnalysis = "Аналіз";
    const fs::path folder = m_folder.test(kAnalysis);
    fs::create_directories(folder);
    for (const char* name : {"test.txt", "Config.ini"})
        fs::copy_file(fs::path(ZNANNIA_TEST_DATA) / "results" / "analysis" / name, folder / name);
    std::string monitor;
    for (int r = 0; r < kExampleRuns; ++r) {
        writeFile(folder / (exampleRunName(r) + ".rez"), exampleRunFile(r));
        MonitorRun run;
        run.fileName = exampleRunName(r);
        for (int t = 0; t < kExampleTasks; ++t)
            run.counts.errorPoints[static_cast<std::size_t>(t + 1)] =
                kExampleOffered[t] - kExampleGained[r][t];
        monitor += encodeMonitorRun(run, kExampleTasks);
    }
    writeFile(folder / "Monitor.dm", monitor);

    start();
    openTest(kAnalysis);
    openResults();
    choose(kMonitoringEntry);
    MonitoringWindow& w = m_window->monitoring();
    ASSERT_TRUE(w.isVisible());
    QAction* analysis = nullptr;
    for (QAction* top : w.menuBar().actions())
        if (top->text() == QStringLiteral("Діаграми"))
            for (QAction* a : top->menu()->actions())
                if (a->text() == QStringLiteral("Аналіз завдань")) analysis = a;
    ASSERT_NE(analysis, nullptr);
    analysis->trigger();
    ASSERT_EQ(w.page(), MonitoringWindow::Page::Analysis);
    const ItemAnalysisPage& page = w.analysisPage();
    ASSERT_TRUE(page.showsFigures()) << page.message().toStdString();

    auto table = std::make_unique<TaskTable>();
    Random order;
    const LoadResult load = LoadTestFile(folder / "test.txt", InstallSettings{}, *table, order);
    ASSERT_EQ(load.taskCount(), kExampleTasks);
    const ItemAnalysis expected =
        AnalyseItems(itemAnalysisInput(ReadStoredRuns(folder, *table, TestSettings{}, kExampleTasks), *table,
                                       kExampleTasks)
                         .input);
    const auto shown = [](std::optional<double> v) { return v ? figureText(*v, 2) : QStringLiteral("—"); };
    ASSERT_EQ(page.table().rowCount(), kExampleTasks);
    for (int t = 0; t < kExampleTasks; ++t) {
        SCOPED_TRACE(t + 1);
        const TaskFigures& f = expected.tasks[static_cast<std::size_t>(t)];
        EXPECT_EQ(page.table().item(t, ItemAnalysisPage::FacilityColumn)->text(), shown(f.facility));
        EXPECT_EQ(page.table().item(t, ItemAnalysisPage::DiscriminationColumn)->text(),
                  shown(f.discrimination));
        EXPECT_EQ(page.table().item(t, ItemAnalysisPage::PointBiserialColumn)->text(),
                  shown(f.pointBiserial));
    }
    EXPECT_EQ(page.table().item(3, ItemAnalysisPage::DiscriminationColumn)->text(), QStringLiteral("−0,40"));
    EXPECT_TRUE(page.summary().contains(QStringLiteral("Альфа Кронбаха: 0,29")))
        << page.summary().toStdString();
    EXPECT_EQ(page.chart().shownPoints().size(), 5u);
}

TEST_F(MainMenuTest, MonitoringOfTheRunUnderReview) {
    addMonitoringRuns(m_folder);
    start();
    openChemistry();
    model().shell.chosenResultsEntry = "Y101";
    m_window->menu().ShowMonitoring(false);
    MonitoringWindow& w = m_window->monitoring();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Результат тесту"));
    EXPECT_EQ(w.resultChart().content().title, QStringLiteral("Результат тесту (%)"));
    EXPECT_EQ(w.resultChart().content().values, (std::vector<int>{0, 100, 100, 66, 100, 50}));
    EXPECT_FALSE(w.pageAction(MonitoringWindow::Page::Achievement).isEnabled());
    EXPECT_EQ(model().shell.chosenResultsEntry, "Y101");
}

TEST_F(MainMenuTest, AMonitoringFileThatCannotBeReadIsReported) {
    addMonitoringRuns(m_folder);
    start();
    openChemistry();
    for (const bool folderInstead : {false, true}) {
        SCOPED_TRACE(folderInstead);
        openResults();
        ASSERT_TRUE(menu()[kMonitoringLabel].enabled);
        // The file goes (or turns into a folder) while the list is open.
        fs::remove_all(m_folder.test() / "Monitor.dm");
        if (folderInstead) fs::create_directory(m_folder.test() / "Monitor.dm");
        choose(kMonitoringEntry);
        EXPECT_EQ(m_messages, (std::vector<std::string>{"Ошибка открытия файла БД."}));
        EXPECT_FALSE(m_window->monitoring().isVisible());
        m_messages.clear();
        fs::remove_all(m_folder.test() / "Monitor.dm");
        addMonitoringRuns(m_folder);
    }
}

} // namespace
} // namespace znannia
