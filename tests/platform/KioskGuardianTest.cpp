#include "platform/KioskGuardian.h"

#include "config/ConfigTestSupport.h"
#include "platform/DataFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace znannia;
namespace fs = std::filesystem;

namespace {

const ScreenSaverSettings kSaved{600, 30, 1, 2};
constexpr const char* kRestored = "restored 600 30 1 2 own-session\n";

/// A program in kiosk mode: a child process that starts the guardian over the fake desktop, then
/// does what `ending` says. Returns its pid; the child tells through `ready` that the guardian runs.
pid_t kioskProgram(const fs::path& record, const std::function<void(KioskGuardian&)>& ending) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0); // a process group of its own, as a program started from a terminal
        ::setenv("FAKE_DESKTOP_RECORD", record.c_str(), 1);
        KioskGuardian guardian;
        const bool started = guardian.start(FAKE_KIOSK_GUARDIAN, kSaved);
        if (::write(ready[1], started ? "y" : "n", 1) != 1 || !started) ::_exit(3);
        ending(guardian);
        ::_exit(0);
    }
    char started = 0;
    ::close(ready[1]);
    if (::read(ready[0], &started, 1) != 1 || started != 'y') {
        ::close(ready[0]);
        return -1;
    }
    ::close(ready[0]);
    return child;
}

/// What the fake desktop recorded, once the guardian has had its time to act.
std::string recordAfterwards(const fs::path& record, int patienceMs = 5000) {
    for (int i = 0; i < patienceMs / 20 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // a second restore would show now
    return readFileBytes(record).value_or("");
}

void sleepForever(KioskGuardian&) {
    for (;;)
        ::pause();
}

} // namespace

// The endings a program cannot catch leave the X server's screen saver off for the whole session;
// the guardian, in a session of its own, puts it back once. (Before, SIGKILL and crashes left it.)
TEST(KioskGuardian, RestoresTheDesktopWhenTheProgramEndsWithoutRestoring) {
    struct Case {
        const char* what;
        std::function<void(pid_t)> end;
    };
    const Case cases[] = {
        {"SIGKILL", [](pid_t p) { ::kill(p, SIGKILL); }},
        {"a crash", [](pid_t p) { ::kill(p, SIGSEGV); }},
        {"an abort", [](pid_t p) { ::kill(p, SIGABRT); }},
        // A closed terminal hangs up the program's whole process group; the guardian is not in it.
        {"a hang-up of the process group", [](pid_t p) { ::killpg(p, SIGHUP); }},
    };
    for (const Case& c : cases) {
        test::TempFolder folder("guardian");
        const fs::path record = folder.path() / "desktop.txt";
        const pid_t program = kioskProgram(record, sleepForever);
        ASSERT_GT(program, 0) << c.what;
        c.end(program);
        int status = 0;
        ::waitpid(program, &status, 0);
        // (Under the address sanitizer a crash ends the process with its report and status 1.)
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
        EXPECT_EQ(recordAfterwards(record), kRestored) << c.what;
    }
}

TEST(KioskGuardian, AnOrderlyRestoreDisarmsIt) {
    test::TempFolder folder("guardian-disarm");
    const fs::path record = folder.path() / "desktop.txt";
    const pid_t program = kioskProgram(record, [](KioskGuardian& guardian) {
        guardian.disarm();
        if (guardian.running()) ::_exit(4);
        guardian.disarm(); // twice does nothing
    });
    ASSERT_GT(program, 0);
    int status = 0;
    ::waitpid(program, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(recordAfterwards(record, 300), ""); // the program restored the desktop itself
}

TEST(KioskGuardian, AMissingGuardianIsReported) {
    KioskGuardian guardian;
    std::string error;
    EXPECT_FALSE(guardian.start("/nonexistent/znannia-kiosk-guardian", kSaved, &error));
    EXPECT_FALSE(guardian.running());
    EXPECT_NE(error.find("znannia-kiosk-guardian"), std::string::npos);
}

TEST(KioskGuardian, ArgumentsAreTheFourScreenSaverValues) {
    const char* good[] = {"guardian", "600", "30", "1", "2"};
    EXPECT_EQ(parseGuardianArguments(5, good), kSaved);
    const char* bad[] = {"guardian", "600", "x", "1", "2"};
    EXPECT_FALSE(parseGuardianArguments(5, bad));
    EXPECT_FALSE(parseGuardianArguments(4, good));
}
