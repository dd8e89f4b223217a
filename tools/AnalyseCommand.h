#pragma once
// znannia-tool analyse TESTDIR [--json]: item analysis of a test from its stored runs — per task
// facility, discrimination, point-biserial correlation and the options chosen, for the test alpha,
// the standard error of measurement, mean and standard deviation — as a table for the terminal or
// as JSON. The figures come from results/ItemAnalysis, which the program's windows share.
#include "Json.h"

#include "results/ItemAnalysis.h"

#include <filesystem>
#include <string>
#include <vector>

namespace znannia::tool {

/// What the analysis of one test folder found.
struct AnalyseReport {
    std::string error;                 // UTF-8: why the test cannot be analysed; empty when it was
    std::string title;                 // cp1251
    std::vector<std::string> captions; // cp1251 format caption of each task
    ItemAnalysis analysis;
    int withoutTasks = 0;
    std::vector<std::string> leftOut; // UTF-8, "name: reason"
    bool allRead = true;              // false when a stored run could not be read whole
};

/// Loads the test in the folder and analyses its stored runs.
AnalyseReport analyseTestFolder(const std::filesystem::path& testFolder);

/// The JSON: runs, runsWithoutTasks, leftOut, groups, groupSize, scores, tasks, test.
Json analysisJson(const AnalyseReport& report);

/// The table a teacher reads (UTF-8).
std::string analysisTable(const AnalyseReport& report);

int analyseCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
