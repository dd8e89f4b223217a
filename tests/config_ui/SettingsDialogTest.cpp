// The settings dialog "Установки" driven through its controls offscreen: the rules of each tab as
// tables (mode choice, slider and its label, weight cells, intervals and links, the password),
// the help text's headings, and what OK leaves in config.ini: the same bytes when nothing
// changed, every kind of change read back by the settings reader, fields held out of range
// written back inside it, and a write that fails leaving the old file and the dialog open.
#include "config/ui/SettingsDialog.h"
#include "config/ConfigTestSupport.h"
#include "config/SettingsHelpText.h"
#include "config/TestSettingsFile.h"
#include "config/ui/TaskStrip.h"
#include "platform/DataFile.h"
#include "platform/gui/Fonts.h"
#include "platform_gui/GuiTestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace znannia {
namespace {

namespace fs = std::filesystem;

// Builds a real dialog for every test and works it the way a user would, by mouse and key events
// sent to widgets found by object name. `open` can first write settings to a temporary folder;
// `openRead` then reads that folder, loads the result into a new dialog and shows it. After that a
// test compares three views of the same state: what the widgets show, what the dialog's form
// holds, and what the file contains once OK has been pressed. Most tests run a table of cases and
// reopen the dialog for each row, so widget references from an earlier row must not be kept.
constexpr int kTeacherPassword = 31415;

// The writer, the reader and the dialog all get this one default-made value, so they agree on the
// defaults and on the factory password.
const InstallSettings kInstall;

// googletest makes a new fixture for each TEST_F, so folder, dialog and messages start empty
// there. Rows inside one test share the folder: a config.ini left by one row is what the next one
// reads, unless that row writes its own.
class SettingsDialogTest : public testing::Test {
  public: // the change table's steps call the helpers
    // Qt needs its application object before the first widget is made, so it is asked for here,
    // ahead of any dialog.
    SettingsDialogTest() : m_folder("settings-dialog") { test::guiApp(); }

    /// Opens the dialog for a test of `tasks` tasks (default points 1, 2, 3, ...) whose config.ini
    /// holds `settings` (written first when given).
    void open(int tasks, const TestSettings* settings = nullptr) {
        TestSettings s = settings ? *settings : defaultTestSettings(tasks, kInstall);
        if (settings) {
            // A failed ASSERT leaves only this helper, not the calling test. The dialog is then
            // not opened, and `m_dialog` stays what it was before.
            ASSERT_TRUE(WriteTestSettings(m_folder.path(), s, tasks, kInstall).ok);
        }
        // The settings go through the file even when the caller handed them over, so the dialog
        // gets what the reader makes of them and not the caller's own struct.
        openRead(tasks);
    }

    /// Opens the dialog on what config.ini holds now, as opening the test reads it.
    void openRead(int tasks) {
        SettingsDialogInput in;
        in.testName = "Хімія";
        in.testFolder = m_folder.path();
        in.settings = ReadTestSettings(m_folder.path(), tasks, kInstall).settings;
        in.taskCount = tasks;
        // One entry more than there are tasks, so a task number is its own index and slot 0 stays
        // 0. Three tasks give {0, 1, 2, 3}, which is where the total of 6 in the weight test comes
        // from.
        in.defaultPoints.assign(static_cast<std::size_t>(tasks) + 1, 0);
        for (int i = 1; i <= tasks; ++i)
            in.defaultPoints[static_cast<std::size_t>(i)] = i;
        in.install = kInstall;
        // The assignment destroys the previous dialog, and with it every widget and form reference
        // taken from it. The callback appends to the fixture's list, so messages add up over all
        // dialogs of one test.
        m_dialog = std::make_unique<SettingsDialog>(nullptr, 1.0,
                                                    [this](const QString& m) { m_messages.push_back(m); });
        m_dialog->load(in);
        // Needed for the visibility checks: `isVisible` is false for any child of a window that
        // has not been shown.
        m_dialog->show();
    }

    // The type may be a base class, since `findChild` matches subclasses too. That is how `click`
    // reaches push buttons, check boxes and radio buttons alike through QAbstractButton.
    template <typename T> T& get(const char* name) {
        T* w = m_dialog->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
    // The state behind the widgets. The reference belongs to the current dialog and ends with it
    // at the next `open`.
    const SettingsForm& form() { return m_dialog->form(); }
    // The enum's values double as tab positions, so the order of SettingsTab and the order of the
    // tabs have to change together.
    void tab(SettingsTab t) { get<QTabWidget>("tabs").setCurrentIndex(static_cast<int>(t)); }
    /// A click near the button's left edge: on a check box's mark or a button's face.
    void click(const char* name) {
        // A check box answers a press on its mark or text and not across its whole rectangle, so a
        // click at the centre of a wide one could miss.
        QAbstractButton& b = get<QAbstractButton>(name);
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(6, b.height() / 2));
    }
    // The radio buttons are named "mode" plus the enum's number, such as "mode4" for Monitoring.
    // The temporary string lives until `get` has returned, so the pointer into it stays valid
    // during the lookup.
    QRadioButton& mode(WorkMode m) { return get<QRadioButton>(("mode" + std::to_string(int(m))).c_str()); }

    /// Types into a cell of a grid.
    void typeInCell(const char* grid, int row, int column, const char* keys) {
        // The keys go to the grid itself and act on its current cell, so the cell has to be chosen
        // first. Digits are added one after another, so a test that wants an exact value empties
        // the cell with `clearCell` before typing.
        QTableWidget& g = get<QTableWidget>(grid);
        g.setCurrentCell(row, column);
        QTest::keyClicks(&g, keys);
    }
    QString cellText(const char* grid, int row, int column) {
        // A position without an item reads as an empty string, the same as an item with no text.
        const QTableWidgetItem* item = get<QTableWidget>(grid).item(row, column);
        return item ? item->text() : QString();
    }
    void clearCell(const char* grid, int row, int column) {
        QTableWidget& g = get<QTableWidget>(grid);
        g.setCurrentCell(row, column);
        // Three presses are more than enough for the two digits a cell takes in these tests; the
        // spare ones land on an empty cell.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&g, Qt::Key_Backspace);
    }

    /// Sets the interval grid through its controls: the count, then the bounds of every row.
    void setIntervals(const std::vector<std::pair<std::string, std::string>>& rows) {
        // The order counts: the spin box is disabled until this button is pressed, and the rows to
        // type into exist only once the count is set.
        click("intervalButton");
        get<QSpinBox>("intervalCount").setValue(static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            // Both bounds are emptied before typing because a new grid is partly filled in: the
            // first row already starts at 1 and the last already ends at the last task.
            clearCell("intervals", r, 1);
            typeInCell("intervals", r, 1, rows[static_cast<std::size_t>(r)].first.c_str());
            clearCell("intervals", r, 2);
            typeInCell("intervals", r, 2, rows[static_cast<std::size_t>(r)].second.c_str());
        }
    }

    /// Clicks the strip box of a task in the current view.
    void clickTask(int task) {
        // The strip may be scrolled, so the box is counted from the first task in view. With task
        // 4 in view first, task 6 is box 2, and the click lands 10 pixels into it. A task outside
        // the view cannot be reached this way.
        TaskStrip& strip = get<TaskStrip>("strip");
        const int box = task - form().stripFirst();
        QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(kStripMargin + kStripBoxStep * box + 10, 15));
    }

    std::string configBytes() { return readFileBytes(m_folder.path() / "Config.ini").value_or("(none)"); }
    TestSettings readBack(int tasks) { return ReadTestSettings(m_folder.path(), tasks, kInstall).settings; }

    // Declared before the dialog and so destroyed after it: the folder outlives the window that
    // works on it.
    test::TempFolder m_folder;
    std::unique_ptr<SettingsDialog> m_dialog;
    // What the dialog reported through its callback, in order. An empty list means that no dialog
    // of this test had anything to say.
    std::vector<QString> m_messages;
};

TEST_F(SettingsDialogTest, PlaceSizeTabsAndGroups) {
    open(5);
    EXPECT_EQ(m_dialog->size(), QSize(kSettingsClientWidth, kSettingsClientHeight));
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Хімія"));
    QTabWidget& tabs = get<QTabWidget>("tabs");
    EXPECT_EQ(tabs.geometry(), QRect(3, 3, 340, 255));
    ASSERT_EQ(tabs.count(), 4);
    const char* names[] = {"Установки", "Оцінювання", "Сортування", "Довідка"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tabs.tabText(i), QString::fromUtf8(names[i]));
    // Geometries are relative to the parent widget and hold for scale 1.0, the scale `openRead`
    // uses. For the slider and the password field it is the group around them that is measured.
    EXPECT_EQ(get<QPushButton>("ok").geometry(), QRect(223, 208, 79, 30));
    EXPECT_EQ(get<QSlider>("time").parentWidget()->geometry(), QRect(16, 194, 166, 56));
    EXPECT_EQ(get<QLineEdit>("newPassword").parentWidget()->geometry(), QRect(10, 212, 320, 42));
    EXPECT_EQ(get<QTextEdit>("help").geometry(), QRect(11, 35, 321, 208));

    // Each tab shows its own groups; OK only on the first.
    struct Shown {
        SettingsTab tab;
        bool ok, time, weights, password, strip, help;
    };
    // The tab the dialog opens on comes last, so its groups have to come back after having been
    // hidden by the other three.
    const Shown rows[] = {
        {SettingsTab::Grading, false, false, true, true, false, false},
        {SettingsTab::Sorting, false, false, false, false, true, false},
        {SettingsTab::Help, false, false, false, false, false, true},
        {SettingsTab::Settings, true, true, false, false, false, false},
    };
    for (const Shown& r : rows) {
        // `isVisible` also asks about all the ancestors, so a widget on a page that is not in
        // front counts as hidden.
        tab(r.tab);
        SCOPED_TRACE(static_cast<int>(r.tab));
        EXPECT_EQ(get<QPushButton>("ok").isVisible(), r.ok);
        EXPECT_EQ(get<QSlider>("time").isVisible(), r.time);
        EXPECT_EQ(get<QTableWidget>("weights").isVisible(), r.weights);
        EXPECT_EQ(get<QLineEdit>("newPassword").isVisible(), r.password);
        EXPECT_EQ(get<TaskStrip>("strip").isVisible(), r.strip);
        EXPECT_EQ(get<QTextEdit>("help").isVisible(), r.help);
    }

    // Over the main window: 120 × v below its top, centred on the answer area's middle.
    m_dialog->placeOver(QPoint(100, 50), 1.0, 1.0, 385);
    // 45 is the answer area's left edge at scale 1, 192 is half its width of 385 rounded down, and
    // 175 is what the dialog takes off to be centred. Together they give (162, 170).
    EXPECT_EQ(m_dialog->pos(), QPoint(100 + 45 + 192 - 175, 50 + 120));
    m_dialog->placeOver(QPoint(0, 0), 2.4, 1.8, 924);
    // The horizontal scale moves the area's edge to 45 × 2.4 = 108 and the vertical one the top to
    // 120 × 1.8 = 216. The 175 stays, because the dialog itself is still at scale 1.
    EXPECT_EQ(m_dialog->pos(), QPoint(108 + 462 - 175, 216));
    // At a screen's scale everything grows with it.
    SettingsDialog large(nullptr, 1.8);
    EXPECT_EQ(large.size(), QSize(619, 468));
    // Each number is scaled and rounded by itself: 3 × 1.8 = 5.4 gives 5, 340 × 1.8 gives 612 and
    // 255 × 1.8 gives 459.
    EXPECT_EQ(large.findChild<QTabWidget*>("tabs")->geometry(), QRect(5, 5, 612, 459));
    large.placeOver(QPoint(0, 0), 2.4, 1.8, 924);
    // Now the dialog's own half grows as well: 175 × 1.8 = 315, which puts the left edge at 255.
    EXPECT_EQ(large.pos(), QPoint(108 + 462 - 315, 216));
}

TEST_F(SettingsDialogTest, ModeChoiceEffects) {
    struct Row {
        WorkMode mode;
        bool weightsOffered; // "Вага ТЗ" enabled and the guess list white
    };
    const Row rows[] = {
        {WorkMode::Hint, false},   {WorkMode::Training, true},   {WorkMode::ControlWork, true},
        {WorkMode::Credit, false}, {WorkMode::Monitoring, true},
    };
    TestSettings weighted = defaultTestSettings(3, kInstall);
    weighted.workMode = static_cast<int>(WorkMode::Training);
    // Slot 0 belongs to no task. All three tasks need a weight above zero here, as one zero would
    // count as having no weights at all.
    weighted.weights = {0, 4, 5, 6};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.mode));
        // Reopened for each row so that the click always meets a pressed weight button. The
        // Training row clicks the mode that is already chosen, and the button must come up even
        // then.
        open(3, &weighted);
        // Weights read from the file: "Вага ТЗ" is down and the cells editable, in black.
        EXPECT_TRUE(get<QPushButton>("weightButton").isChecked());
        click(("mode" + std::to_string(static_cast<int>(r.mode))).c_str());
        EXPECT_TRUE(mode(r.mode).isChecked());
        EXPECT_EQ(form().mode(), r.mode);
        QPushButton& weightButton = get<QPushButton>("weightButton");
        // Choosing a mode ends weight editing in all five modes, also where weights are offered.
        // Pressed and enabled are therefore checked apart.
        EXPECT_FALSE(weightButton.isChecked());
        EXPECT_EQ(weightButton.isEnabled(), r.weightsOffered);
        const QColor guess = get<QComboBox>("guess").palette().color(QPalette::Button);
        EXPECT_EQ(guess == QColor(Qt::white), r.weightsOffered);
        // The grid greys and takes no keys; the weights stay as they were.
        EXPECT_EQ(get<QTableWidget>("weights").item(0, 1)->foreground().color(), QColor(128, 128, 128));
        // The cell must read "4" afterwards, neither "9" nor "49".
        typeInCell("weights", 0, 1, "9");
        EXPECT_EQ(cellText("weights", 0, 1), "4");
        // Only the editing stops. The weights loaded from the file are still in the result that OK
        // would write, even in modes that do not offer them.
        EXPECT_EQ(form().result().weights, weighted.weights);
        EXPECT_EQ(form().result().workMode, static_cast<int>(r.mode));
    }
}

TEST_F(SettingsDialogTest, TimeSliderLabelAndDigitKeys) {
    open(5);
    QSlider& slider = get<QSlider>("time");
    QLabel& label = get<QLabel>("timeLabel");
    EXPECT_EQ(slider.minimum(), 1);
    EXPECT_EQ(slider.maximum(), 90);
    EXPECT_EQ(slider.pageStep(), 4);
    EXPECT_EQ(slider.tickInterval(), 3);
    struct Position {
        int minutes;
        int left; // value × 1.6 + 4, to the nearest, below 80; 128 from 80 on
    };
    // 47 × 1.6 + 4 = 79.2 gives 79, and 79 × 1.6 + 4 = 130.4 gives 130. At 80 minutes the fixed
    // 128 takes over, so the label steps two pixels back to the left there.
    for (const Position p : {Position{1, 6}, Position{30, 52}, Position{47, 79}, Position{79, 130},
                             Position{80, 128}, Position{90, 128}}) {
        slider.setValue(p.minutes);
        EXPECT_EQ(label.x(), p.left) << p.minutes;
        EXPECT_EQ(label.text(), QString::number(p.minutes) + QStringLiteral(" хв.")) << p.minutes;
    }
    struct Key {
        char key;
        int minutes;
    };
    slider.setValue(33);
    // A digit sets ten times its value, held to the slider's range: '5' gives 50, and '0' gives 0,
    // which becomes the minimum of 1. Other keys change nothing, so the 'x' and blank rows expect
    // the value of the row before them, and the order of the rows matters.
    for (const Key k : {Key{'5', 50}, Key{'0', 1}, Key{'x', 1}, Key{'9', 90}, Key{' ', 90}, Key{'1', 10}}) {
        QTest::keyClick(&slider, k.key);
        EXPECT_EQ(slider.value(), k.minutes) << k.key;
        EXPECT_EQ(form().timeLimit(), k.minutes) << k.key;
    }
    EXPECT_EQ(label.text(), QStringLiteral("10 хв."));
    // 10 × 1.6 + 4 = 20: the label follows the keys by the same rule as it follows `setValue`.
    EXPECT_EQ(label.x(), 20);
}

TEST_F(SettingsDialogTest, WeightCellsAndTheirSum) {
    // Weights count only as a full set. One empty or zero cell hides the sum and turns the whole
    // result into zeros, and the cells that were filled in properly do not survive on their own.
    struct Row {
        std::vector<const char*> cells; // typed into the emptied cells of tasks 1..3
        bool sumShown;
        int sum;
        std::array<int, 4> weights;
    };
    const Row rows[] = {
        {{"2", "3", "4"}, true, 9, {0, 2, 3, 4}},
        {{"2", "", "4"}, false, 0, {0, 0, 0, 0}},  // an empty cell: no weights
        {{"2", "0", "4"}, false, 0, {0, 0, 0, 0}}, // a zero: no weights
        {{"12", "3", "99"}, true, 114, {0, 12, 3, 99}},
        {{"123", "7a", "5"}, true, 24, {0, 12, 7, 5}}, // a third digit and a letter are refused
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cells[0] + std::string("|") + r.cells[1] + "|" + r.cells[2]);
        // No settings are given and this test never presses OK, so the folder stays without a
        // config.ini and each row starts with no weights.
        open(3);
        // No weights: the cells show the tasks' own points, grey, with their total.
        EXPECT_EQ(cellText("weights", 2, 1), "3");
        EXPECT_EQ(get<QLabel>("sum").text(), "6");
        typeInCell("weights", 0, 1, "5");
        EXPECT_EQ(cellText("weights", 0, 1), "1"); // read-only until "Вага ТЗ"
        tab(SettingsTab::Grading);
        // The button sits on the Grading tab, so that tab is brought to the front before the mouse
        // click.
        click("weightButton");
        EXPECT_TRUE(form().weightEditing());
        EXPECT_EQ(get<QTableWidget>("weights").item(0, 1)->foreground().color(), QColor(Qt::black));
        for (int row = 0; row < 3; ++row) {
            clearCell("weights", row, 1);
            typeInCell("weights", row, 1, r.cells[static_cast<std::size_t>(row)]);
        }
        // With the Grading tab in front, the label's own hiding is what decides this check.
        EXPECT_EQ(get<QLabel>("sum").isVisible(), r.sumShown);
        if (r.sumShown) {
            EXPECT_EQ(get<QLabel>("sum").text(), QString::number(r.sum));
        }
        const TestSettings s = form().result();
        // The array has a slot for every possible task. The first four are compared: the unused
        // slot 0 and the three tasks.
        EXPECT_EQ(std::vector<int>(s.weights.begin(), s.weights.begin() + 4),
                  std::vector<int>(r.weights.begin(), r.weights.end()));
    }

    // Enter moves to the next row; auto-setup takes everything back to the defaults.
    open(3);
    tab(SettingsTab::Grading);
    click("weightButton");
    QTableWidget& grid = get<QTableWidget>("weights");
    // The current cell is set once only; from here on Return has to do the moving. One Backspace
    // per row is enough, as the cells start with the single digits 1, 2 and 3.
    grid.setCurrentCell(0, 1);
    for (int row = 0; row < 3; ++row) {
        QTest::keyClick(&grid, Qt::Key_Backspace);
        QTest::keyClicks(&grid, "7");
        QTest::keyClick(&grid, Qt::Key_Return);
    }
    // The third weight can be 7 only if Return moved down twice. The sum of 21 shows that all
    // three rows were changed.
    EXPECT_EQ(form().result().weights[3], 7);
    EXPECT_EQ(get<QLabel>("sum").text(), "21");
    // Both fields are moved away from their defaults first, so that the reset has something
    // visible to undo.
    get<QComboBox>("guess").setCurrentIndex(4);
    get<QLineEdit>("scale").setText("60");
    click("autoSetup");
    EXPECT_FALSE(form().weightEditing());
    // A value-made array is zero throughout, so this covers the slots past the third task too.
    EXPECT_EQ(form().result().weights, (std::array<int, kWeightSlots + 1>{}));
    EXPECT_EQ(cellText("weights", 2, 1), "3");
    EXPECT_EQ(get<QLabel>("sum").text(), "6");
    EXPECT_EQ(get<QLineEdit>("scale").text(), "12");
    EXPECT_EQ(get<QComboBox>("guess").currentText(), QStringLiteral("Відсутня"));
    // `focusWidget` names the child holding the focus inside this window, so the check does not
    // depend on the window being the active one.
    EXPECT_EQ(m_dialog->focusWidget(), &get<QComboBox>("guess"));
}

TEST_F(SettingsDialogTest, IntervalChecks) {
    using Rows = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        Rows rows;
        bool valid;
    };
    const Case cases[] = {
        {{{"1", "10"}}, true},
        {{{"1", "5"}, {"6", "10"}}, true},
        {{{"1", "3"}, {"4", "6"}, {"7", "8"}, {"9", "10"}}, true},
        {{{"1", "1"}, {"2", "10"}}, false}, // an interval holds two tasks or more
        {{{"1", "5"}, {"7", "10"}}, false}, // a gap
        {{{"1", "5"}, {"5", "10"}}, false}, // an overlap
        {{{"2", "10"}}, false},             // not from the first task
        {{{"1", "9"}}, false},              // not to the last
        {{{"1", "6"}, {"7", "5"}}, false},  // ends before it starts
        {{{"1", "5"}, {"", "10"}}, false},  // an empty cell
    };
    for (const Case& c : cases) {
        // A number that tells the cases apart in a failure: the row count times 100 plus the last
        // lower bound, so {1-5, 6-10} gives 206. The leading "0" lets an empty bound parse as 0,
        // since `stoi` throws on an empty string.
        SCOPED_TRACE(c.rows.size() * 100 + std::stoi("0" + c.rows.back().first));
        open(10);
        tab(SettingsTab::Sorting);
        setIntervals(c.rows);
        EXPECT_EQ(form().intervalsValid(), c.valid);
        tab(SettingsTab::Settings);
        EXPECT_EQ(get<QPushButton>("ok").isEnabled(), c.valid);
        // The error label lives on the Sorting tab and would count as hidden from any other, so
        // the test goes back before looking.
        tab(SettingsTab::Sorting);
        EXPECT_EQ(get<QLabel>("error").isVisible(), !c.valid);
        // Linking is refused while the grid is wrong.
        click("linkButton");
        // The click is made in any case. What is checked is whether the button stays down, and
        // with it whether clearing links is on offer.
        EXPECT_EQ(get<QPushButton>("linkButton").isChecked(), c.valid);
        EXPECT_EQ(get<QPushButton>("clearLinks").isEnabled(), c.valid);
    }

    // A one-task test keeps its one interval 1..1, and OK with it.
    open(1);
    // A single task cannot meet the rule of two tasks to an interval, so 1..1 has to pass as an
    // exception, also after a visit to this tab.
    tab(SettingsTab::Sorting);
    tab(SettingsTab::Settings);
    EXPECT_TRUE(get<QPushButton>("ok").isEnabled());

    // A new count gives that many rows, from task 1 to task N with the bounds between empty.
    open(10);
    tab(SettingsTab::Sorting);
    EXPECT_FALSE(get<QSpinBox>("intervalCount").isEnabled());
    click("intervalButton");
    EXPECT_TRUE(get<QSpinBox>("intervalCount").isEnabled());
    get<QSpinBox>("intervalCount").setValue(3);
    // Column 0 numbers the rows, and columns 1 and 2 are the bounds. Only the outer bounds are
    // known in advance, so the teacher has to fill in the four inner ones.
    const char* expected[3][3] = {{"1", "1", ""}, {"2", "", ""}, {"3", "", "10"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(cellText("intervals", r, c), QString::fromUtf8(expected[r][c])) << r << c;
    EXPECT_EQ(get<QSpinBox>("intervalCount").maximum(), 6);
}

TEST_F(SettingsDialogTest, LinkingTasksOnTheStrip) {
    struct Case {
        int from, to;
        std::vector<int> links; // tasks 1..10 afterwards
    };
    // Linked tasks are numbered from 1 within their group, in task order; 0 means not linked. A
    // refused pair leaves all ten at 0.
    const Case cases[] = {
        {6, 10, {0, 0, 0, 0, 0, 1, 2, 3, 4, 5}},
        {4, 7, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, // across the intervals 1-5 and 6-10
        {1, 5, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0}},
        {3, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, // backwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
        open(10);
        tab(SettingsTab::Sorting);
        // The intervals come before the link button, because the button does not stay down over a
        // wrong grid.
        setIntervals({{"1", "5"}, {"6", "10"}});
        click("linkButton");
        ASSERT_TRUE(form().linkMode());
        clickTask(c.from);
        // The first click only marks the start; the link is made or refused at the second. The
        // pixel is taken just inside the box, counted from task 1, as the strip has not been
        // scrolled yet.
        EXPECT_EQ(form().linkStart(), c.from);
        EXPECT_EQ(get<TaskStrip>("strip").picture().pixel(kStripMargin + kStripBoxStep * (c.from - 1) + 2, 7),
                  kStripLinkStart);
        // The strip shows `kStripBoxes` boxes at a time, so a target beyond them has to be
        // scrolled into view before it can be clicked. The start must remain in view too, in case
        // it has to be marked again.
        if (c.to - form().stripFirst() >= kStripBoxes) get<QScrollBar>("stripScroll").setValue(c.to - 7);
        if (form().linkStart() == 0) clickTask(c.from); // the scroll forgot the start: mark it again
        clickTask(c.to);
        // The second click uses up the start whether or not the link was accepted, so the next
        // click begins a new pair.
        EXPECT_EQ(form().linkStart(), 0);
        std::vector<int> links;
        for (int t = 1; t <= 10; ++t)
            links.push_back(form().result().links[static_cast<std::size_t>(t)]);
        EXPECT_EQ(links, c.links);
    }

    // One interval of 10: at most seven tasks link, and a group takes no linked task in.
    TestSettings whole = defaultTestSettings(10, kInstall);
    open(10, &whole);
    tab(SettingsTab::Sorting);
    click("linkButton");
    // Tasks 1 to 8 would make a group of eight, one over the limit, so nothing is linked.
    clickTask(1);
    clickTask(8);
    EXPECT_EQ(form().link(1), 0);
    clickTask(3);
    clickTask(4);
    // 1 to 6 is short enough but would take in 3 and 4, which are linked already. The whole pair
    // is refused, and the old group stays as it was.
    clickTask(1);
    clickTask(6);
    EXPECT_EQ(form().link(1), 0);
    clickTask(5);
    clickTask(7);
    std::vector<int> links;
    for (int t = 1; t <= 10; ++t)
        links.push_back(form().link(t));
    // Numbering starts again at 1 with each group. That restart is what keeps 3-4 and 5-7 apart
    // although they touch.
    EXPECT_EQ(links, (std::vector<int>{0, 0, 1, 2, 1, 2, 3, 0, 0, 0}));
    // Linked boxes are green with a connector to the next task of their group.
    const Image24& strip = get<TaskStrip>("strip").picture();
    // Counts from task 1 at the left edge, so it holds only while the strip is not scrolled.
    const auto boxLeft = [](int task) { return kStripMargin + kStripBoxStep * (task - 1); };
    EXPECT_EQ(strip.pixel(boxLeft(3) + 2, 7), kStripLinked);
    EXPECT_EQ(strip.pixel(boxLeft(3) + kStripBoxSize + 5, 15), kStripLinked); // 3 joined to 4
    EXPECT_NE(strip.pixel(boxLeft(4) + kStripBoxSize + 5, 15), kStripLinked); // 4 and 5 apart
    EXPECT_EQ(strip.pixel(boxLeft(8) + 2, 7), kStripFree);
    click("clearLinks");
    for (int t = 1; t <= 10; ++t)
        EXPECT_EQ(form().link(t), 0) << t;
    EXPECT_EQ(get<TaskStrip>("strip").picture().pixel(boxLeft(3) + 2, 7), kStripFree);
}

TEST_F(SettingsDialogTest, PasswordChange) {
    // Each row is one visit to the Grading tab, followed by OK where OK is offered. `written` has
    // no meaning in rows with `okAfterTabChange` false, as those stop before OK.
    struct Case {
        const char* current; // typed into "поточний"
        const char* typed;   // then into "новий" (after a click when `click`)
        bool click;
        bool unlocked;
        bool okAfterTabChange;
        int written; // the password read back after OK (when OK could be pressed)
    };
    const int factory = kInstall.factoryPassword;
    // In the first row the new field stays locked and nothing is typed into it, so OK is free and
    // the old password must still be in the file.
    const Case cases[] = {
        {"11111", "", false, false, true, kTeacherPassword}, // a wrong one unlocks nothing
        {"31415", "2718", false, true, true, 2718},
        {"31415", "27182", false, true, true, 27182},
        {"31415", "271828", false, true, true, 27182}, // a sixth digit is refused
        {"31415", "012", false, true, true, factory},  // a leading 0 means the factory password
        {"31415", "0", false, true, true, factory},
        {"31415", "", true, true, false, 0},  // a click alone: OK waits for a digit
        {"31415", "5", true, true, true, 5},  // a click clears; digits typed after it count
        {"31415", "", false, true, false, 0}, // unlocked but nothing typed: OK waits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " / " + c.typed);
        TestSettings s = defaultTestSettings(4, kInstall);
        s.password = kTeacherPassword;
        // The settings are written again for every row, because a row that ends in OK has changed
        // the password in the file.
        open(4, &s);
        tab(SettingsTab::Grading);
        QLineEdit& current = get<QLineEdit>("currentPassword");
        QLineEdit& fresh = get<QLineEdit>("newPassword");
        EXPECT_TRUE(current.isEnabled());
        EXPECT_FALSE(fresh.isEnabled());
        EXPECT_EQ(current.echoMode(), QLineEdit::Password);
        // No Enter or button follows: the field unlocks as soon as the digits typed match, and the
        // current field locks itself in the same moment.
        QTest::keyClicks(&current, c.current);
        EXPECT_EQ(fresh.isEnabled(), c.unlocked);
        EXPECT_EQ(current.isEnabled(), !c.unlocked);
        if (c.unlocked) {
            EXPECT_EQ(current.palette().color(QPalette::Base), QColor(192, 192, 192));
            EXPECT_EQ(fresh.palette().color(QPalette::Base), QColor(0, 255, 0));
            EXPECT_EQ(m_dialog->focusWidget(), &fresh);
            if (c.click) QTest::mouseClick(&fresh, Qt::LeftButton);
            QTest::keyClicks(&fresh, c.typed);
            // Five digits is the limit: "271828" leaves five characters in the field, and shorter
            // entries stay whole.
            EXPECT_EQ(fresh.text().size(), std::min<int>(static_cast<int>(std::string(c.typed).size()), 5));
            EXPECT_EQ(fresh.echoMode(), QLineEdit::Password);
        }
        tab(SettingsTab::Settings);
        EXPECT_EQ(get<QPushButton>("ok").isEnabled(), c.okAfterTabChange);
        // OK is disabled here, so there is nothing to write and nothing to read back.
        if (!c.okAfterTabChange) continue;
        click("ok");
        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_EQ(readBack(4).password, c.written);
    }

    // Backspace empties the whole new password and OK waits again.
    TestSettings s = defaultTestSettings(4, kInstall);
    s.password = kTeacherPassword;
    open(4, &s);
    tab(SettingsTab::Grading);
    QTest::keyClicks(&get<QLineEdit>("currentPassword"), "31415");
    QTest::keyClicks(&get<QLineEdit>("newPassword"), "123");
    // One press removes all three digits, not just the last. The field is then unlocked but empty,
    // the state in which OK has to wait.
    QTest::keyClick(&get<QLineEdit>("newPassword"), Qt::Key_Backspace);
    EXPECT_EQ(get<QLineEdit>("newPassword").text(), "");
    QTest::keyClick(&get<QLineEdit>("newPassword"), Qt::Key_Left); // editing keys do nothing
    tab(SettingsTab::Settings);
    EXPECT_FALSE(get<QPushButton>("ok").isEnabled());
}

TEST_F(SettingsDialogTest, HelpTextHeadings) {
    InstallSettings install;
    install.factoryPassword = 27182;
    open(3);
    // A second `load` into a dialog that is already open. The help text must be built again with
    // the new factory password and not keep the one from `open`.
    SettingsDialogInput in;
    in.install = install;
    in.taskCount = 3;
    m_dialog->load(in);
    const QTextDocument& doc = *get<QTextEdit>("help").document();
    const std::vector<std::string> lines = settingsHelpLines(install.factoryPassword);
    // One text block per help line is what allows the table below to find headings by line number.
    ASSERT_EQ(doc.blockCount(), static_cast<int>(lines.size()));
    EXPECT_GE(doc.blockCount(), 108);
    struct Heading {
        int line;
        const char* text;
        QColor colour;
        bool underlined;
    };
    const QColor navy(0, 0, 128), green(0, 128, 0), red(255, 0, 0);
    const Heading headings[] = {
        {1, "Установки тесту", navy, false}, {3, "Режим роботи", green, true},
        {39, "Контроль", green, true},       {67, "Оцінювання", navy, false},
        {91, "Сортування", navy, false},     {102, "Зв`язані завдання", green, false},
        {108, "Пароль", red, false},
    };
    for (const Heading& h : headings) {
        // Help lines are counted from 1 and text blocks from 0. The format of the block's first
        // fragment is taken for the whole heading.
        const QTextBlock block = doc.findBlockByNumber(h.line - 1);
        EXPECT_EQ(block.text(), QString::fromUtf8(h.text)) << h.line;
        const QTextCharFormat f = block.begin().fragment().charFormat();
        EXPECT_EQ(f.font().bold(), true) << h.line;
        // At 96 dots to the inch, 12 points are 12 × 96 / 72 = 16 pixels.
        EXPECT_EQ(f.font().pixelSize(), 16) << h.line; // 12 points
        EXPECT_EQ(f.foreground().color(), h.colour) << h.line;
        EXPECT_EQ(f.font().underline(), h.underlined) << h.line;
    }
    const QTextCharFormat body = doc.findBlockByNumber(1).begin().fragment().charFormat();
    EXPECT_FALSE(body.font().bold());
    EXPECT_TRUE(doc.lastBlock().text().contains(QStringLiteral("27182")));
    EXPECT_TRUE(get<QTextEdit>("help").isReadOnly());
}

TEST_F(SettingsDialogTest, ConfirmedWithoutChangesLeavesTheFileByteForByte) {
    TestSettings s = defaultTestSettings(6, kInstall);
    s.workMode = 2;
    s.timeLimit = 45;
    s.sorting = true;
    s.showPercent = true;
    s.gradingScale = 60;
    s.guessProbability = 9;
    s.weights = {0, 1, 2, 3, 4, 5, 6};
    // The links fit the intervals: 1-2 lies inside 1..3 and 5-6 inside 4..6. The settings are thus
    // valid, and OK has no reason to be blocked or to correct them.
    s.intervals = {{1, 3}, {4, 6}};
    s.links = {0, 1, 2, 0, 0, 1, 2};
    s.password = kTeacherPassword;
    // Lines after the password that this program does not read are kept too.
    const std::string bytes = composeTestSettings(s, 6, kInstall) + "extra line\r\n\x7f\xfe\r\nlast";
    // The second round brings every tab to the front once, since changing tabs runs checks that
    // could alter the form without any edit.
    for (bool visitTabs : {false, true}) {
        SCOPED_TRACE(visitTabs);
        ASSERT_TRUE(replaceFileAtomically(m_folder.path() / "config.ini", bytes));
        // The time catches a rewrite that happens to produce the same bytes, which comparing
        // contents could not show.
        const auto before = fs::last_write_time(m_folder.path() / "config.ini");
        openRead(6);
        if (visitTabs) {
            for (SettingsTab t :
                 {SettingsTab::Grading, SettingsTab::Sorting, SettingsTab::Help, SettingsTab::Settings})
                tab(t);
        }
        ASSERT_TRUE(get<QPushButton>("ok").isEnabled());
        click("ok");
        EXPECT_FALSE(m_dialog->isVisible());
        // OK closes the dialog either way; `written` tells whether it also touched the file.
        EXPECT_FALSE(m_dialog->written());
        EXPECT_EQ(readFileBytes(m_folder.path() / "config.ini"), bytes);
        EXPECT_EQ(fs::last_write_time(m_folder.path() / "config.ini"), before);
        EXPECT_TRUE(m_messages.empty());
    }
}

TEST_F(SettingsDialogTest, EachKindOfChangeIsWrittenAndReadBack) {
    // `edit` works the controls through the fixture's public helpers. `check` sees only settings
    // read back from the file, so a change that stayed in the form would fail it.
    struct Change {
        const char* what;
        std::function<void(SettingsDialogTest&)> edit;
        std::function<void(const TestSettings&)> check;
    };
    using T = SettingsDialogTest;
    // The switch rows expect the opposite of the defaults: grade and personification start on, the
    // other four off.
    const Change changes[] = {
        {"mode", [](T& t) { t.click("mode3"); }, [](const TestSettings& s) { EXPECT_EQ(s.workMode, 3); }},
        {"grade", [](T& t) { t.click("switch0"); }, [](const TestSettings& s) { EXPECT_FALSE(s.showGrade); }},
        {"percent", [](T& t) { t.click("switch1"); },
         [](const TestSettings& s) { EXPECT_TRUE(s.showPercent); }},
        {"card", [](T& t) { t.click("switch2"); },
         [](const TestSettings& s) { EXPECT_FALSE(s.personification); }},
        {"delay", [](T& t) { t.click("switch3"); },
         [](const TestSettings& s) { EXPECT_TRUE(s.delayAfterTask); }},
        {"no navigation", [](T& t) { t.click("switch4"); },
         [](const TestSettings& s) { EXPECT_TRUE(s.noFreeNavigation); }},
        {"composed order", [](T& t) { t.click("switch5"); },
         [](const TestSettings& s) { EXPECT_TRUE(s.reviewInComposedOrder); }},
        {"time", [](T& t) { QTest::keyClick(&t.get<QSlider>("time"), '7'); },
         [](const TestSettings& s) { EXPECT_EQ(s.timeLimit, 70); }},
        {"scale",
         [](T& t) {
             t.tab(SettingsTab::Grading);
             QLineEdit& scale = t.get<QLineEdit>("scale");
             scale.clear();
             QTest::keyClicks(&scale, "100");
         },
         [](const TestSettings& s) { EXPECT_EQ(s.gradingScale, 100); }},
        {"scale out of range",
         [](T& t) {
             t.tab(SettingsTab::Grading);
             QLineEdit& scale = t.get<QLineEdit>("scale");
             scale.clear();
             // The field does not hold back a value out of range but shows it in red. On OK it
             // becomes 12, which is not the 60 the file held, so the old value is not simply kept.
             QTest::keyClicks(&scale, "3");
             EXPECT_EQ(scale.palette().color(QPalette::Text), QColor(255, 0, 0));
         },
         [](const TestSettings& s) { EXPECT_EQ(s.gradingScale, 12); }},
        {"guess",
         [](T& t) {
             t.tab(SettingsTab::Grading);
             QComboBox& guess = t.get<QComboBox>("guess");
             // `setCurrentIndex` does not emit `activated`, which Qt reserves for a choice made by
             // the user, so the test sends it by hand. The stored code is not the list position:
             // entry 5 is written as 3.
             guess.setCurrentIndex(5);
             Q_EMIT guess.activated(5);
         },
         [](const TestSettings& s) { EXPECT_EQ(s.guessProbability, 3); }},
        {"weights",
         [](T& t) {
             t.tab(SettingsTab::Grading);
             t.click("weightButton");
             // All four cells are filled, as a single empty one would leave the test without
             // weights.
             for (int row = 0; row < 4; ++row) {
                 t.clearCell("weights", row, 1);
                 t.typeInCell("weights", row, 1, "5");
             }
         },
         [](const TestSettings& s) { EXPECT_EQ(s.weights[4], 5); }},
        {"sorting",
         [](T& t) {
             t.tab(SettingsTab::Sorting);
             t.click("sorting");
         },
         [](const TestSettings& s) { EXPECT_TRUE(s.sorting); }},
        {"intervals",
         [](T& t) {
             t.tab(SettingsTab::Sorting);
             t.setIntervals({{"1", "2"}, {"3", "4"}});
         },
         [](const TestSettings& s) {
             EXPECT_EQ(s.intervals, (std::vector<std::pair<int, int>>{{1, 2}, {3, 4}}));
         }},
        {"links",
         [](T& t) {
             t.tab(SettingsTab::Sorting);
             t.click("linkButton");
             t.clickTask(2);
             t.clickTask(4);
         },
         [](const TestSettings& s) {
             EXPECT_EQ((std::array<int, 4>{s.links[1], s.links[2], s.links[3], s.links[4]}),
                       (std::array<int, 4>{0, 1, 2, 3}));
         }},
        {"password",
         [](T& t) {
             t.tab(SettingsTab::Grading);
             // The new field takes keys only after the current password has been typed in full, so
             // the order of these two lines matters.
             QTest::keyClicks(&t.get<QLineEdit>("currentPassword"), "31415");
             QTest::keyClicks(&t.get<QLineEdit>("newPassword"), "4242");
         },
         [](const TestSettings& s) { EXPECT_EQ(s.password, 4242); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        TestSettings s = defaultTestSettings(4, kInstall);
        s.password = kTeacherPassword;
        // Set away from the default of 12, so that the row with a scale out of range can tell a
        // reset from an untouched value.
        s.gradingScale = 60;
        // The file is put together by hand to get a line after the settings, which must still be
        // at the end after each kind of change.
        ASSERT_TRUE(replaceFileAtomically(m_folder.path() / "config.ini",
                                          composeTestSettings(s, 4, kInstall) + "kept\r\n"));
        openRead(4);
        c.edit(*this);
        tab(SettingsTab::Settings);
        click("ok");
        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_TRUE(m_dialog->written());
        const std::string bytes = readFileBytes(m_folder.path() / "config.ini").value_or("");
        EXPECT_TRUE(bytes.ends_with("\r\nkept\r\n"));
        const TestSettingsRead back = ReadTestSettings(m_folder.path(), 4, kInstall);
        // Zero means that the reader got through the settings without stopping, so the values
        // checked next really come from the file.
        EXPECT_EQ(back.stoppedAtLine, 0);
        c.check(back.settings);
    }
}

TEST_F(SettingsDialogTest, FieldsOutOfRangeShowAndAreWrittenInRange) {
    TestSettings s = defaultTestSettings(3, kInstall);
    s.timeLimit = 200;
    s.gradingScale = 300;
    s.guessProbability = 7;
    s.weights = {0, 150, 2, 3};
    s.links = {0, 1, 2, 9};
    std::string bytes = composeTestSettings(s, 3, kInstall);
    // What the writer never writes but a file can hold: the mode byte 7, the raw time, scale and
    // guess code, a weight of 150 and a link digit 9.
    std::vector<std::string> lines;
    // The valid file is split into lines so that single ones can be replaced by position;
    // `LineWriter` puts the line ends back afterwards.
    LineReader reader(bytes);
    while (auto line = reader.readLine())
        lines.push_back(*line);
    // Braces make a string of three raw bytes here, not of the digits "717". The first byte is the
    // mode.
    lines[0] = std::string{7, 1, 7};
    lines[1] = "200";
    lines[8] = "300";
    lines[10] = "7";
    // A weight is stored as one character with the code 27 plus the weight: 29 is 2, 30 is 3, and
    // 150 becomes 177. That does not fit a signed char, hence the cast.
    lines[11] = std::string{static_cast<char>(27 + 150), 29, 30};
    // One digit per task: 1 and 2 are ordinary links, and 9 lies above the highest link number.
    lines[15] = "129";
    LineWriter out;
    for (const std::string& line : lines)
        out.line(line);
    ASSERT_TRUE(replaceFileAtomically(m_folder.path() / "config.ini", out.bytes()));
    openRead(3);
    // Not every field goes to its nearest bound. Mode 7 becomes 4, the time 90 and the weight 99,
    // but a scale of 300 falls back to 12 and guess code 7 to code 0.
    EXPECT_TRUE(mode(WorkMode::Monitoring).isChecked());
    EXPECT_EQ(get<QSlider>("time").value(), 90);
    EXPECT_EQ(get<QLineEdit>("scale").text(), "12");
    EXPECT_EQ(get<QComboBox>("guess").currentText(), QStringLiteral("Оптимальна"));
    EXPECT_EQ(cellText("weights", 0, 1), "99");
    // Nothing was edited, so what is read back below comes from the values the dialog took in on
    // loading.
    click("ok");
    const TestSettings back = readBack(3);
    EXPECT_EQ(back.workMode, 4);
    EXPECT_EQ(back.timeLimit, 90);
    EXPECT_EQ(back.gradingScale, 12);
    EXPECT_EQ(back.guessProbability, 0);
    EXPECT_EQ(back.weights[1], 99);
    EXPECT_EQ(back.links[3], kLinkRange.high);
}

TEST_F(SettingsDialogTest, FailedWriteKeepsTheOldFileAndTheDialog) {
    TestSettings s = defaultTestSettings(4, kInstall);
    open(4, &s);
    const std::string before = configBytes();
    // A change is needed for the failure to happen at all: without one, OK closes the dialog and
    // never tries to write.
    click("mode0");
    {
        // The block sets how long the obstacle lasts. At its end the size limit goes first, then
        // the folder becomes writable again.
        test::ReadOnlyFolder readOnly(m_folder.path());
        // Root writes into a read-only folder all the same: a full disk stands in for it.
        std::unique_ptr<test::TinyFileSizeLimit> full;
        if (!readOnly.effective()) full = std::make_unique<test::TinyFileSizeLimit>();
        click("ok");
    }
    // ASSERT and not EXPECT, because the next line reads element 0. Exactly one message also means
    // that the failure is not reported twice.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], QString::fromUtf8(kSettingsWriteFailed));
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_FALSE(m_dialog->written());
    EXPECT_EQ(configBytes(), before);
    // The one entry is the settings file itself, so a failed write has to clean up whatever it
    // began beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path()), {}), 1); // no temporary left
    // Once the folder can be written again, OK goes through.
    click("ok");
    EXPECT_FALSE(m_dialog->isVisible());
    // The mode was not chosen again, so the dialog kept the change through the failed attempt.
    EXPECT_EQ(readBack(4).workMode, 0);
}

TEST_F(SettingsDialogTest, CloseBoxWritesNothing) {
    TestSettings s = defaultTestSettings(4, kInstall);
    open(4, &s);
    const std::string before = configBytes();
    // Two real changes, to the mode and to the time, so that an unwanted write would show in the
    // bytes.
    click("mode4");
    QTest::keyClick(&get<QSlider>("time"), '9');
    m_dialog->close();
    EXPECT_FALSE(m_dialog->isVisible());
    // Closing a QDialog's window rejects it, the same as Cancel would.
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(m_dialog->written());
    EXPECT_EQ(configBytes(), before);
}

TEST_F(SettingsDialogTest, NoTextIsCutOff) {
    // With the system's fallback fonts first (wider than the program's), then with the program's
    // own, at the design size and at a full-HD screen's scale.
    for (const bool ownFonts : {false, true}) {
        // Nothing here takes the registered fonts out again, so the round with the fallback fonts
        // has to come first.
        if (ownFonts) fonts::registerApplicationFonts();
        for (const double scale : {1.0, 1.8}) {
            SCOPED_TRACE(std::to_string(scale) + (ownFonts ? " own fonts" : " fallback fonts"));
            // This dialog is never shown; the checks need only the sizes it has after `load`.
            SettingsDialog dialog(nullptr, scale);
            SettingsDialogInput in;
            in.taskCount = 12;
            in.settings = defaultTestSettings(12, kInstall);
            dialog.load(in);
            for (QLabel* l : dialog.findChildren<QLabel*>()) {
                // The minutes label is left out because it moves with the slider; it is measured
                // by itself further down.
                if (l->text().isEmpty() || !l->parentWidget() || l->objectName() == "timeLabel") continue;
                EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
                EXPECT_LE(l->sizeHint().height(), l->height() + 2) << l->text().toStdString();
            }
            for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
                if (b->text().isEmpty()) continue;
                // A push button's size hint includes the style's generous padding, so the bare
                // text width plus 8 pixels is asked for instead. For the other buttons the hint is
                // right, as their mark needs room beside the text.
                const int needed = qobject_cast<QPushButton*>(b)
                                       ? b->fontMetrics().horizontalAdvance(b->text()) + 8
                                       : b->sizeHint().width();
                EXPECT_LE(needed, b->width()) << b->text().toStdString();
            }
            QTabWidget& tabs = *dialog.findChild<QTabWidget*>("tabs");
            const QTabBar& bar = *tabs.tabBar();
            // The tabs stand in one row, so if the last one ends inside the widget, the ones
            // before it do too.
            EXPECT_LE(bar.tabRect(bar.count() - 1).right(), tabs.width());
            // The minutes label stays inside its group at both ends of the slider.
            QSlider& time = *dialog.findChild<QSlider*>("time");
            QLabel& minutes = *dialog.findChild<QLabel*>("timeLabel");
            // 79 is tested beside the two ends because the label stands furthest right there: 130
            // at scale 1, against 128 from 80 minutes on.
            for (const int v : {1, 79, 90}) {
                time.setValue(v);
                EXPECT_LE(minutes.geometry().right(), time.parentWidget()->width()) << v;
            }
        }
    }
}

} // namespace
} // namespace znannia
