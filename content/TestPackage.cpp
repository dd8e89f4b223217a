/*
 * Finds test sets and tests under the base folder, and picks names for the result files kept
 * beside each test. Listings pass through one filter that drops dot names, except where result
 * files, names in use or files to unlock are gathered. The two naming functions differ in how they
 * supply a letter and share one search, which lists the folder, proves that a free name exists and
 * then draws at random. No state is kept between calls: each answer reflects the folder as it was
 * when listed, and a chosen name is returned without being reserved on disk.
 */
#include "TestPackage.h"

#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace znannia {

namespace {

constexpr std::size_t kLongSetName = 26; // from this many characters on the caption is smaller
constexpr int kCaptionSize = 13;
constexpr int kLongCaptionSize = 10;
// One letter and three digits, so the prefix of "Y507.rez" is the whole name "Y507".
constexpr std::size_t kResultPrefixLength = 4;
// Both bounds have three digits, which keeps each made name four characters long and gives 998 -
// 100 + 1 = 899 numbers per letter.
constexpr int kFirstResultNumber = 100;
constexpr int kLastResultNumber = 998;
constexpr char kControlWorkFirst = 'a';
constexpr char kControlWorkLast = 'w';
constexpr int kInitialMonitoringLetters = 22;   // "A".."V"
constexpr int kMonitoringLettersAfterStop = 24; // "A".."X"

bool isHidden(const std::string& name) {
    return !name.empty() && name[0] == '.';
}

// The remaining names keep their order; the default set (last name) and the test list (first 20)
// both depend on that.
std::vector<std::string> visible(std::vector<std::string> names) {
    names.erase(std::remove_if(names.begin(), names.end(), isHidden), names.end());
    return names;
}

std::filesystem::path testBase(const std::filesystem::path& programFolder) {
    return programFolder / kTestBaseFolder;
}

/// The first n characters (code points) of a UTF-8 name.
std::string leadingCharacters(const std::string& name, std::size_t n) {
    // Counts a lead byte, then skips its continuation bytes (10xxxxxx), so a character is never
    // cut in half: four Cyrillic letters give 8 bytes. A name shorter than n comes back whole.
    std::size_t at = 0;
    for (std::size_t count = 0; at < name.size() && count < n; ++count) {
        ++at;
        while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80)
            ++at;
    }
    return name.substr(0, at);
}

// Bytes of multi-byte UTF-8 characters lie outside "A".."Z" and pass unchanged, so Cyrillic
// letters keep their case.
std::string asciiLower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

/// The letters a mode's result names start with: one letter, or in Control work any of "a".."w".
std::vector<char> resultLetters(WorkMode mode, char monitoringLetter) {
    switch (mode) {
    case WorkMode::Hint:
        return {'X'};
    case WorkMode::Training:
        return {'Y'};
    case WorkMode::Credit:
        return {'Z'};
    case WorkMode::ControlWork: {
        std::vector<char> letters;
        for (char c = kControlWorkFirst; c <= kControlWorkLast; ++c)
            letters.push_back(c);
        return letters;
    }
    case WorkMode::Monitoring:
        break;
    }
    return {monitoringLetter};
}

} // namespace

std::string noTestsName() {
    return "Нема тестів";
}

std::string FindDefaultTestSet(const std::filesystem::path& programFolder) {
    const auto sets = visible(listEntries(testBase(programFolder), "*", EntryKind::Folders));
    // back() on an empty vector is undefined, hence the test first.
    return sets.empty() ? std::string() : sets.back();
}

std::string TestList::setNameAfterListing(const std::string& setName) const {
    return names.empty() ? noTestsName() : setName;
}

TestList ListTests(const std::filesystem::path& setFolder) {
    TestList list;
    list.names = visible(listEntries(setFolder, "*", EntryKind::Folders));
    // The size test matters because resize would pad a shorter list with empty names.
    if (list.names.size() > static_cast<std::size_t>(kListedTests)) list.names.resize(kListedTests);
    return list;
}

std::vector<std::string> ListTestSets(const std::filesystem::path& programFolder) {
    return visible(listEntries(testBase(programFolder), "*.", EntryKind::Any));
}

TestSetCaption testSetCaption(const std::string& setName, double scaleMin) {
    TestSetCaption caption;
    caption.text = setName;
    // Counted in characters, not bytes: a 13-letter Cyrillic name already takes 26 bytes but still
    // gets the larger font.
    const bool isLong = utf8ToCodePoints(setName).size() >= kLongSetName;
    // With scaleMin 1.2 a short name gets 13 × 1.2 = 15.6, so 16, and a long one gets 12.
    caption.fontSize = nearest((isLong ? kLongCaptionSize : kCaptionSize) * scaleMin);
    return caption;
}

ResultFileCount CountResultFiles(const std::filesystem::path& testFolder) {
    ResultFileCount result;
    for (const std::string& name : listEntries(testFolder, "*.rez", EntryKind::Files)) {
        if (result.count == kMaxCountedResults) break;
        // The count rises before it is used as an index, so slot 0 stays empty and the last slot
        // filled is 59, inside the 61 of the array.
        result.prefixes[static_cast<std::size_t>(++result.count)] =
            leadingCharacters(name, kResultPrefixLength);
    }
    return result;
}

char initialMonitoringLetter(Random& random) {
    return static_cast<char>('A' + random.uniform(0, kInitialMonitoringLetters - 1));
}

char monitoringLetterAfterStop(Random& random) {
    return static_cast<char>('A' + random.uniform(0, kMonitoringLettersAfterStop - 1));
}

namespace {

/// The names in use in a test folder: every entry's name up to its first dot, lower-cased, so
/// "Y507", "y507.rez" and "Y507.txt.bak" all take "Y507".
std::set<std::string> namesInUse(const std::filesystem::path& testFolder) {
    std::set<std::string> used;
    // Without a dot, find gives npos and substr keeps the whole name. An entry that starts with a
    // dot yields an empty string, which matches no result name.
    for (const std::string& entry : listEntries(testFolder, "*", EntryKind::Any))
        used.insert(asciiLower(entry.substr(0, entry.find('.'))));
    return used;
}

std::string resultName(char letter, int number) {
    return letter + std::to_string(number);
}

/// A name drawn again and again, its letter from `drawLetter` (one of `letters`) and its number
/// from 100..998, until it is not in use; nullopt when every name of the letters is in use, where
/// drawing again would never end.
template <class DrawLetter>
std::optional<std::string> drawFreeName(const std::filesystem::path& testFolder,
                                        const std::vector<char>& letters, DrawLetter drawLetter,
                                        Random& random) {
    const std::set<std::string> used = namesInUse(testFolder);
    // Ignoring case makes modes share names: "a507" for Control work is refused while a Monitoring
    // file "A507.rez" exists.
    const auto isFree = [&](const std::string& name) { return !used.count(asciiLower(name)); };
    // Stops at the first free name; the worst case, Control work with a full folder, tests 23 ×
    // 899 = 20677 names in memory without listing the folder again.
    const bool anyFree = std::any_of(letters.begin(), letters.end(), [&](char letter) {
        for (int n = kFirstResultNumber; n <= kLastResultNumber; ++n) {
            if (isFree(resultName(letter, n))) return true;
        }
        return false;
    });
    if (!anyFree) return std::nullopt;
    // Ends because a free name is known to exist, provided drawLetter can return each of
    // `letters`. A letter listed but never drawn could hold the last free name and keep this loop
    // running.
    for (;;) {
        const char letter = drawLetter();
        const std::string name = resultName(letter, random.uniform(kFirstResultNumber, kLastResultNumber));
        if (isFree(name)) return name;
    }
}

} // namespace

std::optional<std::string> MakeResultName(WorkMode mode, char monitoringLetter,
                                          const std::filesystem::path& testFolder, Random& random) {
    const std::vector<char> letters = resultLetters(mode, monitoringLetter);
    const auto drawLetter = [&] {
        const int last = static_cast<int>(letters.size()) - 1;
        // With a single letter nothing is drawn for it, so such modes use one random number per
        // try and Control work uses two.
        return last == 0 ? letters[0] : letters[static_cast<std::size_t>(random.uniform(0, last))];
    };
    return drawFreeName(testFolder, letters, drawLetter, random);
}

std::optional<std::string> RedrawResultNumber(char letter, const std::filesystem::path& testFolder,
                                              Random& random) {
    // The same letter serves as the list to search and as the fixed draw, so only the number
    // varies.
    return drawFreeName(
        testFolder, {letter}, [letter] { return letter; }, random);
}

bool resultNameInUse(const std::filesystem::path& testFolder, const std::string& name,
                     const std::string& ownEntry) {
    // `name` must come without an extension: it is compared whole with the part of each entry
    // before the first dot.
    const std::string wanted = asciiLower(name);
    for (const std::string& entry : listEntries(testFolder, "*", EntryKind::Any)) {
        // Skips just that one entry. With name "Y507" and ownEntry "Y507.rez", a file "Y507.txt"
        // still makes the name count as used.
        if (!ownEntry.empty() && sameNameIgnoringCase(entry, ownEntry)) continue;
        if (asciiLower(entry.substr(0, entry.find('.'))) == wanted) return true;
    }
    return false;
}

std::string withoutAccelerators(std::string caption) {
    caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
    return caption;
}

std::filesystem::path testFolderPath(const std::filesystem::path& programFolder, const std::string& setName,
                                     const std::string& testName) {
    return resolvePath(testBase(programFolder) / withoutAccelerators(setName) /
                       withoutAccelerators(testName));
}

FileOutcome makeTestFilesWritable(const std::filesystem::path& testFolder) {
    namespace fs = std::filesystem;
    // Collects failures as "name (reason)" joined by commas, so one stubborn file does not stop
    // the rest from being made writable.
    std::string failed;
    const fs::path folder = resolvePath(testFolder);
    for (const std::string& name : listEntries(folder, "*.*", EntryKind::Files)) {
        const fs::path file = folder / name;
        std::error_code ec;
        // A link is left alone: only the test's own files are the program's to change.
        if (fs::is_symlink(fs::symlink_status(file, ec))) continue;
        // Adds the owner's read and write bits and leaves the others as they were, so mode 0444
        // becomes 0644. The call also resets ec, so an error left by the link check does not count
        // as a failure here.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        if (ec) failed += (failed.empty() ? "" : ", ") + name + " (" + ec.message() + ")";
    }
    if (!failed.empty()) return FileOutcome::failure("не вдалося дозволити запис: " + failed);
    return {};
}

} // namespace znannia
