/*
 * Checks, on a real folder tree, that path lookup ignores the case of Latin and Cyrillic letters
 * and that name patterns match the Windows way. The fixture builds a small tree with mixed-case
 * names for each test and deletes it afterwards; the tests then ask for its entries in other
 * spellings.
 */
#include "platform/FileLookup.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace znannia;

namespace {

class FileLookupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps runs at the same time apart. Clearing the folder first drops what
        // an interrupted run with the same id left.
        m_root = fs::temp_directory_path() / ("znannia-lookup-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "base_m" / "SET" / "Тест");
        std::ofstream(m_root / "base_m" / "SET" / "Тест" / "Test.txt") << "x";
    }
    void TearDown() override { fs::remove_all(m_root); }
    fs::path m_root;
};

} // namespace

TEST_F(FileLookupTest, FindsEntriesWhateverTheirCase) {
    EXPECT_EQ(resolvePath(m_root / "Base_M/Set/ТЕСТ/test.txt"), m_root / "base_m/SET/Тест/Test.txt");
    EXPECT_TRUE(pathExists(m_root / "BASE_M/set/тест/TEST.TXT"));
}

TEST_F(FileLookupTest, NewPartsKeepTheAskedName) {
    EXPECT_EQ(resolvePath(m_root / "Base_M/Set/Тест/Config.ini"), m_root / "base_m/SET/Тест/Config.ini");
    // From the first part that is not on disk, the rest stays as asked: Base_M becomes base_m, but
    // Нова/A/b.txt is untouched.
    EXPECT_EQ(resolvePath(m_root / "Base_M/Нова/A/b.txt"), m_root / "base_m/Нова/A/b.txt");
    // Resolving a path creates nothing.
    EXPECT_FALSE(pathExists(m_root / "Base_M/Нова"));
}

TEST(FilePattern, WindowsStylePatterns) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // "*." matches only names without a dot, while "*.*" and "k507.*" also match names that have
    // none.
    const Case cases[] = {
        {"Y507.rez", "*.rez", true},   {"Y507.REZ", "*.Rez", true},  {"Y507.rezz", "*.rez", false},
        {"Test", "*.", true},          {"Test.bak", "*.", false},    {"anything.x", "*.*", true},
        {"noext", "*.*", true},        {"k507", "k507.*", true},     {"k507.Db", "K507.*", true},
        {"k5070.Db", "k507.*", false}, {"Monitor.dm", "*.dm", true}, {"Тест.TXT", "тест.txt", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST_F(FileLookupTest, ListsFoldersByPattern) {
    fs::create_directories(m_root / "base_m" / "SET" / ".hidden");
    std::ofstream(m_root / "base_m" / "SET" / "readme.txt") << "x";
    // Folders come in no fixed order, so they are sorted before comparing.
    auto folders = listEntries(m_root / "BASE_M/set", "*", EntryKind::Folders);
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{".hidden", "Тест"}));
    EXPECT_EQ(listEntries(m_root / "base_m/SET", "*.TXT", EntryKind::Files),
              std::vector<std::string>{"readme.txt"});
    EXPECT_TRUE(listEntries(m_root / "missing", "*").empty());
}
