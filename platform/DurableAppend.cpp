#include "DurableAppend.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace znannia {

namespace {

std::string errnoText(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

/// Takes the whole-file write lock, waiting for other writers. Open-file-description locks also
/// exclude other threads; kernels or file systems without them get the classic process lock.
/// Returns 0 or the errno of the failure.
int lockWholeFile(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
#ifdef F_OFD_SETLKW
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLKW, &lock) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EINVAL) return errno;
        break;
    }
    lock.l_pid = 0;
#endif
    for (;;) {
        if (::fcntl(fd, F_SETLKW, &lock) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

bool lockingUnsupported(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

void syncFolder(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    ::fsync(dirFd);
    ::close(dirFd);
}

} // namespace

FileOutcome appendFileDurably(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return FileOutcome::failure(errnoText(path, errno));

    // A file system that cannot lock still gets the single append; refusing would lose the result.
    const int lockError = lockWholeFile(fd);
    if (lockError != 0 && !lockingUnsupported(lockError)) {
        ::close(fd);
        return FileOutcome::failure(errnoText(path, lockError));
    }

    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        const int error = errno;
        ::close(fd);
        return FileOutcome::failure(errnoText(path, error));
    }

    int error = writeAllBytes(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error != 0) {
        // Cut back what went out; the lock keeps other writers away meanwhile.
        if (::ftruncate(fd, before.st_size) == 0) ::fsync(fd);
        ::close(fd); // releases the lock
        return FileOutcome::failure(errnoText(path, error));
    }
    ::close(fd);                               // the bytes are on disk: a late close error changes nothing
    if (before.st_size == 0) syncFolder(path); // a new file's name must survive a crash too
    return {};
}

} // namespace znannia
