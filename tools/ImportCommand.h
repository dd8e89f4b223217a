#pragma once
// znannia-tool import FILE TESTDIR [--format gift|aiken|moodle-xml] [--strict] [--force]: a
// question bank into test folders — one per category under TESTDIR (split into parts of 50), or
// TESTDIR itself for a bank without categories. What does not map faithfully is listed, one line
// per item with its bank line and question title; with --strict any such item refuses the bank.
#include "QuestionBank.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace znannia::tool {

struct ImportOptions {
    std::optional<BankFormat> format; // guessed from the file when not given
    bool strict = false;              // refuse the bank when anything is listed
    bool force = false;               // replace tests that exist
};

struct ImportReport {
    std::vector<std::string> listed;  // "bank.gift:12: «title»: what", in bank order
    std::vector<std::string> errors;  // why nothing (or not everything) was written
    std::vector<std::string> summary; // what was written
    int tasks = 0;                    // tasks written
};

/// Reads the bank and writes its tests; nothing is written when it refuses the bank.
ImportReport importBank(const std::filesystem::path& file, const std::filesystem::path& target,
                        const ImportOptions& options);

int importCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
