#include "MonitoringCommand.h"

#include "platform/Cp1251.h"
#include "results/ResultWriter.h"
#include "shell/Appearance.h"
#include "shell/MainModel.h"

namespace znannia {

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
    return out;
}

} // namespace znannia
