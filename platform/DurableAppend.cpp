#include "DurableAppend.h"

#include "platform/UniqueFd.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace znannia {

namespace {

constexpr auto kLockWait = std::chrono::seconds(5);
constexpr auto kLockRetry = std::chrono::milliseconds(20);
constexpr std::size_t kMaxNoteBytes = 128;
constexpr const char* kNoteTag = "append";

std::string errnoText(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

/// One attempt at the whole-file write lock. Open-file-description locks also exclude other
/// threads; kernels or file systems without them get the classic process lock. Returns 0, EAGAIN
/// while another writer holds it, or the errno of the failure.
int tryLockWholeFile(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
#ifdef F_OFD_SETLK
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EACCES) return EAGAIN;
        if (errno != EINVAL) return errno;
        break;
    }
    lock.l_pid = 0;
#endif
    for (;;) {
        if (::fcntl(fd, F_SETLK, &lock) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EACCES) return EAGAIN;
        return errno;
    }
}

/// Waits for the lock while another writer holds it, but not for ever: a writer that hangs (a
/// stalled network share) must not freeze the program. Returns 0, ETIMEDOUT or an errno.
int lockWholeFile(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        const int error = tryLockWholeFile(fd);
        if (error != EAGAIN) return error;
        if (std::chrono::steady_clock::now() >= deadline) return ETIMEDOUT;
        std::this_thread::sleep_for(kLockRetry);
    }
}

bool lockingUnsupported(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

void syncFolder(const std::filesystem::path& path) {
    const int dirFd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    ::fsync(dirFd);
    ::close(dirFd);
}

/// What an append under way has recorded before touching the file: which file, its size before
/// and the size the append makes it.
struct PendingAppend {
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    std::uintmax_t before = 0;
    std::uintmax_t after = 0;
};

std::string noteText(const PendingAppend& p) {
    return std::string(kNoteTag) + " " + std::to_string(p.device) + " " + std::to_string(p.inode) + " " +
           std::to_string(p.before) + " " + std::to_string(p.after) + "\n";
}

std::optional<PendingAppend> parseNote(std::string_view text) {
    PendingAppend p;
    const auto word = [&text](std::uintmax_t& value) {
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end == text.data()) return false;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        return true;
    };
    if (text.substr(0, std::strlen(kNoteTag)) != kNoteTag) return std::nullopt;
    text.remove_prefix(std::strlen(kNoteTag));
    if (!word(p.device) || !word(p.inode) || !word(p.before) || !word(p.after)) return std::nullopt;
    if (text != "\n" || p.after < p.before) return std::nullopt;
    return p;
}

/// Appends the bytes [from, to) of the file to the side file; false when they could not be kept.
bool setAside(int fd, std::uintmax_t from, std::uintmax_t to, const std::filesystem::path& sideFile) {
    std::string torn(static_cast<std::size_t>(to - from), '\0');
    std::size_t done = 0;
    while (done < torn.size()) {
        const ssize_t n =
            ::pread(fd, torn.data() + done, torn.size() - done, static_cast<off_t>(from + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    UniqueFd side(
        ::open(sideFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    struct stat info {};
    if (!side.valid() || ::fstat(side.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return writeAllBytes(side.get(), torn) == 0 && ::fsync(side.get()) == 0;
}

/// Under the lock: when an earlier append was cut off by the end of its process (a kill, a crash,
/// a power cut), its bytes are moved to the side file and the file is cut back to where that
/// append began, so the next record follows the last whole one. Returns 0 or an errno.
int finishInterruptedAppend(int fd, const struct stat& info, const std::filesystem::path& path) {
    const std::filesystem::path note = pendingAppendNotePath(path);
    const FileRead read = readDataFile(note, kMaxNoteBytes);
    if (!read) return 0; // no append was under way (or the note is not ours to read)
    const auto pending = parseNote(*read.bytes);
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (pending && pending->device == static_cast<std::uintmax_t>(info.st_dev) &&
        pending->inode == static_cast<std::uintmax_t>(info.st_ino) && size > pending->before &&
        size < pending->after) {
        // The cut-off bytes are no record anyone can read, but they are kept for whoever asks.
        setAside(fd, pending->before, size, setAsideFilePath(path));
        if (::ftruncate(fd, static_cast<off_t>(pending->before)) != 0 || ::fsync(fd) != 0) return errno;
    }
    // A note of a finished append, of another file (deleted and made anew) or one written only in
    // part (its append never began) says nothing more.
    ::unlink(note.c_str());
    return 0;
}

/// Records the append about to happen; false when the note cannot be written (the append then
/// still goes ahead, protected only against write errors).
bool notePendingAppend(const std::filesystem::path& path, const PendingAppend& pending) {
    const std::filesystem::path note = pendingAppendNotePath(path);
    UniqueFd fd(
        ::open(note.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    if (!fd.valid()) return false;
    if (writeAllBytes(fd.get(), noteText(pending)) != 0 || ::fsync(fd.get()) != 0) {
        ::unlink(note.c_str());
        return false;
    }
    syncFolder(note); // the note must be on disk before the first byte of the append
    return true;
}

} // namespace

std::filesystem::path pendingAppendNotePath(const std::filesystem::path& path) {
    return folderOf(path) / ("." + path.filename().string() + ".append");
}

std::filesystem::path setAsideFilePath(const std::filesystem::path& path) {
    return folderOf(path) / (path.filename().string() + ".partial");
}

FileOutcome appendFileDurably(const std::filesystem::path& path, std::string_view bytes) {
    ignoreFileSizeSignal();
    // O_NOFOLLOW: a result file that is a symbolic link could send the run anywhere. O_NONBLOCK:
    // a named pipe in its place must not hold the program up; it is refused below.
    // Read access too: the bytes of an append cut off earlier are copied aside before the cut.
    UniqueFd fd(
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    const auto notOrdinary = [&path] {
        return FileOutcome::failure(path.string() + ": not an ordinary file");
    };
    if (!fd.valid()) {
        const int error = errno;
        if (error == ELOOP)
            return FileOutcome::failure(path.string() +
                                        ": a symbolic link; results go only to ordinary files");
        if (error == ENXIO || error == EISDIR) return notOrdinary(); // a pipe without a reader, a folder
        return FileOutcome::failure(errnoText(path, error));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return FileOutcome::failure(errnoText(path, errno));
    if (!S_ISREG(info.st_mode)) return notOrdinary();

    // A file system that cannot lock still gets the single append; refusing would lose the result.
    const int lockError = lockWholeFile(fd.get());
    if (lockError == ETIMEDOUT) return FileOutcome::failure(path.string() + ": locked by another program");
    if (lockError != 0 && !lockingUnsupported(lockError))
        return FileOutcome::failure(errnoText(path, lockError));

    if (const int error = finishInterruptedAppend(fd.get(), info, path); error != 0)
        return FileOutcome::failure(errnoText(path, error));
    if (::fstat(fd.get(), &info) != 0) return FileOutcome::failure(errnoText(path, errno));
    const auto before = static_cast<std::uintmax_t>(info.st_size);
    const bool noted =
        notePendingAppend(path, {static_cast<std::uintmax_t>(info.st_dev),
                                 static_cast<std::uintmax_t>(info.st_ino), before, before + bytes.size()});

    int error = writeAllBytes(fd.get(), bytes);
    if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
    if (error != 0) {
        // Cut back what went out; the lock keeps other writers away meanwhile.
        if (::ftruncate(fd.get(), static_cast<off_t>(before)) == 0) ::fsync(fd.get());
    }
    if (noted) ::unlink(pendingAppendNotePath(path).c_str());
    if (error != 0) return FileOutcome::failure(errnoText(path, error));
    if (before == 0) syncFolder(path); // a new file's name must survive a crash too
    return {};                         // the bytes are on disk: a late close error changes nothing
}

} // namespace znannia
