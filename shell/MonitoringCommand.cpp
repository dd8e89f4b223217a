#include "MonitoringCommand.h"

#include "content/TestFile.h"
#include "platform/Cp1251.h"
#include "results/ResultWriter.h"
#include "shell/Appearance.h"
#include "shell/MainModel.h"

namespace znannia {

bool resultUnderReview(const MainModel& model) {
    const std::string& entry = model.shell.chosenResultsEntry;
    return model.result.storedRunShown && !entry.empty() && entry != std::string(1, kMonitoringPending);
}

MonitoringOpening PrepareMonitoring(MainModel& model, bool allRuns) {
    Session& s = model.session;
    MonitoringOpening out;
    if (s.run.awaitingOk) {
        s.run.awaitingOk = false;
        s.run.okArmed = false;
        ShowOkButton(model, false);
    }
    std::string& reviewName = model.shell.chosenResultsEntry;
    if (allRuns) reviewName.clear();
    if (!s.package.testOpen()) {
        out.message = cp1251ToUtf8(monitoringOpenErrorText());
        return out;
    }
    // The results list: the runs whose interactive file is still in the test folder.
    std::vector<std::string> results;
    const ResultFileCount& files = model.menu.resultFiles;
    for (int i = 1; i <= files.count; ++i)
        results.push_back(utf8ToCp1251(files.prefixes[static_cast<std::size_t>(i)]));
    const std::filesystem::path folder = testFolderOf(s);
    const MonitoringRead read = ReadMonitoring(folder, s.tasks, s.settings, s.run.taskCount, results, allRuns,
                                               utf8ToCp1251(reviewName));
    if (read.status != MonitoringStatus::Read) {
        out.message = cp1251ToUtf8(monitoringOpenErrorText());
        return out;
    }
    out.show = true;
    out.charts.allRuns = allRuns;
    out.charts.data = read.data;
    out.charts.gradingScale = s.settings.gradingScale;
    out.charts.testName = QString::fromStdString(s.package.currentTestName);
    out.charts.runName = QString::fromStdString(reviewName);
    out.charts.printFolder = folder;
    if (allRuns) {
        // The stored runs are read over the test as it loads: the task table may hold a stored run
        // under review. The order the options are served in does not matter to the analysis.
        auto table = std::make_unique<TaskTable>();
        Random order;
        order.pin(1);
        const LoadResult load = LoadTestFile(folder / "test.txt", s.install, *table, order);
        if (load.accepted())
            out.charts.items = AnalyseStoredRuns(folder, *table, s.settings, load.taskCount());
        else
            out.charts.itemsError =
                QStringLiteral("Завдань тесту не вдалося прочитати: %1.")
                    .arg(QString::fromStdString(cp1251ToUtf8(loadMessageText(load.message))));
    }
    return out;
}

} // namespace znannia
