// Direct entry and completion in the real main window: keys typed into the entry fields through
// the key filter, gap options picked from their lists with the mouse, the keyboard-language
// panel, the verdict colours, the hints, the walk-through and the stored record, read back from
// the window's pixels and from the result file as `znannia-tool review` prints it.
#include "RunWindowSupport.h"
#include "TypedFormatsSupport.h"

#include "run/ui/RunColours.h"

namespace znannia::runwin {
namespace {

std::vector<ComposedTask> entryTasks() {
    return {entryTask("Столиця і число.", {{"Місто", {"Київ"}}, {"Число", {"2", "два"}}}),
            entryTask("Місто біля моря.", {{"Місто", {"Одеса"}}}),
            entryTask("Речовина і стан.", {{"Речовина", {"вода"}}, {"Стан", {"лід"}}})};
}

std::vector<ComposedTask> completionTasks() {
    return {completionTask("Доповніть.", "Київ — столиця ‹, Варшава — столиця ‹.",
                           {{{"України", "Польщі", "Чехії"}, 1}, {{"України", "Польщі", "Чехії"}, 2}}),
            completionTask("Доповніть ще.", "Дніпро — це ‹.", {{{"річка", "гора"}, 1}}),
            completionTask("І останнє.", "Вода при нулі стає ‹, при ста — ‹.",
                           {{{"льодом", "парою"}, 1}, {{"льодом", "парою"}, 2}})};
}

TEST(TypedFormats, DirectEntryRightWrongAndPartlyRightFromTheKeysToTheStoredRecord) {
    RunFolder folder("entry");
    folder.writeDecor();
    folder.addTest("Введення", entryTasks(), settingsFor(WorkMode::Training));
    folder.addTest("Наступний", {single("Два плюс два?", {"три", "чотири"}, 2)},
                   settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Введення");
    w.registerPupil();
    EntryInput& entries = w.run().answers().entries();
    ASSERT_EQ(w.model().testSetCaption.text, "Пряме введення");
    EXPECT_TRUE(w.state().okArmed) << "a typed answer is complete as presented";

    // Two fields under the two caption rows, empty, writable, yellow; the keys go to field 1.
    ASSERT_EQ(entries.count(), 2);
    const AnswerWindows& windows = w.run().answers().windows();
    for (int k = 1; k <= 2; ++k) {
        EntryField& f = entries.field(k);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.geometry().top(),
                  w.boxOf(WindowControl::AnswerArea).top + windows.windowRect(k).bottom() + 1);
        EXPECT_TRUE(f.text().isEmpty());
        EXPECT_FALSE(f.isReadOnly());
        EXPECT_EQ(fieldColour(w, f), kEntryNeutralColour);
    }
    EXPECT_FALSE(entries.field(3).isVisible());
    EXPECT_EQ(focused(), &entries.field(1));
    EXPECT_EQ(w.model().keyboard->lastRequested(), KeyboardLayouts::kUkrainian);

    // Task 1 right: a Latin K for the Cyrillic one, and the second field clicked and typed into.
    typeIntoFocus(QString::fromUtf8("Kиїв"));
    QTest::mouseClick(&entries.field(2), Qt::LeftButton);
    EXPECT_EQ(focused(), &entries.field(2));
    typeIntoFocus(QStringLiteral("2"));
    EXPECT_EQ(w.session().current().rightItems[1], "K" + cp("иїв"));
    w.pressOk();
    w.run().answerTimer().fire();
    for (int k = 1; k <= 2; ++k) {
        EXPECT_TRUE(entries.field(k).isReadOnly());
        EXPECT_EQ(fieldColour(w, entries.field(k)), kRightEntryColour) << k;
    }
    w.run().settle();

    // Task 2 wrong: the field came back empty and writable for the next task.
    ASSERT_EQ(w.state().position, 2);
    ASSERT_EQ(entries.count(), 1);
    EXPECT_TRUE(entries.field(1).text().isEmpty());
    EXPECT_FALSE(entries.field(1).isReadOnly());
    EXPECT_FALSE(entries.field(2).isVisible());
    typeIntoFocus(QString::fromUtf8("Львів"));
    w.pressOk();
    w.run().answerTimer().fire();
    EXPECT_EQ(fieldColour(w, entries.field(1)), kWrongEntryColour);
    EXPECT_EQ(entries.field(1).text(), QString::fromUtf8("Львів"));
    w.run().settle();

    // Task 3 partly right: the empty second field is judged as "_" and shows it.
    typeIntoFocus(QString::fromUtf8("вода"));
    w.pressOk();
    w.run().answerTimer().fire();
    EXPECT_EQ(fieldColour(w, entries.field(1)), kRightEntryColour);
    EXPECT_EQ(fieldColour(w, entries.field(2)), kWrongEntryColour);
    EXPECT_EQ(entries.field(2).text(), QStringLiteral("_"));
    w.run().settle();
    EXPECT_EQ(w.state().attemptedPoints, 5);
    EXPECT_EQ(w.state().errorTotal, 2);
    w.finishAtTheSign();

    const StoredRun stored = reviewOf(folder, "Введення", w);
    EXPECT_EQ(stored.answerRecords, (std::vector<std::string>{"Kиїв|2", "Львів", "вода|_"}));
    EXPECT_EQ(stored.rightItems[0], (std::vector<std::string>{"Kиїв", "2"}));
    EXPECT_EQ(stored.rightItems[2], (std::vector<std::string>{"вода", "_"}));
    EXPECT_EQ(stored.grade, w.state().grade);
    EXPECT_EQ(stored.score120, w.state().score120);

    // The walk-through shows the recorded lines, read-only.
    w.pressSkip();
    w.run().settle();
    ASSERT_TRUE(w.state().walkThrough);
    ASSERT_EQ(entries.count(), 2);
    EXPECT_EQ(entries.field(1).text(), QString::fromUtf8("Kиїв"));
    EXPECT_EQ(entries.field(2).text(), QStringLiteral("2"));
    EXPECT_TRUE(entries.field(1).isReadOnly());
    EXPECT_EQ(w.model().testSetCaption.text, "Пряме введення");

    // The next pupil opens a test: the finished run's lines go with it.
    w.openTest("Наступний");
    EXPECT_FALSE(entries.field(1).isVisible());
    EXPECT_FALSE(entries.field(2).isVisible());
}

TEST(TypedFormats, EveryKeyPassesTheEntryFilterInTheField) {
    struct Case {
        const char* keys; // typed one by one; "\b" is backspace
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {" a",               "a"},     // no space in an empty field
        {"a  b",             "a b"},   // nor after a space
        {"a. b c",           "a. bc"}, // after ". " no space any more
        {"a.. b",            "a..b"},
        {"ab\bc",            "ac"},    // backspace works
        {"Київ",             "Київ"},
        {"abcdefghijklmnopqrstuvwxyz0", "abcdefghijklmnopqrstuvwxyz"}, // 26 characters at most
        {"abcdefghijklmnopqrstuvwxyz\b1", "abcdefghijklmnopqrstuvwxy1"},
    };
    // clang-format on
    RunFolder folder("filter");
    folder.writeDecor();
    folder.addTest("Фільтр", {entryTask("Пишіть.", {{"Рядок", {"x"}}})}, settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Фільтр");
    w.registerPupil();
    EntryField& field = w.run().answers().entries().field(1);
    for (const Case& c : cases) {
        field.clear();
        typeIntoFocus(QString::fromUtf8(c.keys));
        EXPECT_EQ(field.text(), QString::fromUtf8(c.shown)) << c.keys;
        EXPECT_EQ(w.session().current().rightItems[1], cp(c.shown)) << c.keys;
    }
    // Pasting would pass the filter by.
    field.clear();
    QApplication::clipboard()->setText(QStringLiteral("a   b"));
    QTest::keySequence(&field, QKeySequence::Paste);
    EXPECT_TRUE(field.text().isEmpty());
    // Once OK is pressed the field takes no more keys.
    typeIntoFocus(QStringLiteral("x"));
    w.pressOk();
    typeIntoFocus(QStringLiteral("yz"));
    EXPECT_EQ(w.session().current().rightItems[1], "x");
}

TEST(TypedFormats, LookAlikeLettersAreJudgedRightThroughTheWindow) {
    struct Case {
        const char* typed;
        bool right;
    };
    // Latin a, e, c, y, k, x, i, p, o and the capitals E, T, I, O, P, A, H, K, X, C, B, M against
    // their Cyrillic twins; case is never folded.
    const char* accepted = "аеcукхіро ЕТІОРАНКХСВМ";
    // clang-format off
    const Case cases[] = {
        {"aecykxipo ETIOPAHKXCBM", true},
        {"аеcукхіро ЕТІОРАНКХСВМ", true},
        {"АЕCУКХІРО ЕТІОРАНКХСВМ", false},
    };
    // clang-format on
    std::vector<ComposedTask> tasks;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        tasks.push_back(entryTask("Перепишіть.", {{"Рядок", {accepted}}}));
    RunFolder folder("look-alike");
    folder.writeDecor();
    folder.addTest("Схожі", tasks, settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Схожі");
    w.registerPupil();
    for (const Case& c : cases) {
        typeIntoFocus(QString::fromUtf8(c.typed));
        w.pressOk();
        w.run().answerTimer().fire();
        EXPECT_EQ(fieldColour(w, w.run().answers().entries().field(1)),
                  c.right ? kRightEntryColour : kWrongEntryColour)
            << c.typed;
        w.run().settle();
    }
    EXPECT_EQ(w.state().errorTotal, 1);
}

struct LanguageCase {
    QSize screen;
    bool fullScreen;
    bool panel;
};

class LanguagePanel : public testing::TestWithParam<LanguageCase> {};

TEST_P(LanguagePanel, ShowsWhereTheSystemIndicatorIsHiddenAndSwitchesTheLayout) {
    const LanguageCase c = GetParam();
    RunFolder folder("language");
    folder.writeDecor([&](DecorSettings& d) { d.fullScreen = c.fullScreen; });
    folder.addTest("Мова",
                   {entryTask("Англійською.", {{"Слово", {"cat"}}}),
                    single("Два плюс два?", {"три", "чотири"}, 2),
                    entryTask("Ще раз.", {{"Слово", {"dog"}}})},
                   settingsFor(WorkMode::Training));
    RunWindow w(folder, c.screen);
    w.openTest("Мова");
    w.registerPupil();
    LanguageSelector& language = w.run().language();
    ASSERT_EQ(language.panelShown(), c.panel);
    EXPECT_EQ(w.model().keyboard->lastRequested(), KeyboardLayouts::kUkrainian);
    if (c.panel) {
        EXPECT_EQ(language.panelText(), QStringLiteral(" UK"));
        EXPECT_EQ(language.panel().geometry().left(), w.model().layout.keyboardIndicator.left);
        // The pupil opens the list from the panel and takes English.
        QTest::mouseClick(&language.panel(), Qt::LeftButton, {}, language.panel().rect().center());
        ASSERT_TRUE(language.list().view()->isVisible()) << "the panel opens the list";
        Q_EMIT language.list().activated(1);
        EXPECT_EQ(language.panelText(), QStringLiteral(" EN"));
    } else {
        language.choose(1); // the list is the same, only its panel is hidden
    }
    EXPECT_EQ(w.model().keyboard->lastRequested(), KeyboardLayouts::kEnglish);
    typeIntoFocus(QStringLiteral("cat"));
    w.ok();
    EXPECT_FALSE(language.panelShown()) << "a choice task types nothing";
    w.clickWindow(w.windowWith("чотири"));
    w.ok();
    // The next typed task switches to the language the list still holds.
    EXPECT_EQ(language.panelShown(), c.panel);
    EXPECT_EQ(w.model().keyboard->lastRequested(), KeyboardLayouts::kEnglish);
}

INSTANTIATE_TEST_SUITE_P(TypedFormats, LanguagePanel,
                         testing::Values(LanguageCase{QSize(800, 600), false, true},
                                         LanguageCase{QSize(1366, 768), true, true},
                                         LanguageCase{QSize(1366, 768), false, false}));

TEST(TypedFormats, CompletionRightWrongAndPartlyRightFromTheListsToTheStoredRecord) {
    RunFolder folder("completion");
    folder.writeDecor();
    folder.addTest("Доповнення", completionTasks(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Доповнення");
    w.registerPupil();
    CompletionInput& gaps = w.run().answers().gaps();
    ASSERT_EQ(w.model().testSetCaption.text, "Доповнення");

    // Two lists over the two gaps, empty, with the gaps' options; the other eight stay hidden.
    for (int g = 1; g <= kMaxCompletionGaps; ++g)
        EXPECT_EQ(gaps.list(g).isVisible(), g <= 2) << g;
    EXPECT_TRUE(gaps.list(1).shownText().isEmpty());
    EXPECT_EQ(gaps.list(1).count(), 3);
    EXPECT_EQ(gaps.list(2).count(), 3);
    EXPECT_EQ(listColour(w, gaps.list(1)), kGapListNeutralColour);
    EXPECT_FALSE(w.state().okArmed) << "OK waits for a choice in every gap";

    // Task 1 right.
    chooseGapOption(gaps.list(1), "України");
    EXPECT_EQ(gaps.list(1).shownText(), QString::fromUtf8("України"));
    EXPECT_FALSE(w.state().okArmed);
    chooseGapOption(gaps.list(2), "Польщі");
    EXPECT_TRUE(w.state().okArmed);
    w.pressOk();
    w.run().answerTimer().fire();
    EXPECT_EQ(listColour(w, gaps.list(1)), kRightEntryColour);
    EXPECT_EQ(listColour(w, gaps.list(2)), kRightEntryColour);
    EXPECT_FALSE(gaps.list(1).isEnabled()) << "a judged gap takes no other choice";
    w.run().settle();

    // Task 2 wrong; typing into a list and its wheel change nothing.
    ASSERT_EQ(w.state().position, 2);
    EXPECT_TRUE(gaps.list(1).shownText().isEmpty());
    EXPECT_FALSE(gaps.list(2).isVisible());
    QTest::keyClick(&gaps.list(1), Qt::Key_Down);
    QTest::keyClicks(&gaps.list(1), "r");
    EXPECT_TRUE(w.session().current().rightItems[1].empty());
    chooseGapOption(gaps.list(1), "гора");
    w.pressOk();
    w.run().answerTimer().fire();
    EXPECT_EQ(listColour(w, gaps.list(1)), kWrongEntryColour);
    w.run().settle();

    // Task 3 partly right.
    chooseGapOption(gaps.list(1), "льодом");
    chooseGapOption(gaps.list(2), "льодом");
    w.pressOk();
    w.run().answerTimer().fire();
    EXPECT_EQ(listColour(w, gaps.list(1)), kRightEntryColour);
    EXPECT_EQ(listColour(w, gaps.list(2)), kWrongEntryColour);
    w.run().settle();
    EXPECT_EQ(w.state().attemptedPoints, 5);
    EXPECT_EQ(w.state().errorTotal, 2);
    w.finishAtTheSign();

    // The record holds the chosen options' letters and texts.
    const StoredRun stored = reviewOf(folder, "Доповнення", w);
    ASSERT_EQ(stored.answerRecords.size(), 3u);
    for (const std::string& record : stored.answerRecords)
        EXPECT_EQ(record.find('_'), std::string::npos) << record;
    EXPECT_EQ(stored.rightItems[0], (std::vector<std::string>{"України", "Польщі"}));
    EXPECT_EQ(stored.rightItems[1], (std::vector<std::string>{"гора"}));
    EXPECT_EQ(stored.rightItems[2], (std::vector<std::string>{"льодом", "льодом"}));
    EXPECT_EQ(stored.grade, w.state().grade);

    // The walk-through shows each chosen option in its gap, locked.
    w.pressSkip();
    w.run().settle();
    ASSERT_TRUE(w.state().walkThrough);
    EXPECT_EQ(gaps.list(1).shownText(), QString::fromUtf8("України "));
    EXPECT_EQ(gaps.list(2).shownText(), QString::fromUtf8("Польщі "));
    EXPECT_FALSE(gaps.list(1).isEnabled());
}

TEST(TypedFormats, GapListsLieOverTheirGapsAtEveryScale) {
    const QSize screens[] = {QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)};
    // Ten gaps, options of different lengths.
    std::string text;
    std::vector<ComposedGap> tenGaps;
    for (int g = 1; g <= 10; ++g) {
        text += "слово ‹ ";
        tenGaps.push_back({{std::string(static_cast<std::size_t>(g % 4 + 1), 'a'), "bb"}, 1});
    }
    for (const QSize screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width()));
        RunFolder folder("gaps-" + std::to_string(screen.width()));
        folder.writeDecor([](DecorSettings& d) { d.fullScreen = true; });
        folder.addTest("Десять", {completionTask("Десять пропусків.", text.c_str(), tenGaps)},
                       settingsFor(WorkMode::Training));
        RunWindow w(folder, screen);
        w.openTest("Десять");
        w.registerPupil();
        CompletionInput& gaps = w.run().answers().gaps();
        const QPoint areaTopLeft = toQRect(w.boxOf(WindowControl::AnswerArea)).topLeft();
        const QRect textWindow = w.run().answers().windows().windowRect(1).translated(areaTopLeft);
        const Image24& area = w.model().controls[WindowControl::AnswerArea];
        std::vector<QRect> boxes;
        for (int g = 1; g <= 10; ++g) {
            const auto at = static_cast<std::size_t>(g);
            GapDropDown& list = gaps.list(g);
            ASSERT_TRUE(list.isVisible()) << g;
            const QRect box = list.geometry();
            EXPECT_TRUE(textWindow.contains(box)) << g;
            for (const QRect& other : boxes)
                EXPECT_FALSE(box.intersects(other)) << g;
            boxes.push_back(box);
            // The list sits on its text line, and under it lies the room the typesetter kept for
            // the gap (its mark and a cell per character of the longest option): no text ink.
            const GapEntry& entry = w.model().typeset.gapTable[at];
            EXPECT_EQ(box.top(), textWindow.top() + entry.top) << g;
            EXPECT_EQ(box.left(), textWindow.left() + entry.left) << g;
            const int characters = static_cast<int>(w.model().typeset.gapLists.texts[at].size());
            EXPECT_EQ(characters, std::max(g % 4 + 1, 2)) << g;
            const QRect room(box.left(), box.top(), std::min(box.width(), entry.unit * (characters + 1)),
                             box.height());
            int ink = 0;
            for (int y = room.top(); y <= room.bottom(); ++y)
                for (int x = room.left(); x <= room.right(); ++x)
                    ink += isTextInk(area.pixel(x - areaTopLeft.x(), y - areaTopLeft.y())) ? 1 : 0;
            EXPECT_EQ(ink, 0) << g;
        }
    }
}

TEST(TypedFormats, AStoredRunShowsItsTypedLinesAndChosenOptionsStepByStep) {
    RunFolder folder("typed-review");
    folder.writeDecor();
    TestSettings settings = settingsFor(WorkMode::ControlWork);
    settings.sorting = true; // served out of the composed order: each step finds its own slot
    folder.addTest("Огляд", {entryTasks()[0], completionTasks()[2], entryTasks()[1]}, settings);
    RunWindow w(folder);
    w.openTest("Огляд");
    w.registerPupil();
    std::vector<std::string> served;
    while (w.state().running) {
        served.push_back(w.session().current().question);
        if (w.session().current().format == TaskFormat::Completion) {
            chooseGapOption(w.run().answers().gaps().list(1), "парою");
            chooseGapOption(w.run().answers().gaps().list(2), "парою");
        } else {
            typeIntoFocus(QString::fromUtf8("Одеса"));
        }
        w.ok();
    }
    w.finishAtTheSign();
    const std::string name = cp1251ToUtf8(w.model().result.shownName);
    w.openResults();
    w.chooseEntry(name);
    w.settleReview();
    ASSERT_TRUE(w.model().result.storedRunShown);
    EntryInput& entries = w.run().answers().entries();
    CompletionInput& gaps = w.run().answers().gaps();
    for (std::size_t k = 1; k <= served.size(); ++k) {
        SCOPED_TRACE(k);
        w.pressSkip();
        w.run().settle();
        ASSERT_EQ(w.state().position, static_cast<int>(k));
        EXPECT_EQ(w.run().answers().presentedTask().question, served[k - 1]);
        if (w.model().testSetCaption.text == "Доповнення") {
            EXPECT_EQ(gaps.list(1).shownText(), QString::fromUtf8("парою "));
            EXPECT_EQ(gaps.list(2).shownText(), QString::fromUtf8("парою "));
            EXPECT_FALSE(gaps.list(1).isEnabled());
            EXPECT_FALSE(entries.field(1).isVisible());
        } else {
            ASSERT_EQ(w.model().testSetCaption.text, "Пряме введення");
            EXPECT_EQ(entries.field(1).text(), QString::fromUtf8("Одеса"));
            EXPECT_TRUE(entries.field(1).isReadOnly());
            EXPECT_FALSE(gaps.list(1).isVisible());
        }
    }
}

TEST(TypedFormats, HintsShowTheAnswersOfEntryAndCompletionAndAWrongLineItsAnswer) {
    RunFolder folder("typed-hint");
    folder.writeDecor();
    folder.addTest("Підказка",
                   {entryTask("Столиця?", {{"Місто", {"Київ", "м. Київ"}}}),
                    completionTask("Доповніть.", "Дніпро — це ‹, Говерла — ‹.",
                                   {{{"річка", "гора"}, 1}, {{"річка", "гора"}, 2}}),
                    entryTask("Море?", {{"Назва", {"Чорне"}}})},
                   [] {
                       TestSettings s = settingsFor(WorkMode::Hint);
                       s.sorting = false; // a hinted task goes back by the number of hints used
                       return s;
                   }());
    RunWindow w(folder);
    w.openTest("Підказка");
    w.registerPupil();
    EntryInput& entries = w.run().answers().entries();
    CompletionInput& gaps = w.run().answers().gaps();

    // A hint on the entry: the line shows the first accepted answer on the shown-entry colour.
    typeIntoFocus(QString::fromUtf8("Льв"));
    w.clickModeSign();
    ASSERT_EQ(w.state().hintsUsed, 1);
    EXPECT_EQ(entries.field(1).text(), QString::fromUtf8("Київ"));
    EXPECT_EQ(fieldColour(w, entries.field(1)), kShownEntryColour);
    EXPECT_TRUE(entries.field(1).isReadOnly());
    w.ok();

    // A hint on the completion, with one gap chosen already: every gap shows its key.
    ASSERT_EQ(w.model().testSetCaption.text, "Доповнення");
    chooseGapOption(gaps.list(1), "гора");
    w.clickModeSign();
    ASSERT_EQ(w.state().hintsUsed, 2);
    EXPECT_EQ(gaps.list(1).shownText(), QString::fromUtf8("річка"));
    EXPECT_EQ(gaps.list(2).shownText(), QString::fromUtf8("гора"));
    EXPECT_EQ(listColour(w, gaps.list(1)), kShownEntryColour);
    EXPECT_EQ(listColour(w, gaps.list(2)), kShownEntryColour);
    EXPECT_FALSE(gaps.list(1).isEnabled());
    w.ok();

    // A wrong line in Hint: the run holds with the answer shown in the line.
    ASSERT_EQ(w.model().testSetCaption.text, "Пряме введення");
    typeIntoFocus(QString::fromUtf8("Азовське"));
    w.ok();
    EXPECT_TRUE(w.state().holdForOk);
    EXPECT_EQ(entries.field(1).text(), QString::fromUtf8("Чорне"));
    EXPECT_EQ(fieldColour(w, entries.field(1)), kShownEntryColour);
    w.ok();

    // The hinted tasks come again: the gaps with the choices they hold, the entry empty.
    ASSERT_EQ(w.model().testSetCaption.text, "Доповнення");
    EXPECT_EQ(gaps.list(1).shownText(), QString::fromUtf8("гора"));
    EXPECT_FALSE(w.state().okArmed) << "gap 2 still waits for its choice";
    chooseGapOption(gaps.list(1), "річка");
    chooseGapOption(gaps.list(2), "гора");
    w.ok();
    ASSERT_EQ(w.model().testSetCaption.text, "Пряме введення");
    EXPECT_TRUE(entries.field(1).text().isEmpty());
    typeIntoFocus(QString::fromUtf8("м. Київ"));
    w.ok();
    EXPECT_FALSE(w.state().running);
    EXPECT_EQ(w.state().errorTotal, 1);
    EXPECT_EQ(w.state().attemptedPoints, 4);
}

} // namespace
} // namespace znannia::runwin
