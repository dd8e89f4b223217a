/*
 * Checks how stored data is read and written, from the file on disk down to single fields. The
 * first tests work on strings in memory: LineReader splits text into lines and raw blocks, and
 * RecordReader takes binary fields in the order RecordWriter put them. Both readers move forward
 * with each call, so the expectations depend on their order, and running out of data gives an
 * empty optional. The last three tests use real files in a temporary folder, where a refused read
 * gives a ReadFailure and an error text naming the file.
 */
#include "platform/DataFile.h"
#include "config/ConfigTestSupport.h"
#include "platform/RecordFields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace znannia;

TEST(LineReader, LineEndsAndTheEndMark) {
    // The literal is split after \x1A because the 'a' and 'f' of "after" are hex digits and would
    // be taken into the escape.
    LineReader r(std::string("one\r\ntwo\nthree\rstill\r\n\r\nlast\x1A"
                             "after"));
    EXPECT_EQ(r.readLine(), "one");
    EXPECT_EQ(r.readLine(), "two");
    EXPECT_EQ(r.readLine(), "three\rstill"); // a lone CR is data
    EXPECT_EQ(r.readLine(), "");
    // Four lines have been read, so the number is that of the line to come, counted from 1.
    EXPECT_EQ(r.lineNumber(), 5);
    EXPECT_EQ(r.readLine(), "last");
    // The 0x1A byte ends the data as well as the line: "after" is never returned.
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.readLine(), std::nullopt);
}

TEST(LineReader, RawReadTakesLineEndBytesAsData) {
    // The length 9 drops the final CR LF, so "next" ends with the data. The raw read takes its
    // three bytes and also the line end behind them; otherwise the next readLine would return an
    // empty line.
    LineReader r(std::string("\x0d\x0a\x05\r\nnext\r\n", 9));
    EXPECT_EQ(r.readRaw(3), std::string("\x0d\x0a\x05", 3));
    EXPECT_EQ(r.readLine(), "next");
    EXPECT_EQ(r.readRaw(1), std::nullopt);
}

TEST(LineReader, ParsesNumberLines) {
    EXPECT_EQ(parseLeadingInt("  42 rest"), 42);
    EXPECT_EQ(parseLeadingInt("-7"), -7);
    EXPECT_EQ(parseLeadingInt(""), std::nullopt);
    EXPECT_EQ(parseLeadingInt("x1"), std::nullopt);
    // Eleven digits do not fit a 32-bit int: the result is no value, not a wrapped or shortened
    // number.
    EXPECT_EQ(parseLeadingInt("99999999999"), std::nullopt);
}

TEST(RecordFields, IntegersAndTextFields) {
    std::string out;
    RecordWriter w(out);
    w.int32(-2);
    w.text("abcdef", 4);
    w.text("", 2);
    // Twelve bytes: four for -2, low byte first, then a length byte 4 with "abcd", then a length
    // byte 0 with two zero bytes of padding. A text field thus takes its capacity plus one byte,
    // whatever the text's length.
    ASSERT_EQ(out, std::string("\xFE\xFF\xFF\xFF\x04"
                               "abcd\0\0\0",
                               12));
    RecordReader r(out);
    EXPECT_EQ(r.int32(), -2);
    EXPECT_EQ(r.text(4), "abcd");
    EXPECT_EQ(r.text(2), "");
    EXPECT_EQ(r.int32(), std::nullopt);
}

TEST(RecordFields, OverlongStoredLengthIsCutToCapacity) {
    // The length byte claims 9 characters in a field of 2. Trusting it would run past the three
    // bytes there are.
    const std::string bytes("\x09"
                            "ab",
                            3);
    RecordReader r(bytes);
    EXPECT_EQ(r.text(2), "ab");
}

TEST(AtomicReplace, ReplacesAndFailureKeepsOldFile) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("znannia-atomic-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "config.ini";
    ASSERT_TRUE(replaceFileAtomically(file, "old"));
    ASSERT_TRUE(replaceFileAtomically(file, "new"));
    EXPECT_EQ(readFileBytes(file), "new");
    EXPECT_FALSE(replaceFileAtomically(dir / "missing" / "config.ini", "x"));
    std::filesystem::remove_all(dir);
}

// A test folder comes from outside: whatever stands in a data file's place, reading it neither
// blocks nor reads without end, and says why it read nothing.
TEST(OutsideFiles, OnlyRegularFilesAreReadAndNothingBlocks) {
    test::TempFolder folder("outside-files");
    const auto dir = folder.path();
    const auto regular = dir / "test.txt";
    ASSERT_TRUE(replaceFileAtomically(regular, "title\r\n"));
    // A plain open for reading waits on a pipe until a writer comes, and /dev/zero has no end. The
    // links show that the target's kind decides, not the link itself.
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.txt");
    std::filesystem::create_symlink(dir / "pipe.txt", dir / "link-to-pipe.txt");
    std::filesystem::create_symlink(regular, dir / "link-to-file.txt");
    std::filesystem::create_directory(dir / "folder.txt");

    struct Case {
        const char* name;
        ReadFailure failure;
    };
    const Case cases[] = {
        {"test.txt", ReadFailure::None},
        {"link-to-file.txt", ReadFailure::None}, // a link to a data file is still that file
        {"pipe.txt", ReadFailure::NotAFile},
        {"link-to-pipe.txt", ReadFailure::NotAFile},
        {"zero.txt", ReadFailure::NotAFile},
        {"folder.txt", ReadFailure::NotAFile},
        {"missing.txt", ReadFailure::CannotOpen},
    };
    for (const Case& c : cases) {
        const auto path = dir / c.name;
        // Through the reader every format uses, in a child process: the old reader blocked for
        // good on the pipe and read /dev/zero until memory ran out.
        EXPECT_TRUE(test::finishesInTime([&] {
            std::string error;
            const auto bytes = readFileBytes(path, &error);
            // Bytes must come back exactly for the readable cases, and without them the error must
            // name the file.
            return bytes.has_value() == (c.failure == ReadFailure::None) &&
                   (bytes || error.find(c.name) != std::string::npos);
        })) << c.name;
        const FileRead read = readDataFile(path, kDefaultReadLimit);
        EXPECT_EQ(read.failure, c.failure) << c.name;
        EXPECT_EQ(read.bytes.has_value(), c.failure == ReadFailure::None) << c.name;
        // The name looked for is the one asked for, so a link is reported under its own name and
        // not its target's.
        if (c.failure != ReadFailure::None) {
            EXPECT_NE(read.error.find(c.name), std::string::npos) << read.error;
        }
    }
    EXPECT_EQ(readDataFile(regular, kDefaultReadLimit).bytes, "title\r\n");
    // The start of a file, for a header, under the same rules.
    EXPECT_EQ(readDataFileStart(regular, 3).bytes, "tit");
    // Asking for more than the file holds is no failure: the 7 bytes there are come back.
    EXPECT_EQ(readDataFileStart(regular, 100).bytes, "title\r\n");
    EXPECT_EQ(readDataFileStart(dir / "pipe.txt", 100).failure, ReadFailure::NotAFile);
    EXPECT_EQ(readDataFileStart(dir / "zero.txt", 100).failure, ReadFailure::NotAFile);
    EXPECT_TRUE(isRegularFile(regular));
    EXPECT_FALSE(isRegularFile(dir / "pipe.txt"));
    EXPECT_FALSE(isRegularFile(dir / "zero.txt"));
}

TEST(OutsideFiles, AFileAboveItsFormatsLimitIsRefused) {
    test::TempFolder folder("outside-limit");
    const auto file = folder.path() / "Monitor.dm";
    ASSERT_TRUE(replaceFileAtomically(file, std::string(1000, 'x')));
    EXPECT_EQ(readDataFile(file, 1000).bytes->size(), 1000u); // exactly the limit is read
    // One byte over the limit refuses the whole file; the content is not cut to 999 bytes, as
    // readDataFileStart would do.
    const FileRead read = readDataFile(file, 999);
    EXPECT_EQ(read.failure, ReadFailure::TooLarge);
    EXPECT_FALSE(read.bytes);
    EXPECT_NE(read.error.find("Monitor.dm"), std::string::npos);
}
