/*
 * Rebuilds a stored run on top of its freshly loaded test and reports it as one JSON object. The
 * test comes first: its tasks, settings and install data are copied into a Session, and
 * ReadResultFile then fills that session and a ResultState from the stored file. The stored values
 * are written to the JSON before the score, grade and percentages are recomputed from the same
 * session. A test that does not load or a run that cannot be opened gives a refusal without JSON,
 * while a damaged run gives both.
 */
#include "ReviewCommand.h"

#include "CommandLine.h"
#include "ResultToolSupport.h"

#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "results/Grading.h"
#include "results/ResultWriter.h"
#include "run/ModeRules.h"
#include "run/Session.h"

#include <cstdio>

namespace znannia::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "review TESTDIR NAME [--seed N]";

// Copies elements 1 to `count`; element 0 is left out because these lists count from one. A count
// of 0 gives an empty array, and the caller must keep `count` within the array.
template <class Array> Json texts(const Array& a, int count) {
    Json out = Json::array();
    for (int i = 1; i <= count; ++i)
        out.push(cpText(a[static_cast<std::size_t>(i)]));
    return out;
}

// Joins two records that share the slot number: the task from `s.tasks` and what the pupil did
// with it from the arrays of `s.run`.
Json describeSlot(const Session& s, int slot) {
    const TaskRecord& task = s.tasks[slot];
    const RunState& run = s.run;
    const auto i = static_cast<std::size_t>(slot);
    // The clamped count bounds the loops, while `itemCount` is reported below as stored. A count
    // above kTextSlots therefore stays visible in the output without driving an index past that
    // limit.
    const int n = std::clamp(task.itemCount, 0, kTextSlots);
    Json o = Json::object();
    o.set("slot", slot);
    o.set("format", static_cast<int>(task.format));
    o.set("question", cpText(task.question));
    o.set("wrongPicks", run.wrongPicks[i]);
    o.set("errorPoints", run.errorPoints[i]);
    o.set("answerRecord", cpText(task.answerRecord));
    o.set("itemCount", task.itemCount);
    o.set("countedPoints", run.countedPoints[i]);
    Json codes = Json::array();
    for (int k = 1; k <= n; ++k)
        codes.push(static_cast<int>(run.answerCodes[i][static_cast<std::size_t>(k)]));
    o.set("answerCodes", std::move(codes));
    o.set("options", texts(task.options, n));
    // A task can have more gaps than options, so the longer of the two counts decides: 4 items and
    // 6 gaps list 6 right items.
    o.set("rightItems", texts(task.rightItems, std::max(n, std::clamp(task.gapCount, 0, kTextSlots))));
    o.set("keyTexts", texts(task.keyTexts, 1));
    o.set("gapCount", task.gapCount);
    o.set("noExtraRightItem", task.noExtraRightItem);
    return o;
}

// Draws on both results of the read: the RunState in the session and the separate ResultState, so
// it is meaningful only after ReadResultFile has run.
Json describeHeader(const Session& s, const ResultState& result) {
    const RunState& run = s.run;
    Json o = Json::object();
    o.set("resultName", cpText(result.shownName));
    o.set("mode", run.mode);
    o.set("taskCount", run.taskCount);
    o.set("tasksReached", result.storedReached);
    Json done = Json::array();
    for (int p = 1; p <= run.taskCount; ++p)
        done.push(run.done[static_cast<std::size_t>(p)]);
    o.set("done", std::move(done));
    o.set("attemptedPoints", run.attemptedPoints);
    o.set("creditAttempt", run.creditAttempt);
    o.set("creditBest", run.creditBest);
    o.set("errorTotal", run.errorTotal);
    o.set("elapsedSeconds", run.elapsedSeconds);
    o.set("sorting", result.shuffled);
    o.set("pupilName", cpText(run.pupilName));
    o.set("pupilClass", cpText(run.pupilClass));
    o.set("date", cpText(result.date));
    o.set("time", cpText(result.time));
    return o;
}

// Drops one extension at most: "Ivan.REZ" becomes "Ivan" and "a.rez.rez" becomes "a.rez". The size
// test is strict, so a name that is nothing but ".rez" stays as it is.
std::string withoutRezExtension(std::string name) {
    constexpr std::string_view kExtension = ".rez";
    if (name.size() > kExtension.size() &&
        sameNameIgnoringCase(std::string_view(name).substr(name.size() - kExtension.size()), kExtension))
        name.resize(name.size() - kExtension.size());
    return name;
}

} // namespace

CommandOutcome reviewStoredRun(const fs::path& testFolder, const std::string& name, Random& random) {
    CommandOutcome out;
    LoadedTest test = loadTestFolder(testFolder, random);
    if (!test.error.empty()) {
        out.refused = true;
        out.error = test.error;
        return out;
    }
    auto s = std::make_unique<Session>();
    s->install = test.install;
    s->tasks = *test.table;
    s->settings = test.settings;
    s->package.currentFolder = testFolder.string() + "/";
    ResultState result;
    // The name arrives as UTF-8 and is passed on in cp1251, without its extension. The session
    // must already hold the test and its folder here.
    const StoredRunRead read = ReadResultFile(*s, result, utf8ToCp1251(withoutRezExtension(name)));
    // Only a run that cannot be opened ends the command here; a damaged one goes on, so that what
    // was read can still be printed.
    if (read.status == StoredRunStatus::CannotOpen) {
        out.refused = true;
        out.error = cp1251ToUtf8(storedRunMessage(read));
        return out;
    }

    // The header is described before creditBest can be replaced further down, so it shows the
    // value the read left there.
    out.json = Json::object();
    out.json.set("header", describeHeader(*s, result));
    Json served = Json::array();
    for (int p = 1; p <= s->run.taskCount; ++p)
        served.push(s->tasks[p].servedOrder);
    out.json.set("servedOrder", std::move(served));
    Json slots = Json::array();
    for (int t = 1; t <= s->run.taskCount; ++t)
        slots.push(describeSlot(*s, t));
    out.json.set("slots", std::move(slots));

    // As the redisplay of a stored run grades it.
    if (!modeRules(s->run.workMode()).wrongEndsAttempt) s->run.creditBest = 1;
    // The figures are computed after the creditBest adjustment and must stay below it, or they
    // would be worked out from a different session state than the one redisplayed.
    out.json.set("score120", ComputeScore120(s->run, s->tasks, s->settings, ScoreIndexing::Review));
    out.json.set("grade", ComputeGrade(s->run, s->settings));
    out.json.set("gradeShown", GradeShown(s->run, s->settings));
    out.json.set("percentCorrect", PercentCorrect(s->run));
    Json percents = Json::array();
    for (int t = 1; t <= s->run.taskCount; ++t)
        percents.push(TaskPercent(s->run, s->tasks, t));
    out.json.set("taskPercent", std::move(percents));

    // The JSON built so far is kept beside the refusal, so the caller gets the readable part, the
    // message and the detail of the damage.
    if (read.status == StoredRunStatus::Damaged) {
        out.refused = true;
        out.error = cp1251ToUtf8(storedRunMessage(read)) + " (" + read.detail + ")";
    }
    return out;
}

// cl.error is tested after cl.seed(), so a complaint recorded while reading the seed is reported
// too. The positional arguments are touched only once that test has passed.
int reviewCommand(const std::vector<std::string>& args) {
    CommandLine cl = parseCommandLine(args, {"--seed"}, 2);
    const std::optional<std::uint64_t> seed = cl.seed();
    if (!cl.error.empty()) return refuse("review", cl.error, kUsage);
    Random random;
    // Pinning has to come before the test is loaded, since loading draws on this generator.
    if (seed) random.pin(*seed);
    const CommandOutcome outcome = reviewStoredRun(fs::u8path(cl.positional[0]), cl.positional[1], random);
    return printOutcome(outcome);
}

} // namespace znannia::tool
