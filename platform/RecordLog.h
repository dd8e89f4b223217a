#pragma once
// An append-only file of framed records that the end of a process or of the power can never leave
// ambiguous. Every record goes out as one frame — its length (32-bit little endian), the CRC-32 of
// its bytes, the bytes — in one write call, and is flushed to the disk before the append counts.
// The reader takes whole frames up to the first bad one: a frame that runs past the end of the
// file, or the last frame of the file with a wrong checksum, was cut off while it was written (a
// torn tail, left out); a bad frame with more bytes after it means the file was damaged.
//
// While a log is open for appending it holds an open-file-description write lock on it, so that
// another program — or another open of the same file — sees that the log is being written.
#include "platform/DataFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

inline constexpr std::size_t kRecordFrameHeader = 8;          // length and checksum
inline constexpr std::size_t kMaxRecordBytes = 4 * 1024 * 1024; // one record, frame header aside

/// The frame of one record: length, CRC-32, the bytes.
std::string frameRecord(std::string_view record);

/// How a log ends after its last whole record.
enum class RecordLogEnd {
    Clean,   // nothing follows
    Torn,    // the last frame was cut off while it was written; it is left out
    Damaged, // a bad frame with more bytes after it: the file was changed or damaged
};

struct RecordLogRead {
    std::vector<std::string> records; // the whole records in order, up to the first bad frame
    std::size_t wholeBytes = 0;       // the length of those frames (where a bad frame starts)
    RecordLogEnd end = RecordLogEnd::Clean;
};

/// Splits the bytes of a log into its records.
RecordLogRead readRecordLog(std::string_view bytes);

/// A log open for appending.
class RecordLog {
  public:
    RecordLog() = default;
    ~RecordLog();
    RecordLog(RecordLog&& other) noexcept;
    RecordLog& operator=(RecordLog&& other) noexcept;
    RecordLog(const RecordLog&) = delete;
    RecordLog& operator=(const RecordLog&) = delete;

    /// Creates the log; fails when the file exists already. The new name is made durable too.
    FileOutcome create(const std::filesystem::path& path);
    /// Opens an existing log to go on appending, cut back to `wholeBytes` first (a torn tail goes).
    FileOutcome reopen(const std::filesystem::path& path, std::size_t wholeBytes);

    /// Appends one record and flushes it to the disk. On failure the log is cut back to its
    /// previous length, and the outcome says why.
    FileOutcome append(std::string_view record);

    /// Lets the file go (its lock too).
    void close();
    /// Closes the log and deletes its file.
    FileOutcome remove();

    bool isOpen() const { return m_fd >= 0; }
    const std::filesystem::path& path() const { return m_path; }
    std::uint64_t size() const { return m_size; }

  private:
    FileOutcome takeLock();

    int m_fd = -1;
    std::filesystem::path m_path;
    std::uint64_t m_size = 0;
};

/// Whether a log is open for appending now, by this program or another one on the machine.
bool recordLogInUse(const std::filesystem::path& path);

} // namespace znannia
