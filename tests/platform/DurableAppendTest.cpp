#include "platform/DurableAppend.h"
#include "config/ConfigTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace znannia;
namespace fs = std::filesystem;

namespace {

class DurableAppendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("znannia-append-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_file = m_dir / "Monitor.dm";
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
    fs::path m_file;
};

} // namespace

TEST_F(DurableAppendTest, CreatesThenAppends) {
    ASSERT_TRUE(appendFileDurably(m_file, "first|"));
    ASSERT_TRUE(appendFileDurably(m_file, "second"));
    EXPECT_EQ(readFileBytes(m_file), "first|second");
}

TEST_F(DurableAppendTest, AWriteCutShortLeavesTheOldBytes) {
    const std::string old(100, 'o');
    ASSERT_TRUE(appendFileDurably(m_file, old));
    FileOutcome outcome;
    {
        test::TinyFileSizeLimit limit(150); // the next 100 bytes stop half-way
        outcome = appendFileDurably(m_file, std::string(100, 'n'));
    }
    EXPECT_FALSE(outcome);
    EXPECT_NE(outcome.error.find("Monitor.dm"), std::string::npos) << outcome.error;
    EXPECT_EQ(readFileBytes(m_file), old);
    ASSERT_TRUE(appendFileDurably(m_file, "ok")); // the file stays usable
    EXPECT_EQ(readFileBytes(m_file)->size(), 102u);
}

TEST_F(DurableAppendTest, AFileThatCannotBeOpenedIsReported) {
    EXPECT_FALSE(appendFileDurably(m_dir / "missing" / "x.Db", "x"));
    EXPECT_FALSE(appendFileDurably(m_dir, "x")); // a folder
}

TEST_F(DurableAppendTest, WaitsForAnotherProgramsLock) {
    ASSERT_TRUE(appendFileDurably(m_file, ""));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another program: takes the lock, tells the parent, writes its record slowly.
        const int fd = ::open(m_file.c_str(), O_WRONLY | O_APPEND);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_SETLKW, &lock) != 0) ::_exit(2);
        if (::write(ready[1], "r", 1) != 1) ::_exit(3);
        ::usleep(300 * 1000);
        if (::write(fd, "child|", 6) != 6) ::_exit(4);
        ::close(fd);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_TRUE(appendFileDurably(m_file, "parent"));
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readFileBytes(m_file), "child|parent");
    ::close(ready[0]);
    ::close(ready[1]);
}

namespace {

/// One record of the kill test: `size` bytes of one value, so a torn record shows.
std::string uniformRecord(std::size_t size, unsigned sequence) {
    return std::string(size, static_cast<char>('A' + sequence % 26));
}

/// Whether the bytes are whole records of `size` bytes, each of one value; the number of records.
std::optional<std::size_t> wholeRecords(const std::string& bytes, std::size_t size) {
    if (bytes.size() % size != 0) return std::nullopt;
    for (std::size_t at = 0; at < bytes.size(); at += size)
        if (bytes.find_first_not_of(bytes[at], at) < at + size) return std::nullopt;
    return bytes.size() / size;
}

int exitStatusOf(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

} // namespace

// Hundreds of writers killed at random moments, most of them in the middle of a record: every
// later append still finds the file ending with a whole record, and the cut-off bytes are kept
// aside. (Before, the next record went after the torn one and every later reader lost its way.)
TEST_F(DurableAppendTest, AnAppendKilledHalfWayIsUndoneByTheNextOne) {
    constexpr std::size_t kRecord = 384 * 1024; // many pages: a kill lands inside the write
    constexpr int kKills = 300;
    // In memory where the system has it: flushing to a disk would take most of each append, and
    // the kills would land there instead of inside the write.
    if (fs::is_directory("/dev/shm")) {
        fs::remove_all(m_dir);
        m_dir = fs::path("/dev/shm") / m_dir.filename();
        fs::create_directories(m_dir);
        m_file = m_dir / m_file.filename();
    }
    std::mt19937 random(20240915);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    std::size_t expected = 0; // whole records the parent knows of
    std::size_t setAsideBefore = 0;
    int tornRounds = 0;
    for (int round = 0; round < kKills; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (unsigned n = 0;; ++n)
                if (!appendFileDurably(m_file, uniformRecord(kRecord, n))) ::_exit(2);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        const int status = exitStatusOf(child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own in round " << round;

        // The next run of the program appends its record.
        ASSERT_TRUE(appendFileDurably(m_file, uniformRecord(kRecord, 25)));
        const auto records = wholeRecords(readFileBytes(m_file).value_or("?"), kRecord);
        ASSERT_TRUE(records) << "a torn record stayed in the file after round " << round;
        ASSERT_GE(*records, expected + 1);
        expected = *records;
        std::error_code ec;
        const auto aside = fs::file_size(setAsideFilePath(m_file), ec);
        if (!ec && aside > setAsideBefore) ++tornRounds;
        if (!ec) setAsideBefore = aside;
        if (expected > 8) { // keep the scratch file small
            fs::remove(m_file);
            expected = 0;
        }
    }
    EXPECT_FALSE(fs::exists(pendingAppendNotePath(m_file)));
    EXPECT_GT(tornRounds, 0) << "no kill landed inside a write: the test proved nothing";
    std::cout << "kills that cut a record: " << tornRounds << " of " << kKills << "\n";
}

TEST_F(DurableAppendTest, TheNoteOfAnUnfinishedAppendIsActedOnOnlyForItsOwnFile) {
    // A note left by an append that finished, but died before removing its note: nothing is cut.
    ASSERT_TRUE(appendFileDurably(m_file, "whole|"));
    struct stat info {};
    ASSERT_EQ(::stat(m_file.c_str(), &info), 0);
    const auto note = [&](std::uintmax_t inode, int before, int after) {
        ASSERT_TRUE(replaceFileAtomically(pendingAppendNotePath(m_file),
                                          "append " + std::to_string(info.st_dev) + " " +
                                              std::to_string(inode) + " " + std::to_string(before) + " " +
                                              std::to_string(after) + "\n"));
    };
    note(info.st_ino, 0, 6);
    ASSERT_TRUE(appendFileDurably(m_file, "next|"));
    EXPECT_EQ(readFileBytes(m_file), "whole|next|");
    // A note of a file that has since been deleted and made anew (another inode): nothing is cut.
    note(info.st_ino + 1, 6, 100);
    ASSERT_TRUE(appendFileDurably(m_file, "more"));
    EXPECT_EQ(readFileBytes(m_file), "whole|next|more");
    // A note of this file that a crash left half-written: nothing is cut.
    ASSERT_TRUE(replaceFileAtomically(pendingAppendNotePath(m_file), "append 12 3"));
    ASSERT_TRUE(appendFileDurably(m_file, "!"));
    EXPECT_EQ(readFileBytes(m_file), "whole|next|more!");
    // An append of 10 bytes from size 6 that got 5 bytes out: the 5 go aside.
    ASSERT_TRUE(replaceFileAtomically(m_file, "whole|torn."));
    ASSERT_EQ(::stat(m_file.c_str(), &info), 0);
    note(info.st_ino, 6, 16);
    ASSERT_TRUE(appendFileDurably(m_file, "run"));
    EXPECT_EQ(readFileBytes(m_file), "whole|run");
    EXPECT_EQ(readFileBytes(setAsideFilePath(m_file)), "torn.");
    EXPECT_FALSE(fs::exists(pendingAppendNotePath(m_file)));
}

// Under a file-size limit the system sends SIGXFSZ, which ends a process by default: the append
// is a failed write that leaves the file as it was, and the program goes on.
TEST_F(DurableAppendTest, AFileSizeLimitIsAnErrorNotTheEndOfTheProgram) {
    ASSERT_TRUE(appendFileDurably(m_file, std::string(100, 'o')));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{150, 150};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const FileOutcome outcome = appendFileDurably(m_file, std::string(100, 'n'));
        ::_exit(outcome ? 3 : 0);
    }
    const int status = exitStatusOf(child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the append over the limit was reported as written";
    EXPECT_EQ(readFileBytes(m_file), std::string(100, 'o'));
}

// A result file is written only when it is an ordinary file in its folder: a symbolic link (a
// Monitor.dm pointing elsewhere) or a named pipe in its place is refused, without waiting.
TEST_F(DurableAppendTest, LinksAndPipesInTheFilesPlaceAreRefused) {
    const fs::path elsewhere = m_dir / "elsewhere.txt";
    ASSERT_TRUE(replaceFileAtomically(elsewhere, "keep"));
    fs::create_symlink(elsewhere, m_file);
    FileOutcome outcome = appendFileDurably(m_file, "run");
    EXPECT_FALSE(outcome);
    EXPECT_NE(outcome.error.find("symbolic link"), std::string::npos) << outcome.error;
    EXPECT_EQ(readFileBytes(elsewhere), "keep");
    fs::remove(m_file);
    fs::create_symlink(m_dir / "not-there", m_file); // a dangling link is not followed to create
    EXPECT_FALSE(appendFileDurably(m_file, "run"));
    EXPECT_FALSE(fs::exists(m_dir / "not-there"));
    fs::remove(m_file);

    ASSERT_EQ(::mkfifo(m_file.c_str(), 0644), 0);
    int opened[2];
    ASSERT_EQ(::pipe(opened), 0);
    const pid_t child = ::fork(); // a reader on the pipe, so that an open for writing succeeds
    if (child == 0) {
        const int fd = ::open(m_file.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0 || ::write(opened[1], "o", 1) != 1) ::_exit(1);
        ::sleep(5);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(opened[0], &c, 1), 1);
    ::close(opened[0]);
    ::close(opened[1]);
    const auto start = std::chrono::steady_clock::now();
    outcome = appendFileDurably(m_file, "run");
    EXPECT_FALSE(outcome);
    EXPECT_NE(outcome.error.find("not an ordinary file"), std::string::npos) << outcome.error;
    ::kill(child, SIGKILL);
    exitStatusOf(child);
    fs::remove(m_file);
    ASSERT_EQ(::mkfifo(m_file.c_str(), 0644), 0); // without a reader the open itself would wait
    EXPECT_FALSE(appendFileDurably(m_file, "run"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}
