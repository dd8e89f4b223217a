#pragma once
// A test folder written back as a test source (docs/test-source-format.md), so that a teacher can
// read and edit a test they did not write: its title, settings and tasks as the program loads
// them, the right answers in the open. Composing the source again loads the same tasks and
// settings. What the source cannot say as stored is written the nearest way it can and listed.
#include <filesystem>
#include <string>
#include <vector>

namespace znannia::tool {

/// A file the source names, written beside it.
struct DecompiledFile {
    std::string path; // as the source names it (UTF-8), relative to the source's folder
    std::string bytes;
};

struct Decompiled {
    std::string error;  // UTF-8: why the test cannot be read; empty when it was
    std::string source; // the source text (UTF-8, LF line ends)
    std::vector<DecompiledFile> files;
    std::vector<std::string> changes; // UTF-8: "завдання 3: ..." for every value written otherwise
};

/// Reads the test folder as the program opens it and writes its source. Attachments, restoration
/// pictures and the other files of the folder (not the task file, the settings or results) go into
/// the folder `filesFolder`, named so relative to the source.
Decompiled decompileTestFolder(const std::filesystem::path& testFolder, const std::string& filesFolder);

} // namespace znannia::tool
