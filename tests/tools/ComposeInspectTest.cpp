// compose → load round trips over the demo sources and hand-made sources, the files compose
// writes (and does not), inspect's JSON, its refusals and --seed.
#include "ToolTestSupport.h"

#include "tools/ComposeCommand.h"
#include "tools/InspectCommand.h"
#include "tools/TestSource.h"

#include "config/TestSettingsFile.h"
#include "content/TestComposer.h"
#include "content/TestFile.h"
#include "platform/Cp1251.h"

#include <QJsonArray>

#include <algorithm>
#include <set>

using namespace znannia;
using namespace znannia::tool;
using namespace znannia::tool::testing;

namespace {

// Looks exactly one level down, for .txt files directly inside each set folder. Directory
// iteration has no defined order, so the paths are sorted to give each run the same sequence.
std::vector<fs::path> demoSources() {
    std::vector<fs::path> out;
    for (const auto& set : fs::directory_iterator(kDemo))
        if (set.is_directory())
            for (const auto& f : fs::directory_iterator(set.path()))
                if (f.is_regular_file() && f.path().extension() == ".txt") out.push_back(f.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Slots count from 1, so slot 0 is skipped and slots 1 to n are taken. A multiset ignores the
// order, which shuffling changes, but still counts equal texts separately.
std::multiset<std::string> firstTexts(const Slots13<std::string>& a, int n) {
    return {a.begin() + 1, a.begin() + 1 + n};
}

// Composed answers may write a space as an underscore, while the loaded record holds the space;
// expected texts pass through here before comparison.
std::string spaced(std::string s) {
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

// The task the program loads is the task the teacher wrote: right options carry the right
// letters, accepted answers, orders, pairs, grid and gaps are all there.
void expectLoadedAsComposed(const ComposedTask& c, const TaskRecord& r, const std::string& where) {
    SCOPED_TRACE(where);
    // The branches below read fields by format, so a mismatch ends this check at once. ASSERT
    // returns from this function only, and the caller goes on to the next task.
    ASSERT_EQ(r.format, c.format);
    EXPECT_EQ(r.question, c.question);
    const int n = static_cast<int>(c.options.size());
    switch (c.format) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted: {
        EXPECT_EQ(r.itemCount, n);
        EXPECT_EQ(firstTexts(r.options, n), std::multiset<std::string>(c.options.begin(), c.options.end()));
        // Each right option is worth one point, so k is both the number of right options and the
        // expected points.
        const int k = static_cast<int>(c.correct.size());
        EXPECT_EQ(r.points, k);
        std::set<std::string> right, lettered;
        for (int i : c.correct)
            right.insert(c.options[static_cast<std::size_t>(i - 1)]);
        for (int j = 1; j <= n; ++j) {
            // The first k letters mark right options wherever shuffling put them: with k = 2, A
            // and B are right and C onwards are wrong.
            const bool isRight = r.optionLetters[j] >= 'A' && r.optionLetters[j] < 'A' + k;
            if (isRight) lettered.insert(r.options[j]);
            // The key text repeats the option in the same slot if it is right and is empty
            // otherwise.
            EXPECT_EQ(r.keyTexts[j], isRight ? r.options[j] : std::string()) << j;
        }
        // Compared by text, because the composed option numbers no longer match the slots after
        // shuffling.
        EXPECT_EQ(lettered, right);
        break;
    }
    case TaskFormat::DirectEntry:
        EXPECT_EQ(r.itemCount, n);
        for (int f = 1; f <= n; ++f) {
            // The composed task counts fields and answers from 0 and the record from 1, so field
            // f, answer j is found at variants[f][j + 1].
            const auto& accepted = c.accepted[static_cast<std::size_t>(f - 1)];
            EXPECT_EQ(r.options[f], c.options[static_cast<std::size_t>(f - 1)]);
            // Stops before the loop if the counts differ, since the loop reads as many variants as
            // the source lists.
            ASSERT_EQ(r.variantCounts[static_cast<std::size_t>(f)], static_cast<int>(accepted.size()));
            for (std::size_t j = 0; j < accepted.size(); ++j)
                EXPECT_EQ(r.variants[f][j + 1], spaced(accepted[j]));
        }
        break;
    case TaskFormat::Sequence:
        // For a sequence the key texts keep the teacher's order and the options hold the order
        // shown to the pupil. No item may be shown at its own right position.
        EXPECT_EQ(std::vector<std::string>(r.keyTexts.begin() + 1, r.keyTexts.begin() + 1 + n), c.options);
        for (int j = 1; j <= n; ++j)
            EXPECT_NE(r.options[j], r.keyTexts[j]) << "item " << j << " served in place";
        break;
    case TaskFormat::Matching:
        // The right column has one item more than the left, kept in key slot n + 1 and counted in
        // itemCount. The text "--" there means that the teacher gave no extra item, and
        // noExtraRightItem must agree with it.
        EXPECT_EQ(r.itemCount, n + 1);
        EXPECT_EQ(std::vector<std::string>(r.options.begin() + 1, r.options.begin() + 1 + n), c.options);
        EXPECT_EQ(std::vector<std::string>(r.keyTexts.begin() + 1, r.keyTexts.begin() + 1 + n), c.matches);
        EXPECT_EQ(r.keyTexts[n + 1], c.extraRightItem);
        EXPECT_EQ(r.noExtraRightItem, c.extraRightItem == "--");
        break;
    case TaskFormat::Restoration: {
        // Rebuilds the record's packed body: the cells, the raise codes, a sign for closingUp,
        // then three characters for each gap. A gap at cell 5 with symbol 4 and raise 0 becomes
        // "-40", because 5 + 40 is the code of the minus sign.
        std::string body = c.cells + c.raiseCodes + (c.closingUp ? '-' : '+');
        for (const RestorationGap& g : c.restorationGaps) {
            body += static_cast<char>(g.cell + 40);
            body += g.symbol;
            body += static_cast<char>('0' + g.raise);
        }
        EXPECT_EQ(r.options[2], body);
        EXPECT_EQ(r.rightItems[1], c.palette);
        EXPECT_EQ(r.points, static_cast<int>(c.restorationGaps.size()));
        const auto keys = static_cast<int>(
            std::count_if(c.palette.begin(), c.palette.end(), [](char k) { return k != '_'; }));
        // Underscores in the palette are not keys. With baseCount 1 and palette "4_5" the count is
        // 1 + 2 = 3; with baseCount 0 and palette "4" it is raised from 1 to 2.
        EXPECT_EQ(r.itemCount, std::max(2, c.baseCount + keys));
        break;
    }
    case TaskFormat::Completion: {
        EXPECT_EQ(r.options[1], c.gappedText);
        EXPECT_EQ(r.gapCount, static_cast<int>(c.gaps.size()));
        // The first gap's option count stands for all gaps, so the loops below rely on each gap
        // having at least m options.
        const int m = static_cast<int>(c.gaps.front().options.size());
        EXPECT_EQ(r.gapOptionCount, m);
        for (int g = 1; g <= r.gapCount; ++g) {
            const ComposedGap& gap = c.gaps[static_cast<std::size_t>(g - 1)];
            EXPECT_EQ(r.keyTexts[g], spaced(gap.options[static_cast<std::size_t>(gap.correct - 1)])) << g;
            std::multiset<std::string> loaded, written;
            for (int j = 1; j <= m; ++j) {
                // Completion variants are indexed by option and then gap, the reverse of direct
                // entry, where the field comes first. Options are shuffled within a gap, so the
                // two sides are compared as multisets.
                loaded.insert(r.variants[j][g]);
                written.insert(spaced(gap.options[static_cast<std::size_t>(j - 1)]));
                // Within a gap the letter A marks the right option, whose text must equal that
                // gap's key text.
                if (r.variantLetters[j][g] == 'A') {
                    EXPECT_EQ(r.variants[j][g], r.keyTexts[g]);
                }
            }
            EXPECT_EQ(loaded, written) << g;
        }
        break;
    }
    }
}

// Composes a source into a scratch test folder and loads it as the program does.
void expectRoundTrip(const fs::path& source, std::uint64_t seed) {
    ScratchFolder scratch;
    const fs::path testDir = scratch / "Base_M" / "set" / "test";
    Random random;
    // Composing and loading each get a pinned generator with its own seed, so a failing shuffle
    // can be repeated from the seed alone.
    random.pin(seed);
    const ComposeOutcome composed = composeTestFolder(source, testDir, random);
    ASSERT_TRUE(composed.ok) << composed.error;

    // The source is parsed a second time, apart from compose, to supply the expected values for
    // the loaded test.
    const SourceParse parsed = parseTestSource(readFile(source));
    ASSERT_TRUE(parsed.source);
    const TestSource& src = *parsed.source;

    TaskTable table;
    Random loadRandom;
    loadRandom.pin(seed + 1);
    const LoadResult load = LoadTestFile(testDir / "test.txt", InstallSettings(), table, loadRandom);
    // The result is the task count plus one, which leaves 0 for a refused file and 1 for a test
    // without tasks; nine tasks give 10.
    ASSERT_EQ(load.result, static_cast<int>(src.tasks.size()) + 1) << load.detail;
    EXPECT_EQ(table.title, src.title);
    for (std::size_t i = 0; i < src.tasks.size(); ++i)
        expectLoadedAsComposed(src.tasks[i], table[static_cast<int>(i) + 1],
                               source.filename().string() + " task " + std::to_string(i + 1));

    const TestSettingsRead settings = ReadTestSettings(testDir, load.taskCount(), InstallSettings());
    // A settings file should be found exactly when the source sets settings. Without one, the
    // values read must still equal those the parsed source carries.
    EXPECT_EQ(settings.fileRead, src.setsSettings);
    EXPECT_EQ(settings.stoppedAtLine, 0);
    EXPECT_EQ(settings.settings, src.settings);
}

} // namespace

TEST(ComposeRoundTrip, DemoSources) {
    const std::vector<fs::path> sources = demoSources();
    // Guards the loop below, which would pass without checking anything if the demo folder were
    // empty.
    ASSERT_GE(sources.size(), 4u);
    std::set<TaskFormat> formats;
    for (const fs::path& source : sources) {
        expectRoundTrip(source, 11);
        // expectRoundTrip returns nothing, so the source is parsed again here to collect its
        // formats.
        const SourceParse p = parseTestSource(readFile(source));
        ASSERT_TRUE(p.source) << source << ": " << p.error.message;
        for (const ComposedTask& t : p.source->tasks)
            formats.insert(t.format);
    }
    // Eight is the number of formats handled in expectLoadedAsComposed. A new format needs a
    // branch there, a demo task and a higher count here.
    EXPECT_EQ(formats.size(), 8u) << "the demo tests use every format between them";
}

TEST(ComposeRoundTrip, EveryFormatWithAllSettings) {
    // Each seed gives other shuffles for both composing and loading, so the checks do not depend
    // on one lucky order.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u})
        expectRoundTrip(kData / "every-format.txt", seed);
}

TEST(Compose, WritesAttachmentsAndPicturesUnderTheirTaskNumbers) {
    ScratchFolder scratch;
    Random random;
    const ComposeOutcome out = composeTestFolder(kData / "attachment-source.txt", scratch / "t", random);
    ASSERT_TRUE(out.ok) << out.error;
    // The text attachment's lines become its one line, joined by line breaks, in cp1251.
    EXPECT_EQ(readFile(scratch / "t" / "D1.txt"), "\xA4"
                                                  "Bold heading\xB6second line `a\r\n");
    // The picture belongs to the second task, hence P2, and must be copied byte for byte.
    EXPECT_EQ(readFile(scratch / "t" / "P2-1.bmp"), readFile(kData / "grid.bmp"));
    // Both spellings are checked because file names are case-sensitive on some systems.
    EXPECT_FALSE(fs::exists(scratch / "t" / "config.ini") || fs::exists(scratch / "t" / "Config.ini"));
}

TEST(Compose, APhotoAttachmentKeepsItsFormat) {
    ScratchFolder scratch;
    // Only the opening bytes are those of a JPEG and the rest is plain text, so this passes as
    // long as compose judges a photo by its start and does not decode it.
    const std::string jpeg = "\xFF\xD8\xFF\xE0 a photo";
    writeFile(scratch / "photo.JPG", jpeg);
    writeFile(scratch / "src.txt", "title: T\n[single]\nquestion: q\nright: a\nattachment: photo.JPG\n");
    Random random;
    const ComposeOutcome out = composeTestFolder(scratch / "src.txt", scratch / "t", random);
    ASSERT_TRUE(out.ok) << out.error;
    // The stored name takes the task number and a lower-case extension: photo.JPG becomes D1.jpg,
    // with its bytes unchanged.
    EXPECT_EQ(readFile(scratch / "t" / "D1.jpg"), jpeg);
}

TEST(Compose, ARefusedSourceWritesNothingAndKeepsTheFolder) {
    ScratchFolder scratch;
    const fs::path testDir = scratch / "t";
    // The folder already holds a test, so the cases can show that a refusal leaves it untouched
    // rather than merely creating nothing.
    writeFile(testDir / "test.txt", "previous");
    writeFile(testDir / "config.ini", "teacher's settings");
    const struct {
        const char* source;
        const char* fragment;
    } cases[] = {
        {"title: T\n[single]\nquestion: q\nright: a\nattachment: missing.txt\n", "src.txt:5: "},
        {"title: T\n[single]\nquestion: q\nright: a\nattachment: bad.bmp\n", "BMP"},
        {"title: T\n[single]\nquestion: q\nright: a\nattachment: bad.png\n", "PNG"},
        {"title: T\n[single]\nquestion: q\nright: a\nattachment: latin1.txt\n", "UTF-8"},
        {"title: T\n[single]\nquestion: q\nwrong: a\n", "src.txt:2: "},
    };
    // GIF bytes under .bmp and .png names contradict their extensions. In latin1.txt the byte E9
    // would begin a multi-byte UTF-8 sequence, but a line break follows it, so the text is not
    // valid UTF-8.
    writeFile(scratch / "bad.bmp", "GIF89a");
    writeFile(scratch / "bad.png", "GIF89a");
    writeFile(scratch / "latin1.txt", "caf\xE9\n");
    for (const auto& c : cases) {
        writeFile(scratch / "src.txt", c.source);
        Random random;
        const ComposeOutcome out = composeTestFolder(scratch / "src.txt", testDir, random);
        EXPECT_FALSE(out.ok) << c.source;
        EXPECT_NE(out.error.find(c.fragment), std::string::npos) << out.error;
        // Checked after every case, as all of them aim at the same folder and a single overwrite
        // would otherwise be blamed on a later source.
        EXPECT_EQ(readFile(testDir / "test.txt"), "previous");
    }
    // A source without settings leaves the teacher's config.ini as it is.
    writeFile(scratch / "src.txt", "title: T\n[single]\nquestion: q\nright: a\n");
    Random random;
    ASSERT_TRUE(composeTestFolder(scratch / "src.txt", testDir, random).ok);
    // The same folder is used again, this time with a source that is accepted: test.txt may be
    // replaced, config.ini may not.
    EXPECT_EQ(readFile(testDir / "config.ini"), "teacher's settings");
}

TEST(Compose, UsesTheInstallationOfTheTestBase) {
    // A test base whose installation uses its own check constants: compose writes for it, and
    // the program of that installation (but not a default one) accepts the file.
    ScratchFolder scratch;
    writeFile(scratch / "Decor" / "install.ini",
              "[install]\r\ncheckAddend=50\r\ncheckDigitFrom=1\r\ncheckDigitTo=7\r\n");
    // Compose receives only this path, so it has to find Decor/install.ini from it, beside the
    // base_m folder. The lower-case name must work as Base_M does in the other tests.
    const fs::path testDir = scratch / "base_m" / "Set" / "Test";
    Random random;
    ASSERT_TRUE(composeTestFolder(kData / "every-format.txt", testDir, random).ok);
    const InstallSettings own = ReadInstallSettings(scratch.path());
    // If install.ini were not read, both loads below would use default constants and the
    // comparison would show nothing.
    ASSERT_EQ(own.checkAddend, 50);
    TaskTable table;
    // The same file gives 10 (nine tasks plus one) with its own constants and 0, a refusal, with
    // the default ones.
    EXPECT_EQ(LoadTestFile(testDir / "test.txt", own, table, random).result, 10);
    EXPECT_EQ(LoadTestFile(testDir / "test.txt", InstallSettings(), table, random).result, 0);
    EXPECT_EQ(ReadTestSettings(testDir, 9, own).settings.password, 12345);
    Random inspectRandom;
    // inspect is not given the installation either and must find the same constants from the test
    // folder.
    const std::string json = inspectTestFolder(testDir, inspectRandom).json.dump();
    EXPECT_EQ(parseJsonObject(json)["result"].toInt(), 10);
}

TEST(Inspect, JsonHoldsEveryFieldInItsShape) {
    ScratchFolder scratch;
    Random random;
    ASSERT_TRUE(composeTestFolder(kData / "every-format.txt", scratch / "t", random).ok);
    Random inspectRandom;
    inspectRandom.pin(5);
    const CommandOutcome out = inspectTestFolder(scratch / "t", inspectRandom);
    EXPECT_FALSE(out.refused);
    const QJsonObject o = parseJsonObject(out.json.dump());
    // QJsonObject returns its keys sorted, so this list is alphabetical whatever order the tool
    // writes them in.
    EXPECT_EQ(o.keys(), (QStringList{"message", "result", "settings", "tasks", "title"}));
    EXPECT_EQ(o["result"].toInt(), 10);
    EXPECT_TRUE(o["message"].isNull());
    EXPECT_EQ(o["title"].toString(), QStringLiteral("Every format¶and a second title line"));

    const QJsonArray tasks = o["tasks"].toArray();
    ASSERT_EQ(tasks.size(), 9);
    const QStringList fields{
        "slot",          "format",         "question",   "itemCount",      "points",          "correctCount",
        "options",       "optionLetters",  "rightItems", "rightLetters",   "keyTexts",        "variants",
        "variantCounts", "variantLetters", "gapCount",   "gapOptionCount", "noExtraRightItem"};
    for (int i = 0; i < tasks.size(); ++i) {
        const QJsonObject t = tasks[i].toObject();
        // The equal size together with the contains checks means exactly these fields: an added
        // field fails here, a missing one in the loop.
        EXPECT_EQ(t.size(), fields.size());
        for (const QString& f : fields)
            EXPECT_TRUE(t.contains(f)) << f.toStdString();
        EXPECT_EQ(t["slot"].toInt(), i + 1);
        // The arrays keep their full length however few items a task has. Index 0 in the JSON is
        // slot 1 of the record, so the record's unused slot 0 does not appear.
        for (const char* f : {"options", "optionLetters", "rightItems", "rightLetters", "keyTexts"})
            EXPECT_EQ(t[f].toArray().size(), 13) << f;
        for (const char* f : {"variants", "variantLetters"}) {
            EXPECT_EQ(t[f].toArray().size(), 13);
            for (const QJsonValue& row : t[f].toArray())
                EXPECT_EQ(row.toArray().size(), 13);
        }
        EXPECT_EQ(t["variantCounts"].toArray().size(), 3);
    }
    // Letters as one-letter texts, a zero letter as "".
    const QJsonArray letters = tasks[0].toObject()["optionLetters"].toArray();
    QStringList firstThree;
    for (int j = 0; j < 3; ++j)
        firstThree << letters[j].toString();
    // Which option got which letter depends on the shuffle, so the letters are sorted before
    // comparing. The fourth slot is unused and shows how a zero letter is written.
    firstThree.sort();
    EXPECT_EQ(firstThree, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(letters[3].toString(), QString());
    // Direct-entry answers by [field][answer], decoded to UTF-8.
    const QJsonObject entry = tasks[3].toObject();
    // Indices are one less than the record's: [0][1] is the first field's second accepted answer.
    EXPECT_EQ(entry["variants"].toArray()[0].toArray()[1].toString(), QStringLiteral("м. Київ"));
    EXPECT_EQ(entry["variantCounts"].toArray()[0].toInt(), 2);
    // Completion options by [option][gap] with their letters.
    const QJsonObject completion = tasks[8].toObject();
    // The second index, 1, is the second gap, and j runs over its three options, sorted because
    // their order is shuffled. The right one is found separately in keyTexts.
    QStringList gap2;
    for (int j = 0; j < 3; ++j)
        gap2 << completion["variants"].toArray()[j].toArray()[1].toString();
    gap2.sort();
    EXPECT_EQ(gap2, (QStringList{"five six", "four", "three"}));
    EXPECT_EQ(completion["keyTexts"].toArray()[1].toString(), QStringLiteral("five six"));

    const QJsonObject s = o["settings"].toObject();
    // The exact count makes a setting added to the JSON fail here until this test covers it.
    EXPECT_EQ(s.keys().size(), 15);
    EXPECT_EQ(s["workMode"].toInt(), 3);
    EXPECT_EQ(s["password"].toInt(), 12345);
    // Weights and links are written at their full length of 60, not cut to the nine tasks of this
    // test.
    EXPECT_EQ(s["weights"].toArray().size(), 60);
    EXPECT_EQ(s["weights"].toArray()[1].toInt(), 4);
    EXPECT_EQ(s["links"].toArray().size(), 60);
    EXPECT_EQ(s["intervals"].toArray(), QJsonArray({QJsonArray{1, 4}, QJsonArray{5, 9}}));
    EXPECT_FALSE(s["showGrade"].toBool());
}

struct MalformedCase {
    const char* name;
    std::string bytes; // test.txt; "\x01missing" for no file at all
    // The result expected in the JSON: 0 for a refused file, 1 for one that loads with no tasks.
    int result;
    // Also decides the expected exit status: with a message the tool must exit with 1, without one
    // with 0.
    const char* message; // nullptr: none
};

TEST(Inspect, MalformedTestFilesGiveTheirMessageAndExitOne) {
    // A well-formed file to cut and damage.
    ComposedTask task;
    task.question = "q";
    task.options = {"a", "b"};
    task.correct = {1};
    Random random;
    const std::string good = composeTestFile("T", {task, task}, InstallSettings(), random).bytes;
    std::string badCheck = good;
    // The title T and its CRLF take bytes 0 to 2, so index 3 lies on the next line. Flipping the
    // lowest bit turns a digit into its neighbour, 4 into 5 or 9 into 8, so the line still looks
    // numeric and only the check can fail.
    badCheck[3] = static_cast<char>(badCheck[3] ^ 1); // a digit of the first check suffix

    // An empty file and a lone title are not refused: they load as tests with no tasks. Garbage
    // gives its length, 8, because it contains a zero byte at which a plain literal would end.
    const MalformedCase cases[] = {
        {"NoFile", "\x01missing", 0, "Нема даних"},
        {"Empty", "", 1, nullptr},
        {"TitleOnly", "Title\r\n", 1, nullptr},
        {"OldLayout", "Title\r\n1\r\n3\r\nq\r\n", 0, "Несумісний тест"},
        {"CheckFails", badCheck, 0, "Несумісний тест"},
        {"CutInsideARecord", good.substr(0, good.size() - 4), 0, "Несумісний тест"},
        {"BlankLineAfterRecords", good + "\r\n", 0, "Несумісний тест"},
        {"Garbage", std::string("\xFF\x00\x07\r\n\x05\x1A\x03", 8), 0, "Несумісний тест"},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const fs::path testDir = scratch / "t";
        // For the missing file nothing is written, so the test folder itself does not exist
        // either.
        if (c.bytes != "\x01missing") writeFile(testDir / "test.txt", c.bytes);
        const ToolRun run = runTool(scratch, {"inspect", testDir.string()});
        EXPECT_EQ(run.status, c.message ? 1 : 0) << run.err;
        // The JSON is expected on standard output even when the test is refused; the message then
        // appears both there and at the start of standard error.
        const QJsonObject o = parseJsonObject(run.out);
        EXPECT_EQ(o["result"].toInt(), c.result);
        if (c.message) {
            EXPECT_EQ(o["message"].toString(), QString::fromUtf8(c.message));
            EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
            EXPECT_TRUE(o["tasks"].toArray().isEmpty());
        } else {
            EXPECT_TRUE(o["message"].isNull());
            EXPECT_TRUE(run.err.empty()) << run.err;
        }
    }
}

TEST(Inspect, EveryCutOfATestFileIsRefusedOrLoadedWithoutCrashing) {
    ScratchFolder scratch;
    Random random;
    ASSERT_TRUE(composeTestFolder(kData / "every-format.txt", scratch / "t", random).ok);
    const std::string good = readFile(scratch / "t" / "test.txt");
    // Cuts run from the empty file upwards in steps of three bytes. Each is taken from the copy in
    // memory, because test.txt is overwritten on every turn.
    for (std::size_t cut = 0; cut < good.size(); cut += 3) {
        writeFile(scratch / "t" / "test.txt", good.substr(0, cut));
        Random r;
        const CommandOutcome out = inspectTestFolder(scratch / "t", r);
        const QJsonObject o = parseJsonObject(out.json.dump());
        // Some cuts may still load with fewer tasks, so no fixed result is expected, only that the
        // refused flag and a result of 0 go together.
        EXPECT_EQ(out.refused, o["result"].toInt() == 0) << cut;
        EXPECT_LE(o["tasks"].toArray().size(), 9) << cut;
    }
}

TEST(Inspect, TheSameSeedGivesTheSameOrder) {
    ScratchFolder scratch;
    const fs::path testDir = scratch / "t";
    ASSERT_EQ(runTool(scratch, {"compose", (kData / "every-format.txt").string(), testDir.string()}).status,
              0);
    const ToolRun a = runTool(scratch, {"inspect", testDir.string(), "--seed", "42"});
    // The option is given before the folder here and after it in the first run, so equal output
    // also shows that its position does not matter.
    const ToolRun b = runTool(scratch, {"inspect", "--seed", "42", testDir.string()});
    const ToolRun c = runTool(scratch, {"inspect", testDir.string(), "--seed", "43"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // Relies on seeds 42 and 43 giving different orders for this source; a change in how random
    // numbers are drawn could alter that.
    EXPECT_NE(a.out, c.out);
    EXPECT_EQ(parseJsonObject(a.out)["result"].toInt(), 10);
}

TEST(Compose, TheSameSeedWritesTheSameBytes) {
    ScratchFolder scratch;
    const std::string source = (kData / "every-format.txt").string();
    // Composing draws random numbers too, so without a fixed seed the two files need not be equal.
    ASSERT_EQ(runTool(scratch, {"compose", source, (scratch / "a").string(), "--seed", "9"}).status, 0);
    ASSERT_EQ(runTool(scratch, {"compose", source, (scratch / "b").string(), "--seed", "9"}).status, 0);
    EXPECT_EQ(readFile(scratch / "a" / "test.txt"), readFile(scratch / "b" / "test.txt"));
}

TEST(Tool, RefusalsExitOneWithTheMessageOnStandardError) {
    ScratchFolder scratch;
    writeFile(scratch / "bad.txt", "title: T\n\n[single]\nquestion: q\nright: a\nright: b\n");
    // Each case expects only the start of the message. Errors in a source begin with its path, and
    // errors in the command line with the name of the tool.
    const struct {
        std::vector<std::string> args;
        std::string errStart;
    } cases[] = {
        {{"compose", (scratch / "bad.txt").string(), (scratch / "t").string()},
         (scratch / "bad.txt").string() + ":3: "},
        {{"compose", (scratch / "none.txt").string(), (scratch / "t").string()},
         (scratch / "none.txt").string() + ": "},
        {{"compose", (scratch / "bad.txt").string()}, "znannia-tool compose: "},
        {{"inspect", (scratch / "t").string(), "--seed", "x"}, "znannia-tool inspect: --seed"},
        {{"inspect", (scratch / "t").string(), "--colour", "1"}, "znannia-tool inspect: "},
        {{"frobnicate"}, "znannia-tool: unknown command"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(scratch, c.args);
        EXPECT_EQ(run.status, 1) << c.args[0];
        EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
    }
    // Checked once after all cases: neither the refused composes nor the refused inspects may have
    // created the target folder.
    EXPECT_FALSE(fs::exists(scratch / "t"));
}
