#pragma once
// From a question bank to test sources: what maps faithfully becomes a task of the test source
// format (docs/test-source-format.md) and is composed by compose's own path; everything else is
// listed with its line or title. One test per category (its leaf name), split into parts of 50;
// a bank without categories is one test.
#include "QuestionBank.h"

#include <map>
#include <string>
#include <vector>

namespace znannia::tool {

/// Something of the bank that is not carried over as it stands.
struct ImportItem {
    int line = 0;
    std::string title;   // the question's title, when it has one (UTF-8)
    std::string message; // UTF-8
};

/// One test folder to compose.
struct ImportedTest {
    std::string folder;                       // the folder name (UTF-8); empty: the target folder itself
    std::string source;                       // the test source (UTF-8)
    std::map<std::string, std::string> files; // what the source names, by its path in the source
    std::vector<int> fragmentLines;           // the source line where each task's section starts
    std::vector<int> questionLines;           // the bank line of each task
    std::vector<std::string> questionTitles;  // and its title
};

struct ImportPlan {
    std::vector<ImportedTest> tests;
    std::vector<ImportItem> listed; // what was changed or left out, in bank order
    std::vector<std::string> notes; // UTF-8: how the bank was divided (not losses)
    int questions = 0;              // questions of the bank (categories not counted)
};

/// At most this many questions go into one test; a larger category is split into parts.
inline constexpr int kQuestionsPerTest = 50;

/// Plans the tests of a bank read by one of the readers; `bankName` names the tests of a bank
/// without categories (its file name without extension).
ImportPlan planImport(const BankRead& bank, const std::string& bankName);

/// A folder name for a category: characters a folder name (or the code page) cannot hold
/// replaced, a leading "." and trailing blanks and dots taken off, at most `limit` characters of
/// the code page (the test name field of the general result file holds 25).
std::string folderNameFor(const std::string& utf8, std::size_t limit);

} // namespace znannia::tool
