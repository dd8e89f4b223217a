// znannia-tool decompile TESTDIR SOURCE [--force]: a test folder back to a test source, the
// files it names in "<source name>-файли" beside it. Nothing that exists is replaced without
// --force; what the source could not say as stored is listed on the standard error stream.
#include "CommandLine.h"
#include "ResultToolSupport.h"
#include "TestDecompiler.h"
#include "TextTable.h"

#include "platform/DataFile.h"

#include <cstdio>

namespace znannia::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "decompile TESTDIR SOURCE [--force]";

} // namespace

int decompileCommand(const std::vector<std::string>& args) {
    std::vector<std::string> rest = args;
    const bool force = takeFlag(rest, "--force");
    CommandLine cl = parseCommandLine(rest, {}, 2);
    if (!cl.error.empty()) return refuse("decompile", cl.error, kUsage);
    const fs::path source = fs::u8path(cl.positional[1]);
    const std::string filesFolder = source.stem().string() + "-файли";
    const Decompiled d = decompileTestFolder(fs::u8path(cl.positional[0]), filesFolder);
    if (!d.error.empty()) {
        std::fprintf(stderr, "%s\n", d.error.c_str());
        return 1;
    }
    std::vector<fs::path> targets = {source};
    for (const DecompiledFile& f : d.files)
        targets.push_back(source.parent_path() / fs::u8path(f.path));
    if (!force) {
        bool taken = false;
        for (const fs::path& t : targets)
            if (fs::exists(t)) {
                std::fprintf(stderr, "%s: уже існує (--force замінить)\n", t.string().c_str());
                taken = true;
            }
        if (taken) return 1;
    }
    std::error_code ec;
    if (!d.files.empty()) fs::create_directories(source.parent_path() / fs::u8path(filesFolder), ec);
    const auto write = [](const fs::path& path, const std::string& bytes) {
        if (const FileOutcome w = replaceFileAtomically(path, bytes); !w) {
            std::fprintf(stderr, "%s: %s\n", path.string().c_str(), w.error.c_str());
            return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < d.files.size(); ++i)
        if (!write(targets[i + 1], d.files[i].bytes)) return 1;
    if (!write(source, d.source)) return 1;
    for (const std::string& c : d.changes)
        std::fprintf(stderr, "%s\n", c.c_str());
    std::string summary = source.string() + ": записано";
    if (!d.files.empty())
        summary += " і " + countedNoun(static_cast<int>(d.files.size()), "файл", "файли", "файлів") + " у " +
                   filesFolder;
    std::printf("%s\n", summary.c_str());
    return 0;
}

} // namespace znannia::tool
