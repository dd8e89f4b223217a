// The framed record log under the run journal: whole records read back, a frame cut off while it
// was written told apart from a damaged file, appends that fail leave the log as it was, and the
// lock that says a log is being written.
#include "platform/RecordLog.h"
#include "config/ConfigTestSupport.h"
#include "platform/Crc32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace znannia;
namespace fs = std::filesystem;

namespace {

// A log has no header of its own: frames set end to end are already a complete log.
std::string framed(std::initializer_list<const char*> records) {
    std::string bytes;
    for (const char* r : records)
        bytes += frameRecord(r);
    return bytes;
}

class RecordLogFile : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("znannia-recordlog-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_file = m_dir / "Y507.jrn";
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // The marker for an unreadable file is no valid log, so a missing file cannot pass for an
    // empty one.
    std::string bytes() const { return readFileBytes(m_file).value_or("<none>"); }
    fs::path m_dir;
    fs::path m_file;
};

} // namespace

TEST(RecordLog, Crc32IsTheCommonOne) {
    // This is the published check value of CRC-32 for these nine digits.
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(""), 0u);
}

// What follows a bad frame decides the verdict. With nothing but zeros or the end of the file
// after it, the frame was cut off while being written and the log is Torn; with other bytes after
// it, the log is Damaged. Either way the records before it are still returned, and those after it
// are not.
TEST(RecordLog, EndsOfALogAsATable) {
    const std::string two = framed({"first", "second"});
    const std::string third = frameRecord("third");
    std::string flipped = two + third;
    // The payload follows the header, so this turns the "i" of "first" into "I". The frame no
    // longer matches its checksum, and since whole frames follow it, it cannot be an interrupted
    // last write.
    flipped[kRecordFrameHeader + 1] ^= 0x20; // a byte of "first"
    std::string lastFlipped = two + third;
    lastFlipped.back() ^= 0x01;
    std::string tornInRoom = two + third;
    // "third" keeps only "th" and three zeros; the 100 zeros added next stand for the unused room
    // behind it.
    std::fill(tornInRoom.end() - 3, tornInRoom.end(), '\0'); // its last bytes never reached the disk
    tornInRoom += std::string(100, '\0');
    std::string hugeLength = two;
    // The length bytes are the lowest first, so this is 0x7fffffff. It runs past the end just as a
    // cut frame does, but it must count as damage and not as a torn tail.
    hugeLength += std::string("\xff\xff\xff\x7f", 4) + "1234" + "rest";

    struct Row {
        const char* name;
        std::string bytes;
        std::size_t records;
        RecordLogEnd end;
    };
    const Row rows[] = {
        {"empty", "", 0, RecordLogEnd::Clean},
        {"whole", two + third, 3, RecordLogEnd::Clean},
        {"header cut", two + third.substr(0, 5), 2, RecordLogEnd::Torn},
        {"bytes cut", two + third.substr(0, third.size() - 2), 2, RecordLogEnd::Torn},
        {"last frame's bytes wrong", lastFlipped, 2, RecordLogEnd::Torn},
        {"the room after the last frame", two + std::string(kRecordLogChunk, '\0'), 2, RecordLogEnd::Clean},
        {"a frame cut short in the room", tornInRoom, 2, RecordLogEnd::Torn},
        {"a length alone in the room", two + std::string("\x05\0\0\0", 4) + std::string(40, '\0'), 2,
         RecordLogEnd::Torn},
        {"a bad frame before others", flipped, 0, RecordLogEnd::Damaged},
        {"a length no writer makes, then bytes", hugeLength, 2, RecordLogEnd::Damaged},
        {"garbage", "not a log at all, just text", 0, RecordLogEnd::Damaged},
    };
    for (const Row& r : rows) {
        const RecordLogRead read = readRecordLog(r.bytes);
        EXPECT_EQ(read.records.size(), r.records) << r.name;
        EXPECT_EQ(read.end, r.end) << r.name;
        // wholeBytes counts the headers and payloads of the good records only, without a torn tail
        // or zeroed room. It is therefore the offset where the next frame belongs.
        std::size_t whole = 0;
        for (const std::string& record : read.records)
            whole += kRecordFrameHeader + record.size();
        EXPECT_EQ(read.wholeBytes, whole) << r.name;
    }
    EXPECT_EQ(readRecordLog(two + third).records.at(2), "third");
}

TEST_F(RecordLogFile, AppendsWholeRecordsAndGoesOnAfterATornTail) {
    RecordLog log;
    ASSERT_TRUE(log.create(m_file));
    ASSERT_TRUE(log.append("start"));
    ASSERT_TRUE(log.append("step"));
    EXPECT_FALSE(RecordLog().create(m_file)) << "a log is never created over another";
    log.close();

    // The room is laid out ahead, in zeros: the records only overwrite it.
    EXPECT_EQ(fs::file_size(m_file), kRecordLogChunk);
    // The end of the power cut the next frame short.
    {
        // Opening for reading as well as writing keeps the contents; writing alone would truncate
        // the file. The stream closes with the block, so the seven bytes are in the file before it
        // is read again.
        std::fstream f(m_file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(readRecordLog(bytes()).wholeBytes));
        f << frameRecord("clock").substr(0, 7);
    }
    const RecordLogRead torn = readRecordLog(bytes());
    ASSERT_EQ(torn.end, RecordLogEnd::Torn);
    ASSERT_EQ(torn.records.size(), 2u);

    RecordLog resumed;
    // Resuming at wholeBytes puts the next frame over the torn one. Any later offset would leave
    // the torn frame in front, and a reader would stop there and never reach the new records.
    ASSERT_TRUE(resumed.reopen(m_file, torn.wholeBytes));
    ASSERT_TRUE(resumed.append("again"));
    const RecordLogRead read = readRecordLog(bytes());
    EXPECT_EQ(read.end, RecordLogEnd::Clean);
    EXPECT_EQ(read.records, (std::vector<std::string>{"start", "step", "again"}));
    // More records than the first room holds: the log grows by another chunk.
    const std::string big(kRecordLogChunk / 2, 'b');
    // Two halves of a chunk, their headers and the three earlier records need more than one chunk
    // but less than two, so the file ends at exactly two.
    ASSERT_TRUE(resumed.append(big));
    ASSERT_TRUE(resumed.append(big));
    EXPECT_EQ(fs::file_size(m_file), 2 * kRecordLogChunk);
    EXPECT_EQ(readRecordLog(bytes()).records.size(), 5u);
    EXPECT_EQ(readRecordLog(bytes()).end, RecordLogEnd::Clean);
    ASSERT_TRUE(resumed.remove());
    EXPECT_FALSE(fs::exists(m_file));
}

TEST_F(RecordLogFile, AnAppendThatFailsLeavesTheLogAsItWas) {
    RecordLog log;
    ASSERT_TRUE(log.create(m_file));
    ASSERT_TRUE(log.append("start"));
    const std::string before = bytes();
    FileOutcome failed;
    {
        // The record needs more room than the file may grow by.
        test::TinyFileSizeLimit limit(before.size() + kRecordLogChunk / 2);
        // The payload alone is larger than a chunk, so it cannot fit in the room already laid out.
        // The file would have to grow past the limit, which allows only half a chunk more.
        failed = log.append(std::string(kRecordLogChunk + 100, 'x'));
    }
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.error.find("Y507.jrn"), std::string::npos) << failed.error;
    // The comparison covers the zeroed room too, so the failed append must leave neither stray
    // bytes nor a longer file. The same object then goes on after "start".
    EXPECT_EQ(bytes(), before);
    ASSERT_TRUE(log.append("next"));
    EXPECT_EQ(readRecordLog(bytes()).records, (std::vector<std::string>{"start", "next"}));
    // Its frame would begin with a zero length, just as the zeroed room does.
    EXPECT_FALSE(log.append("")) << "an empty record is no record";
}

TEST_F(RecordLogFile, AnOpenLogIsInUseForEveryoneElse) {
    EXPECT_FALSE(recordLogInUse(m_file));
    RecordLog log;
    ASSERT_TRUE(log.create(m_file));
    ASSERT_TRUE(log.append("start"));
    EXPECT_TRUE(recordLogInUse(m_file));
    RecordLog second;
    // The lock holds between two objects of one process as well. Nothing is appended through
    // second, so it does not matter here whether 100 is the end of a frame.
    EXPECT_FALSE(second.reopen(m_file, 100)) << "two writers of one log";
    log.close();
    EXPECT_FALSE(recordLogInUse(m_file));
    // A refused reopen leaves the object fit for another try once the first writer has closed.
    EXPECT_TRUE(second.reopen(m_file, 100));
}
