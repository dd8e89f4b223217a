// decompile: compose(decompile(T)) loads exactly the tasks and settings of T, over the demo base
// and over generated tests; what the source cannot say is normalised and listed; the command
// writes the source and its files and replaces nothing without --force.
#include "ToolTestSupport.h"

#include "tools/ComposeCommand.h"
#include "tools/TestDecompiler.h"

#include "config/TestSettingsFile.h"
#include "content/TestComposer.h"
#include "content/TestFile.h"
#include "platform/Cp1251.h"

#include <algorithm>
#include <map>
#include <memory>
#include <random>

using namespace znannia;
using namespace znannia::tool;
using namespace znannia::tool::testing;

namespace {

/// What a loaded task is, whatever order the load served it in: the texts by their roles.
std::vector<std::string> canonical(const TaskRecord& r) {
    // Both ends count, unlike an iterator range: texts(a, 1, 3) copies slots 1, 2 and 3, and to =
    // from - 1 gives an empty list. The slots are read from 1.
    const auto texts = [](const Slots13<std::string>& a, int from, int to) {
        return std::vector<std::string>(a.begin() + from, a.begin() + to + 1);
    };
    const auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // The result is one flat list of strings, so two tasks compare with a plain == and a failure
    // prints both lists. The counts go in as loaded, before the clamp below, so a wrong itemCount
    // still shows up as a difference.
    std::vector<std::string> out = {std::to_string(static_cast<int>(r.format)), r.question,
                                    std::to_string(r.itemCount), std::to_string(r.points),
                                    std::to_string(r.correctCount)};
    // The label marks where one list ends and the next begins. Without it, right {a} with wrong
    // {b, c} would read the same as right {a, b} with wrong {c}.
    const auto add = [&](const std::string& label, const std::vector<std::string>& v) {
        out.push_back(label);
        out.insert(out.end(), v.begin(), v.end());
    };
    // Bounds only the loops over the text slots, so an odd itemCount in a record cannot index past
    // them.
    const int n = std::clamp(r.itemCount, 0, kTextSlots);
    switch (r.format) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted: {
        std::vector<std::string> right, wrong;
        // An option is right when its key text is filled and wrong when it is empty. Both lists
        // are sorted, because two loads of the same test may serve the options in different
        // orders.
        for (int j = 1; j <= n; ++j)
            (r.keyTexts[j].empty() ? wrong : right).push_back(r.options[j]);
        add("right", sorted(right));
        add("wrong", sorted(wrong));
        break;
    }
    case TaskFormat::DirectEntry:
        // Nothing is sorted here: caption f belongs to the answers in variants[f], and the answers
        // must come back in the order in which they were stored. A sort would hide a field that
        // had swapped answers with its neighbour.
        add("captions", texts(r.options, 1, n));
        for (int f = 1; f <= n; ++f)
            add("answers", texts(r.variants[f], 1, r.variantCounts[static_cast<std::size_t>(f)]));
        break;
    case TaskFormat::Sequence:
        // keyTexts holds the items in their proper order, which is the content of the task and is
        // compared as it stands. options holds the same task as served, so only the set of texts
        // counts there.
        add("order", texts(r.keyTexts, 1, n));
        add("served", sorted(texts(r.options, 1, n)));
        break;
    case TaskFormat::Matching:
        // itemCount covers the right column with its extra item, so the left one is a slot
        // shorter: with n = 4 there are lefts 1 to 3 and rights 1 to 4. Pairs share an index,
        // hence no sorting. The flag is compared as well, since it says whether the last right
        // item counts as an extra one.
        add("left", texts(r.options, 1, n - 1));
        add("right", texts(r.keyTexts, 1, n));
        out.push_back(r.noExtraRightItem ? "no extra" : "extra");
        break;
    case TaskFormat::Restoration:
        add("grid", {r.options[1], r.options[2], r.rightItems[1]});
        break;
    case TaskFormat::Completion:
        add("text", {r.options[1], std::to_string(r.gapCount), std::to_string(r.gapOptionCount)});
        for (int g = 1; g <= r.gapCount; ++g) {
            // The indexes run the other way round from direct entry: here the option number comes
            // first and the gap second. One gapOptionCount serves every gap. The right text goes
            // into the label, so the sorted options cannot hide a changed key.
            std::vector<std::string> options;
            for (int j = 1; j <= r.gapOptionCount; ++j)
                options.push_back(r.variants[j][g]);
            add("gap " + r.keyTexts[g], sorted(options));
        }
        break;
    }
    return out;
}

struct LoadedFolder {
    LoadedTestFolder test;
    TestSettingsRead settings;
};

LoadedFolder load(const fs::path& folder) {
    // The test has to be loaded first, because reading the settings needs its task count. The
    // empty braces only fill the member until the next statement sets it.
    LoadedFolder out{loadTestForCheck(folder), {}};
    out.settings = ReadTestSettings(folder, out.test.tasks, InstallSettings());
    return out;
}

/// Decompiles `test` into `scratch`, composes the source again and compares what both load.
void expectRoundTrip(const fs::path& test, const ScratchFolder& scratch, const std::string& name) {
    // The callers run this in loops, so the trace puts the test's name on every failure below. An
    // ASSERT in here leaves only this helper, and the caller goes on with its next test.
    SCOPED_TRACE(name);
    const Decompiled d = decompileTestFolder(test, name + "-файли");
    ASSERT_TRUE(d.error.empty()) << d.error;
    // The tests passed in hold only what a source can say, so any listed change is a failure.
    // front() on an empty list does no harm: the streamed message is evaluated only when the check
    // fails.
    EXPECT_TRUE(d.changes.empty()) << d.changes.front() << "\n" << d.source;
    const fs::path source = scratch / (name + ".txt");
    // The source and its files go under the same folder, because the source names the files by
    // relative paths such as name-файли/D1.txt. The name in that folder keeps the files of
    // different tests in one scratch folder apart.
    writeFile(source, d.source);
    for (const DecompiledFile& f : d.files)
        writeFile(scratch / fs::u8path(f.path), f.bytes);
    Random random;
    const ComposeOutcome again = composeTestFolder(source, scratch / ("again-" + name), random);
    ASSERT_TRUE(again.ok) << again.error << "\n" << d.source;
    EXPECT_TRUE(again.warnings.empty()) << again.warnings.front();

    const LoadedFolder a = load(test), b = load(scratch / ("again-" + name));
    // An ASSERT, because the loop below indexes both tables by the count of the first one.
    ASSERT_EQ(a.test.tasks, b.test.tasks);
    EXPECT_EQ(a.test.table->title, b.test.table->title);
    for (int t = 1; t <= a.test.tasks; ++t)
        EXPECT_EQ(canonical((*a.test.table)[t]), canonical((*b.test.table)[t])) << "task " << t << "\n"
                                                                                << d.source;
    // Compared apart from the values: a folder without a settings file reads as some settings too,
    // and the values alone would not tell the two cases apart.
    EXPECT_EQ(a.settings.fileRead, b.settings.fileRead);
    EXPECT_EQ(a.settings.settings, b.settings.settings) << d.source;
    // The other files of the folder come along under their names.
    for (const auto& entry : fs::directory_iterator(test)) {
        const std::string file = entry.path().filename().string();
        // These are compared above by what they load as, not byte by byte. The settings file is
        // skipped under both spellings of its name.
        if (file == "test.txt" || file == "config.ini" || file == "Config.ini") continue;
        EXPECT_EQ(readFile(entry.path()), readFile(scratch / ("again-" + name) / file)) << file;
    }
}

// Texts with the markup a teacher uses (UTF-8 here; the marker characters as themselves).
const char* const kTexts[] = {
    "H[2]SO[4]",       "x]2[ + y]3[", "{1\\2}", "#2x#",          "`a + `b",
    "¤слово і ¤ще",    "a¶b",         "AT&T",   "&b;",           ">= <=",
    "[[дужки]]",       "маќма",       "Ўx ™y",  "4$_",           "просто текст",
    "2 · 3",           "x]2[~[1]",    "{t\\ }", "{x+y=5^x-y=1}", "’апостроф'",
    "«лапки» — тире…", "№ 5",
};

/// A text as compose stores it, made distinct by a number.
std::string pick(std::mt19937& rng, int salt) {
    // The number keeps texts apart even when the same sample is drawn twice, as the salts differ
    // within a list. The conversion comes first because tasks hold CP1251 while the samples are
    // written in UTF-8.
    return utf8ToCp1251(kTexts[rng() % std::size(kTexts)]) + " " + std::to_string(salt);
}

/// A random test of every format with random settings, as compose would store it.
std::vector<ComposedTask> generatedTasks(std::mt19937& rng) {
    std::vector<ComposedTask> tasks;
    const int n = 2 + static_cast<int>(rng() % 14);
    for (int i = 0; i < n; ++i) {
        ComposedTask t;
        // Gives 0 to 7, one value for each of the eight formats in the switch. A new format needs
        // both a case here and a larger modulus, or it is never generated.
        t.format = static_cast<TaskFormat>(rng() % 8);
        t.question = pick(rng, i);
        const int k = 2 + static_cast<int>(rng() % 6);
        switch (t.format) {
        case TaskFormat::SingleChoice:
        case TaskFormat::MultipleChoice:
        case TaskFormat::MultipleChoiceCounted:
            for (int j = 0; j < k; ++j)
                t.options.push_back(pick(rng, j));
            t.correct = {1 + static_cast<int>(rng() % k)};
            // Takes the next option, wrapping round, so the second right answer never equals the
            // first: with k = 5, 3 gives 4 and 5 gives 1. With k > 2 at least one wrong option
            // remains.
            if (t.format != TaskFormat::SingleChoice && k > 2) t.correct.push_back(t.correct[0] % k + 1);
            break;
        case TaskFormat::DirectEntry:
            // The bound is drawn anew at each pass: the first always runs, the second needs a draw
            // of 2 or 3, the third a 3, so there are one to three fields. Moving the draw out of
            // the condition would shift the generator and change every later test.
            for (int f = 0; f < 1 + static_cast<int>(rng() % 3); ++f) {
                t.options.push_back(pick(rng, f));
                t.accepted.push_back({"42", utf8ToCp1251("сорок два"), "x" + std::to_string(rng() % 10)});
            }
            break;
        case TaskFormat::Sequence:
            for (int j = 0; j < k; ++j)
                t.options.push_back(pick(rng, j));
            break;
        case TaskFormat::Matching:
            // k is at most 7, so the second bound takes effect only if the range of k grows. The
            // right texts are salted from 10 and the extra one with 99, so no right text can equal
            // a left one or another right one.
            for (int j = 0; j < k && j < 7; ++j) {
                t.options.push_back(pick(rng, j));
                t.matches.push_back(pick(rng, 10 + j));
            }
            if (rng() % 2) t.extraRightItem = pick(rng, 99);
            break;
        case TaskFormat::Restoration:
            t.cells = "2H2 + O2 = 2H2O";
            // The formula has 15 characters, so the padding must come before the writes to cells
            // 16 and 20 below. raiseCodes runs parallel to cells with one digit for each; indexes
            // 2 and 7 are the 2 of H2 and the 2 of O2.
            t.cells.resize(kRestorationCells, ' ');
            t.raiseCodes.assign(kRestorationCells, '0');
            t.raiseCodes[2] = '1';
            t.raiseCodes[7] = '1';
            t.cells[16] = '[';
            t.cells[20] = '\xA4'; // α as the grid draws it
            // Gaps count cells from 1, while the strings above are indexed from 0. Gap 8 is
            // cells[7], the '2' of O2, and repeats its raise code 1; gap 1 is the leading '2' with
            // code 0; gap 20 is a blank cell from the padding.
            t.restorationGaps = {{1, '2', 0}, {8, '2', 1}, {20, ' ', 0}};
            t.palette = "12\xA4";
            t.closingUp = rng() % 2;
            t.baseCount = static_cast<int>(rng() % 3);
            break;
        case TaskFormat::Completion:
            // Each \x8B is the place of one gap, in the order of the entries in gaps, so the
            // number of marks and of entries must agree. Both gaps offer three options, as a
            // loaded task has one option count for all its gaps.
            t.gappedText = pick(rng, 0) + " \x8B " + pick(rng, 1) + " \x8B";
            t.gaps = {{{"a b", "c", "d"}, 2}, {{"e", "f", "g"}, 1}};
            break;
        }
        tasks.push_back(t);
    }
    return tasks;
}

TestSettings generatedSettings(std::mt19937& rng, int n) {
    // Starting from the defaults for n tasks leaves every member not drawn below at a value that
    // belongs to a test of this size.
    TestSettings s = defaultTestSettings(n, InstallSettings());
    s.workMode = static_cast<int>(rng() % 5);
    s.timeLimit = 1 + static_cast<int>(rng() % 90);
    s.personification = rng() % 2;
    s.sorting = rng() % 2;
    s.delayAfterTask = rng() % 2;
    s.noFreeNavigation = rng() % 2;
    s.reviewInComposedOrder = rng() % 2;
    s.showGrade = rng() % 2;
    s.showPercent = rng() % 2;
    s.gradingScale = 5 + static_cast<int>(rng() % 116);
    // Drawn through the items of the dialog and not as a bare number, because a code that no item
    // stands for cannot be written to a source and would be listed as a change.
    s.guessProbability = static_cast<int>(guessProbabilityOfItem(static_cast<int>(rng() % 7)));
    // Two intervals of at least two tasks need n >= 4; with n = 4 they are 1 to 2 and 3 to 4. The
    // links lead from tasks 3 and 4 to 1 and 2, that is from the second interval into the first.
    if (n >= 4 && rng() % 2) {
        s.intervals = {{1, 2}, {3, n}};
        s.links[3] = 1;
        s.links[4] = 2;
    }
    if (rng() % 2)
        for (int t = 1; t <= n; ++t)
            s.weights[static_cast<std::size_t>(t)] = 1 + static_cast<int>(rng() % 99);
    // Gives 10000 to 99998, so the password always has five digits.
    if (rng() % 2) s.password = 10000 + static_cast<int>(rng() % 89999);
    return s;
}

} // namespace

TEST(Decompile, DemoBaseRoundTrips) {
    ScratchFolder scratch;
    int tests = 0;
    for (const auto& set : fs::directory_iterator(kDemo)) {
        if (!set.is_directory()) continue;
        for (const auto& f : fs::directory_iterator(set.path())) {
            if (f.path().extension() != ".txt") continue;
            const std::string name = f.path().stem().string();
            Random random;
            // The first composition goes into its own subfolder, so it cannot meet the sources and
            // the again- folders that the round trip writes at the top of the scratch folder.
            ASSERT_TRUE(composeTestFolder(f.path(), scratch / "Base_M" / name, random).ok) << f.path();
            expectRoundTrip(scratch / "Base_M" / name, scratch, name);
            ++tests;
        }
    }
    // Without this the test would pass when the demo folder is empty or its sources have moved, as
    // the loops would then check nothing.
    EXPECT_GE(tests, 4);
}

TEST(Decompile, GeneratedTestsRoundTrip) {
    ScratchFolder scratch;
    // The fixed seed makes every run generate the same 40 tests, so a failure named g17 can be
    // repeated. An added or removed draw changes all the tests after it.
    std::mt19937 rng(2024);
    for (int i = 0; i < 40; ++i) {
        const std::vector<ComposedTask> tasks = generatedTasks(rng);
        const int n = static_cast<int>(tasks.size());
        const fs::path test = scratch / ("t" + std::to_string(i));
        Random random;
        random.pin(static_cast<std::uint64_t>(i));
        const ComposeResult composed =
            composeTestFile(utf8ToCp1251("Тест ") + std::to_string(i), tasks, InstallSettings(), random);
        ASSERT_TRUE(composed.ok) << composed.error;
        writeFile(test / "test.txt", composed.bytes);
        // The moduli mix the cases: every fourth test has no settings file, every fifth a text
        // attachment and every seventh a picture. Test 0 has both attachments and no settings,
        // test 35 all three files.
        if (i % 4 != 0) {
            ASSERT_TRUE(WriteTestSettings(test, generatedSettings(rng, n), n, InstallSettings()));
        }
        if (i % 5 == 0)
            writeFile(test / "D1.txt", "\xA4"
                                       "Note\xB6second line\r\n");
        if (i % 7 == 0) writeFile(test / "graph.bmp", "BM picture bytes");
        expectRoundTrip(test, scratch, "g" + std::to_string(i));
    }
}

// A test made elsewhere may hold what no source says: the decompiler writes the nearest source
// that composes and names every change.
TEST(Decompile, NormalisesWhatTheSourceCannotSayAndListsIt) {
    ScratchFolder scratch;
    // Built as tasks and not from a source text, because the point is to store what a source
    // cannot say.
    std::vector<ComposedTask> tasks(3);
    tasks[0].question = " leading blank";
    // The literal is split because a hex escape takes every hex digit that follows, and the letter
    // b is one.
    tasks[0].options = {"a\xB6\xB6"
                        "b",
                        "\xB1 raw plus-minus", "tab\there"};
    // Only the first option is right, so the raw sign and the tab in the other two are expected
    // under "wrong". The first option loses nothing and must not be listed.
    tasks[0].correct = {1};
    tasks[1].format = TaskFormat::DirectEntry;
    tasks[1].question = "q";
    tasks[1].options = {"f"};
    tasks[1].accepted.resize(1);
    // Two answers more than the ten that are kept, so 11 and 12 go and one change is listed for
    // the field.
    for (int v = 1; v <= 12; ++v)
        tasks[1].accepted[0].push_back(std::to_string(v));
    tasks[2].format = TaskFormat::Completion;
    tasks[2].question = "q";
    tasks[2].gappedText = "a \x8B";
    tasks[2].gaps = {{{"x|y", "*z"}, 1}};
    Random random;
    const ComposeResult composed = composeTestFile("T", tasks, InstallSettings(), random);
    ASSERT_TRUE(composed.ok) << composed.error;
    writeFile(scratch / "t" / "test.txt", composed.bytes);
    // A hand-made config.ini: 150 minutes (line 2) and the guess code 7 (line 11), which the
    // settings dialog shows as "Оптимальна" and could not write.
    std::string ini = composeTestSettings(defaultTestSettings(3, InstallSettings()), 3, InstallSettings());
    std::vector<std::string> lines;
    // Cuts at every CRLF; end is set in the condition before the step uses it. The vector counts
    // from 0, so lines[1] is the second line of the file and lines[10] the eleventh.
    for (std::size_t start = 0, end; (end = ini.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(ini.substr(start, end - start));
    lines[1] = "150";
    lines[10] = "7";
    ini.clear();
    for (const std::string& l : lines)
        ini += l + "\r\n";
    writeFile(scratch / "t" / "config.ini", ini);

    const Decompiled d = decompileTestFolder(scratch / "t", "t-файли");
    ASSERT_TRUE(d.error.empty()) << d.error;
    const char* const expected[] = {
        "завдання 1: question: пробіли на початку",
        "завдання 1: wrong: знак U+00B1",
        "завдання 1: wrong: табуляцію",
        "завдання 2: поле 1: відповіді після 10-ї",
        "завдання 3: пропуск 1: «|» у варіанті",
        "завдання 3: пропуск 1: «*» на початку",
        "налаштування: час 150 хв",
        "налаштування: код ймовірності вгадування 7",
    };
    std::string all;
    for (const std::string& c : d.changes)
        all += c + "\n";
    for (const char* e : expected)
        EXPECT_NE(all.find(e), std::string::npos) << e << "\n" << all;
    // The loop above shows that each expected change is there; the count shows that nothing else
    // was listed.
    EXPECT_EQ(d.changes.size(), std::size(expected)) << all;
    // Two breaks in a row cannot be continuation lines: they stay named in one line.
    EXPECT_NE(d.source.find("right: a&br;&br;b"), std::string::npos) << d.source;
    // What was written composes.
    writeFile(scratch / "t.txt", d.source);
    Random again;
    // Only success is checked, not equal tasks: the source differs from the test by the changes
    // just listed.
    const ComposeOutcome out = composeTestFolder(scratch / "t.txt", scratch / "again", again);
    EXPECT_TRUE(out.ok) << out.error << "\n" << d.source;
}

TEST(Decompile, CommandWritesTheSourceAndItsFilesAndReplacesNothingUnasked) {
    ScratchFolder scratch;
    Random random;
    ASSERT_TRUE(composeTestFolder(kDemo / "Демо-набір" / "Географія.txt", scratch / "Географія", random).ok);
    const fs::path source = scratch / "src" / "Географія.txt";
    fs::create_directories(source.parent_path());
    // The command derives the files folder from the name of the source and puts it beside the
    // source, so the attachment path written inside is relative.
    ToolRun run = runTool(scratch, {"decompile", (scratch / "Географія").string(), source.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("записано і 1 файл у Географія-файли"), std::string::npos) << run.out;
    EXPECT_NE(readFile(source).find("attachment: Географія-файли/D1.txt"), std::string::npos);
    EXPECT_TRUE(fs::exists(scratch / "src" / "Географія-файли" / "D1.txt"));

    // Stands for work done by hand after the first run. The refused run must leave these bytes as
    // they are, and only the run with --force may put the test's source back.
    writeFile(source, "teacher's edits");
    run = runTool(scratch, {"decompile", (scratch / "Географія").string(), source.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--force"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(source), "teacher's edits");
    run = runTool(scratch, {"decompile", (scratch / "Географія").string(), source.string(), "--force"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(readFile(source).find("title: Географія"), std::string::npos);

    // A test the program refuses is refused here too.
    writeFile(scratch / "bad" / "test.txt", "T\r\n1\r\n");
    run = runTool(scratch, {"decompile", (scratch / "bad").string(), (scratch / "bad.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Несумісний тест"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(scratch / "bad.txt"));
}
