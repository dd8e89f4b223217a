#include "MonitorFile.h"

#include "platform/DurableAppend.h"
#include "platform/FileLookup.h"
#include "platform/RecordFields.h"

#include <algorithm>
#include <cstring>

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

constexpr std::size_t kFileNameLengthAt = kNameOffset;
constexpr std::size_t kPupilLengthAt = kNameOffset + kNameCapacity + 1;

// A little-endian 32-bit number of a record; every run's record is read, so no reader is made.
std::int32_t numberAt(std::string_view record, std::size_t offset) {
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(record[offset + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

bool zeroBytes(std::string_view record, std::size_t from, std::size_t to) {
    static constexpr char kZeros[kMonitorRecordSize] = {};
    return to <= from || std::memcmp(record.data() + from, kZeros, to - from) == 0;
}

/// A number record: zero but for its value at `offset`.
bool isNumberRecord(std::string_view record, std::size_t offset) {
    return zeroBytes(record, 0, offset) && zeroBytes(record, offset + 4, kMonitorRecordSize);
}

bool printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= ' '; });
}

/// A name record: zero but for a file name of 1 to 4 bytes and a pupil's name that fit their
/// fields, both of printable bytes.
bool isNameRecord(std::string_view record) {
    const auto length = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(record[at]));
    };
    const std::size_t name = length(kFileNameLengthAt);
    const std::size_t pupil = length(kPupilLengthAt);
    return name >= 1 && name <= kNameCapacity && pupil <= kPupilCapacity &&
           zeroBytes(record, 0, kNameOffset) && printable(record.substr(kFileNameLengthAt + 1, name)) &&
           zeroBytes(record, kFileNameLengthAt + 1 + name, kPupilLengthAt) &&
           printable(record.substr(kPupilLengthAt + 1, pupil)) &&
           zeroBytes(record, kPupilLengthAt + 1 + pupil, kMonitorRecordSize);
}

/// A count read into its range (at least 0); counts the ones that were not.
int countOf(std::int32_t value, int& clamped) {
    if (value >= 0) return value;
    ++clamped;
    return 0;
}

/// The run of n tasks that begins at `pos`, when a whole one does.
std::optional<MonitorRun> runAt(std::string_view bytes, std::size_t pos, int n, int& clamped) {
    const std::size_t records = 3 * static_cast<std::size_t>(n) + 1;
    if (bytes.size() - pos < records * kMonitorRecordSize) return std::nullopt;
    const auto record = [&](std::size_t index) {
        return bytes.substr(pos + index * kMonitorRecordSize, kMonitorRecordSize);
    };
    // The name record first: it pins the run's place, and it is the quickest to refuse.
    if (!isNameRecord(record(records - 1))) return std::nullopt;
    const std::size_t offsets[3] = {kErrorOffset, kPickOffset, kCountedOffset};
    for (std::size_t group = 0; group < 3; ++group)
        for (std::size_t t = 0; t < static_cast<std::size_t>(n); ++t)
            if (!isNumberRecord(record(group * static_cast<std::size_t>(n) + t), offsets[group]))
                return std::nullopt;
    MonitorRun run;
    for (int t = 1; t <= n; ++t) {
        const auto i = static_cast<std::size_t>(t);
        run.counts.errorPoints[i] = countOf(numberAt(record(i - 1), kErrorOffset), clamped);
        run.counts.wrongPicks[i] = countOf(numberAt(record(n + i - 1), kPickOffset), clamped);
        run.counts.countedPoints[i] = countOf(numberAt(record(2 * n + i - 1), kCountedOffset), clamped);
    }
    RecordReader r(record(records - 1).substr(kNameOffset));
    run.fileName = *r.text(kNameCapacity);
    run.pupilName = *r.text(kPupilCapacity);
    return run;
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

MonitorScanner::MonitorScanner(int taskCount, std::function<void(MonitorRun&&)> run)
    : m_tasks(taskCount < 0 ? 0 : (taskCount > kPositions ? kPositions : taskCount)),
      m_runSize((3 * static_cast<std::size_t>(m_tasks) + 1) * kMonitorRecordSize), m_run(std::move(run)) {}

void MonitorScanner::feed(std::string_view piece) {
    if (m_held.empty()) {
        // Scanned where it lies; only its unscanned end is kept.
        const std::size_t scanned = scan(piece, false);
        m_held.assign(piece.substr(scanned));
        return;
    }
    m_held.append(piece);
    m_held.erase(0, scan(m_held, false));
}

void MonitorScanner::finish() {
    m_held.erase(0, scan(m_held, true));
    if (m_damagedFrom) m_damaged.push_back({*m_damagedFrom, m_heldFrom + m_held.size() - *m_damagedFrom});
    m_damagedFrom.reset();
    m_heldFrom += m_held.size();
    m_held.clear();
}

std::size_t MonitorScanner::scan(std::string_view bytes, bool atEnd) {
    std::size_t pos = 0;
    // Before the end of the file, a place with less than a run's bytes after it waits for more.
    while (pos < bytes.size() && (atEnd || bytes.size() - pos >= m_runSize)) {
        if (m_damagedFrom) {
            // Skipping a damaged stretch: it ends where a whole run begins.
            int ignored = 0;
            if (!runAt(bytes, pos, m_tasks, ignored)) {
                ++pos;
                continue;
            }
            m_damaged.push_back({*m_damagedFrom, m_heldFrom + pos - *m_damagedFrom});
            m_damagedFrom.reset();
        }
        if (auto run = runAt(bytes, pos, m_tasks, m_clamped)) {
            m_run(std::move(*run));
            pos += m_runSize;
            continue;
        }
        m_damagedFrom = m_heldFrom + pos;
        ++pos;
    }
    m_heldFrom += pos;
    return pos;
}

MonitorDecode decodeMonitorFile(std::string_view bytes, int taskCount) {
    MonitorDecode result;
    MonitorScanner scanner(taskCount, [&](MonitorRun&& run) { result.runs.push_back(std::move(run)); });
    scanner.feed(bytes);
    scanner.finish();
    result.damaged = scanner.damaged();
    result.clampedValues = scanner.clampedValues();
    result.complete = scanner.complete();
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
