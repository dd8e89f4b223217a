#pragma once
// The general result file REZULT/<name>.Db that the teacher's journal program reads: 140-byte
// records, one run being a run record, then a task-percent record and then a task-answer record
// per task (2N + 1 records, tasks in composed order). Texts are cp1251; the interactive file
// name and the password of a Monitoring run are stored shifted by the installation's constant k.
#include "config/ResultFileName.h"
#include "platform/DataFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

inline constexpr std::size_t kGeneralRecordSize = 140;
/// The largest general result file read: a school's years of runs in one file, some 75 000 runs
/// of 50-task tests (101 records, about 14 KB a run).
inline constexpr std::size_t kMaxGeneralResultFileBytes = 1024 * kMiB;

/// One run of the general result file, its texts plain (unshifted).
struct GeneralResultRun {
    std::string fileName;    // interactive file name, letter and three digits
    std::string institution; // the installation's institution code
    std::string password;    // Monitoring runs: the settings password in decimal; else empty
    std::int32_t elapsedSeconds = 0;
    std::string time; // hh:mm:ss
    std::int32_t mode = 0;
    bool shuffled = false;
    std::uint8_t marker = 1; // the constant byte after the shuffle flag
    std::string pupilName;
    std::string pupilClass;
    std::string date; // dd.mm.yy
    std::string testName;
    std::int32_t percentCorrect = 0;
    std::int32_t score = 0;                 // score120, 0 when percentCorrect is 0
    std::vector<std::int32_t> taskPercents; // tasks 1..N
    std::vector<std::string> answers;       // answerRecord of tasks 1..N
};

/// Text of the same length whose byte i is (text[i] − k) mod 256.
std::string ShiftText(std::string_view text, int k);

/// The 2N + 1 records of one run (N = taskPercents.size(); answers are padded or cut to N).
std::string encodeGeneralResult(const GeneralResultRun& run, int shift);

/// Bytes of a record file that hold no whole run (a run cut off by a crash before the program
/// finished such appends itself, a damaged copy), skipped by the reader.
struct DamagedStretch {
    std::size_t offset = 0;
    std::size_t length = 0;
};

/// The runs decoded from a general result file and what could not be read.
struct GeneralResultDecode {
    std::vector<GeneralResultRun> runs;
    std::vector<DamagedStretch> damaged;
    int clampedValues = 0; // figures outside their range, taken to it
    bool complete = true;  // false when a stretch was damaged or a figure was out of range
    std::string error;     // UTF-8, for the tool's message: what was wrong, and where
};

/// Decodes the runs of a general result file. A stretch that holds no whole run is reported and
/// skipped: reading goes on at the next offset where a whole run begins (a run record — its text
/// lengths within their capacities, the byte 1 after the shuffle flag, 1 to 50 tasks — followed
/// by its 2N task records, each zero outside its own field as the writer leaves them), so a torn
/// run never turns the runs after it into nonsense. Figures are read into their ranges:
/// percentages 0..100, the score at most 120, the elapsed time at least 0.
GeneralResultDecode decodeGeneralResultFile(std::string_view bytes, int shift);

/// The name (cp1251, without ".Db") the run appends to: the design setting when it is a plain
/// name or a default name made before, otherwise the default name, the interactive file name,
/// "_" and the test name. A default name too long for a file name (a test folder named with
/// 125 Cyrillic letters) is shortened to fit, ending in "~" and a hash of the whole name. A
/// replaced setting is updated so the name stays in effect for the following runs.
std::string generalResultFileName(std::string& setting, const std::string& resultName,
                                  const std::string& testName);

/// REZULT under the program folder, matched ignoring case.
std::filesystem::path generalResultFolder(const std::filesystem::path& programFolder);

/// REZULT/<name>.Db under the program folder, matched ignoring case.
std::filesystem::path generalResultFilePath(const std::filesystem::path& programFolder,
                                            const std::string& name);

/// Appends one run to REZULT/<name>.Db under the program folder (the folder must exist).
FileOutcome AppendGeneralResult(const std::filesystem::path& programFolder, const std::string& name,
                                const GeneralResultRun& run, int shift);

} // namespace znannia
