#pragma once
// Test sets and test packages on disk: Base_M holds one folder per test set, a set one folder per
// test. These are the domain steps of choosing the current set, listing its tests, and opening a
// test (everything but the window effects, which the caller applies). Names are UTF-8 file-system
// names; every folder is looked up ignoring letter case.
#include "config/TestSettings.h"
#include "platform/DataFile.h"
#include "platform/Random.h"
#include "platform/Rgb.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace znannia {

inline constexpr const char* kTestBaseFolder = "Base_M";
inline constexpr int kListedTests = 20;       // tests a set shows in the Test menu
inline constexpr int kMaxCountedResults = 59; // result files the Result menu can offer
inline constexpr int kResultNameSlots = 61;
inline constexpr Rgb kTestSetCaptionColour{128, 0, 0}; // maroon

/// The set name shown when a set has no tests or no set is known (UTF-8).
std::string noTestsName();

/// FindDefaultTestSet: the last folder of Base_M (under the program folder) enumerated whose
/// name does not start with "."; empty when there is none.
std::string FindDefaultTestSet(const std::filesystem::path& programFolder);

/// The tests of one set as the Test menu lists them.
struct TestList {
    std::vector<std::string> names; // at most 20 folder names, in enumeration order

    /// The current set's name after listing: unchanged, or "Нема тестів" when no test was found.
    std::string setNameAfterListing(const std::string& setName) const;
};

/// ListTests: the first 20 folders of the set folder whose names do not start with ".".
TestList ListTests(const std::filesystem::path& setFolder);

/// ListTestSets: the entries of Base_M whose names have no extension and do not start with ".".
std::vector<std::string> ListTestSets(const std::filesystem::path& programFolder);

/// What ShowTestSetName puts into the set caption: the name in maroon, font size 13 × s for a
/// name shorter than 26 characters and 10 × s otherwise, to the nearest integer.
struct TestSetCaption {
    std::string text;
    Rgb colour = kTestSetCaptionColour;
    int fontSize = 0;
};

/// The caption for a set name; `scaleMin` is the smaller screen scale factor.
TestSetCaption testSetCaption(const std::string& setName, double scaleMin);

/// The result files of a test for the Result menu.
struct ResultFileCount {
    int count = 0; // at most 59
    /// The first four characters of each counted name at 1..count; the other entries empty.
    std::array<std::string, kResultNameSlots> prefixes;
};

/// CountResultFiles: the regular files "*.rez" of the test folder, at most 59. (The file system
/// keeps no archive attribute, so every such file counts.)
ResultFileCount CountResultFiles(const std::filesystem::path& testFolder);

/// The letter that starts result file names in Monitoring mode: "A".."V" at program start,
/// "A".."X" after a running test is stopped from the exit menu.
char initialMonitoringLetter(Random& random);
char monitoringLetterAfterStop(Random& random);

/// MakeResultName: a name for the next interactive result file of the test, without extension:
/// a letter by mode ("X" Hint, "Y" Training, "Z" Credit, a random "a".."w" in Control work, the
/// given Monitoring letter in Monitoring) and a random number 100..998, drawn again until no
/// file of the test folder has that name with any extension (letter case ignored). nullopt when
/// every name the mode can make is taken.
std::optional<std::string> MakeResultName(WorkMode mode, char monitoringLetter,
                                          const std::filesystem::path& testFolder, Random& random);

/// The name tested again before a run is written: the letter kept, a new random number 100..998
/// drawn until no file of the test folder has that name with any extension; nullopt when every
/// number of the letter is taken.
std::optional<std::string> RedrawResultNumber(char letter, const std::filesystem::path& testFolder,
                                              Random& random);

/// Whether the test folder holds a file (or folder) of this name with any extension or none,
/// letter case ignored. The entry named exactly `ownEntry` (the run's own journal, which keeps
/// the name taken while the run goes on) does not count.
bool resultNameInUse(const std::filesystem::path& testFolder, const std::string& name,
                     const std::string& ownEntry = {});

/// A menu caption without its accelerator marks ("&"): the test's folder name.
std::string withoutAccelerators(std::string caption);

/// The folder of a test: program folder / Base_M / set / test, with "&" removed and resolved
/// ignoring case.
std::filesystem::path testFolderPath(const std::filesystem::path& programFolder, const std::string& setName,
                                     const std::string& testName);

/// Makes every file of the test folder writable again, so that config.ini and result files can
/// be rewritten (a test copied from a read-only medium arrives with its files read-only). Fails
/// naming the files whose permissions could not be changed.
FileOutcome makeTestFilesWritable(const std::filesystem::path& testFolder);

} // namespace znannia
