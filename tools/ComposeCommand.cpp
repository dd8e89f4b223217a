#include "ComposeCommand.h"

#include "CommandLine.h"
#include "ProgramFolder.h"
#include "ResultToolSupport.h"
#include "SourceText.h"
#include "TestSource.h"

#include "config/TestSettingsFile.h"
#include "content/TestComposer.h"
#include "content/TestFile.h"
#include "platform/Cp1251.h"
#include "platform/DataFile.h"
#include "platform/FileLookup.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace znannia::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "compose SOURCE TESTDIR [--seed N]";
constexpr char kLineBreak = '\xB6';

struct PreparedFile {
    fs::path target;
    std::string bytes;
};

struct Prepared {
    std::optional<std::string> bytes;
    std::string error;
};

Prepared refuse(std::string error) {
    return {std::nullopt, std::move(error)};
}

// A text attachment shows only its first line, drawn with the task-text markup: the lines of
// the teacher's file become one line joined by forced line breaks.
Prepared textAttachment(const std::string& content, const std::string& name) {
    std::string line;
    int lineNo = 0;
    for (const std::string& l : splitSourceLines(content)) {
        ++lineNo;
        if (l.find_first_not_of(" \t") == std::string::npos) continue;
        const TextConversion c = convertSourceText(l, TextKind::Markup);
        if (!c.ok) return refuse(name + ":" + std::to_string(lineNo) + ": " + c.error);
        if (!line.empty()) line += kLineBreak;
        line += c.bytes;
    }
    if (line.empty()) return refuse(name + ": текст додатка порожній");
    return {line + "\r\n", {}};
}

// An .rtf attachment is shown as its raw lines.
Prepared rtfAttachment(const std::string& content, const std::string& name) {
    LineWriter out;
    int lineNo = 0;
    for (const std::string& l : splitSourceLines(content)) {
        ++lineNo;
        const TextConversion c = convertSourceText(l, TextKind::Plain);
        if (!c.ok) return refuse(name + ":" + std::to_string(lineNo) + ": " + c.error);
        out.line(c.bytes);
    }
    return {out.take(), {}};
}

Prepared prepareFile(const SourceFile& file, const fs::path& sourceFolder, const std::string& where) {
    std::string why;
    const fs::path path = resolvePath(sourceFolder / fs::u8path(file.path));
    const std::optional<std::string> content = readFileBytes(path, &why);
    if (!content) return refuse(where + "не вдається прочитати " + file.path + ": " + why);
    const std::string ext = fs::u8path(file.name).extension().string();
    if (file.role == SourceFile::Role::Extra) return {*content, {}};
    // A picture is taken as it is, once its first bytes show that it is what its name says.
    const struct {
        std::vector<const char*> extensions;
        std::string_view signature;
        const char* kind;
    } pictures[] = {
        {{".bmp"}, "BM", "BMP"},
        {{".png"}, "\x89PNG\r\n\x1a\n", "PNG"},
        {{".jpg", ".jpeg"}, "\xFF\xD8\xFF", "JPEG"},
    };
    for (const auto& picture : pictures) {
        if (std::find(picture.extensions.begin(), picture.extensions.end(), ext) == picture.extensions.end())
            continue;
        if (content->rfind(picture.signature, 0) != 0)
            return refuse(where + file.path + " не є малюнком " + picture.kind);
        return {*content, {}};
    }
    if (!isValidUtf8(*content)) return refuse(where + file.path + " не в кодуванні UTF-8");
    return ext == ".txt" ? textAttachment(*content, file.path) : rtfAttachment(*content, file.path);
}

} // namespace

ComposeOutcome composeTestFolder(const fs::path& source, const fs::path& testFolder, Random& random) {
    ComposeOutcome out;
    const std::string sourceName = source.string();
    std::string why;
    const std::optional<std::string> text = readFileBytes(resolvePath(source), &why);
    if (!text) {
        out.error = sourceName + ": не вдається прочитати: " + why;
        return out;
    }
    SourceParse parsed = parseTestSource(*text);
    if (!parsed.source) {
        out.error = formatSourceError(sourceName, parsed.error);
        return out;
    }
    const TestSource& src = *parsed.source;
    const int n = static_cast<int>(src.tasks.size());

    // Everything is prepared before anything is written.
    std::vector<PreparedFile> files;
    for (const SourceFile& f : src.files) {
        const std::string where = sourceName + ":" + std::to_string(f.line) + ": ";
        Prepared p = prepareFile(f, source.parent_path(), where);
        if (!p.bytes) {
            out.error = p.error;
            return out;
        }
        files.push_back({testFolder / fs::u8path(f.name), std::move(*p.bytes)});
    }

    const InstallSettings install = installSettingsFor(testFolder);
    const ComposeResult composed = composeTestFile(src.title, src.tasks, install, random);
    if (!composed.ok) {
        const int line =
            composed.errorTask > 0 ? src.taskLines[static_cast<std::size_t>(composed.errorTask - 1)] : 0;
        out.error = formatSourceError(sourceName, {line, composed.error});
        return out;
    }
    // The program must read back what was written; a refusal here is a fault of this tool.
    TaskTable check;
    Random checkRandom;
    const LoadResult reread = loadTestBytes(composed.bytes, {}, install, check, checkRandom);
    if (reread.taskCount() != n) {
        out.error = sourceName + ": складений тест не читається (" + reread.detail + ")";
        return out;
    }

    std::error_code ec;
    fs::create_directories(resolvePath(testFolder), ec);
    if (ec) {
        out.error = testFolder.string() + ": не вдається створити теку: " + ec.message();
        return out;
    }
    if (const FileOutcome w = replaceFileAtomically(resolvePath(testFolder / "test.txt"), composed.bytes);
        !w) {
        out.error = testFolder.string() + ": " + w.error;
        return out;
    }
    if (src.setsSettings) {
        if (const FileOutcome w = WriteTestSettings(resolvePath(testFolder), src.settings, n, install); !w) {
            out.error = testFolder.string() + ": " + w.error;
            return out;
        }
    }
    for (const PreparedFile& f : files) {
        if (const FileOutcome w = replaceFileAtomically(resolvePath(f.target), f.bytes); !w) {
            out.error = f.target.string() + ": " + w.error;
            return out;
        }
    }
    out.ok = true;
    out.taskCount = n;
    return out;
}

int composeCommand(const std::vector<std::string>& args) {
    CommandLine cl = parseCommandLine(args, {"--seed"}, 2);
    const std::optional<std::uint64_t> seed = cl.seed();
    if (!cl.error.empty()) return refuse("compose", cl.error, kUsage);
    Random random;
    if (seed) random.pin(*seed);
    const ComposeOutcome outcome =
        composeTestFolder(fs::u8path(cl.positional[0]), fs::u8path(cl.positional[1]), random);
    if (!outcome.ok) {
        std::fprintf(stderr, "%s\n", outcome.error.c_str());
        return 1;
    }
    return 0;
}

} // namespace znannia::tool
