/*
 * Builds small package folders in a temporary place and checks how test sets, tests and result
 * files are found, counted and named in them. Folders are often created in one letter case and
 * asked for in another, since lookups must ignore case, Cyrillic letters included. The result file
 * tests work on the four-character names, a letter and a three-digit number, that the counting
 * reads and MakeResultName hands out. Caption sizes are checked without any folder.
 */
#include "ContentTestSupport.h"

#include "content/TestPackage.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

using namespace znannia;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

class TestPackageTest : public ::testing::Test {
  protected:
    fs::path base() const { return m_root / "base_m"; } // the program asks for "Base_M"
    // Makes missing parents too, so a test can go straight to a folder below base().
    void folder(const fs::path& p) { fs::create_directories(p); }

    // GoogleTest builds a new fixture object for each test, so folders made by one test are not in
    // the way of the next.
    TempFolder m_root{"package"};
};

} // namespace

// Files and folders that start with a dot do not count, so the answer stays empty until the first
// plain folder appears.
TEST_F(TestPackageTest, DefaultSetIsTheLastVisibleFolder) {
    EXPECT_EQ(FindDefaultTestSet(m_root.path()), ""); // no Base_M at all
    folder(base());
    EXPECT_EQ(FindDefaultTestSet(m_root.path()), "");
    folder(base() / ".git");
    writeFile(base() / "notes.txt", "x");
    EXPECT_EQ(FindDefaultTestSet(m_root.path()), "");
    folder(base() / "Хімія");
    EXPECT_EQ(FindDefaultTestSet(m_root.path()), "Хімія");
    folder(base() / "Географія");
    // The expected name comes from the order listEntries gives, not from the order of creation;
    // each visible name overwrites the one before, which leaves the last.
    const auto sets = listEntries(base(), "*", EntryKind::Folders);
    std::string lastVisible;
    for (const auto& s : sets) {
        if (s[0] != '.') lastVisible = s;
    }
    EXPECT_EQ(FindDefaultTestSet(m_root.path()), lastVisible);
}

// Files in the set are not tests, so a set that holds just a picture is shown as having none. A
// set folder that does not exist gives an empty list as well, not an error.
TEST_F(TestPackageTest, ListsAtMostTwentyTestsAndNamesAnEmptySet) {
    const fs::path set = base() / "Алгебра";
    folder(set);
    writeFile(set / "Anons.bmp", "BM");
    TestList list = ListTests(m_root / "Base_M/АЛГЕБРА");
    EXPECT_TRUE(list.names.empty()); // files but no test folders
    EXPECT_EQ(list.setNameAfterListing("Алгебра"), "Нема тестів");

    folder(set / ".hidden");
    for (int i = 1; i <= 25; ++i)
        folder(set / ("Тест " + std::to_string(i)));
    list = ListTests(m_root / "BASE_M/алгебра");
    ASSERT_EQ(list.names.size(), 20u);
    EXPECT_EQ(list.setNameAfterListing("Алгебра"), "Алгебра");
    // A set drops repeats, so a size of 20 proves that no test was listed twice. Which 20 of the
    // 25 are taken is left open.
    std::set<std::string> distinct(list.names.begin(), list.names.end());
    EXPECT_EQ(distinct.size(), 20u);
    EXPECT_FALSE(distinct.count(".hidden"));
    EXPECT_TRUE(ListTests(m_root / "Base_M/Nothing").names.empty());
}

// A folder with a dot in its name, at the start or later as in old.bak, is not taken for a test
// set.
TEST_F(TestPackageTest, TestSetsAreNamesWithoutExtension) {
    folder(base() / "Фізика");
    folder(base() / ".config");
    folder(base() / "old.bak");
    writeFile(base() / "readme.txt", "x");
    EXPECT_EQ(ListTestSets(m_root.path()), std::vector<std::string>{"Фізика"});
}

// Up to 25 characters the base size is 13, from 26 on it is 10. Characters are counted, not bytes:
// the Cyrillic letters take two bytes each in UTF-8, so name25 is already longer than 26 bytes.
// The product is rounded with halves going to the even number; 13 * 1.28 = 16.64 gives 17.
TEST(TestSetCaption, SizeFollowsTheNameLength) {
    const std::string name25 = "Українська мова 10 клас а"; // 25 characters, 46 bytes
    const std::string name26 = name25 + "б";
    struct Case {
        std::string name;
        double scale;
        int size;
    };
    const Case cases[] = {
        {name25, 1.0, 13},         {name26, 1.0, 10}, {name25, 1.5, 20}, // 19.5 goes to the even 20
        {name26, 1.25, 12},                                              // 12.5 goes to 12
        {"Нема тестів", 1.28, 17},
    };
    for (const Case& c : cases) {
        const TestSetCaption caption = testSetCaption(c.name, c.scale);
        EXPECT_EQ(caption.fontSize, c.size) << c.name << " " << c.scale;
        EXPECT_EQ(caption.text, c.name);
        EXPECT_EQ(caption.colour, (Rgb{128, 0, 0}));
    }
}

// Sixty files, 100 to 159, are one more than the limit, and their extensions alternate in case.
// The prefixes are the first four characters of the names and fill indexes 1 to 59, so 0 and 60
// stay empty.
TEST_F(TestPackageTest, CountsAtMostFiftyNineResultFiles) {
    const fs::path test = base() / "set" / "test";
    folder(test);
    EXPECT_EQ(CountResultFiles(test).count, 0);
    for (int i = 100; i < 160; ++i)
        writeFile(test / ("Y" + std::to_string(i) + (i % 2 ? ".rez" : ".REZ")), "r");
    writeFile(test / "config.ini", "c");
    folder(test / "X999.rez"); // a folder is no result file
    const ResultFileCount counted = CountResultFiles(m_root / "Base_M/SET/Test");
    EXPECT_EQ(counted.count, 59);
    std::set<std::string> prefixes;
    for (int i = 1; i <= 59; ++i) {
        const std::string& p = counted.prefixes[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.size(), 4u);
        EXPECT_EQ(p[0], 'Y');
        prefixes.insert(p);
    }
    EXPECT_EQ(prefixes.size(), 59u);
    EXPECT_EQ(counted.prefixes[0], "");
    EXPECT_EQ(counted.prefixes[60], "");
}

// Each mode has its own first letter: fixed for three of them, drawn from a to w for control work,
// and taken from the caller's argument for monitoring. The number after it lies between 100 and
// 998.
TEST_F(TestPackageTest, ResultNameLettersByMode) {
    folder(base() / "t");
    Random random;
    random.pin(3);
    const struct {
        WorkMode mode;
        char lo, hi;
    } cases[] = {
        {WorkMode::Hint, 'X', 'X'},        {WorkMode::Training, 'Y', 'Y'},   {WorkMode::Credit, 'Z', 'Z'},
        {WorkMode::ControlWork, 'a', 'w'}, {WorkMode::Monitoring, 'K', 'K'},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 200; ++i) {
            const auto name = MakeResultName(c.mode, 'K', base() / "t", random);
            // Has to stop the test on failure, because the lines below read through name.
            ASSERT_TRUE(name);
            ASSERT_EQ(name->size(), 4u);
            EXPECT_GE((*name)[0], c.lo);
            EXPECT_LE((*name)[0], c.hi);
            const int number = std::stoi(name->substr(1));
            EXPECT_GE(number, 100);
            EXPECT_LE(number, 998);
        }
    }
    // With 2000 draws from a pinned generator the sets can be expected to hold every possible
    // letter, so their sizes test the ranges: A to V is 22 letters, and 24 letters ending at X is
    // the length of A to X.
    std::set<char> start, afterStop;
    for (int i = 0; i < 2000; ++i) {
        start.insert(initialMonitoringLetter(random));
        afterStop.insert(monitoringLetterAfterStop(random));
    }
    EXPECT_EQ(*start.begin(), 'A');
    EXPECT_EQ(*start.rbegin(), 'V');
    EXPECT_EQ(start.size(), 22u);
    EXPECT_EQ(*afterStop.rbegin(), 'X');
    EXPECT_EQ(afterStop.size(), 24u);
}

// A name is taken if its letter and number occur in the folder in any case and with any extension,
// or with none.
TEST_F(TestPackageTest, ResultNameAvoidsEveryUsedNameWhateverItsExtensionOrCase) {
    const fs::path test = base() / "t";
    folder(test);
    // Leave two numbers free; the taken ones carry assorted extensions and cases.
    const char* extensions[] = {".rez", ".REZ", ".txt", "", ".rez.bak"};
    for (int n = 100; n <= 998; ++n) {
        if (n == 500 || n == 777) continue;
        // For example, 101 gives y101.REZ and 102 gives Y102.txt, so both letter cases meet all
        // five extensions.
        writeFile(test / ((n % 3 ? "y" : "Y") + std::to_string(n) + extensions[n % 5]), "r");
    }
    Random random;
    random.pin(9);
    std::set<std::string> seen;
    // Forty calls succeed with two free names, so a returned name is not reserved: it stays free
    // until a file with it exists.
    for (int i = 0; i < 40; ++i) {
        const auto name = MakeResultName(WorkMode::Training, 'A', m_root / "Base_M/T", random);
        ASSERT_TRUE(name);
        seen.insert(*name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Y500", "Y777"}));
    writeFile(test / "Y500.Rez", "r");
    writeFile(test / "y777", "r");
    EXPECT_FALSE(MakeResultName(WorkMode::Training, 'A', test, random)); // every name taken: no endless draw
    // Hint names start with X, so the full range of Y names does not block them.
    EXPECT_TRUE(MakeResultName(WorkMode::Hint, 'A', test, random));
}

// The & that marks an accelerator key in a caption is no part of the folder name. The path comes
// back in the spelling on disk, whatever case was asked for.
TEST_F(TestPackageTest, FolderPathDropsAcceleratorsAndIgnoresCase) {
    folder(base() / "Хімія" / "Оксиди");
    EXPECT_EQ(withoutAccelerators("&Оксиди"), "Оксиди");
    EXPECT_EQ(testFolderPath(m_root.path(), "Хімія", "&Оксиди"), base() / "Хімія" / "Оксиди");
    EXPECT_EQ(testFolderPath(m_root.path(), "ХІМІЯ", "оксиди"), base() / "Хімія" / "Оксиди");
}

// The files start with read permission alone, and the hidden one must be changed too.
TEST_F(TestPackageTest, MakesTheTestFilesWritable) {
    const fs::path test = base() / "t";
    folder(test);
    for (const char* name : {"config.ini", "Y100.rez", ".hidden"}) {
        writeFile(test / name, "x");
        fs::permissions(test / name, fs::perms::owner_read | fs::perms::group_read);
    }
    EXPECT_TRUE(makeTestFilesWritable(m_root / "Base_M/T"));
    for (const char* name : {"config.ini", "Y100.rez", ".hidden"}) {
        // The permission bit is checked instead of trying to write, since a privileged user could
        // write even without it.
        EXPECT_NE(fs::status(test / name).permissions() & fs::perms::owner_write, fs::perms::none) << name;
    }
}
