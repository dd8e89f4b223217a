#pragma once
// The test source: the plain UTF-8 text a teacher writes by hand, one file per test, from which
// `znannia-tool compose` builds a test folder. The format is described for its users in
// docs/test-source-format.md. The parser checks everything the task file and the program rely on
// and names the source line of every error.
#include "config/TestSettings.h"
#include "content/TestComposer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace znannia::tool {

/// A file that the test folder receives beside test.txt, taken from beside the source.
struct SourceFile {
    enum class Role {
        Attachment,         // D<n>.bmp / .txt / .rtf of task n
        RestorationPicture, // P<n>-1.bmp, drawn instead of the cells of restoration task n
        Extra,              // copied under its own name (a picture a task text names)
    };
    Role role = Role::Extra;
    std::string path; // as written in the source (UTF-8), relative to the source's folder
    std::string name; // its name in the test folder (UTF-8)
    int line = 0;
};

/// One parsed source: everything compose writes.
struct TestSource {
    std::string title;               // cp1251
    std::vector<ComposedTask> tasks; // texts in cp1251
    std::vector<int> taskLines;      // source line of each task's section header
    /// Per task, the source line of each answer window's text (choice options, sequence and
    /// matching items, entry captions, the completion text), in window order.
    std::vector<std::vector<int>> windowLines;
    TestSettings settings;     // complete for the task count (intervals, weights, links)
    bool setsSettings = false; // any setting or weight given: config.ini is written
    std::vector<SourceFile> files;
};

struct SourceError {
    int line = 0; // 1-based; 0 for the source as a whole
    std::string message;
};

struct SourceParse {
    std::optional<TestSource> source; // set when the source is usable
    SourceError error;                // why not, otherwise: the first of `errors`
    std::vector<SourceError> errors;  // every error found, in line order
    std::vector<SourceFile> files;    // the files the source names (also when it has errors)
    /// What composes but will look wrong or surprise (unbalanced markup, an indented "#" line, a
    /// shortened mode name), in line order; given with or without errors.
    std::vector<SourceError> warnings;
};

/// Parses a source (UTF-8, LF or CR LF line ends, an optional byte-order mark), reporting every
/// error in one pass: the first error of each line, entry or task (the checks of a task that
/// depend on a refused entry are not repeated).
SourceParse parseTestSource(std::string_view utf8);

/// Whether a file name names a picture compose takes: BMP, PNG or JPEG (by its extension).
bool isPictureFile(std::string_view name);

/// "name:12: message" (or "name: message" without a line).
std::string formatSourceError(std::string_view sourceName, const SourceError& error);

} // namespace znannia::tool
