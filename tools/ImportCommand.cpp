// znannia-tool import FILE TESTDIR [--format gift|aiken|moodle-xml] [--strict] [--force]: a
// question bank into test folders — one per category under TESTDIR, or TESTDIR itself for a bank
// without categories. What does not map faithfully is listed on the standard error stream, one
// line per item with its bank line and question title.
#include "ImportCommand.h"

#include "BankImport.h"
#include "CommandLine.h"
#include "ComposeCommand.h"
#include "ResultToolSupport.h"
#include "TestSource.h"
#include "TextTable.h"
#include "WindowTextCheck.h"

#include "platform/DataFile.h"
#include "platform/FileLookup.h"

#include <algorithm>
#include <cstdio>

namespace znannia::tool {
namespace {

namespace fs = std::filesystem;

// Shown by refuse together with the reason when the arguments do not parse.
constexpr const char* kUsage = "import FILE TESTDIR [--format gift|aiken|moodle-xml] [--strict] [--force]";

// The title part is left out for an untitled item, which then reads "bank.gift:12: what" and goes
// straight from the line to the message.
std::string itemLine(const std::string& bank, const ImportItem& item) {
    std::string out = bank + ":" + std::to_string(item.line) + ": ";
    if (!item.title.empty()) out += "«" + item.title + "»: ";
    return out + item.message;
}

/// The question a line of a test's source belongs to.
std::size_t questionAt(const ImportedTest& test, int line) {
    std::size_t i = 0;
    while (i + 1 < test.fragmentLines.size() && test.fragmentLines[i + 1] <= line)
        ++i;
    return i;
}

} // namespace

ImportReport importBank(const fs::path& file, const fs::path& target, const ImportOptions& options) {
    ImportReport report;
    const std::string bankName = file.string();
    // Returns a copy of the report as it stands, so items listed before a refusal still reach the
    // user along with its reason.
    const auto fail = [&](std::string why) {
        report.errors.push_back(std::move(why));
        return report;
    };
    std::string why;
    const std::optional<std::string> bytes = readFileBytes(resolvePath(file), &why);
    if (!bytes) return fail(bankName + ": не вдається прочитати: " + why);
    // An explicit --format wins over the guess. The guess looks at the file name and at the
    // content.
    const BankFormat format = options.format.value_or(guessBankFormat(file.filename().string(), *bytes));
    const BankRead bank = format == BankFormat::MoodleXml ? readMoodleXmlBank(*bytes)
                          : format == BankFormat::Aiken   ? readAikenBank(*bytes)
                                                          : readGiftBank(*bytes);
    if (!bank.error.empty()) return fail(bankName + ": " + bank.error);
    ImportPlan plan = planImport(bank, file.stem().string());

    // What would surprise once composed (texts that crowd their windows) is listed too.
    for (const ImportedTest& test : plan.tests) {
        // A test whose generated source does not parse is passed over here, since the window check
        // needs the parsed form.
        const SourceParse parsed = parseTestSource(test.source);
        if (!parsed.source) continue;
        for (const SourceError& w : crowdedWindowWarnings(*parsed.source)) {
            // The warning counts lines in the generated source, which the user never sees, so it
            // is traced back to the question's own bank line and title.
            const std::size_t q = questionAt(test, w.line);
            plan.listed.push_back({test.questionLines[q], test.questionTitles[q], w.message});
        }
    }
    // The window warnings were appended after the plan's own items and have to be merged into bank
    // order. The stable sort keeps items of one bank line in the order they were added.
    std::stable_sort(plan.listed.begin(), plan.listed.end(),
                     [](const ImportItem& a, const ImportItem& b) { return a.line < b.line; });
    for (const ImportItem& item : plan.listed)
        report.listed.push_back(itemLine(bankName, item));

    // Both refusals come after the listing is copied to the report, so the user can see which
    // items caused them.
    if (plan.tests.empty()) return fail(bankName + ": жодне питання не стало завданням; нічого не записано");
    // The count includes the window warnings added above, so a crowded text alone is enough to
    // refuse a strict import.
    if (options.strict && !plan.listed.empty())
        return fail(bankName + ": --strict: банк не імпортовано, бо " +
                    countedNoun(static_cast<int>(plan.listed.size()), "пункт", "пункти", "пунктів") +
                    " не переносяться як є");
    if (!options.force) {
        // All targets are checked before the first test is written. If only the third folder is
        // taken, the first two are not written either, and every taken folder is named in one go.
        for (const ImportedTest& test : plan.tests) {
            const fs::path folder = test.folder.empty() ? target : target / fs::u8path(test.folder);
            if (pathExists(folder / "test.txt"))
                report.errors.push_back(folder.string() + ": тест уже є (--force замінить)");
        }
        if (!report.errors.empty()) return report;
    }

    report.summary = plan.notes;
    Random random;
    for (const ImportedTest& test : plan.tests) {
        const fs::path folder = test.folder.empty() ? target : target / fs::u8path(test.folder);
        // Files named by the source come only from the map read out of the bank; a path missing
        // there is reported and not looked for on disk. The lambda refers to the current test, so
        // it must not outlive this pass of the loop.
        const SourceFileReader fromBank = [&](const std::string& path,
                                              std::string* reason) -> std::optional<std::string> {
            const auto it = test.files.find(path);
            if (it == test.files.end()) {
                *reason = "немає в банку";
                return std::nullopt;
            }
            return it->second;
        };
        const ComposeOutcome outcome =
            composeSourceText(test.source, bankName, fromBank, folder, random, false);
        // The last character is cut because importCommand ends each summary line with its own
        // newline. The emptiness test keeps size() - 1 from wrapping around.
        if (!outcome.summary.empty())
            report.summary.push_back(outcome.summary.substr(0, outcome.summary.size() - 1));
        // An error in one test does not stop the loop: later tests are still composed, and the
        // report can hold errors and written tasks together.
        report.errors.insert(report.errors.end(), outcome.errors.begin(), outcome.errors.end());
        report.tasks += outcome.taskCount;
    }
    report.summary.push_back("імпортовано " + countedNoun(report.tasks, "завдання", "завдання", "завдань") +
                             " з " + std::to_string(plan.questions) + " питань банку");
    return report;
}

int importCommand(const std::vector<std::string>& args) {
    std::vector<std::string> rest = args;
    ImportOptions options;
    // The flags are taken out of the copy first, because parseCommandLine is told only about
    // --format and the two paths.
    options.strict = takeFlag(rest, "--strict");
    options.force = takeFlag(rest, "--force");
    CommandLine cl = parseCommandLine(rest, {"--format"}, 2);
    if (!cl.error.empty()) return refuse("import", cl.error, kUsage);
    if (const auto f = cl.options.find("--format"); f != cl.options.end()) {
        if (f->second == "gift")
            options.format = BankFormat::Gift;
        else if (f->second == "aiken")
            options.format = BankFormat::Aiken;
        else if (f->second == "moodle-xml")
            options.format = BankFormat::MoodleXml;
        else
            return refuse("import", "--format: gift, aiken або moodle-xml, а не «" + f->second + "»", kUsage);
    }
    const ImportReport report =
        importBank(fs::u8path(cl.positional[0]), fs::u8path(cl.positional[1]), options);
    for (const std::string& l : report.listed)
        std::fprintf(stderr, "%s\n", l.c_str());
    for (const std::string& e : report.errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    for (const std::string& l : report.summary)
        std::printf("%s\n", l.c_str());
    // Listed items alone do not fail the command. It returns 1 on any error, even if some tests
    // were written, and also when no task came out.
    return report.errors.empty() && report.tasks > 0 ? 0 : 1;
}

} // namespace znannia::tool
