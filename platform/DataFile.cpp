/*
 * Moves whole files between disk and memory and splits their bytes into lines and numbers. The
 * three public read functions share one routine that checks the opened file, enforces the byte
 * limit and either collects the bytes or hands them on in pieces. A LineReader then walks the
 * collected bytes with a single position that only moves forward, and the integer parsers work on
 * the lines it returns. Replacing a file goes through a temporary one, written and flushed before
 * it takes the target's name.
 */
#include "DataFile.h"

#include "platform/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace znannia {

namespace {
constexpr char kEndOfFile = 26;
constexpr char kCr = '\r';
constexpr char kLf = '\n';

// The default argument reads errno at each call, so call this before any other system call can
// change it.
std::string errnoText(const std::string& what, int error = errno) {
    return what + ": " + std::strerror(error);
}

} // namespace

void ignoreFileSizeSignal() {
    // Asked on every write (writes of data files are rare): whoever reset the signal since is
    // covered too.
    struct sigaction current {};
    // With SA_SIGINFO set, the handler is held in sa_sigaction and sa_handler must not be read, so
    // that flag is tested first. The change below affects the whole process.
    if (::sigaction(SIGXFSZ, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
        current.sa_handler != SIG_DFL)
        return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

int writeAllBytes(int fd, std::string_view bytes) {
    ignoreFileSizeSignal();
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Each call resumes where the last one stopped: if 60 of 100 bytes went out, the next
        // write starts at offset 60 with 40 left.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO; // no progress: going on would loop for ever
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

LineReader::LineReader(std::string bytes) : m_data(std::move(bytes)) {
    // The cut is at the first byte 26 wherever it stands, so no later read, raw ones included,
    // returns that byte.
    const auto mark = m_data.find(kEndOfFile);
    if (mark != std::string::npos) m_data.resize(mark);
}

// Takes at most one line end, so an empty line that follows is still there for the next read. A CR
// without an LF is left alone, and the line number moves only here.
void LineReader::skipLineEnd() {
    if (m_pos < m_data.size() && m_data[m_pos] == kCr && m_pos + 1 < m_data.size() &&
        m_data[m_pos + 1] == kLf) {
        m_pos += 2;
        ++m_line;
    } else if (m_pos < m_data.size() && m_data[m_pos] == kLf) {
        m_pos += 1;
        ++m_line;
    }
}

std::optional<std::string> LineReader::readLine() {
    // A line end closing the last line leaves nothing behind it, so it yields no extra empty line.
    if (atEnd()) return std::nullopt;
    std::size_t end = m_pos;
    while (end < m_data.size()) {
        if (m_data[end] == kLf) break;
        if (m_data[end] == kCr && end + 1 < m_data.size() && m_data[end + 1] == kLf) break;
        ++end;
    }
    std::string line = m_data.substr(m_pos, end - m_pos);
    m_pos = end;
    skipLineEnd();
    return line;
}

std::optional<std::string> LineReader::readRaw(std::size_t n) {
    // A refused read leaves the position unchanged. The position never passes the size, so the
    // subtraction cannot wrap.
    if (m_data.size() - m_pos < n) return std::nullopt;
    std::string bytes = m_data.substr(m_pos, n);
    m_pos += n;
    // The n bytes are taken before any line end is looked for: from LF CR LF, readRaw(1) returns
    // the LF and skips the other two, where readLine would return an empty line.
    skipLineEnd();
    return bytes;
}

void LineWriter::line(std::string_view bytes) {
    m_out.append(bytes);
    m_out += kCr;
    m_out += kLf;
}

std::optional<int> parseLeadingInt(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    if (i >= line.size() || line[i] < '0' || line[i] > '9') return std::nullopt;
    long long value = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        value = value * 10 + (line[i++] - '0');
        // Checked after every digit so that a long run of digits cannot overflow value. One more
        // than INT_MAX is let through because -2147483648 is valid; without the minus sign, the
        // range check below rejects it.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

// Checks the form only, because parseLeadingInt would accept "12abc" as 12; the value and its
// range are then left to that function.
std::optional<int> parseWholeInt(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    return parseLeadingInt(text);
}

namespace {

/// How a read treats a file longer than its limit.
enum class Overlong { Refuse, TakeStart };

// Hands the bytes read to `piece`, or keeps them in the result when there is none.
FileRead readRegularFile(const std::filesystem::path& path, std::size_t limit, Overlong overlong,
                         const std::function<void(std::string_view)>* piece = nullptr) {
    FileRead out;
    // Leaves out.bytes unset, which is what makes the returned FileRead test false.
    const auto refuse = [&](ReadFailure failure, std::string why) {
        out.failure = failure;
        out.error = path.string() + ": " + std::move(why);
        return out;
    };
    // O_NONBLOCK: opening a named pipe must not wait for a writer; it is refused below anyway.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) return refuse(ReadFailure::CannotOpen, std::strerror(errno));
    const int fd = file.get();
    struct stat info {};
    if (::fstat(fd, &info) != 0) return refuse(ReadFailure::ReadError, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return refuse(ReadFailure::NotAFile, "not a regular file");
    const bool takeStart = overlong == Overlong::TakeStart;
    // An early refusal based on the reported size; the loop below counts again because the file
    // may grow while it is read.
    if (!takeStart && static_cast<std::uintmax_t>(info.st_size) > limit)
        return refuse(ReadFailure::TooLarge, "larger than " + std::to_string(limit) + " bytes");

    std::string data;
    if (!piece) data.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(info.st_size, limit)));
    std::size_t taken = 0;
    const auto take = [&](const char* bytes, std::size_t count) {
        taken += count;
        // The view points into the read buffer, which the next read overwrites, so the receiver
        // must copy whatever it wants to keep.
        if (piece)
            (*piece)(std::string_view(bytes, count));
        else
            data.append(bytes, count);
    };
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(ReadFailure::ReadError, std::strerror(errno));
        }
        if (n == 0) break;
        // taken never exceeds limit, so the difference cannot wrap. With a limit of 100000 and
        // 65536 bytes taken, a read of 40000 exceeds the 34464 left: it is refused, or cut to
        // 34464 when only the start is wanted. A file of exactly the limit passes.
        if (static_cast<std::size_t>(n) > limit - taken) {
            if (!takeStart)
                return refuse(ReadFailure::TooLarge, "larger than " + std::to_string(limit) + " bytes");
            take(buffer, limit - taken);
            break;
        }
        take(buffer, static_cast<std::size_t>(n));
    }
    out.bytes = std::move(data); // empty when the pieces were handed on
    return out;
}

} // namespace

FileRead readDataFile(const std::filesystem::path& path, std::size_t limit) {
    return readRegularFile(path, limit, Overlong::Refuse);
}

FileRead readDataFilePieces(const std::filesystem::path& path, std::size_t limit,
                            const std::function<void(std::string_view piece)>& piece) {
    return readRegularFile(path, limit, Overlong::Refuse, &piece);
}

FileRead readDataFileStart(const std::filesystem::path& path, std::size_t bytes) {
    return readRegularFile(path, bytes, Overlong::TakeStart);
}

std::optional<std::string> readFileBytes(const std::filesystem::path& path, std::string* error,
                                         std::size_t limit) {
    FileRead read = readDataFile(path, limit);
    if (!read && error) *error = std::move(read.error);
    return std::move(read.bytes);
}

bool isRegularFile(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileOutcome replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // The temporary file shares the target's folder because rename cannot cross file systems.
    // mkstemp replaces the X's in place, so tmpl afterwards holds the real name.
    std::string tmpl = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return FileOutcome::failure(errnoText(path.string()));
    int error = writeAllBytes(fd, bytes);
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on a file with missing content.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    const bool written = error == 0;
    const std::string writeError = written ? std::string() : errnoText(path.string(), error);
    // The replacement keeps the ordinary permissions of a data file.
    ::fchmod(fd, 0644);
    if (::close(fd) != 0 || !written) {
        ::unlink(tmpl.c_str());
        return FileOutcome::failure(written ? errnoText(path.string()) : writeError);
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        // The message is built before unlink, which could overwrite errno.
        const std::string why = errnoText(path.string());
        ::unlink(tmpl.c_str());
        return FileOutcome::failure(why);
    }
    // Flushing the folder makes the rename itself last through a crash. The new content is already
    // in place, so a failure here is not reported.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

} // namespace znannia
