// Saving the dialog's settings over a config.ini: which bytes after the password line are kept,
// for well-formed, cut, foreign-line-end and odd files, and that an unchanged file is not
// written at all.
#include "config/TestSettingsSave.h"
#include "ConfigTestSupport.h"

#include <gtest/gtest.h>

using namespace znannia;

namespace {

const InstallSettings kInstall;

TestSettings twoIntervals() {
    TestSettings s = defaultTestSettings(4, kInstall);
    s.intervals = {{1, 2}, {3, 4}};
    s.password = 31415;
    return s;
}

std::string withLf(std::string crlf) {
    std::string lf;
    for (char c : crlf)
        if (c != '\r') lf += c;
    return lf;
}

} // namespace

TEST(TestSettingsSave, LinesAfterThePasswordLine) {
    const std::string file = composeTestSettings(twoIntervals(), 4, kInstall);
    const std::string cut = file.substr(0, file.size() - 9); // into the links line
    struct Row {
        const char* what;
        std::string bytes;
        std::string kept;
    };
    const Row rows[] = {
        {"nothing after", file, ""},
        {"lines after", file + "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
        {"an unended last line", file + "x\r\nend", "x\r\nend"},
        {"after an end-of-file mark",
         file + "\x1a"
                "junk",
         "\x1a"
         "junk"},
        {"lone LF line ends", withLf(file) + "more\n", "more\n"},
        {"a file cut short", cut, ""},
        {"a password line without its end", file.substr(0, file.size() - 2), ""},
        {"an empty file", "", ""},
        {"an unreadable first line", std::string("\x0c\x01\x0c\r\n") + "after\r\n", ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(linesAfterPassword(r.bytes, 4, kInstall), r.kept) << r.what;
        // Written again, the known lines come first and the kept ones follow.
        EXPECT_EQ(composeOverPrevious(r.bytes, twoIntervals(), 4, kInstall, std::nullopt), file + r.kept)
            << r.what;
    }
    EXPECT_EQ(composeOverPrevious(std::nullopt, twoIntervals(), 4, kInstall, std::nullopt), file);
}

TEST(TestSettingsSave, AnUnchangedFileIsNotWritten) {
    test::TempFolder dir("settings-save");
    const std::string bytes = composeTestSettings(twoIntervals(), 4, kInstall) + "kept\r\n";
    ASSERT_TRUE(replaceFileAtomically(dir.path() / "CONFIG.INI", bytes));
    const auto stamp = std::filesystem::last_write_time(dir.path() / "CONFIG.INI");
    SettingsSaved saved = SaveTestSettings(dir.path(), twoIntervals(), 4, kInstall);
    EXPECT_TRUE(saved.outcome.ok);
    EXPECT_FALSE(saved.written);
    EXPECT_EQ(std::filesystem::last_write_time(dir.path() / "CONFIG.INI"), stamp);

    // A change is written under the name the file already has, the kept lines after it.
    TestSettings changed = twoIntervals();
    changed.timeLimit = 61;
    saved = SaveTestSettings(dir.path(), changed, 4, kInstall, 2718);
    EXPECT_TRUE(saved.outcome.ok);
    EXPECT_TRUE(saved.written);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Config.ini"));
    const TestSettingsRead back = ReadTestSettings(dir.path(), 4, kInstall);
    EXPECT_EQ(back.settings.timeLimit, 61);
    EXPECT_EQ(back.settings.password, 2718);
    EXPECT_TRUE(readFileBytes(dir.path() / "CONFIG.INI")->ends_with("\r\nkept\r\n"));

    // Without a file there is always something to write.
    test::TempFolder empty("settings-save-new");
    saved = SaveTestSettings(empty.path(), twoIntervals(), 4, kInstall);
    EXPECT_TRUE(saved.written);
    EXPECT_EQ(readFileBytes(empty.path() / "Config.ini"), composeTestSettings(twoIntervals(), 4, kInstall));
}
