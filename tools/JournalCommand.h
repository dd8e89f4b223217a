#pragma once
// znannia-tool journal FILE [--csv]: decodes a general result file REZULT/<name>.Db (the shift
// undone with the installation's constant) into one JSON object per run, or with --csv into one
// spreadsheet row per run (UTF-8, a header row first).
#include "Json.h"

#include "results/GeneralResultFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace znannia::tool {

/// The runs as JSON: {"runs": [...], "complete": bool}.
Json journalJson(const GeneralResultDecode& decoded);

/// The runs as CSV rows. Text cells that a spreadsheet would take for a formula (starting with
/// "=", "+", "-", "@", a tab or CR) are written with a leading "'", so a pupil's name cannot run
/// anything.
std::string journalCsv(const GeneralResultDecode& decoded);

/// The installation's shift for a general result file: the program folder is the one holding
/// its REZULT folder (the current directory otherwise).
int journalShiftFor(const std::filesystem::path& file);

int journalCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
