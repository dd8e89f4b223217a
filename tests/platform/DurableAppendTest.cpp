#include "platform/DurableAppend.h"
#include "config/ConfigTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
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
