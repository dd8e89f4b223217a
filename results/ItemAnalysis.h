#pragma once
// Item analysis of a test from its stored runs: which tasks worked. Per task its facility (the
// share of the points on offer that the pupils gained), its discrimination (how much better the
// strongest pupils did on it than the weakest), its point-biserial correlation with the rest of
// the test and, for choice tasks, how often each option was chosen; for the whole test the mean,
// the standard deviation, Cronbach's alpha (KR-20 for tasks of one point) and the standard error
// of measurement. Task scores are the points gained as stored, without the teacher's weights.
//
// The figures are plain numbers for any window or tool to show: AnalyseItems takes the scores,
// itemAnalysisInput gathers them from the stored runs of a test.
#include "content/TaskTable.h"
#include "results/StoredRuns.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

/// Thresholds of the flags.
inline constexpr double kTooEasyFacility = 0.9;   // facility above it: too easy
inline constexpr double kTooHardFacility = 0.2;   // facility below it: too hard
inline constexpr double kWeakPointBiserial = 0.2; // point-biserial below it: weak
/// From this many runs the groups are the upper and lower 27 % by total; below it the halves.
inline constexpr int kExtremeGroupsFrom = 20;
inline constexpr int kExtremeGroupPercent = 27;

/// One option of a choice task, by its text (cp1251).
struct ItemOption {
    std::string text;
    bool right = false;
    bool inTest = true; // false for a text a stored run served that the test no longer has
};

/// A composed task as the analysis sees it.
struct ItemTask {
    TaskFormat format = TaskFormat::SingleChoice;
    std::vector<ItemOption> options; // choice tasks only
};

/// One run: per task (0..N-1) the points gained and offered, and for choice tasks the indices of
/// the options chosen (into ItemTask::options).
struct ItemRun {
    std::vector<int> gained;
    std::vector<int> offered;
    std::vector<std::vector<int>> chosen;
};

struct ItemAnalysisInput {
    std::vector<ItemTask> tasks;
    std::vector<ItemRun> runs;
};

/// How the upper and lower groups of the discrimination were formed.
enum class GroupRule {
    Extremes27, // the upper and lower 27 % by total (20 runs or more)
    Halves,     // the upper and lower half, the middle run left out when the count is odd
};

enum class ItemFlag { TooEasy, TooHard, WrongKey, Weak };

/// Whether a task format offers options to choose from.
bool isChoiceFormat(TaskFormat format);

struct OptionCount {
    ItemOption option;
    int chosen = 0; // runs that marked it
};

struct TaskFigures {
    int task = 0; // composed number, from 1
    TaskFormat format = TaskFormat::SingleChoice;
    double meanPoints = 0;                // points gained, averaged over the runs
    int maxPoints = 0;                    // the most points any run was offered
    std::optional<double> facility;       // 0..1; none when no points were offered
    std::optional<double> discrimination; // −1..1; none without groups
    std::optional<double> pointBiserial;  // none when every run scored the task alike
    std::vector<OptionCount> options;     // choice tasks; right options first
    int noChoice = 0;                     // choice tasks: runs that marked nothing
    std::vector<ItemFlag> flags;
};

struct TestFigures {
    double mean = 0;             // total points gained per run
    double sd = 0;               // population standard deviation of the totals
    std::optional<double> alpha; // none with fewer than two tasks or totals all alike
    std::optional<double> sem;   // sd · √(1 − alpha)
};

struct ItemAnalysis {
    int runs = 0;
    GroupRule groups = GroupRule::Halves;
    int groupSize = 0; // runs in each of the upper and lower groups
    std::vector<TaskFigures> tasks;
    TestFigures test;
};

/// The figures of every task and of the test. Runs with equal totals keep their input order when
/// the groups are formed.
ItemAnalysis AnalyseItems(const ItemAnalysisInput& input);

/// What the stored runs of a test give the analysis: the runs that stored their tasks for a test
/// of the same task count, in the order given; the others are counted or named as left out.
struct ItemAnalysisSource {
    ItemAnalysisInput input;
    int withoutTasks = 0;             // Hint and Credit runs: no task data
    std::vector<std::string> leftOut; // UTF-8: "name: reason" for damaged or foreign runs
};

/// Gathers the input from stored runs over the loaded test (`table`, `taskCount` tasks): choice
/// options are counted by text, right options (the test's keys) first.
ItemAnalysisSource itemAnalysisInput(const std::vector<StoredRun>& runs, const TaskTable& table,
                                     int taskCount);

/// The analysis of a test folder's stored runs, as the program's monitoring window and the tool
/// show it.
struct StoredRunsAnalysis {
    ItemAnalysis analysis;
    std::vector<std::string> captions; // cp1251 format caption of each composed task
    int withoutTasks = 0;              // Hint and Credit runs: no task data
    std::vector<std::string> leftOut;  // UTF-8: "name: reason"
    bool allRead = true;               // false when a stored run could not be read whole
};

/// Reads every stored run of the folder over the loaded test (ReadStoredRuns), gathers them
/// (itemAnalysisInput) and analyses them (AnalyseItems).
StoredRunsAnalysis AnalyseStoredRuns(const std::filesystem::path& testFolder, const TaskTable& table,
                                     const TestSettings& settings, int taskCount);

/// How the groups of the discrimination were formed, in a sentence (UTF-8): "Групи для
/// розрізнення: ...".
std::string itemGroupsText(const ItemAnalysis& analysis);

/// The note that the scores are the points as stored (UTF-8).
inline constexpr const char* kItemScoresNote =
    "Бали — набрані бали кожного завдання, як їх записано; ваги вчителя не враховано.";

/// What the flags mean (UTF-8).
inline constexpr const char* kItemFlagsNote =
    "Позначки: надто легке — легкість понад 0,9; надто складне — легкість менше 0,2; хибний ключ? — "
    "розрізнення від'ємне; слабке — кореляція з рештою тесту менше 0,2.";

/// What there is to say when the test has no stored run with task data (UTF-8).
inline constexpr const char* kNoRunsToAnalyse =
    "Аналізувати нічого: тест ще не має збережених запусків із даними завдань.";

/// The stable code of a flag for machine-readable output ("too-easy", "too-hard", "wrong-key",
/// "weak").
std::string_view itemFlagCode(ItemFlag flag);

/// The flag in words (UTF-8, for drawing): "надто легке", "надто складне", "хибний ключ?",
/// "слабке".
std::string_view itemFlagName(ItemFlag flag);

} // namespace znannia
