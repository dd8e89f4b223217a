/*
 * Loads a test folder, reads its monitoring data against the test's table, settings and result
 * files, and builds one JSON object from it. monitorTestFolder puts a failure into the outcome
 * instead of printing it and leaves json null then, so printOutcome writes just the error. The
 * load has to come first, because the read takes its table, settings and task count.
 */
#include "MonitorCommand.h"

#include "CommandLine.h"
#include "ResultToolSupport.h"

#include "content/TestPackage.h"
#include "platform/Cp1251.h"
#include "results/MonitoringData.h"

#include <cstdio>

namespace znannia::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "monitor TESTDIR [--seed N]";

} // namespace

CommandOutcome monitorTestFolder(const fs::path& testFolder, Random& random) {
    CommandOutcome out;
    const LoadedTest test = loadTestFolder(testFolder, random);
    if (!test.error.empty()) {
        out.refused = true;
        out.error = test.error;
        return out;
    }
    const ResultFileCount files = CountResultFiles(testFolder);
    // Entry 0 of prefixes is skipped: with a count of 3, entries 1 to 3 are copied, so prefixes
    // must hold at least count + 1 entries.
    const std::vector<std::string> resultsList(files.prefixes.begin() + 1,
                                               files.prefixes.begin() + 1 + files.count);
    const MonitoringRead read =
        ReadMonitoring(testFolder, *test.table, test.settings, test.load.taskCount(), resultsList, true, "");
    // Only this status refuses the command; with another one the data is still written, and its
    // complete flag goes out with it.
    if (read.status == MonitoringStatus::CannotOpen) {
        out.refused = true;
        out.error = cp1251ToUtf8(monitoringOpenErrorText());
        return out;
    }
    const MonitoringData& data = read.data;
    out.json = Json::object();
    Json runs = Json::array();
    for (const MonitoringRow& row : data.runs) {
        Json o = Json::object();
        o.set("name", cpText(row.fileName));
        o.set("pupil", cpText(row.pupilName));
        o.set("grade", row.grade);
        runs.push(std::move(o));
    }
    out.json.set("runs", std::move(runs));
    Json averages = Json::array();
    for (int percent : data.taskResults)
        averages.push(percent);
    out.json.set("taskAverages", std::move(averages));
    Json bands = Json::object();
    for (int level = 0; level < kGradeLevels; ++level)
        bands.set(cp1251ToUtf8(gradeLevelName(static_cast<GradeLevel>(level))),
                  data.bands[static_cast<std::size_t>(level)]);
    out.json.set("bands", std::move(bands));
    out.json.set("averageGrade", data.averageGrade);
    out.json.set("complete", data.complete);
    return out;
}

int monitorCommand(const std::vector<std::string>& args) {
    CommandLine cl = parseCommandLine(args, {"--seed"}, 1);
    const std::optional<std::uint64_t> seed = cl.seed();
    // Checked after seed(), so one test covers what either step left in cl.error, and before
    // positional[0] is read.
    if (!cl.error.empty()) return refuse("monitor", cl.error, kUsage);
    Random random;
    if (seed) random.pin(*seed);
    const CommandOutcome outcome = monitorTestFolder(fs::u8path(cl.positional[0]), random);
    return printOutcome(outcome);
}

} // namespace znannia::tool
