// Loading a full test: 50 tasks of every format, written by the composer, read from disk as the
// program does when a test is opened (and again at every Credit attempt).
#include "config/InstallSettings.h"
#include "content/TestComposer.h"
#include "content/TestFile.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

using namespace znannia;

/// The task with its texts (written here in UTF-8) as the file's cp1251 bytes.
ComposedTask inCp1251(ComposedTask t) {
    // The task comes in by value, so the texts are rewritten in this copy and the caller's task
    // keeps its UTF-8. The cells, the raise codes and the palette are passed over: fiftyTasks
    // fills them with ASCII only, whose bytes are the same in cp1251. Other letters there would
    // need converting too.
    const auto convert = [](std::string& s) { s = utf8ToCp1251(s); };
    convert(t.question);
    convert(t.extraRightItem);
    convert(t.gappedText);
    for (auto& s : t.options)
        convert(s);
    for (auto& s : t.matches)
        convert(s);
    // Every answer field has its own list of accepted spellings, hence the nested loops.
    for (auto& field : t.accepted)
        for (auto& s : field)
            convert(s);
    for (auto& gap : t.gaps)
        for (auto& s : gap.options)
            convert(s);
    return t;
}

std::vector<ComposedTask> fiftyTasks() {
    const std::string question = "Яка з наведених речовин є оксидом? Оберіть одну правильну відповідь.";
    std::vector<ComposedTask> tasks;
    for (int i = 0; i < kMaxTasks; ++i) {
        ComposedTask t;
        // The remainder walks through the eight formats of the switch: 50 = 6 * 8 + 2, so two
        // formats come seven times and the other six come six times.
        t.format = static_cast<TaskFormat>(i % 8);
        t.question = question + " " + std::to_string(i + 1);
        switch (t.format) {
        case TaskFormat::SingleChoice:
        case TaskFormat::MultipleChoice:
        case TaskFormat::MultipleChoiceCounted:
            t.options = {"H2O", "NaCl", "CO2", "H2SO4", "NaOH", "CaO", "KCl"};
            // Options are numbered from 1: {3} is CO2, and {1, 3, 6} are H2O, CO2 and CaO.
            t.correct =
                t.format == TaskFormat::SingleChoice ? std::vector<int>{3} : std::vector<int>{1, 3, 6};
            break;
        case TaskFormat::DirectEntry:
            t.options = {"Формула", "Назва"};
            t.accepted = {{"H2O", "h2o"}, {"вода", "оксид гідрогену", "гідроген оксид"}};
            break;
        case TaskFormat::Sequence:
            t.options = {"перший", "другий", "третій", "четвертий", "п'ятий"};
            break;
        case TaskFormat::Matching:
            t.options = {"Fe", "Cu", "Ag", "Au"};
            // Pairs are made by position (Fe with "залізо"); the extra right item has no partner
            // on the left.
            t.matches = {"залізо", "мідь", "срібло", "золото"};
            t.extraRightItem = "свинець";
            break;
        case TaskFormat::Restoration:
            t.cells = "2H2 + O2 = 2H2O";
            t.raiseCodes = "0100010000001";
            t.restorationGaps = {{2, 'H', 0}, {7, 'O', 0}, {14, 'O', 0}};
            t.palette = "HOCN+=2";
            break;
        case TaskFormat::Completion:
            t.gappedText = "Вода \u2039 при 100 градусах і \u2039 при 0.";
            t.gaps = {{{"кипить", "замерзає", "тане", "горить"}, 1},
                      {{"замерзає", "кипить", "світиться", "тане"}, 1}};
            break;
        }
        tasks.push_back(inCp1251(t));
    }
    return tasks;
}

// Owns the folder on disk for as long as the object lives. The path depends on the process alone,
// so two objects alive at once would share it, and the first destructor would delete the other's
// file.
class TestFolder {
  public:
    TestFolder() : m_path(fs::temp_directory_path() / ("znannia-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(m_path);
        InstallSettings install;
        Random random;
        random.pin(1);
        const ComposeResult composed =
            composeTestFile(utf8ToCp1251("Хімія: оксиди"), fiftyTasks(), install, random);
        if (!composed.ok) throw std::runtime_error(composed.error);
        // The same contents stay in memory, for parsing without the disk and for the throughput
        // figure.
        bytes = composed.bytes;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a benchmark reads it.
        std::ofstream(m_path / "test.txt", std::ios::binary) << bytes;
    }
    ~TestFolder() { fs::remove_all(m_path); }
    fs::path file() const { return m_path / "test.txt"; }
    std::string bytes;

  private:
    fs::path m_path;
};

void LoadFiftyTasksFromDisk(benchmark::State& state) {
    const TestFolder folder;
    const InstallSettings install;
    Random random;
    // Allocated once, outside the timed loop; every iteration loads into the same table.
    const auto table = std::make_unique<TaskTable>();
    for (auto _ : state) {
        const LoadResult result = LoadTestFile(folder.file(), install, *table, random);
        // A full load returns one more than the number of tasks, 51 for 50; another value marks
        // the benchmark as failed.
        if (result.result != kMaxTasks + 1) state.SkipWithError("the test was not loaded");
        benchmark::DoNotOptimize(table.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * folder.bytes.size()));
}
BENCHMARK(LoadFiftyTasksFromDisk)->Unit(benchmark::kMicrosecond);

// The same bytes parsed from memory: set beside the benchmark above, it shows what reading the
// file adds.
void ParseFiftyTasks(benchmark::State& state) {
    const TestFolder folder;
    const InstallSettings install;
    Random random;
    const auto table = std::make_unique<TaskTable>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(loadTestBytes(folder.bytes, {}, install, *table, random));
    }
}
BENCHMARK(ParseFiftyTasks)->Unit(benchmark::kMicrosecond);

} // namespace
