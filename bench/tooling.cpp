// znannia-tool as a teacher meets it on a full school year: the item analysis of a test of 50
// tasks with 1000 stored runs (reading every interactive result file of the folder included), and
// the import of a question bank of 2000 GIFT questions into its tests (written to disk).
#include "tools/AnalyseCommand.h"
#include "tools/ImportCommand.h"

#include "content/TestComposer.h"
#include "platform/DataFile.h"
#include "results/InteractiveResultFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace znannia;
namespace fs = std::filesystem;

namespace {

constexpr int kTasks = 50;
constexpr int kRuns = 1000;
constexpr int kOptions = 7;

/// A test folder of 50 single-choice tasks and 1000 stored Control work runs, made once.
const fs::path& analysedFolder() {
    // Built by the first call and kept in a static, so when the library calls the benchmark again
    // to settle its iteration count, the 1000 files are not written anew.
    static const fs::path folder = [] {
        const fs::path f =
            fs::temp_directory_path() / ("znannia-bench-analyse-" + std::to_string(::getpid()));
        fs::remove_all(f);
        fs::create_directories(f);
        std::vector<ComposedTask> tasks(kTasks);
        for (int t = 0; t < kTasks; ++t) {
            tasks[static_cast<std::size_t>(t)].question =
                "Question " + std::to_string(t + 1) + std::string(120, 'q');
            for (int k = 0; k < kOptions; ++k)
                tasks[static_cast<std::size_t>(t)].options.push_back("Option " + std::to_string(k + 1) +
                                                                     std::string(40, 'o'));
            // The first option is right in every task; the scoring of the runs below relies on it.
            tasks[static_cast<std::size_t>(t)].correct = {1};
        }
        Random random;
        random.pin(1);
        const ComposeResult composed = composeTestFile("Bench", tasks, InstallSettings(), random);
        replaceFileAtomically(f / "test.txt", composed.bytes);

        // One table serves all the runs: the loop sets the same texts again each time, and only
        // the marks, which go into the run, differ.
        auto table = std::make_unique<TaskTable>();
        for (int r = 0; r < kRuns; ++r) {
            RunState run;
            run.mode = static_cast<std::int32_t>(WorkMode::ControlWork);
            run.taskCount = kTasks;
            // One point a task, in step with the error of 0 or 1 given to each task below.
            run.attemptedPoints = kTasks;
            for (int p = 1; p <= kTasks; ++p) {
                // The table and the arrays of the run are used from 1, the vector of tasks from 0,
                // hence the i - 1 and k - 1.
                const auto i = static_cast<std::size_t>(p);
                TaskRecord& task = (*table)[p];
                task.servedOrder = p;
                task.format = TaskFormat::SingleChoice;
                task.question = tasks[i - 1].question;
                task.itemCount = kOptions;
                // One option is marked per task. With marked = 3 the codes from 1 to 7 read
                // 0010000, and the task costs one error point and one wrong pick; with marked = 1
                // they read 1000000 and it costs nothing.
                const int marked = random.uniform(1, kOptions);
                for (int k = 1; k <= kOptions; ++k) {
                    task.options[static_cast<std::size_t>(k)] =
                        tasks[i - 1].options[static_cast<std::size_t>(k - 1)];
                    run.answerCodes[i][static_cast<std::size_t>(k)] = k == marked ? '1' : '0';
                }
                run.done[i] = true;
                run.errorPoints[i] = marked == 1 ? 0 : 1;
                run.wrongPicks[i] = run.errorPoints[i];
                run.errorTotal += run.errorPoints[i];
            }
            ResultState result;
            // Shown names run from k100 to k998 and then repeat: r = 899 gives k100 again. The
            // file names below use 10000 + r, from k10000 to k10999, so no run overwrites another.
            result.shownName = "k" + std::to_string(100 + r % 899);
            result.date = "05.09.24";
            result.time = "08:03:01";
            replaceFileAtomically(f / ("k" + std::to_string(10000 + r) + ".rez"),
                                  encodeInteractiveFile(run, *table, result));
        }
        return f;
    }();
    return folder;
}

void AnalyseThousandRuns(benchmark::State& state) {
    // Fetched before the loop, so that making the folder is not timed.
    const fs::path& folder = analysedFolder();
    for (auto _ : state) {
        const tool::AnalyseReport report = tool::analyseTestFolder(folder);
        // Laying out the table is part of the measured time, as is reading the folder.
        benchmark::DoNotOptimize(tool::analysisTable(report));
        if (report.analysis.runs != kRuns) state.SkipWithError("not every run was analysed");
    }
}
BENCHMARK(AnalyseThousandRuns)->Unit(benchmark::kMillisecond);

/// A GIFT bank of 2000 questions in 10 categories, every type the import maps, some with HTML.
std::string giftBank() {
    std::string bank = "// bank for the import benchmark\n\n";
    for (int q = 0; q < 2000; ++q) {
        // A category line opens each block of 200 questions: q = 0 gives number 1 and q = 1800
        // gives number 10.
        if (q % 200 == 0)
            bank += "$CATEGORY: $course$/top/Предмет/Тема " + std::to_string(q / 200 + 1) + "\n\n";
        const std::string n = std::to_string(q + 1);
        bank += "::Питання " + n + ":: ";
        // Six kinds in turn; 2000 = 333 * 6 + 2, so the first two come 334 times and the others
        // 333 times.
        switch (q % 6) {
        case 0:
            // In GIFT "=" opens the right answer, "~" a wrong one, and "#" the feedback to the
            // answer before it.
            bank += "[html]<p>Яке місто є <b>столицею</b> країни " + n +
                    "?</p> {=Київ ~Львів ~Одеса ~Харків#Ні}\n\n";
            break;
        case 1:
            bank += "Вода кипить за 100 °C на рівні моря (" + n + "). {T}\n\n";
            break;
        case 2:
            // Only right answers and no "~" make this a short-answer question with two accepted
            // spellings.
            bank += "Назвіть річку " + n + ". {=Дніпро =р. Дніпро}\n\n";
            break;
        case 3:
            bank += "Установіть відповідність " + n +
                    ". {=H[2]O -> вода =NaCl -> сіль =CO[2] -> вуглекислий газ}\n\n";
            break;
        case 4:
            // The answers stand inside the sentence, which goes on after the brace: a missing-word
            // question.
            bank += "Київ стоїть на {~Дністрі =Дніпрі ~Десні}, питання " + n + ".\n\n";
            break;
        default:
            // No answer has "=": the weights make it a question with several right answers. 2 and
            // 3 bring 50 % each, 100 % together, and either wrong number takes away 100 %.
            bank += "Які числа прості (" + n + ")? {~%50%2 ~%50%3 ~%-100%4 ~%-100%9}\n\n";
            break;
        }
    }
    return bank;
}

void ImportGiftBank(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("znannia-bench-import-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The bank is generated and written before the loop; only its import is timed.
    replaceFileAtomically(folder / "bank.gift", giftBank());
    tool::ImportOptions options;
    // Every iteration imports into the same "set" folder, so from the second one on the tests of
    // the previous import are already there.
    options.force = true;
    for (auto _ : state) {
        const tool::ImportReport report = tool::importBank(folder / "bank.gift", folder / "set", options);
        // The 2000 repeats the loop bound in giftBank; the two must change together.
        if (report.tasks != 2000 || !report.errors.empty())
            state.SkipWithError("the bank was not imported whole");
    }
    fs::remove_all(folder);
}
BENCHMARK(ImportGiftBank)->Unit(benchmark::kMillisecond);

} // namespace
