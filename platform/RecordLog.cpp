/*
 * Keeps a journal of checksummed frames in a preallocated file and reads such a file back. Opening
 * takes the lock before the file's length or contents are touched; each append then secures room,
 * writes its frame at m_size, flushes, and moves m_size on last. Reading is separate from the open
 * log: it splits a byte string into records and reports wholeBytes, the offset reopen() takes to
 * continue after the last good frame.
 */
#include "RecordLog.h"

#include "platform/Crc32.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace znannia {

namespace {

void putUint32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

std::uint32_t getUint32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |=
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]))
            << (8 * i);
    return value;
}

std::string errnoText(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

// Flushes the directory entry, since flushing a file does not by itself make its name durable.
// This is best effort: a folder that cannot be opened is passed over.
void syncFolderOf(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Length 0 reaches to the end of the file however far it grows, so room added later is covered as
// well. The empty initializer also zeroes l_pid, which open-file-description locks require.
struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

/// Writes every byte at `offset`, going on after partial writes and interrupted calls; 0 or errno.
int writeAllBytesAt(int fd, std::string_view bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // A write that makes no progress would otherwise loop forever.
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return 0;
}

// Errors that mean the file system has no such locks, as opposed to another holder having one.
bool lockingUnsupported(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

} // namespace

std::string frameRecord(std::string_view record) {
    std::string frame;
    frame.reserve(kRecordFrameHeader + record.size());
    putUint32(frame, static_cast<std::uint32_t>(record.size()));
    putUint32(frame, crc32(record));
    frame.append(record);
    return frame;
}

RecordLogRead readRecordLog(std::string_view bytes) {
    RecordLogRead read;
    // Zeros are the log's room; a power cut may also leave zeros where the last blocks of a
    // growing file were never written.
    const auto onlyZerosFrom = [&bytes](std::size_t from) {
        return bytes.find_first_not_of('\0', from) == std::string_view::npos;
    };
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Tested before the header is parsed, so zeroed room ends the log as Clean, even when
        // fewer than eight bytes of it are left.
        if (onlyZerosFrom(at)) break;
        const std::size_t left = bytes.size() - at;
        if (left < kRecordFrameHeader) {
            read.end = RecordLogEnd::Torn;
            break;
        }
        const std::uint32_t length = getUint32(bytes, at);
        const std::uint32_t checksum = getUint32(bytes, at + 4);
        if (length > kMaxRecordBytes || (length == 0 && checksum != 0)) {
            // No writer makes such a frame.
            read.end = RecordLogEnd::Damaged;
            break;
        }
        // Compares with the bytes after the header rather than adding to the offset. With 20 bytes
        // left, a length of 12 fits and 13 is torn.
        if (length == 0 || left - kRecordFrameHeader < length) {
            // A frame whose length or bytes did not reach the disk.
            read.end = RecordLogEnd::Torn;
            break;
        }
        const std::string_view record = bytes.substr(at + kRecordFrameHeader, length);
        if (crc32(record) != checksum) {
            // A later record is written only after the one before it was flushed, so a bad frame
            // with nothing but zeros behind it is an unfinished last write. Other bytes behind it
            // mean it had once been complete.
            read.end =
                onlyZerosFrom(at + kRecordFrameHeader + length) ? RecordLogEnd::Torn : RecordLogEnd::Damaged;
            break;
        }
        read.records.emplace_back(record);
        at += kRecordFrameHeader + length;
        // Moves only past verified frames: after one 3-byte record it is 11, the header's 8 plus
        // 3.
        read.wholeBytes = at;
    }
    return read;
}

RecordLog::~RecordLog() {
    close();
}

// The source is left with descriptor -1, so its destructor does not close the file this log now
// owns.
RecordLog::RecordLog(RecordLog&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)), m_size(other.m_size),
      m_allocated(other.m_allocated) {}

RecordLog& RecordLog::operator=(RecordLog&& other) noexcept {
    if (this != &other) {
        // Closes the file held until now, which would otherwise leak along with its lock.
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_size = other.m_size;
        m_allocated = other.m_allocated;
    }
    return *this;
}

FileOutcome RecordLog::takeLock() {
#ifdef F_OFD_SETLK
    struct flock lock = wholeFile(F_WRLCK);
    for (;;) {
        // Does not wait: a lock held elsewhere is reported at once as "in use".
        if (::fcntl(m_fd, F_OFD_SETLK, &lock) == 0) return {};
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EACCES) return FileOutcome::failure(m_path.string() + ": in use");
        // A file system without such locks still gets the log: refusing would lose the run.
        if (lockingUnsupported(errno)) return {};
        return FileOutcome::failure(errnoText(m_path, errno));
    }
#else
    return {};
#endif
}

// Writes from one shared block of zeros, a chunk at most per call, and returns 0 or errno. An
// empty range still flushes.
int RecordLog::clear(std::uint64_t from, std::uint64_t to) {
    static const std::string zeros(kRecordLogChunk, '\0');
    while (from < to) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(to - from, zeros.size()));
        if (const int error = writeAllBytesAt(m_fd, std::string_view(zeros.data(), n), from); error != 0)
            return error;
        from += n;
    }
    return ::fdatasync(m_fd) == 0 ? 0 : errno;
}

FileOutcome RecordLog::reserve(std::uint64_t end) {
    if (end <= m_allocated) return {};
    // Rounds up to a whole chunk: an end of 65537 gives 131072, while 65536 stays as it is.
    const std::uint64_t room = (end + kRecordLogChunk - 1) / kRecordLogChunk * kRecordLogChunk;
    // fdatasync also flushes the new length: the room is there after a crash.
    if (const int error = clear(m_allocated, room); error != 0) {
        // The file keeps its length before; what was laid out of the room goes again.
        if (::ftruncate(m_fd, static_cast<off_t>(m_allocated)) == 0) ::fdatasync(m_fd);
        return FileOutcome::failure(errnoText(m_path, error));
    }
    // Raised only after the flush, so m_allocated counts no room that may be missing from the
    // disk.
    m_allocated = room;
    return {};
}

FileOutcome RecordLog::create(const std::filesystem::path& path) {
    close();
    m_path = path;
    // O_EXCL makes an existing file an error, so the cleanup below deletes a file this call
    // created and not an earlier log.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0) return FileOutcome::failure(errnoText(path, errno));
    m_size = 0;
    m_allocated = 0;
    FileOutcome made = takeLock();
    if (made) made = reserve(kRecordLogChunk);
    if (!made) {
        close();
        ::unlink(path.c_str());
        return made;
    }
    syncFolderOf(path);
    return {};
}

FileOutcome RecordLog::reopen(const std::filesystem::path& path, std::size_t wholeBytes) {
    close();
    m_path = path;
    m_fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) return FileOutcome::failure(errnoText(path, errno));
    // The lock comes before any clearing; otherwise a second opener could wipe frames the first is
    // still appending.
    if (FileOutcome locked = takeLock(); !locked) {
        close();
        return locked;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // errno is copied first because close() may change it.
        const int error = errno ? errno : EINVAL;
        close();
        return FileOutcome::failure(errnoText(path, error));
    }
    m_allocated = static_cast<std::uint64_t>(info.st_size);
    // A wholeBytes beyond the file is cut to its length, so appends leave no gap.
    m_size = std::min<std::uint64_t>(wholeBytes, m_allocated);
    // What follows the whole records (a torn frame) becomes room again.
    if (const int error = clear(m_size, m_allocated); error != 0) {
        close();
        return FileOutcome::failure(errnoText(path, error));
    }
    return {};
}

FileOutcome RecordLog::append(std::string_view record) {
    if (m_fd < 0) return FileOutcome::failure("the journal is not open");
    // An empty record is refused because its frame would be eight zero bytes, which the reader
    // takes for room.
    if (record.empty() || record.size() > kMaxRecordBytes)
        return FileOutcome::failure(m_path.string() + ": a record of " + std::to_string(record.size()) +
                                    " bytes");
    const std::string frame = frameRecord(record);
    // If there is no room, nothing of the frame has been written and m_size is unchanged.
    if (FileOutcome room = reserve(m_size + frame.size()); !room) return room;
    int error = writeAllBytesAt(m_fd, frame, m_size);
    if (error == 0 && ::fdatasync(m_fd) != 0) error = errno;
    if (error != 0) {
        // What went out of this frame is cleared again, so that the next record follows a whole one.
        clear(m_size, m_size + frame.size());
        return FileOutcome::failure(errnoText(m_path, error));
    }
    // Advanced only once the frame is flushed; until then the next append would reuse the same
    // offset.
    m_size += frame.size();
    return {};
}

void RecordLog::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

FileOutcome RecordLog::remove() {
    close();
    // close() keeps the path, so a log closed earlier can still be removed. A file already gone
    // counts as success.
    if (m_path.empty()) return {};
    if (::unlink(m_path.c_str()) != 0 && errno != ENOENT)
        return FileOutcome::failure(errnoText(m_path, errno));
    syncFolderOf(m_path);
    return {};
}

bool recordLogInUse(const std::filesystem::path& path) {
#ifdef F_OFD_GETLK
    // O_NONBLOCK keeps the open from waiting if the path is a pipe. A file that cannot be opened
    // counts as not in use.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock = wholeFile(F_RDLCK);
    // The query replaces the lock with one that conflicts, or sets F_UNLCK if there is none. This
    // descriptor is a separate open, so a log held by this same process shows up too.
    const bool inUse = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return inUse;
#else
    (void)path;
    return false;
#endif
}

} // namespace znannia
