/*
 * Computes item statistics from the stored runs of one test folder and prints them as a table or
 * as JSON. The command line names the folder; the test is loaded first, its runs are analysed
 * against it, and everything the output needs is gathered in one AnalyseReport. The two formatters
 * only read that report, so neither touches the folder. The error field must be checked before the
 * rest of the report is used. Results go to stdout, while errors and the runs left out go to
 * stderr.
 */
#include "AnalyseCommand.h"

#include "CommandLine.h"
#include "ResultToolSupport.h"
#include "SourceText.h"
#include "TextTable.h"

#include "platform/Cp1251.h"

#include <cmath>
#include <cstdio>

namespace znannia::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "analyse TESTDIR [--json]";
constexpr const char* kNoFigure = "—";

/// Figures in the JSON keep four decimals: enough for any table, short to read.
Json rounded(std::optional<double> value) {
    // A figure that could not be computed stays in the output as an empty Json value, so its key
    // is present and it cannot be mistaken for zero.
    if (!value) return Json();
    // For example 0.123456 becomes 1234.56, then 1235, then 0.1235.
    return Json(std::round(*value * 10000.0) / 10000.0);
}

// The table's counterpart of rounded(): two decimals, or a dash when there is no value.
std::string figure(std::optional<double> value) {
    return value ? decimalText(*value, 2) : std::string(kNoFigure);
}

std::string flagWords(const std::vector<ItemFlag>& flags) {
    std::string out;
    for (ItemFlag f : flags)
        out += (out.empty() ? "" : ", ") + std::string(itemFlagName(f));
    return out;
}

} // namespace

AnalyseReport analyseTestFolder(const fs::path& testFolder) {
    AnalyseReport report;
    Random random;
    random.pin(1); // the order options are served in does not matter here
    const LoadedTest test = loadTestFolder(testFolder, random);
    // This has to come before the table is dereferenced below; on failure the report carries
    // nothing but the error.
    if (!test.error.empty()) {
        report.error = test.error;
        return report;
    }
    report.title = test.table->title;
    // The stored runs are matched against the test as loaded now, so the table, settings and task
    // count all come from the same load.
    StoredRunsAnalysis stored =
        AnalyseStoredRuns(testFolder, *test.table, test.settings, test.load.taskCount());
    report.captions = std::move(stored.captions);
    report.analysis = std::move(stored.analysis);
    report.withoutTasks = stored.withoutTasks;
    report.leftOut = std::move(stored.leftOut);
    report.allRead = stored.allRead;
    return report;
}

Json analysisJson(const AnalyseReport& report) {
    const ItemAnalysis& a = report.analysis;
    Json out = Json::object();
    out.set("title", cpText(report.title));
    out.set("runs", a.runs);
    out.set("runsWithoutTasks", report.withoutTasks);
    Json leftOut = Json::array();
    for (const std::string& l : report.leftOut)
        leftOut.push(l);
    out.set("leftOut", std::move(leftOut));
    out.set("groups", a.groups == GroupRule::Extremes27 ? "extremes-27" : "halves");
    out.set("groupSize", a.groupSize);
    out.set("scores", "points gained per task as stored; teacher weights not applied");
    Json tasks = Json::array();
    for (const TaskFigures& f : a.tasks) {
        Json o = Json::object();
        o.set("task", f.task);
        o.set("format", static_cast<int>(f.format));
        o.set("maxPoints", f.maxPoints);
        o.set("meanPoints", rounded(f.meanPoints));
        o.set("facility", rounded(f.facility));
        o.set("discrimination", rounded(f.discrimination));
        o.set("pointBiserial", rounded(f.pointBiserial));
        // Only choice formats have options to count. The others get an empty value under the same
        // key and no "noChoice" at all.
        if (isChoiceFormat(f.format)) {
            Json options = Json::array();
            for (const OptionCount& c : f.options) {
                Json opt = Json::object();
                opt.set("text", readableText(c.option.text));
                opt.set("right", c.option.right);
                opt.set("chosen", c.chosen);
                // Written only when false, so a reader must take a missing key to mean that the
                // option is in the test.
                if (!c.option.inTest) opt.set("inTest", false);
                options.push(std::move(opt));
            }
            o.set("options", std::move(options));
            o.set("noChoice", f.noChoice);
        } else {
            o.set("options", Json());
        }
        Json flags = Json::array();
        for (ItemFlag flag : f.flags)
            flags.push(std::string(itemFlagCode(flag)));
        o.set("flags", std::move(flags));
        tasks.push(std::move(o));
    }
    out.set("tasks", std::move(tasks));
    Json test = Json::object();
    test.set("alpha", rounded(a.test.alpha));
    test.set("sem", rounded(a.test.sem));
    test.set("mean", rounded(a.test.mean));
    test.set("sd", rounded(a.test.sd));
    out.set("test", std::move(test));
    return out;
}

std::string analysisTable(const AnalyseReport& report) {
    const ItemAnalysis& a = report.analysis;
    std::string out = "Аналіз завдань тесту «" + readableText(report.title) + "»\n";
    out += "Запусків із даними завдань: " + std::to_string(a.runs) + ".";
    if (report.withoutTasks > 0)
        out += " Без даних завдань (Підказка, Залік): " + std::to_string(report.withoutTasks) + ".";
    if (!report.leftOut.empty()) out += " Не враховано: " + std::to_string(report.leftOut.size()) + ".";
    out += "\n";
    // With no runs there is nothing to average, so the text ends after the counts and no tables
    // are built.
    if (a.runs == 0) return out + kNoRunsToAnalyse + "\n";
    out += std::string(kItemScoresNote) + "\n";
    out += itemGroupsText(a) + "\n\n";

    // One flag per column, in the order of the headings below; the numeric columns have true.
    // Adding a column means changing this list, the headings and the rows together.
    TextTable table({true, false, true, true, true, true, true, false});
    table.add({"№", "Формат", "Бали", "Середнє", "Легкість", "Розрізнення", "Кор. з рештою", "Позначки"});
    for (const TaskFigures& f : a.tasks)
        table.add({std::to_string(f.task),
                   cp1251ToUtf8(report.captions[static_cast<std::size_t>(f.task - 1)]),
                   std::to_string(f.maxPoints), decimalText(f.meanPoints, 2), figure(f.facility),
                   figure(f.discrimination), figure(f.pointBiserial), flagWords(f.flags)});
    out += table.render();

    // Makes the heading appear once, before the first choice task, and not at all when the test
    // has none.
    bool anyChoice = false;
    for (const TaskFigures& f : a.tasks) {
        if (!isChoiceFormat(f.format)) continue;
        if (!anyChoice) out += "\nВибір варіантів (* — правильний за ключем):\n";
        anyChoice = true;
        out += std::to_string(f.task) + ". " +
               cp1251ToUtf8(report.captions[static_cast<std::size_t>(f.task - 1)]) + "\n";
        // Each task gets a table of its own, so column widths are not shared between tasks.
        TextTable options({false, false, true});
        for (const OptionCount& c : f.options)
            options.add({"   " + std::string(c.option.right ? "*" : " "),
                         readableText(c.option.text) + (c.option.inTest ? "" : " (немає в тесті)"),
                         std::to_string(c.chosen)});
        options.add({"    ", "(нічого не позначено)", std::to_string(f.noChoice)});
        out += options.render();
    }

    const TestFigures& t = a.test;
    out += "\nТест: середній результат " + decimalText(t.mean, 2) + " бала, стандартне відхилення " +
           decimalText(t.sd, 2) + ", альфа Кронбаха " + figure(t.alpha) +
           ", стандартна похибка вимірювання " + figure(t.sem) + ".\n";
    out += std::string(kItemFlagsNote) + "\n";
    return out;
}

int analyseCommand(const std::vector<std::string>& args) {
    std::vector<std::string> rest = args;
    // Taken out of the copy first, because the parser below is given no options and a single
    // positional argument.
    const bool json = takeFlag(rest, "--json");
    CommandLine cl = parseCommandLine(rest, {}, 1);
    if (!cl.error.empty()) return refuse("analyse", cl.error, kUsage);
    // Reading the first positional is valid only after the error check above. The argument is
    // taken as UTF-8.
    const AnalyseReport report = analyseTestFolder(fs::u8path(cl.positional[0]));
    if (!report.error.empty()) {
        std::fprintf(stderr, "%s\n", report.error.c_str());
        return 1;
    }
    const std::string text = json ? analysisJson(report).dump() : analysisTable(report);
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Kept off stdout so that JSON output can be parsed as it is.
    for (const std::string& l : report.leftOut)
        std::fprintf(stderr, "%s\n", l.c_str());
    // Runs that could not all be read still produce a report, but the exit code tells a script
    // that it is incomplete.
    return report.allRead ? 0 : 1;
}

} // namespace znannia::tool
