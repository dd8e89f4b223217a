#pragma once
// An append-only file of framed records that the end of a process or of the power can never leave
// ambiguous. Every record goes out as one frame — its length (32-bit little endian), the CRC-32 of
// its bytes, the bytes — in one write call, and is flushed to the disk before the append counts.
// The reader takes whole frames up to the first bad one: a frame cut off while it was written (a
// torn tail) is left out; a bad frame with more bytes after it means the file was damaged.
//
// The file's room is laid out ahead in zeros, a chunk at a time, and flushed: a record then only
// overwrites zeros inside the file, so its flush writes the record's block and no file-system
// metadata (several times quicker than an append that grows the file). Zeros after the last frame
// are room, not records. Laying out room also means a full disk is met when the log begins or
// grows by a chunk, never half-way through a record.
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

inline constexpr std::size_t kRecordFrameHeader = 8;            // length and checksum
inline constexpr std::size_t kMaxRecordBytes = 4 * 1024 * 1024; // one record, frame header aside
inline constexpr std::size_t kRecordLogChunk = 64 * 1024;       // room laid out at a time

/// The frame of one record: length, CRC-32, the bytes.
std::string frameRecord(std::string_view record);

/// How a log ends after its last whole record.
enum class RecordLogEnd {
    Clean,   // nothing follows but the log's room (zeros)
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

    /// Creates the log with its first room; fails when the file exists already. The new name is
    /// made durable too.
    FileOutcome create(const std::filesystem::path& path);
    /// Opens an existing log to go on appending after its first `wholeBytes` bytes (what follows
    /// them, a torn tail, is cleared to room first).
    FileOutcome reopen(const std::filesystem::path& path, std::size_t wholeBytes);

    /// Appends one record and flushes it to the disk. On failure the log holds its previous
    /// records only, and the outcome says why.
    FileOutcome append(std::string_view record);

    /// Lets the file go (its lock too).
    void close();
    /// Closes the log and deletes its file.
    FileOutcome remove();

    bool isOpen() const { return m_fd >= 0; }
    const std::filesystem::path& path() const { return m_path; }
    /// The length of the records (the file's room after them aside).
    std::uint64_t size() const { return m_size; }

  private:
    FileOutcome takeLock();
    /// Lays out room up to at least `end`: zeros written and flushed with the new file size.
    FileOutcome reserve(std::uint64_t end);
    /// Zeros over [from, to), flushed.
    int clear(std::uint64_t from, std::uint64_t to);

    int m_fd = -1;
    std::filesystem::path m_path;
    std::uint64_t m_size = 0;      // where the next record goes
    std::uint64_t m_allocated = 0; // the file's length: records and room
};

/// Whether a log is open for appending now, by this program or another one on the machine.
bool recordLogInUse(const std::filesystem::path& path);

} // namespace znannia
