// The class lists of School.dbs: the record layout byte for byte, damaged files, the name box's
// rules and the "Списки" page's save and delete.
#include "config/ClassLists.h"
#include "ConfigTestSupport.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace znannia;

namespace {

std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

// Puts four bytes together, lowest first. Each byte goes through unsigned char because a plain
// char may be signed, and 0xff would then spread ones over the higher bytes. The sum is kept
// unsigned until the end, so ff ff ff ff comes back as -1.
std::int32_t int32At(const std::string& bytes, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

/// A text field as stored: the length byte, then the text.
std::string fieldAt(const std::string& bytes, std::size_t at) {
    return bytes.substr(at + 1, static_cast<unsigned char>(bytes[at]));
}

// The lists most tests start from. Encoded they make five records: header, two names, header, one
// name. The second class has a blank letter, no subgroup and a name of exactly 40 bytes, the
// longest its field holds. Other tests rely on this order through byte offsets and list indexes,
// so a change here has to be carried over to them.
std::vector<ClassList> twoClasses() {
    return {
        {10, cp("А"), "1", {cp("Петренко Іван Степанович"), cp("Коваль")}},
        {7, " ", "", {std::string(40, 'x')}},
    };
}

// Binary mode keeps line-end bytes as they are. The stream is a temporary that closes at the end
// of the statement, so the file is complete when the function returns.
void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace

TEST(ClassLists, RecordsByteForByteAndBack) {
    const std::vector<ClassList> lists = twoClasses();
    const std::string bytes = encodeClassLists(lists);
    ASSERT_EQ(bytes.size(), 5 * kClassListRecordSize); // two headers, three names

    // The header of 10-А: the count, the class, letter and subgroup; the rest zero.
    EXPECT_EQ(int32At(bytes, 0), 2);
    EXPECT_EQ(int32At(bytes, 4), 10);
    // The letter field takes two bytes, a length and one character, which puts the subgroup at 10
    // and the zeros from 12 to the record's end at 56.
    EXPECT_EQ(fieldAt(bytes, 8), cp("А"));
    EXPECT_EQ(fieldAt(bytes, 10), "1");
    EXPECT_EQ(bytes.substr(12, 44), std::string(44, '\0'));
    // A name record: zeros before the name field, the name, zeros after it.
    const std::string name = bytes.substr(kClassListRecordSize, kClassListRecordSize);
    EXPECT_EQ(name.substr(0, 12), std::string(12, '\0'));
    EXPECT_EQ(fieldAt(name, 12), cp("Петренко Іван Степанович"));
    // The name is 24 bytes in CP1251, one for each character, and starts at 13 after its length
    // byte, so the zeros begin at 37.
    EXPECT_EQ(name.substr(13 + 24), std::string(kClassListRecordSize - 13 - 24, '\0'));
    // A name of exactly 40 bytes fills its field; the fill after it stays zero.
    const std::string full = bytes.substr(4 * kClassListRecordSize);
    // Record 4, counted from 0, is the only name of the second class. Its text runs from 13 to 52,
    // which leaves three bytes of the record.
    EXPECT_EQ(static_cast<unsigned char>(full[12]), 40);
    EXPECT_EQ(full.substr(53), std::string(3, '\0'));

    const ClassListsDecode back = decodeClassLists(bytes);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.lists, lists);

    // Longer texts are cut to their fields; an empty file holds no list.
    const std::string cut = encodeClassLists({{5, cp("БВ"), "12", {std::string(45, 'y')}}});
    // Every text given here is too long: two letters and two subgroup digits are each cut to one,
    // and 45 name bytes to 40. The result still has to decode without an error.
    const ClassListsDecode shortened = decodeClassLists(cut);
    ASSERT_TRUE(shortened.ok);
    EXPECT_EQ(shortened.lists[0].letter, cp("Б"));
    EXPECT_EQ(shortened.lists[0].subgroup, "1");
    EXPECT_EQ(shortened.lists[0].names[0], std::string(40, 'y'));
    EXPECT_TRUE(decodeClassLists("").ok);
    EXPECT_TRUE(decodeClassLists("").lists.empty());
}

TEST(ClassLists, DamagedFilesAreRefused) {
    const std::string good = encodeClassLists(twoClasses());
    // Overwrites as many bytes as it is given, so the length stays that of the good file and only
    // the patched field can be the cause of a refusal.
    const auto patched = [&](std::size_t at, std::string bytes) {
        std::string b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The four-byte numbers are passed with an explicit length, because a zero byte would
    // otherwise end the string early. The count 5 is too high as only four records follow the
    // first header; 0x29 is 41, one more than a name field holds, and 2 is one more than the
    // letter field holds.
    const Case cases[] = {
        {"ends inside a record", good.substr(0, good.size() - 1)},
        {"a trailing part of a record", good + std::string(10, '\0')},
        {"more names announced than follow", patched(0, std::string("\x05\0\0\0", 4))},
        {"a negative count", patched(0, std::string("\xff\xff\xff\xff", 4))},
        {"class number 0", patched(4, std::string("\0\0\0\0", 4))},
        {"class number 13", patched(4, std::string("\x0d\0\0\0", 4))},
        {"a letter longer than its field", patched(8, "\x02")},
        {"a name longer than its field", patched(kClassListRecordSize + 12, "\x29")},
        {"larger than any school's lists", std::string(kMaxClassListFileBytes + kClassListRecordSize, '\0')},
    };
    for (const Case& c : cases) {
        const ClassListsDecode d = decodeClassLists(c.bytes);
        EXPECT_FALSE(d.ok) << c.what;
        EXPECT_FALSE(d.error.empty()) << c.what;
    }
}

TEST(ClassLists, LoadTellsMissingUnreadableAndDamagedApart) {
    test::TempFolder dir("school");
    const auto file = classListsPath(dir.path());
    EXPECT_EQ(LoadClassLists(file).status, ClassListsStatus::Missing);

    ASSERT_TRUE(WriteClassLists(file, twoClasses()));
    const ClassListsLoad loaded = LoadClassLists(file);
    EXPECT_EQ(loaded.status, ClassListsStatus::Loaded);
    EXPECT_EQ(loaded.lists, twoClasses());

    // 100 bytes are no whole number of 56-byte records, so this cannot pass as a list file.
    writeBytes(file, std::string(100, '\1'));
    const ClassListsLoad damaged = LoadClassLists(file);
    EXPECT_EQ(damaged.status, ClassListsStatus::Damaged);
    EXPECT_TRUE(damaged.lists.empty());
    EXPECT_NE(damaged.reason.find("School.dbs"), std::string::npos);

    // The file has to go first: a directory cannot be created under a name that a file still
    // holds.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file); // a School.dbs that is no file
    EXPECT_EQ(LoadClassLists(file).status, ClassListsStatus::Unreadable);
}

TEST(ClassLists, AFailedWriteLeavesTheOldFile) {
    test::TempFolder dir("school-full");
    const auto file = classListsPath(dir.path());
    ASSERT_TRUE(WriteClassLists(file, twoClasses()));
    const auto before = readFileBytes(file);
    std::vector<ClassList> more = twoClasses();
    more.push_back({11, cp("Д"), "", {cp("Нова")}});
    {
        // The inner block ends this object's life before the old file is read back and compared.
        test::TinyFileSizeLimit full;
        EXPECT_FALSE(WriteClassLists(file, more));
    }
    EXPECT_EQ(readFileBytes(file), before);
    // Counts the folder's entries: School.dbs alone may remain, so a failed write must not leave a
    // partial or temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ClassLists, TheNameBoxEndsAtItsFirstEmptyLine) {
    struct Case {
        const char* box;
        std::vector<const char*> names;
        bool dropped;
    };
    // Spaces at a line's end and carriage returns are not part of a name. The flag tells whether
    // text was lost, not whether an empty line was met: "Коваль" with only empty lines after it
    // reports false, while a name after an empty line reports true, even when that empty line is
    // the first.
    const Case cases[] = {
        {"Коваль\nПетренко  \n\nСавчук", {"Коваль", "Петренко"}, true},
        {"Коваль\r\nПетренко\r\n", {"Коваль", "Петренко"}, false},
        {"Коваль\n\n\n", {"Коваль"}, false},
        {"\nКоваль", {}, true},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        bool dropped = false;
        std::vector<std::string> expected;
        for (const char* n : c.names)
            expected.push_back(cp(n));
        EXPECT_EQ(namesOfBox(cp(c.box), &dropped), expected) << c.box;
        EXPECT_EQ(dropped, c.dropped) << c.box;
    }
    EXPECT_EQ(namesOfBox(std::string(41, 'z')), std::vector<std::string>{std::string(40, 'z')});
}

TEST(ClassLists, TheChosenListIsTheLastOfItsClassLetterAndSubgroup) {
    std::vector<ClassList> lists = twoClasses();
    lists.push_back({10, cp("А"), "1", {cp("Друга")}});
    lists.push_back({10, cp("А"), "2", {cp("Третя")}});
    // Lists 0 and 2 share class, letter and subgroup; the later one wins.
    EXPECT_EQ(findChosenClassList(lists, "10", cp("А"), "1"), 2);
    EXPECT_EQ(findChosenClassList(lists, "10", cp("А"), "2"), 3);
    EXPECT_EQ(findChosenClassList(lists, "7", "", ""), 1); // no letter: "" and " " alike
    EXPECT_EQ(findChosenClassList(lists, "10", cp("Б"), "1"), -1);
    // With no class chosen nothing matches, not even the list with the blank letter.
    EXPECT_EQ(findChosenClassList(lists, "", " ", ""), -1);
    EXPECT_EQ(findClassList(lists, 10, cp("А")), 3); // the page does not look at subgroups
}

TEST(ClassListPage, ChoosingSavingAndDeleting) {
    ClassListPage page(twoClasses());
    // A class with a list: its names and both buttons.
    page.chooseClass(10, cp("А"));
    // The target is the index of the list that saving replaces and deleting removes; -1 means the
    // class has none yet.
    EXPECT_EQ(page.target(), 0);
    EXPECT_EQ(page.names(), cp("Петренко Іван Степанович\nКоваль"));
    EXPECT_TRUE(page.saveEnabled());
    EXPECT_TRUE(page.deleteEnabled());
    // A class without one: an empty box, nothing to press until names are typed.
    page.chooseClass(9, cp("В"));
    EXPECT_EQ(page.target(), -1);
    EXPECT_TRUE(page.names().empty());
    EXPECT_FALSE(page.saveEnabled());
    EXPECT_FALSE(page.deleteEnabled());
    EXPECT_TRUE(page.proposeDelete().refused);
    page.editNames(cp("Олійник\nЯрема"));
    EXPECT_TRUE(page.saveEnabled());

    // Saving a new list adds it last; the page then shows it as saved.
    const ClassListPage::Proposal added = page.proposeSave();
    // Stops the test here on a refusal, since the lines below index into the proposed lists.
    ASSERT_FALSE(added.refused);
    ASSERT_EQ(added.lists.size(), 3u);
    EXPECT_EQ(added.lists[2], (ClassList{9, cp("В"), "", {cp("Олійник"), cp("Ярема")}}));
    // A proposal carries the complete set of lists as it would be afterwards. Committing it makes
    // that set the page's own, and the target moves to the new list at index 2.
    page.commitSave(added);
    EXPECT_EQ(page.target(), 2);
    EXPECT_FALSE(page.saveEnabled());
    EXPECT_TRUE(page.deleteEnabled());

    // Saving over a list replaces it in its place.
    page.chooseClass(10, cp("А"));
    // The subgroup is changed after the class and letter have picked the target, so the save
    // rewrites list 0 with the new subgroup instead of adding a list for it.
    page.setSubgroup("2");
    page.editNames(cp("Коваль"));
    const ClassListPage::Proposal replaced = page.proposeSave();
    EXPECT_EQ(replaced.lists[0], (ClassList{10, cp("А"), "2", {cp("Коваль")}}));
    page.commitSave(replaced);

    // Deleting removes the target; the page starts over.
    const ClassListPage::Proposal deleted = page.proposeDelete();
    ASSERT_FALSE(deleted.refused);
    ASSERT_EQ(deleted.lists.size(), 2u);
    // With list 0 gone the class 7 list moves up into its place, so indexes taken before a delete
    // no longer hold.
    EXPECT_EQ(deleted.lists[0].classNumber, 7);
    page.commitDelete(deleted);
    EXPECT_EQ(page.classNumber(), 0);
    EXPECT_EQ(page.letter(), " ");
    EXPECT_TRUE(page.names().empty());
    EXPECT_FALSE(page.saveEnabled());
    EXPECT_FALSE(page.deleteEnabled());
}

TEST(ClassListPage, SavingIsRefusedWithoutAClassOrAName) {
    ClassListPage page;
    page.editNames(cp("Коваль"));
    // Names alone are not enough: no class has been chosen on this new page, and the refusal must
    // come with a message.
    const ClassListPage::Proposal noClass = page.proposeSave();
    EXPECT_TRUE(noClass.refused);
    EXPECT_FALSE(noClass.message.empty());
    page.chooseClass(5, " ");
    page.editNames(cp("\nКоваль"));
    EXPECT_TRUE(page.proposeSave().refused); // the first line is empty: no name at all
    page.editNames(cp("Коваль\nБілик\n\nСавчук"));
    const ClassListPage::Proposal saved = page.proposeSave();
    ASSERT_FALSE(saved.refused);
    // "Савчук" stands after the empty line and is left out. The save still goes through, and this
    // flag is how the caller learns that a name was dropped.
    EXPECT_TRUE(saved.droppedAfterEmptyLine);
    EXPECT_EQ(saved.lists[0].names, (std::vector<std::string>{cp("Коваль"), cp("Білик")}));
}
