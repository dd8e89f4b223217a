#include "GeneralResultFile.h"

#include "config/TestSettings.h"
#include "platform/Cp1251.h"
#include "platform/DurableAppend.h"
#include "platform/FileLookup.h"
#include "platform/RecordFields.h"
#include "run/ModeRules.h"

#include <algorithm>

namespace znannia {

namespace {

// Field capacities and the fill between them, in record order.
constexpr std::size_t kNameCapacity = 4;
constexpr std::size_t kInstitutionCapacity = 10;
constexpr std::size_t kTimeCapacity = 8;
constexpr std::size_t kFillAfterTime = 3;
constexpr std::size_t kPupilCapacity = 20;
constexpr std::size_t kClassCapacity = 4;
constexpr std::size_t kDateCapacity = 8;
constexpr std::size_t kTestNameCapacity = 25;
constexpr std::size_t kFillAfterTestName = 1;
constexpr std::size_t kTaskPercentOffset = 112;
constexpr std::size_t kAnswerOffset = 116;
constexpr std::size_t kAnswerCapacity = 20;
constexpr std::size_t kTaskCountOffset = 108;

constexpr char kPasswordSeparator = '-';
constexpr const char* kResultFolder = "REZULT";
constexpr const char* kResultExtension = ".Db";

std::string padTo(std::string record, std::size_t size) {
    record.resize(size, '\0');
    return record;
}

std::string runRecord(const GeneralResultRun& run, int shift) {
    std::string out;
    RecordWriter w(out);
    w.text(ShiftText(run.fileName, shift), kNameCapacity);
    std::string institution = run.institution;
    if (!run.password.empty()) institution += kPasswordSeparator + ShiftText(run.password, shift);
    w.text(institution, kInstitutionCapacity);
    w.int32(run.elapsedSeconds);
    w.text(run.time, kTimeCapacity);
    w.zeros(kFillAfterTime);
    w.int32(run.mode);
    w.byte(run.shuffled ? 1 : 0);
    w.byte(run.marker);
    w.text(run.pupilName, kPupilCapacity);
    w.text(run.pupilClass, kClassCapacity);
    w.text(run.date, kDateCapacity);
    w.text(run.testName, kTestNameCapacity);
    w.zeros(kFillAfterTestName);
    w.int32(run.percentCorrect);
    w.int32(run.score);
    w.int32(static_cast<std::int32_t>(run.taskPercents.size()));
    return padTo(std::move(out), kGeneralRecordSize);
}

std::string taskPercentRecord(std::int32_t percent) {
    std::string out(kTaskPercentOffset, '\0');
    RecordWriter(out).int32(percent);
    return padTo(std::move(out), kGeneralRecordSize);
}

std::string taskAnswerRecord(const std::string& answer) {
    std::string out(kAnswerOffset, '\0');
    RecordWriter(out).text(answer, kAnswerCapacity);
    return padTo(std::move(out), kGeneralRecordSize);
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The institution field of a Monitoring run is the code, "-" and the shifted password; the code
// may hold "-" itself and a shifted digit may be "-", so the split is the first "-" whose
// remainder unshifts to digits.
void splitInstitution(const std::string& field, int shift, GeneralResultRun& run) {
    run.institution = field;
    if (!resultRules(effectiveMode(run.mode)).passwordInResult) return;
    for (std::size_t i = field.find(kPasswordSeparator); i != std::string::npos;
         i = field.find(kPasswordSeparator, i + 1)) {
        const std::string password = ShiftText(field.substr(i + 1), -shift);
        if (allDigits(password)) {
            run.institution = field.substr(0, i);
            run.password = password;
            return;
        }
    }
}

std::optional<GeneralResultRun> decodeRunRecord(std::string_view record, int shift, std::int32_t& taskCount) {
    RecordReader r(record);
    GeneralResultRun run;
    auto name = r.text(kNameCapacity);
    auto institution = r.text(kInstitutionCapacity);
    auto elapsed = r.int32();
    auto time = r.text(kTimeCapacity);
    r.skip(kFillAfterTime);
    auto mode = r.int32();
    auto shuffled = r.byte();
    auto marker = r.byte();
    auto pupil = r.text(kPupilCapacity);
    auto pupilClass = r.text(kClassCapacity);
    auto date = r.text(kDateCapacity);
    auto testName = r.text(kTestNameCapacity);
    r.skip(kFillAfterTestName);
    auto percent = r.int32();
    auto score = r.int32();
    auto count = r.int32();
    if (!count) return std::nullopt;
    run.fileName = ShiftText(*name, -shift);
    run.elapsedSeconds = *elapsed;
    run.time = *time;
    run.mode = *mode;
    run.shuffled = *shuffled != 0;
    run.marker = *marker;
    run.pupilName = *pupil;
    run.pupilClass = *pupilClass;
    run.date = *date;
    run.testName = *testName;
    run.percentCorrect = *percent;
    run.score = *score;
    splitInstitution(*institution, shift, run);
    taskCount = *count;
    return run;
}

} // namespace

std::string ShiftText(std::string_view text, int k) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>((static_cast<unsigned char>(c) - k) & 0xFF);
    return out;
}

std::string encodeGeneralResult(const GeneralResultRun& run, int shift) {
    std::string out = runRecord(run, shift);
    for (std::int32_t percent : run.taskPercents)
        out += taskPercentRecord(percent);
    for (std::size_t t = 0; t < run.taskPercents.size(); ++t)
        out += taskAnswerRecord(t < run.answers.size() ? run.answers[t] : std::string());
    return out;
}

GeneralResultDecode decodeGeneralResultFile(std::string_view bytes, int shift) {
    GeneralResultDecode result;
    std::size_t pos = 0;
    const auto fail = [&](std::string why) {
        result.complete = false;
        result.error = "record " + std::to_string(pos / kGeneralRecordSize + 1) + ": " + std::move(why);
        return result;
    };
    while (pos < bytes.size()) {
        if (bytes.size() - pos < kGeneralRecordSize) return fail("the file ends inside a record");
        std::int32_t n = 0;
        auto run = decodeRunRecord(bytes.substr(pos, kGeneralRecordSize), shift, n);
        const std::size_t recordsLeft = (bytes.size() - pos) / kGeneralRecordSize - 1;
        if (!run || n < 0) return fail("not a run record (task count " + std::to_string(n) + ")");
        if (static_cast<std::size_t>(n) * 2 > recordsLeft) return fail("the file ends inside a run");
        pos += kGeneralRecordSize;
        for (std::int32_t t = 0; t < n; ++t, pos += kGeneralRecordSize) {
            RecordReader r(bytes.substr(pos + kTaskPercentOffset, 4));
            run->taskPercents.push_back(*r.int32());
        }
        for (std::int32_t t = 0; t < n; ++t, pos += kGeneralRecordSize) {
            RecordReader r(bytes.substr(pos + kAnswerOffset, kAnswerCapacity + 1));
            run->answers.push_back(*r.text(kAnswerCapacity));
        }
        result.runs.push_back(std::move(*run));
    }
    return result;
}

namespace {

/// Whether a name has the form of a default name, a result name, "_" and a test folder's name,
/// and stays one file name inside REZULT. Test names hold blanks and may be long, so the default
/// name that stays in effect for the following runs need not be a plain name.
bool isDefaultResultFileName(std::string_view name) {
    constexpr std::size_t kStemLength = 5; // letter, three digits, "_"
    if (name.size() <= kStemLength || name[kStemLength - 1] != '_') return false;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isLatin = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!isLatin(name[0]) || !isDigit(name[1]) || !isDigit(name[2]) || !isDigit(name[3])) return false;
    return name.find_first_of(std::string_view("/\\\0", 3), kStemLength) == std::string_view::npos;
}

} // namespace

std::string generalResultFileName(std::string& setting, const std::string& resultName,
                                  const std::string& testName) {
    if (!isPlainResultFileName(setting) && !isDefaultResultFileName(setting))
        setting = resultName + "_" + testName;
    return setting;
}

std::filesystem::path generalResultFolder(const std::filesystem::path& programFolder) {
    return resolvePath(programFolder / kResultFolder);
}

std::filesystem::path generalResultFilePath(const std::filesystem::path& programFolder,
                                            const std::string& name) {
    return resolvePath(programFolder / kResultFolder / (cp1251ToUtf8(name) + kResultExtension));
}

FileOutcome AppendGeneralResult(const std::filesystem::path& programFolder, const std::string& name,
                                const GeneralResultRun& run, int shift) {
    return appendFileDurably(generalResultFilePath(programFolder, name), encodeGeneralResult(run, shift));
}

} // namespace znannia
