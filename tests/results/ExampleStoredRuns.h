#pragma once
// The worked example's runs as the program stores them: the interactive result files of its ten
// Control work runs (a101..a110, served in composed order or, for every second run, backwards)
// and of one earlier Hint run X500, written with the program's own writer.
#include "results/ItemAnalysisExample.h"

#include "platform/Cp1251.h"
#include "results/InteractiveResultFile.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace znannia::testsupport {

/// The file name of run r (0..9) without ".rez".
inline std::string exampleRunName(int r) {
    return "a" + std::to_string(101 + r);
}

/// The bytes of run r's interactive result file.
inline std::string exampleRunFile(int r) {
    const auto marks = [](const std::string& text) {
        std::vector<std::string> out;
        std::stringstream in(text);
        for (std::string part; std::getline(in, part, '|');)
            out.push_back(part);
        return out;
    };
    auto table = std::make_unique<TaskTable>();
    RunState run;
    run.mode = static_cast<std::int32_t>(WorkMode::ControlWork);
    run.taskCount = kExampleTasks;
    int total = 0;
    for (int p = 1; p <= kExampleTasks; ++p) {
        const int q = r % 2 == 0 ? p : kExampleTasks + 1 - p;
        const int t = q - 1;
        TaskRecord& task = (*table)[p];
        const auto i = static_cast<std::size_t>(p);
        task.servedOrder = q;
        task.question = utf8ToCp1251("Завдання ") + std::to_string(q);
        run.done[i] = true;
        const int gained = kExampleGained[r][t];
        total += gained;
        run.errorPoints[i] = kExampleOffered[t] - gained;
        if (q == 5) {
            task.format = TaskFormat::DirectEntry;
            task.itemCount = 1;
            task.options[1] = utf8ToCp1251("Місто");
            task.rightItems[1] = utf8ToCp1251(kExampleChoices[r][t]);
            continue;
        }
        task.format = q == 3 ? TaskFormat::MultipleChoiceCounted : TaskFormat::SingleChoice;
        const std::vector<std::string> marked = marks(kExampleChoices[r][t]);
        int k = 0;
        for (; k < 4 && kExampleOptions[t][k]; ++k) {
            task.options[static_cast<std::size_t>(k + 1)] = utf8ToCp1251(kExampleOptions[t][k]);
            const bool isMarked =
                std::find(marked.begin(), marked.end(), kExampleOptions[t][k]) != marked.end();
            run.answerCodes[i][static_cast<std::size_t>(k + 1)] = isMarked ? '1' : '0';
        }
        task.itemCount = k;
        run.wrongPicks[i] = run.errorPoints[i];
    }
    run.attemptedPoints = 6;
    run.errorTotal = 6 - total;
    run.tasksReached = kExampleTasks;
    run.elapsedSeconds = 754 + r;
    run.pupilName = utf8ToCp1251("Учень ") + std::to_string(r + 1);
    run.pupilClass = utf8ToCp1251("10-А");
    ResultState result;
    result.shownName = exampleRunName(r);
    result.date = "05.09.24";
    result.time = "08:" + std::string(r < 10 ? "0" : "") + std::to_string(r) + ":00";
    return encodeInteractiveFile(run, *table, result);
}

/// The bytes of the Hint run X500, which stores no tasks.
inline std::string exampleHintRunFile() {
    auto table = std::make_unique<TaskTable>();
    RunState run;
    run.mode = static_cast<std::int32_t>(WorkMode::Hint);
    run.taskCount = kExampleTasks;
    for (int p = 1; p <= kExampleTasks; ++p)
        run.done[static_cast<std::size_t>(p)] = true;
    run.attemptedPoints = 6;
    run.errorTotal = 2;
    run.tasksReached = kExampleTasks;
    run.elapsedSeconds = 65;
    run.pupilName = utf8ToCp1251("=Учень 11"); // a name a spreadsheet would take for a formula
    ResultState result;
    result.shownName = "X500";
    result.date = "04.09.24";
    result.time = "13:00:00";
    return encodeInteractiveFile(run, *table, result);
}

} // namespace znannia::testsupport
