/*
 * Decodes general result files and shows their runs as JSON, as CSV or as a spreadsheet.
 * readJournal turns a path into decoded files; journalJson or journalSheet then walks the runs and
 * asks a TestLookup for each run's test, because the grade depends on that test's scale. The
 * program folder worked out from a result file's path decides both the shift used to decode it and
 * the test base that is searched. Notes and errors go to the standard error stream, apart from the
 * data.
 */
#include "JournalCommand.h"

#include "AnswerWords.h"
#include "CommandLine.h"
#include "ExportCommand.h"
#include "ResultToolSupport.h"

#include "config/InstallSettings.h"
#include "config/TestSettingsFile.h"
#include "content/TestFile.h"
#include "content/TestPackage.h"
#include "platform/Cp1251.h"
#include "platform/DataFile.h"
#include "platform/FileLookup.h"
#include "results/Grading.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace znannia::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "journal FILE|REZULT [--csv] [--xlsx OUT]";
constexpr const char* kResultFolder = "REZULT";
constexpr const char* kResultPattern = "*.Db";

// These 13 titles must stay in the order in which journalSheet fills the fixed cells of a row; the
// task columns follow them.
const char* const kGradebookColumns[] = {
    "Файл",     "Учень",          "Клас", "Дата",  "Час",           "Режим",           "Оцінка",
    "Відсоток", "Витрачений час", "Тест", "Шкала", "Бали (зі 120)", "Файл результатів"};

/// The program folder of a general result file: the one holding its REZULT folder.
fs::path programFolderOf(const fs::path& file) {
    // The path is made absolute and normalised first, so that a bare file name or one with ".."
    // still has a real parent to compare. With /prog/REZULT/a.Db the result is /prog; with
    // /other/a.Db it is the current directory. The case of the folder name does not matter.
    const fs::path folder = fs::absolute(file).lexically_normal().parent_path();
    return sameNameIgnoringCase(folder.filename().string(), kResultFolder) ? folder.parent_path()
                                                                           : fs::current_path();
}

/// Finds tests by name in the test base of the program folder, once per name.
class TestLookup {
  public:
    // The returned reference stays valid while the lookup lives, because inserting into a std::map
    // does not move its other entries. A test that was not found is remembered too, so the test
    // base is not searched again for each of its runs.
    const JournalTest& find(const fs::path& programFolder, const std::string& testName) {
        // The program folder is part of the key, since two installations can hold different tests
        // under one name.
        const std::string key = programFolder.string() + "\n" + testName;
        auto it = m_tests.find(key);
        if (it != m_tests.end()) return it->second;
        JournalTest test;
        // The result file keeps the name in CP1251, while folder paths are built from UTF-8.
        const std::string name = cp1251ToUtf8(testName);
        // The first set with a test of this name that loads wins. A set without its test.txt, or
        // with one that is refused, is passed over and the search goes on.
        for (const std::string& set : ListTestSets(programFolder)) {
            const fs::path folder = testFolderPath(programFolder, set, name);
            if (!pathExists(folder / "test.txt")) continue;
            const InstallSettings install = ReadInstallSettings(programFolder);
            test.table = std::make_unique<TaskTable>();
            Random random;
            const LoadResult load =
                LoadTestFile(resolvePath(folder / "test.txt"), install, *test.table, random);
            // A refused load leaves a table behind while found stays false, so callers must check
            // found and not whether table is set.
            if (!load.accepted()) continue;
            test.found = true;
            test.taskCount = load.taskCount();
            // Replaces the default scale of 12, which stays in force for a test that is not found.
            test.gradingScale =
                ReadTestSettings(resolvePath(folder), test.taskCount, install).settings.gradingScale;
            break;
        }
        return m_tests.emplace(key, std::move(test)).first->second;
    }

  private:
    std::map<std::string, JournalTest> m_tests;
};

// The last argument tells gradeOfScore that nothing was answered correctly, which it takes from
// the percent and not from the score.
int gradeOf(const GeneralResultRun& r, int scale) {
    return gradeOfScore(r.score, scale, r.percentCorrect <= 0);
}

} // namespace

// Failure is told only through error, which must not be null; an empty result comes with a text in
// it.
std::vector<JournalFile> readJournal(const fs::path& fileOrFolder, std::string* error) {
    std::vector<fs::path> paths;
    const fs::path resolved = resolvePath(fileOrFolder);
    if (fs::is_directory(resolved)) {
        std::vector<std::string> names = listEntries(resolved, kResultPattern, EntryKind::Files);
        // Sorting makes the order of runs independent of how the directory lists its files.
        std::sort(names.begin(), names.end());
        for (const std::string& n : names)
            paths.push_back(resolved / n);
        if (paths.empty()) *error = fileOrFolder.string() + ": у теці немає файлів результатів (*.Db)";
    } else {
        paths.push_back(fileOrFolder);
    }
    std::vector<JournalFile> out;
    for (const fs::path& p : paths) {
        std::string why;
        const auto bytes = readFileBytes(resolvePath(p), &why, kMaxGeneralResultFileBytes);
        // One unreadable file gives up the whole folder: the files already decoded are dropped, so
        // a merged journal never silently lacks one.
        if (!bytes) {
            *error = "Ошибка доступа " + p.string() + ": " + why;
            return {};
        }
        // The shift is looked up for each file by its own path, since decoding needs the constant
        // of the installation it belongs to.
        out.push_back({p, decodeGeneralResultFile(*bytes, journalShiftFor(p))});
    }
    return out;
}

Json journalJson(const std::vector<JournalFile>& files) {
    TestLookup tests;
    Json runs = Json::array();
    bool complete = true;
    for (const JournalFile& f : files) {
        // One incomplete file makes the whole output incomplete, but the runs decoded from it are
        // still included below.
        complete = complete && f.decoded.complete;
        const fs::path program = programFolderOf(f.path);
        for (const GeneralResultRun& r : f.decoded.runs) {
            // For a test that is not found this gives scale 12 and found = false, so the grade is
            // still worked out and testFound tells the reader about it.
            const JournalTest& test = tests.find(program, r.testName);
            Json o = Json::object();
            o.set("resultFile", f.path.filename().string());
            o.set("fileName", cpText(r.fileName));
            o.set("institution", cpText(r.institution));
            o.set("password", cpText(r.password));
            o.set("elapsedSeconds", r.elapsedSeconds);
            o.set("time", cpText(r.time));
            o.set("mode", r.mode);
            o.set("shuffled", r.shuffled);
            o.set("marker", static_cast<int>(r.marker));
            o.set("pupilName", cpText(r.pupilName));
            o.set("pupilClass", cpText(r.pupilClass));
            o.set("date", cpText(r.date));
            o.set("testName", cpText(r.testName));
            o.set("percentCorrect", r.percentCorrect);
            o.set("score", r.score);
            o.set("grade", gradeOf(r, test.gradingScale));
            o.set("gradingScale", test.gradingScale);
            o.set("testFound", test.found);
            // This counts the percents recorded in the run, which can differ from the number of
            // tasks the test has now.
            o.set("taskCount", static_cast<int>(r.taskPercents.size()));
            Json percents = Json::array();
            for (std::int32_t p : r.taskPercents)
                percents.push(p);
            o.set("taskPercents", std::move(percents));
            Json answers = Json::array();
            for (const std::string& a : r.answers)
                answers.push(cpText(a));
            o.set("answers", std::move(answers));
            runs.push(std::move(o));
        }
    }
    Json out = Json::object();
    out.set("runs", std::move(runs));
    out.set("complete", complete);
    return out;
}

Sheet journalSheet(const std::vector<JournalFile>& files, std::vector<std::string>& notes) {
    TestLookup tests;
    // A first pass finds the run with the most tasks, so that the header and all rows get the same
    // width. Runs of 10 and 14 tasks give 13 + 2 * 14 = 41 columns.
    std::size_t taskColumns = 0;
    for (const JournalFile& f : files)
        for (const GeneralResultRun& r : f.decoded.runs)
            taskColumns = std::max(taskColumns, r.taskPercents.size());
    Sheet sheet;
    sheet.name = "Журнал";
    sheet.header.assign(std::begin(kGradebookColumns), std::end(kGradebookColumns));
    for (std::size_t t = 1; t <= taskColumns; ++t) {
        sheet.header.push_back(std::to_string(t) + ": %");
        sheet.header.push_back(std::to_string(t) + ": відповідь");
    }
    std::vector<std::string> missing;
    for (const JournalFile& f : files) {
        const fs::path program = programFolderOf(f.path);
        for (const GeneralResultRun& r : f.decoded.runs) {
            const JournalTest& test = tests.find(program, r.testName);
            const std::string testName = cp1251ToUtf8(r.testName);
            // Each missing name is noted once, however many runs use it. The comparison is by name
            // alone, so if it is missing from two program folders, only the first is mentioned.
            if (!test.found && std::find(missing.begin(), missing.end(), testName) == missing.end()) {
                missing.push_back(testName);
                notes.push_back("тест «" + testName + "» не знайдено в " +
                                (program / kTestBaseFolder).string() +
                                ": оцінки за 12-бальною шкалою, відповіді — як їх записано");
            }
            // The cells follow kGradebookColumns one by one. The mode is shown by name after
            // effectiveMode, whereas the JSON output keeps the recorded number.
            std::vector<SheetCell> row = {cp1251ToUtf8(r.fileName),
                                          cp1251ToUtf8(r.pupilName),
                                          cp1251ToUtf8(r.pupilClass),
                                          fourDigitYear(r.date),
                                          r.time,
                                          std::string(workModeName(effectiveMode(r.mode))),
                                          SheetCell::of(gradeOf(r, test.gradingScale)),
                                          SheetCell::of(r.percentCorrect),
                                          minutesAndSeconds(r.elapsedSeconds),
                                          testName,
                                          SheetCell::of(test.gradingScale),
                                          SheetCell::of(r.score),
                                          f.path.filename().string()};
            for (std::size_t t = 0; t < taskColumns; ++t) {
                // A run with fewer tasks than the widest one is padded with two empty cells per
                // task, which keeps later columns aligned.
                if (t >= r.taskPercents.size()) {
                    row.emplace_back();
                    row.emplace_back();
                    continue;
                }
                row.push_back(SheetCell::of(r.taskPercents[t]));
                // A run may hold fewer answers than percents; a missing one counts as empty text.
                // The conditional yields a temporary string, which the reference keeps alive until
                // the end of this pass.
                const std::string& answer = t < r.answers.size() ? r.answers[t] : std::string();
                // The test may have been shortened since the run, so the task must still exist in
                // it. Table slots start at 1, hence t + 1 below; otherwise the answer is shown as
                // recorded.
                const bool known = test.found && static_cast<int>(t) < test.taskCount;
                row.push_back(known ? answerRecordWords((*test.table)[static_cast<int>(t) + 1], answer)
                                    : cp1251ToUtf8(answer));
            }
            sheet.rows.push_back(std::move(row));
        }
    }
    return sheet;
}

int journalShiftFor(const fs::path& file) {
    return ReadInstallSettings(programFolderOf(file)).resultShift;
}

int journalCommand(const std::vector<std::string>& args) {
    std::vector<std::string> rest = args;
    const bool csv = takeFlag(rest, "--csv");
    CommandLine cl = parseCommandLine(rest, {"--xlsx"}, 1);
    if (!cl.error.empty()) return refuse("journal", cl.error, kUsage);
    std::string error;
    const std::vector<JournalFile> files = readJournal(fs::u8path(cl.positional[0]), &error);
    // A folder without result files ends here too, before any output file is written.
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const auto xlsx = cl.options.find("--xlsx");
    std::vector<std::string> notes;
    // If both are given, --xlsx wins and --csv has no effect.
    if (xlsx != cl.options.end()) {
        const Sheet sheet = journalSheet(files, notes);
        if (const FileOutcome w = writeSheetXlsx(sheet, fs::u8path(xlsx->second)); !w) {
            std::fprintf(stderr, "%s: %s\n", xlsx->second.c_str(), w.error.c_str());
            return 1;
        }
        std::printf("%s: %zu запусків\n", xlsx->second.c_str(), sheet.rows.size());
    } else {
        // Only journalSheet fills the notes; in the JSON output a missing test shows as testFound
        // = false.
        const std::string text = csv ? sheetCsv(journalSheet(files, notes)) : journalJson(files).dump();
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    // Notes go to the standard error stream, so redirected CSV or JSON holds nothing but data.
    for (const std::string& n : notes)
        std::fprintf(stderr, "%s\n", n.c_str());
    bool complete = true;
    // The runs of an incomplete file are already in the output by now. Each such file is named
    // with its decoding error, and the command returns 1 although something was written.
    for (const JournalFile& f : files)
        if (!f.decoded.complete) {
            std::fprintf(stderr, "%s: %s\n", f.path.string().c_str(), f.decoded.error.c_str());
            complete = false;
        }
    return complete ? 0 : 1;
}

} // namespace znannia::tool
