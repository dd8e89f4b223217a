#include "JournalCommand.h"

#include "CommandLine.h"
#include "ResultToolSupport.h"

#include "config/InstallSettings.h"
#include "platform/Cp1251.h"
#include "platform/Csv.h"
#include "platform/DataFile.h"
#include "platform/FileLookup.h"

#include <algorithm>
#include <cstdio>

namespace znannia::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "journal FILE [--csv]";
constexpr const char* kResultFolder = "REZULT";

const char* const kRunColumns[] = {
    "fileName",  "institution", "password", "elapsedSeconds", "time",           "mode",  "shuffled", "marker",
    "pupilName", "pupilClass",  "date",     "testName",       "percentCorrect", "score", "taskCount"};

} // namespace

Json journalJson(const GeneralResultDecode& decoded) {
    Json runs = Json::array();
    for (const GeneralResultRun& r : decoded.runs) {
        Json o = Json::object();
        o.set("fileName", cpText(r.fileName));
        o.set("institution", cpText(r.institution));
        o.set("password", cpText(r.password));
        o.set("elapsedSeconds", r.elapsedSeconds);
        o.set("time", cpText(r.time));
        o.set("mode", r.mode);
        o.set("shuffled", r.shuffled);
        o.set("marker", static_cast<int>(r.marker));
        o.set("pupilName", cpText(r.pupilName));
        o.set("pupilClass", cpText(r.pupilClass));
        o.set("date", cpText(r.date));
        o.set("testName", cpText(r.testName));
        o.set("percentCorrect", r.percentCorrect);
        o.set("score", r.score);
        o.set("taskCount", static_cast<int>(r.taskPercents.size()));
        Json percents = Json::array();
        for (std::int32_t p : r.taskPercents)
            percents.push(p);
        o.set("taskPercents", std::move(percents));
        Json answers = Json::array();
        for (const std::string& a : r.answers)
            answers.push(cpText(a));
        o.set("answers", std::move(answers));
        runs.push(std::move(o));
    }
    Json out = Json::object();
    out.set("runs", std::move(runs));
    out.set("complete", decoded.complete);
    return out;
}

std::string journalCsv(const GeneralResultDecode& decoded) {
    std::size_t tasks = 0;
    for (const GeneralResultRun& r : decoded.runs)
        tasks = std::max(tasks, r.taskPercents.size());
    std::vector<std::string> header(std::begin(kRunColumns), std::end(kRunColumns));
    for (std::size_t t = 1; t <= tasks; ++t)
        header.push_back("task" + std::to_string(t));
    for (std::size_t t = 1; t <= tasks; ++t)
        header.push_back("answer" + std::to_string(t));
    std::string out = csvRow(header);
    for (const GeneralResultRun& r : decoded.runs) {
        const auto text = [](const std::string& cp1251) { return csvText(cp1251ToUtf8(cp1251)); };
        std::vector<std::string> cells = {text(r.fileName),
                                          text(r.institution),
                                          text(r.password),
                                          std::to_string(r.elapsedSeconds),
                                          text(r.time),
                                          std::to_string(r.mode),
                                          r.shuffled ? "1" : "0",
                                          std::to_string(r.marker),
                                          text(r.pupilName),
                                          text(r.pupilClass),
                                          text(r.date),
                                          text(r.testName),
                                          std::to_string(r.percentCorrect),
                                          std::to_string(r.score),
                                          std::to_string(r.taskPercents.size())};
        for (std::size_t t = 0; t < tasks; ++t)
            cells.push_back(t < r.taskPercents.size() ? std::to_string(r.taskPercents[t]) : "");
        for (std::size_t t = 0; t < tasks; ++t)
            cells.push_back(t < r.answers.size() ? text(r.answers[t]) : "");
        out += csvRow(cells);
    }
    return out;
}

int journalShiftFor(const fs::path& file) {
    const fs::path folder = fs::absolute(file).lexically_normal().parent_path();
    const fs::path program = sameNameIgnoringCase(folder.filename().string(), kResultFolder)
                                 ? folder.parent_path()
                                 : fs::current_path();
    return ReadInstallSettings(program).resultShift;
}

int journalCommand(const std::vector<std::string>& args) {
    std::vector<std::string> rest = args;
    const bool csv = takeFlag(rest, "--csv");
    CommandLine cl = parseCommandLine(rest, {}, 1);
    if (!cl.error.empty()) return refuse("journal", cl.error, kUsage);
    const fs::path file = fs::u8path(cl.positional[0]);
    std::string why;
    const auto bytes = readFileBytes(resolvePath(file), &why, kMaxGeneralResultFileBytes);
    if (!bytes) {
        std::fprintf(stderr, "Ошибка доступа %s\n", why.c_str());
        return 1;
    }
    const GeneralResultDecode decoded = decodeGeneralResultFile(*bytes, journalShiftFor(file));
    const std::string text = csv ? journalCsv(decoded) : journalJson(decoded).dump();
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (!decoded.complete) {
        std::fprintf(stderr, "%s: %s\n", file.string().c_str(), decoded.error.c_str());
        return 1;
    }
    return 0;
}

} // namespace znannia::tool
