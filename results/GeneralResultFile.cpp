#include "GeneralResultFile.h"

#include "config/TestSettings.h"
#include "content/TaskTable.h"
#include "platform/Cp1251.h"
#include "platform/DurableAppend.h"
#include "platform/FileLookup.h"
#include "platform/RecordFields.h"
#include "run/ModeRules.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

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

// Offsets of the run record's length bytes and flags, which tell a run record from any other.
constexpr std::size_t kNameAt = 0;
constexpr std::size_t kInstitutionAt = 5;
constexpr std::size_t kTimeAt = 20;
constexpr std::size_t kShuffleAt = 36;
constexpr std::size_t kMarkerAt = 37;
constexpr std::size_t kPupilAt = 38;
constexpr std::size_t kClassAt = 59;
constexpr std::size_t kDateAt = 64;
constexpr std::size_t kTestNameAt = 73;
constexpr std::uint8_t kRunMarker = 1;
constexpr int kMaxPercent = 100;
constexpr int kMaxScore = 120;

std::uint8_t byteAt(std::string_view record, std::size_t offset) {
    return static_cast<std::uint8_t>(record[offset]);
}

std::int32_t int32At(std::string_view record, std::size_t offset) {
    return *RecordReader(record.substr(offset, 4)).int32();
}

/// How sure the reader must be that a run begins here: where the previous run ended any run the
/// writer could make is taken; while looking for a run after a damaged stretch only one with
/// every field of a run written by the program (a four-letter name, time, date, tasks).
enum class RunCheck { Following, Resynchronising };

/// The task count of a run record at the start of `record`, when it is one.
std::optional<std::int32_t> runRecordTasks(std::string_view record, RunCheck check) {
    const bool lengthsFit =
        byteAt(record, kNameAt) <= kNameCapacity && byteAt(record, kInstitutionAt) <= kInstitutionCapacity &&
        byteAt(record, kTimeAt) <= kTimeCapacity && byteAt(record, kPupilAt) <= kPupilCapacity &&
        byteAt(record, kClassAt) <= kClassCapacity && byteAt(record, kDateAt) <= kDateCapacity &&
        byteAt(record, kTestNameAt) <= kTestNameCapacity;
    if (!lengthsFit || byteAt(record, kShuffleAt) > 1 || byteAt(record, kMarkerAt) != kRunMarker)
        return std::nullopt;
    const std::int32_t n = int32At(record, kTaskCountOffset);
    if (n < 0 || n > kMaxTasks) return std::nullopt;
    if (check == RunCheck::Resynchronising &&
        (n == 0 || byteAt(record, kNameAt) != kNameCapacity || byteAt(record, kTimeAt) != kTimeCapacity ||
         byteAt(record, kDateAt) != kDateCapacity))
        return std::nullopt;
    return n;
}

bool zeroBytes(std::string_view record, std::size_t from, std::size_t to) {
    return record.substr(from, to - from).find_first_not_of('\0') == std::string_view::npos;
}

/// A task-percent record: zero but for its percent, as the writer leaves every field a record
/// kind does not use. What tells a torn run from a whole one.
bool isTaskPercentRecord(std::string_view record) {
    return zeroBytes(record, 0, kTaskPercentOffset) &&
           zeroBytes(record, kTaskPercentOffset + 4, kGeneralRecordSize);
}

/// A task-answer record: zero but for its answer, whose length fits the field.
bool isTaskAnswerRecord(std::string_view record) {
    const std::size_t length = byteAt(record, kAnswerOffset);
    return length <= kAnswerCapacity && zeroBytes(record, 0, kAnswerOffset) &&
           zeroBytes(record, kAnswerOffset + 1 + length, kGeneralRecordSize);
}

/// A figure read into its range; counts the ones that were not in it.
std::int32_t inRange(std::int32_t value, std::int32_t low, std::int32_t high, int& clamped) {
    if (value >= low && value <= high) return value;
    ++clamped;
    return std::clamp(value, low, high);
}

GeneralResultRun decodeRunRecord(std::string_view record, int shift, int& clamped) {
    RecordReader r(record);
    GeneralResultRun run;
    run.fileName = ShiftText(*r.text(kNameCapacity), -shift);
    const std::string institution = *r.text(kInstitutionCapacity);
    run.elapsedSeconds = inRange(*r.int32(), 0, INT32_MAX, clamped);
    run.time = *r.text(kTimeCapacity);
    r.skip(kFillAfterTime);
    run.mode = *r.int32();
    run.shuffled = *r.byte() != 0;
    run.marker = *r.byte();
    run.pupilName = *r.text(kPupilCapacity);
    run.pupilClass = *r.text(kClassCapacity);
    run.date = *r.text(kDateCapacity);
    run.testName = *r.text(kTestNameCapacity);
    r.skip(kFillAfterTestName);
    run.percentCorrect = inRange(*r.int32(), 0, kMaxPercent, clamped);
    run.score = inRange(*r.int32(), INT32_MIN, kMaxScore, clamped);
    splitInstitution(institution, shift, run);
    return run;
}

/// The run that begins at `pos`, with its size in bytes, when a whole one does.
std::optional<std::pair<GeneralResultRun, std::size_t>> runAt(std::string_view bytes, std::size_t pos,
                                                              int shift, RunCheck check, int& clamped) {
    if (bytes.size() - pos < kGeneralRecordSize) return std::nullopt;
    const auto n = runRecordTasks(bytes.substr(pos, kGeneralRecordSize), check);
    if (!n) return std::nullopt;
    const std::size_t size = (2 * static_cast<std::size_t>(*n) + 1) * kGeneralRecordSize;
    if (bytes.size() - pos < size) return std::nullopt;
    const auto record = [&](std::size_t k) {
        return bytes.substr(pos + k * kGeneralRecordSize, kGeneralRecordSize);
    };
    for (std::size_t t = 1; t <= static_cast<std::size_t>(*n); ++t)
        if (!isTaskPercentRecord(record(t)) || !isTaskAnswerRecord(record(*n + t))) return std::nullopt;
    int runClamped = 0;
    GeneralResultRun run = decodeRunRecord(record(0), shift, runClamped);
    for (std::size_t t = 1; t <= static_cast<std::size_t>(*n); ++t)
        run.taskPercents.push_back(
            inRange(int32At(record(t), kTaskPercentOffset), 0, kMaxPercent, runClamped));
    for (std::size_t t = 1; t <= static_cast<std::size_t>(*n); ++t)
        run.answers.push_back(*RecordReader(record(*n + t).substr(kAnswerOffset)).text(kAnswerCapacity));
    clamped += runClamped;
    return std::pair{std::move(run), size};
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
    std::vector<std::string> problems;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (auto run = runAt(bytes, pos, shift, RunCheck::Following, result.clampedValues)) {
            result.runs.push_back(std::move(run->first));
            pos += run->second;
            continue;
        }
        // Why the bytes here hold no run, then on to the next offset where a whole run begins.
        const std::size_t left = bytes.size() - pos;
        std::string why = "not a run record";
        if (left < kGeneralRecordSize) {
            why = "the file ends inside a record";
        } else if (const auto n =
                       runRecordTasks(bytes.substr(pos, kGeneralRecordSize), RunCheck::Following)) {
            why = (2 * static_cast<std::size_t>(*n) + 1) * kGeneralRecordSize > left
                      ? "the file ends inside a run"
                      : "a run whose task records are damaged";
        } else {
            why += " (task count " +
                   std::to_string(int32At(bytes.substr(pos, kGeneralRecordSize), kTaskCountOffset)) + ")";
        }
        std::size_t next = pos + 1;
        int ignored = 0;
        while (next < bytes.size() && !runAt(bytes, next, shift, RunCheck::Resynchronising, ignored))
            ++next;
        result.damaged.push_back({pos, next - pos});
        problems.push_back("record " + std::to_string(pos / kGeneralRecordSize + 1) + " (byte " +
                           std::to_string(pos) + "): " + why + "; " + std::to_string(next - pos) +
                           " bytes skipped");
        pos = next;
    }
    if (result.clampedValues > 0)
        problems.push_back(std::to_string(result.clampedValues) + " figures outside their range");
    result.complete = problems.empty();
    for (std::size_t i = 0; i < problems.size(); ++i)
        result.error += (i ? "; " : "") + problems[i];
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

/// The name with ".Db" as a file name on disk (UTF-8) fits the file system's limit of 255 bytes:
/// a longer one keeps its beginning (the result name and as much of the test name as fits) and
/// ends in "~" and eight hex digits of a hash of the whole name, so two long test names that
/// begin alike still get two files.
std::string fittedToFileName(const std::string& name) {
    constexpr std::size_t kMaxFileNameBytes = 255;
    const std::size_t budget = kMaxFileNameBytes - std::string_view(kResultExtension).size();
    if (cp1251ToUtf8(name).size() <= budget) return name;
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char tail[16];
    std::snprintf(tail, sizeof tail, "~%08x", static_cast<unsigned>(hash));
    std::string kept = name;
    while (!kept.empty() && cp1251ToUtf8(kept).size() + std::strlen(tail) > budget)
        kept.pop_back(); // cp1251 is one byte a letter: every cut is between letters
    return kept + tail;
}

} // namespace

std::string generalResultFileName(std::string& setting, const std::string& resultName,
                                  const std::string& testName) {
    if (!isPlainResultFileName(setting) && !isDefaultResultFileName(setting))
        setting = resultName + "_" + testName;
    setting = fittedToFileName(setting);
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
