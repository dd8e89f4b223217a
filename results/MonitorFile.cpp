#include "MonitorFile.h"

#include "platform/DurableAppend.h"
#include "platform/FileLookup.h"
#include "platform/RecordFields.h"

namespace znannia {

namespace {

constexpr std::size_t kErrorOffset = 4;
constexpr std::size_t kPickOffset = 8;
constexpr std::size_t kCountedOffset = 12;
constexpr std::size_t kNameOffset = 16;
constexpr std::size_t kNameCapacity = 4;
constexpr std::size_t kPupilCapacity = 20;

std::string numberRecord(std::size_t offset, std::int32_t value) {
    std::string out(offset, '\0');
    RecordWriter(out).int32(value);
    out.resize(kMonitorRecordSize, '\0');
    return out;
}

std::int32_t numberAt(std::string_view record, std::size_t offset) {
    return *RecordReader(record.substr(offset, 4)).int32();
}

} // namespace

std::string encodeMonitorRun(const MonitorRun& run, int taskCount) {
    const int n = taskCount < 0 ? 0 : (taskCount > kPositions ? kPositions : taskCount);
    std::string out;
    const auto each = [&](std::size_t offset, const PerPosition<int>& values) {
        for (int t = 1; t <= n; ++t)
            out += numberRecord(offset, values[static_cast<std::size_t>(t)]);
    };
    each(kErrorOffset, run.counts.errorPoints);
    each(kPickOffset, run.counts.wrongPicks);
    each(kCountedOffset, run.counts.countedPoints);
    std::string name(kNameOffset, '\0');
    RecordWriter w(name);
    w.text(run.fileName, kNameCapacity);
    w.text(run.pupilName.empty() ? run.fileName : run.pupilName, kPupilCapacity);
    name.resize(kMonitorRecordSize, '\0');
    return out + name;
}

MonitorDecode decodeMonitorFile(std::string_view bytes, int taskCount) {
    MonitorDecode result;
    const int n = taskCount < 0 ? 0 : (taskCount > kPositions ? kPositions : taskCount);
    const std::size_t runSize = (3 * static_cast<std::size_t>(n) + 1) * kMonitorRecordSize;
    std::size_t pos = 0;
    for (; bytes.size() - pos >= runSize; pos += runSize) {
        MonitorRun run;
        const auto record = [&](std::size_t index) {
            return bytes.substr(pos + index * kMonitorRecordSize, kMonitorRecordSize);
        };
        for (int t = 1; t <= n; ++t) {
            const auto i = static_cast<std::size_t>(t);
            run.counts.errorPoints[i] = numberAt(record(i - 1), kErrorOffset);
            run.counts.wrongPicks[i] = numberAt(record(n + i - 1), kPickOffset);
            run.counts.countedPoints[i] = numberAt(record(2 * n + i - 1), kCountedOffset);
        }
        RecordReader r(record(3 * static_cast<std::size_t>(n)).substr(kNameOffset));
        run.fileName = *r.text(kNameCapacity);
        run.pupilName = *r.text(kPupilCapacity);
        result.runs.push_back(std::move(run));
    }
    result.complete = pos == bytes.size();
    return result;
}

FileOutcome AppendMonitorRecord(const std::filesystem::path& testFolder, const MonitorRun& run,
                                int taskCount) {
    return appendFileDurably(resolvePath(testFolder / kMonitorFileName), encodeMonitorRun(run, taskCount));
}

bool MonitorFileExists(const std::filesystem::path& testFolder) {
    return !listEntries(testFolder, "*.dm", EntryKind::Files).empty();
}

} // namespace znannia
