#pragma once
// The class lists of School.dbs in the program folder, from which a pupil picks the name on the
// registration card when the design setting "За списком" is on. The file is a sequence of lists
// of 56-byte records: a header record (the number n of name records that follow, the class
// number, the class letter and the subgroup) and n name records. Integers are 32-bit signed
// little-endian; a text field of capacity c is c + 1 bytes (length byte, then the cp1251 bytes,
// zeros after them); fill bytes and fields a record kind does not use are zero.
//
//   offset  size  field                       record
//   0       4     n                           header
//   4       4     class number                header
//   8       2     text[1]: class letter       header
//   10      2     text[1]: subgroup           header
//   12      41    text[40]: pupil name        name
//   53      3     fill
//
// The teacher edits the lists on the design dialog's page "Списки" (ClassListPage below, over
// SaveClassList and DeleteClassList); the file is replaced whole, so a failed write leaves the
// previous one.
#include "config/SettingsRanges.h"
#include "platform/DataFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

inline constexpr std::size_t kClassListRecordSize = 56;
inline constexpr std::size_t kPupilNameBytes = 40;
inline constexpr FieldRange kClassNumberRange{1, 12};
/// A file this large holds no class lists (a school's lists take a few hundred kilobytes).
inline constexpr std::size_t kMaxClassListFileBytes = 16u << 20;
/// What a School.dbs that cannot be read or makes no sense is reported with (UTF-8).
inline constexpr const char* kClassListFileError = "Ошибка открытия файла БД.";

/// The class letters a list can have, as offered (UTF-8); " " is a class without a letter.
inline constexpr const char* kClassLetters[] = {"А", "Б", "В", "Г", "Д", " "};

/// One class's pupils. Texts are cp1251.
struct ClassList {
    int classNumber = 0;            // 1..12
    std::string letter;             // at most one byte: "А".."Д", or " " / "" for none
    std::string subgroup;           // at most one byte
    std::vector<std::string> names; // at most 40 bytes each

    friend bool operator==(const ClassList&, const ClassList&) = default;
};

/// The lists decoded from the bytes of a School.dbs, or why they make no sense (UTF-8, for the
/// tool and the log): a file that ends inside a record or a list, a header whose count or class
/// number is impossible, a text longer than its field.
struct ClassListsDecode {
    bool ok = true;
    std::vector<ClassList> lists;
    std::string error;
};
ClassListsDecode decodeClassLists(std::string_view bytes);

/// The bytes of a School.dbs holding the lists (names cut to 40 bytes, letter and subgroup to one).
std::string encodeClassLists(const std::vector<ClassList>& lists);

/// <programFolder>/School.dbs, matched ignoring case.
std::filesystem::path classListsPath(const std::filesystem::path& programFolder);

enum class ClassListsStatus { Loaded, Missing, Unreadable, Damaged };

/// What LoadClassLists found: the lists (none unless Loaded) and, for a file that is there but
/// cannot be used, why (UTF-8).
struct ClassListsLoad {
    ClassListsStatus status = ClassListsStatus::Missing;
    std::vector<ClassList> lists;
    std::string reason;
};

/// LoadClassLists: reads School.dbs. A missing file gives no lists; so does an unreadable or
/// damaged one, with the reason.
ClassListsLoad LoadClassLists(const std::filesystem::path& file);

/// Replaces School.dbs with the lists (through a temporary file: a failure leaves the old one).
FileOutcome WriteClassLists(const std::filesystem::path& file, const std::vector<ClassList>& lists);

/// Whether two letters or subgroups (cp1251) are the same choice: blanks around them do not count,
/// so "" and " " both stand for none.
bool sameClassMark(std::string_view a, std::string_view b);

/// The class number of a stored setting ("10"), or 0 when it names no class 1..12.
int classNumberOf(std::string_view text);

/// The list "За списком" uses: the last list whose class number, letter and subgroup are those of
/// the setting (cp1251 texts); -1 when there is none.
int findChosenClassList(const std::vector<ClassList>& lists, std::string_view classNumber,
                        std::string_view letter, std::string_view subgroup);

/// The last list of a class number and letter (subgroup not compared); -1 when there is none.
int findClassList(const std::vector<ClassList>& lists, int classNumber, std::string_view letter);

/// The names of the name box (cp1251, lines split at LF or CR LF): the lines up to the first empty
/// one, trailing blanks removed, each cut to 40 bytes. `dropped` tells whether non-empty lines
/// followed the empty one (they are not taken).
std::vector<std::string> namesOfBox(std::string_view text, bool* dropped = nullptr);

/// The name box holding the names, one a line.
std::string boxOfNames(const std::vector<std::string>& names);

/// The page "Списки" of the design dialog without its window: the class number, letter and
/// subgroup chosen, the name box, which saved list a save replaces (the target; -1 for a new
/// list), and whether "Зберегти список" and "Вилучити список" can be pressed. Saving and deleting
/// go in two steps: the change is proposed as the table it leads to, the caller writes that table
/// to School.dbs, and only a written table is committed to the page.
class ClassListPage {
  public:
    explicit ClassListPage(std::vector<ClassList> lists = {});

    const std::vector<ClassList>& lists() const { return m_lists; }
    int classNumber() const { return m_classNumber; } // 0: none chosen
    const std::string& letter() const { return m_letter; }
    const std::string& subgroup() const { return m_subgroup; }
    const std::string& names() const { return m_names; }
    int target() const { return m_target; }
    bool saveEnabled() const { return m_saveEnabled; }
    bool deleteEnabled() const { return m_deleteEnabled; }

    /// Choosing a class number or letter: the last list of that number and letter becomes the
    /// target and fills the name box, with both buttons enabled; with no such list the box is
    /// cleared, both buttons are disabled and a new list is the target.
    void chooseClass(int classNumber, std::string letter);
    /// A saved list chosen by its place in the table: its class, subgroup and names, the target.
    void chooseList(int index);
    /// Sets the page's fields as the stored setting has them, with the names of the list they
    /// name (LoadClassLists for a page opened with "За списком" on).
    void showChosen(int classNumber, std::string letter, std::string subgroup);
    void setSubgroup(std::string subgroup);
    /// The name box was edited: any text enables "Зберегти список".
    void editNames(std::string text);

    /// A change of the table as proposed: the table after it, or why it is refused (UTF-8).
    struct Proposal {
        bool refused = false;
        std::string message;
        std::vector<ClassList> lists;
        int target = -1;                // the saved list, after a save
        std::vector<std::string> names; // the names the box is refilled with
        bool droppedAfterEmptyLine = false;
    };
    /// SaveClassList: the target becomes the page's class, letter, subgroup and the names of the
    /// box (a new list goes last). Refused with no class number chosen or no name in the box.
    Proposal proposeSave() const;
    /// DeleteClassList: the target list removed.
    Proposal proposeDelete() const;
    /// The proposal was written: the page shows it ("Зберегти список" disabled after a save; after
    /// a delete the box is empty, both buttons disabled and the class fields reset).
    void commitSave(const Proposal& saved);
    void commitDelete(const Proposal& deleted);

  private:
    void showTarget();

    std::vector<ClassList> m_lists;
    int m_classNumber = 0;
    std::string m_letter = " ";
    std::string m_subgroup;
    std::string m_names;
    int m_target = -1;
    bool m_saveEnabled = false;
    bool m_deleteEnabled = false;
};

} // namespace znannia
