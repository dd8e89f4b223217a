/*
 * Turns a test source into a test folder: the source is parsed, the files it names are converted,
 * the test is composed and read back as a check, and only then is anything written.
 * composeSourceText holds this path and gets named files through a reader callback, so the source
 * text need not come from disk. composeTestFolder supplies a reader for files beside the source,
 * and composeSourceFolder repeats that for the sources of a folder. One Random serves a whole run,
 * so a pinned seed covers the run and not each test separately.
 */
#include "ComposeCommand.h"

#include "CommandLine.h"
#include "ProgramFolder.h"
#include "ResultToolSupport.h"
#include "SourceLimits.h"
#include "SourceText.h"
#include "TestSource.h"
#include "TextTable.h"
#include "WindowTextCheck.h"

#include "config/TestSettingsFile.h"
#include "content/TestComposer.h"
#include "content/TestFile.h"
#include "platform/Cp1251.h"
#include "platform/DataFile.h"
#include "platform/FileLookup.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace znannia::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "compose SOURCE|SOURCEDIR TESTDIR|SETDIR [--seed N]";

// Converted content waiting in memory until the checks on the whole source have passed.
struct PreparedFile {
    fs::path target;
    std::string bytes;
};

// Missing bytes are the sign of failure; an empty string is valid content, for example of an empty
// extra file.
struct Prepared {
    std::optional<std::string> bytes;
    std::string error;
};

// Lowers ASCII letters only, independent of the locale, and keeps the dot: "Photo.JPG" gives
// ".jpg".
std::string lowerExtensionOf(const std::string& name) {
    std::string ext = fs::u8path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    return ext;
}

// Makes a failed Prepared; composeCommand uses the three-argument refuse, whose result is its exit
// code.
Prepared refuse(std::string error) {
    return {std::nullopt, std::move(error)};
}

// A text attachment shows only its first line, drawn with the task-text markup: the lines of
// the teacher's file become one line joined by forced line breaks.
Prepared textAttachment(const std::string& content, const std::string& name) {
    // Blank lines are dropped and the mark is put only between kept lines, so "a", "", "b" become
    // "a", one mark and "b". An attachment with nothing but blank lines is an error.
    std::string line;
    int lineNo = 0;
    for (const std::string& l : splitSourceLines(content)) {
        // Blank lines are counted too, so an error names the line as the teacher's editor shows
        // it.
        ++lineNo;
        if (l.find_first_not_of(" \t") == std::string::npos) continue;
        const TextConversion c = convertSourceText(l, TextKind::Markup);
        if (!c.ok) return refuse(name + ":" + std::to_string(lineNo) + ": " + c.error);
        if (!line.empty()) line += kLineBreakMark;
        line += c.bytes;
    }
    if (line.empty()) return refuse(name + ": текст додатка порожній");
    return {line + "\r\n", {}};
}

// An .rtf attachment is shown as its raw lines.
Prepared rtfAttachment(const std::string& content, const std::string& name) {
    // Unlike a text attachment, each line stays a line of its own, blank ones included, and is
    // converted as plain text without markup.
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

// The order of the checks matters: an extra file is returned byte for byte before its kind is
// looked at, and pictures are returned before the UTF-8 check, which binary data would fail.
// `where` carries the source name and line, so the message points to the place that names the
// file.
Prepared prepareFile(const SourceFile& file, const SourceFileReader& read, const std::string& where) {
    std::string why;
    const std::optional<std::string> content = read(file.path, &why);
    if (!content) return refuse(where + "не вдається прочитати " + file.path + ": " + why);
    if (file.role == SourceFile::Role::Extra) return {*content, {}};
    const std::string ext = lowerExtensionOf(file.path);
    if (isPictureFile(file.path)) {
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
            if (std::find(picture.extensions.begin(), picture.extensions.end(), ext) ==
                picture.extensions.end())
                continue;
            // rfind with position 0 compares only the start of the content, so it is a prefix test
            // and does not search the whole picture.
            if (content->rfind(picture.signature, 0) != 0)
                return refuse(where + file.path + " не є малюнком " + picture.kind);
        }
        return {*content, {}};
    }
    if (!isValidUtf8(*content)) return refuse(where + file.path + " не в кодуванні UTF-8");
    // What is neither a picture nor .txt at this point is handled as raw lines.
    return ext == ".txt" ? textAttachment(*content, file.path) : rtfAttachment(*content, file.path);
}

/// "одиничний вибір": a format caption as a summary names it.
std::string lowerCaption(const TaskRecord& task) {
    // Works on code points because a Cyrillic letter takes two bytes in UTF-8 and cannot be
    // changed as a single char.
    std::u32string caption = utf8ToCodePoints(cp1251ToUtf8(formatCaption(task)));
    // From А to Я each capital lies 32 code points below its small letter. Є, І, Ї and Ґ lie
    // outside that range and stay as they are.
    if (!caption.empty() && caption[0] >= U'А' && caption[0] <= U'Я') caption[0] += U'а' - U'А';
    std::string out;
    for (char32_t c : caption)
        appendUtf8(out, c);
    return out;
}

// Runs after the files are written, because it reads the settings back from the folder. Tasks are
// counted from 1 to n in the table. Formats are kept in a vector so that they appear in the order
// of their first task: captions A, B, A give "A ×2, B ×1".
std::string summaryOf(const TaskTable& table, int n, const fs::path& testFolder,
                      const InstallSettings& install, const std::vector<std::string>& written) {
    std::vector<std::pair<std::string, int>> formats;
    int points = 0;
    for (int t = 1; t <= n; ++t) {
        points += table[t].points;
        const std::string caption = lowerCaption(table[t]);
        auto it =
            std::find_if(formats.begin(), formats.end(), [&](const auto& f) { return f.first == caption; });
        if (it == formats.end())
            formats.emplace_back(caption, 1);
        else
            ++it->second;
    }
    std::string out = testFolder.string() + ": " + countedNoun(n, "завдання", "завдання", "завдань") +
                      " на " + countedNoun(points, "бал", "бали", "балів") + ":";
    for (std::size_t i = 0; i < formats.size(); ++i)
        out += (i ? ", " : " ") + formats[i].first + " ×" + std::to_string(formats[i].second);
    out += "\n";
    // What the program will use: the settings written now, or those the folder already had.
    const TestSettingsRead read = ReadTestSettings(resolvePath(testFolder), n, install);
    const TestSettings& s = read.settings;
    out += "  режим «" + std::string(workModeName(s.mode())) + "», час " + std::to_string(s.timeLimit) +
           " хв, шкала оцінок до " + std::to_string(s.gradingScale);
    // Weights are indexed by task number, so the range starts at index 1 and covers n entries.
    if (std::any_of(s.weights.begin() + 1, s.weights.begin() + 1 + n, [](int w) { return w != 0; }))
        out += ", оцінювання за вагами завдань";
    if (!read.fileRead) out += " (типові налаштування: config.ini немає)";
    out += "\n  записано:";
    for (std::size_t i = 0; i < written.size(); ++i)
        out += (i ? ", " : " ") + written[i];
    return out + "\n";
}

// Takes the outcome with what it has gathered so far, so warnings found before the failure still
// reach the user. `error` is the same list joined with line breaks.
ComposeOutcome failed(ComposeOutcome out, std::vector<std::string> errors) {
    out.ok = false;
    out.errors = std::move(errors);
    for (std::size_t i = 0; i < out.errors.size(); ++i)
        out.error += (i ? "\n" : "") + out.errors[i];
    return out;
}

ComposeOutcome failed(ComposeOutcome out, std::string error) {
    return failed(std::move(out), std::vector<std::string>{std::move(error)});
}

} // namespace

// Nothing is written here before create_directories; each earlier failure returns with the test
// folder as it was. Errors in the source and in its named files are gathered and returned
// together, while later steps stop at their first error.
ComposeOutcome composeSourceText(const std::string& text, const std::string& sourceName,
                                 const SourceFileReader& readNamedFile, const fs::path& testFolder,
                                 Random& random, bool layoutWarnings) {
    ComposeOutcome out;
    const SourceParse parsed = parseTestSource(text);
    std::vector<SourceError> warnings = parsed.warnings;
    // The window check needs a parsed source, so it is skipped when parsing gave none.
    if (parsed.source && layoutWarnings) {
        const std::vector<SourceError> crowded = crowdedWindowWarnings(*parsed.source);
        warnings.insert(warnings.end(), crowded.begin(), crowded.end());
        // A stable sort keeps the parser's warnings ahead of the layout warnings for the same
        // line.
        std::stable_sort(warnings.begin(), warnings.end(),
                         [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
    }
    for (const SourceError& w : warnings) {
        out.warnings.push_back(formatSourceError(sourceName, {w.line, "попередження: " + w.message}));
        // The bare line and message are kept beside the formatted text, for callers that show the
        // warning in their own way.
        out.warningLines.emplace_back(w.line, w.message);
    }
    std::vector<std::string> errors;
    for (const SourceError& e : parsed.errors)
        errors.push_back(formatSourceError(sourceName, e));

    // Everything is prepared before anything is written; the named files are checked also when
    // the source has errors, so that one pass tells everything.
    std::vector<PreparedFile> files;
    for (const SourceFile& f : parsed.files) {
        const std::string where = sourceName + ":" + std::to_string(f.line) + ": ";
        Prepared p = prepareFile(f, readNamedFile, where);
        if (!p.bytes)
            errors.push_back(p.error);
        else
            files.push_back({testFolder / fs::u8path(f.name), std::move(*p.bytes)});
    }
    // A missing source ends here even with an empty error list, so the dereference below is valid.
    if (!errors.empty() || !parsed.source) return failed(std::move(out), std::move(errors));
    const TestSource& src = *parsed.source;
    const int n = static_cast<int>(src.tasks.size());

    const InstallSettings install = installSettingsFor(testFolder);
    const ComposeResult composed = composeTestFile(src.title, src.tasks, install, random);
    if (!composed.ok) {
        // errorTask counts from 1 and taskLines from 0: an error in task 3 takes taskLines[2].
        // Without a particular task the line is 0.
        const int line =
            composed.errorTask > 0 ? src.taskLines[static_cast<std::size_t>(composed.errorTask - 1)] : 0;
        return failed(std::move(out), formatSourceError(sourceName, {line, composed.error}));
    }
    // The program must read back what was written; a refusal here is a fault of this tool.
    auto check = std::make_unique<TaskTable>();
    // Reading back gets its own generator, so the check draws nothing from the caller's; otherwise
    // it could shift the numbers that later tests of a pinned run receive.
    Random checkRandom;
    const LoadResult reread = loadTestBytes(composed.bytes, {}, install, *check, checkRandom);
    if (reread.taskCount() != n)
        return failed(std::move(out), sourceName + ": складений тест не читається (" + reread.detail + ")");

    std::error_code ec;
    // A folder that already exists is not an error, so a test can be composed again into the same
    // place.
    fs::create_directories(resolvePath(testFolder), ec);
    if (ec)
        return failed(std::move(out), testFolder.string() + ": не вдається створити теку: " + ec.message());
    std::vector<std::string> written;
    if (const FileOutcome w = replaceFileAtomically(resolvePath(testFolder / "test.txt"), composed.bytes); !w)
        return failed(std::move(out), testFolder.string() + ": " + w.error);
    written.push_back("test.txt");
    // config.ini is written only when the source sets something; otherwise the one already in the
    // folder stays and the summary reports its values.
    if (src.setsSettings) {
        if (const FileOutcome w = WriteTestSettings(resolvePath(testFolder), src.settings, n, install); !w)
            return failed(std::move(out), testFolder.string() + ": " + w.error);
        written.push_back("config.ini");
    }
    for (const PreparedFile& f : files) {
        if (const FileOutcome w = replaceFileAtomically(resolvePath(f.target), f.bytes); !w)
            return failed(std::move(out), f.target.string() + ": " + w.error);
        written.push_back(f.target.filename().string());
    }
    out.ok = true;
    out.taskCount = n;
    // The table filled by the read-back is used here, so the summary describes the test as it was
    // loaded from the composed bytes.
    out.summary = summaryOf(*check, n, testFolder, install, written);
    return out;
}

// Paths in the source are relative to the source's own folder, not to the working directory. For a
// bare file name the parent path is empty and the joined path is the name alone.
ComposeOutcome composeTestFolder(const fs::path& source, const fs::path& testFolder, Random& random) {
    const std::string sourceName = source.string();
    std::string why;
    const std::optional<std::string> text = readFileBytes(resolvePath(source), &why);
    if (!text) return failed(ComposeOutcome{}, sourceName + ": не вдається прочитати: " + why);
    const fs::path folder = source.parent_path();
    const SourceFileReader beside = [&](const std::string& path, std::string* reason) {
        return readFileBytes(resolvePath(folder / fs::u8path(path)), reason);
    };
    return composeSourceText(*text, sourceName, beside, testFolder, random);
}

// Works in two passes: the first parses the candidates to learn which .txt files are attachments
// of others, the second composes the rest. A candidate that does not parse names nothing but is
// still composed, so its errors are reported.
std::vector<std::pair<fs::path, ComposeOutcome>>
composeSourceFolder(const fs::path& sources, const fs::path& setFolder, Random& random) {
    std::vector<fs::path> candidates;
    std::error_code ec;
    // Subfolders are not entered. If the folder cannot be opened the loop has no entries and the
    // result is empty.
    for (const auto& entry : fs::directory_iterator(resolvePath(sources), ec))
        if (entry.is_regular_file() && lowerExtensionOf(entry.path().filename().string()) == ".txt")
            candidates.push_back(entry.path());
    // Directory order is not specified; sorting fixes the order in which tests draw from the
    // shared generator, which a pinned seed needs to give the same run again.
    std::sort(candidates.begin(), candidates.end());
    // Files a source names (attachments kept beside the sources) are not sources themselves.
    std::vector<fs::path> named;
    for (const fs::path& c : candidates) {
        // An unreadable file counts as empty text in this pass; composeTestFolder reads it again
        // and reports the failure.
        const SourceParse p = parseTestSource(readFileBytes(c).value_or(std::string()));
        if (!p.source) continue;
        for (const SourceFile& f : p.source->files)
            named.push_back(fs::weakly_canonical(resolvePath(c.parent_path() / fs::u8path(f.path)), ec));
    }
    std::vector<std::pair<fs::path, ComposeOutcome>> out;
    for (const fs::path& c : candidates) {
        // Both sides are in canonical form, so "sub/../a.txt" in a source still matches the
        // candidate "a.txt".
        if (std::find(named.begin(), named.end(), fs::weakly_canonical(c, ec)) != named.end()) continue;
        // The file name without extension becomes the test folder: "unit1.txt" goes to "unit1" in
        // the set folder.
        out.emplace_back(c, composeTestFolder(c, setFolder / c.stem(), random));
    }
    return out;
}

int composeCommand(const std::vector<std::string>& args) {
    CommandLine cl = parseCommandLine(args, {"--seed"}, 2);
    // seed() comes before the error check because it can set cl.error itself.
    const std::optional<std::uint64_t> seed = cl.seed();
    if (!cl.error.empty()) return refuse("compose", cl.error, kUsage);
    Random random;
    if (seed) random.pin(*seed);
    const fs::path source = fs::u8path(cl.positional[0]);
    const fs::path target = fs::u8path(cl.positional[1]);
    // The summary is filled only on success, so a failed test prints nothing to stdout here.
    const auto report = [](const ComposeOutcome& outcome) {
        for (const std::string& e : outcome.errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        for (const std::string& w : outcome.warnings)
            std::fprintf(stderr, "%s\n", w.c_str());
        std::fputs(outcome.summary.c_str(), stdout);
    };
    // A source that does not exist is not a directory either; it takes the single-file way, where
    // the failed read is reported.
    if (!fs::is_directory(resolvePath(source))) {
        const ComposeOutcome outcome = composeTestFolder(source, target, random);
        report(outcome);
        return outcome.ok ? 0 : 1;
    }
    const auto outcomes = composeSourceFolder(source, target, random);
    int composed = 0;
    for (const auto& [path, outcome] : outcomes) {
        report(outcome);
        composed += outcome.ok;
    }
    std::printf("складено тестів: %d з %zu\n", composed, outcomes.size());
    // A folder without any source to compose counts as a failure, as does a single failed test
    // among several.
    return outcomes.empty() || composed != static_cast<int>(outcomes.size()) ? 1 : 0;
}

} // namespace znannia::tool
