#include "platform/DataFile.h"
#include "platform/RecordFields.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace znannia;

TEST(LineReader, LineEndsAndTheEndMark) {
    LineReader r(std::string("one\r\ntwo\nthree\rstill\r\n\r\nlast\x1A"
                             "after"));
    EXPECT_EQ(r.readLine(), "one");
    EXPECT_EQ(r.readLine(), "two");
    EXPECT_EQ(r.readLine(), "three\rstill"); // a lone CR is data
    EXPECT_EQ(r.readLine(), "");
    EXPECT_EQ(r.lineNumber(), 5);
    EXPECT_EQ(r.readLine(), "last");
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.readLine(), std::nullopt);
}

TEST(LineReader, RawReadTakesLineEndBytesAsData) {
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
    EXPECT_EQ(parseLeadingInt("99999999999"), std::nullopt);
}

TEST(RecordFields, IntegersAndTextFields) {
    std::string out;
    RecordWriter w(out);
    w.int32(-2);
    w.text("abcdef", 4);
    w.text("", 2);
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
    const std::string bytes("\x09"
                            "ab",
                            3);
    RecordReader r(bytes);
    EXPECT_EQ(r.text(2), "ab");
}

TEST(AtomicReplace, ReplacesAndFailureKeepsOldFile) {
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
