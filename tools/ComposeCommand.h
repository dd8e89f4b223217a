#pragma once
// znannia-tool compose SOURCE TESTDIR [--seed N]: builds a test folder from a test source
// (test.txt, config.ini when the source sets any setting, and the files the source names), or,
// when SOURCE is a folder, one test folder under TESTDIR for every source in it. Every error of a
// source is reported in one pass; what composes but will surprise is reported as a warning; a
// summary tells what was written.
#include "platform/Random.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace znannia::tool {

struct ComposeOutcome {
    bool ok = false;
    std::string error;                 // UTF-8: every error, one a line ("source.txt:12: ...")
    std::vector<std::string> errors;   // the same, one by one
    std::vector<std::string> warnings; // "source.txt:12: попередження: ..."
    std::vector<std::pair<int, std::string>> warningLines; // the same as (source line, message)
    int taskCount = 0;
    std::string summary; // on success: the tasks, points, mode, time and the files written
};

/// Reads a file that a source names (its path as written, relative to the source); nullopt with
/// the reason when it cannot.
using SourceFileReader = std::function<std::optional<std::string>(const std::string& path, std::string* why)>;

/// Checks a source given as text and everything it names, then writes the test folder (created
/// when missing). Nothing is written when any check fails; each file is replaced whole, so a
/// failed write leaves the previous file. Files of the folder that the source does not name are
/// left alone. Pictures (BMP, PNG, JPEG) become the BMP files the program opens.
/// `layoutWarnings` off leaves out the measuring of answer texts (a caller that did it already).
ComposeOutcome composeSourceText(const std::string& text, const std::string& sourceName,
                                 const SourceFileReader& readNamedFile,
                                 const std::filesystem::path& testFolder, Random& random,
                                 bool layoutWarnings = true);

/// The same for a source file, whose named files lie beside it.
ComposeOutcome composeTestFolder(const std::filesystem::path& source, const std::filesystem::path& testFolder,
                                 Random& random);

/// Every source (*.txt) of a folder into TESTDIR/<source name>, in name order; a .txt file that
/// another source of the folder names (an attachment) is not taken for a source.
std::vector<std::pair<std::filesystem::path, ComposeOutcome>>
composeSourceFolder(const std::filesystem::path& sources, const std::filesystem::path& setFolder,
                    Random& random);

int composeCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
