#pragma once
// Helpers of the settings and file tests: a scratch folder, ways to make a file write fail, and a
// guard for readers that could block.
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace znannia::test {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    explicit TempFolder(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() /
                 ("znannia-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

/// While alive, no file can grow beyond a few bytes (or the given limit): writes fail as on a
/// full disk, even for root, whom a read-only folder does not stop.
class TinyFileSizeLimit {
  public:
    static constexpr rlim_t kLimit = 8;
    explicit TinyFileSizeLimit(rlim_t limit = kLimit) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = m_saved;
        tiny.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~TinyFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

  private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

/// Makes a folder read-only; `effective()` tells whether that stops this process from writing
/// (it does not for root).
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {
        std::filesystem::permissions(m_folder,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    ~ReadOnlyFolder() {
        std::error_code ec;
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ec);
    }
    bool effective() const { return ::access(m_folder.c_str(), W_OK) != 0; }

  private:
    std::filesystem::path m_folder;
};

/// Runs `body` in a child process that may take at most `seconds` and (outside the address
/// sanitizer, which reserves its own memory) 1 GiB of memory: a reader that blocks or reads
/// without end fails the test instead of hanging it or exhausting the machine. True when the
/// child ended in time and `body` returned true.
inline bool finishesInTime(const std::function<bool()>& body, unsigned seconds = 10) {
    const pid_t child = ::fork();
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
        rlimit memory{rlim_t{1} << 30, rlim_t{1} << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        ::alarm(seconds);
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace znannia::test
