#include "KioskGuardian.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace znannia {

namespace {

constexpr char kDisarm = 'd';
constexpr auto kExitWait = std::chrono::milliseconds(200);
constexpr auto kExitPoll = std::chrono::milliseconds(2);

std::optional<int> integerArgument(const char* text) {
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || stop != end || stop == text) return std::nullopt;
    return value;
}

} // namespace

KioskGuardian::~KioskGuardian() {
    disarm();
}

bool KioskGuardian::start(const std::string& program, const ScreenSaverSettings& saved, std::string* error) {
    if (running()) return true;
    int fds[2];
    // The write end is close-on-exec: no other child of the program may hold it open.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        if (error) *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const std::string values[] = {std::to_string(saved.timeout), std::to_string(saved.interval),
                                  std::to_string(saved.blanking), std::to_string(saved.exposures)};
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& v : values)
        argv.push_back(const_cast<char*>(v.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO); // dup2 clears close-on-exec
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
    // Nothing else of the program's: a guardian holding its bus or display connection open
    // would keep the program's grip on the desktop alive after it.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    // A session of its own from the first instruction: a hang-up of the program's process group
    // right after the start must not take the guardian along.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (spawned != 0) {
        ::close(fds[1]);
        if (error) *error = program + ": " + std::strerror(spawned);
        return false;
    }
    m_pid = pid;
    m_pipe = fds[1];
    return true;
}

void KioskGuardian::disarm() {
    if (!running()) return;
    [[maybe_unused]] const ssize_t written = ::write(m_pipe, &kDisarm, 1);
    ::close(m_pipe);
    m_pipe = -1;
    // It leaves at once; it is collected without holding the program up for long.
    const auto deadline = std::chrono::steady_clock::now() + kExitWait;
    while (::waitpid(m_pid, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kExitPoll);
    m_pid = -1;
}

std::optional<ScreenSaverSettings> parseGuardianArguments(int argc, const char* const* argv) {
    if (argc < 5) return std::nullopt;
    const auto timeout = integerArgument(argv[1]);
    const auto interval = integerArgument(argv[2]);
    const auto blanking = integerArgument(argv[3]);
    const auto exposures = integerArgument(argv[4]);
    if (!timeout || !interval || !blanking || !exposures) return std::nullopt;
    return ScreenSaverSettings{*timeout, *interval, *blanking, *exposures};
}

int runKioskGuardian(int watchFd, const ScreenSaverSettings& saved, DesktopLayer& desktop) {
    ::setsid();
    for (const int s : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE})
        std::signal(s, SIG_IGN);
    for (;;) {
        char word = 0;
        const ssize_t n = ::read(watchFd, &word, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n == 1 && word == kDisarm) return 0;
        if (n != 1) break;
    }
    // The pipe closed without the word: the program ended without restoring the desktop.
    return desktop.restoreScreenSaver(saved) ? 0 : 1;
}

} // namespace znannia
