/*
 * Turns class lists into fixed-size records and back, and holds the state of the page that edits
 * them. Loading goes from the file's bytes through decodeClassLists, which checks each count and
 * length before relying on it, to a status with either the lists or a reason. Writing encodes the
 * whole table and replaces the file in one go. ClassListPage ties its fields to one target index
 * in its table. A change is built as a copy of that table, and the page takes it over only when
 * the caller commits it after writing.
 */
#include "ClassLists.h"

#include "platform/FileLookup.h"
#include "platform/RecordFields.h"
#include "platform/TextTrim.h"

#include <system_error>

namespace znannia {
namespace {

// decodeClassLists jumps to these header offsets, while encodeClassLists reaches them by writing
// two 4-byte integers and two 2-byte texts in order, so both must change together.
constexpr std::size_t kLetterOffset = 8;
constexpr std::size_t kSubgroupOffset = 10;
constexpr std::size_t kMarkCapacity = 1;
constexpr std::size_t kNameOffset = 12;
constexpr const char* kFileName = "School.dbs";

/// A line of a list without its blanks (and the CR of a line break).
std::string_view trimmedLine(std::string_view s) {
    return trimmed(s, " \t\r");
}

// The text follows `offset` zero bytes, and the final resize pads the record. For a name that is
// 12 + 41 = 53 bytes, then 3 zeros to reach 56.
std::string record(std::size_t offset, std::string_view text, std::size_t capacity) {
    std::string bytes(offset, '\0');
    RecordWriter(bytes).text(text, capacity);
    bytes.resize(kClassListRecordSize, '\0');
    return bytes;
}

/// The text field at `offset` of a record; nullopt when its length byte exceeds the capacity.
std::optional<std::string> field(std::string_view rec, std::size_t offset, std::size_t capacity) {
    // `rec` must reach past `offset`; callers pass whole 56-byte records, so the length byte is
    // there to read.
    if (static_cast<unsigned char>(rec[offset]) > capacity) return std::nullopt;
    RecordReader r(rec.substr(offset));
    return r.text(capacity);
}

} // namespace

ClassListsDecode decodeClassLists(std::string_view bytes) {
    ClassListsDecode out;
    // The result returned on failure still carries the lists decoded before the bad record;
    // LoadClassLists does not pass them on.
    const auto fail = [&](std::string why) {
        out.ok = false;
        out.error = std::move(why);
        return out;
    };
    if (bytes.size() > kMaxClassListFileBytes) return fail("the file is too large for class lists");
    // From here on each slice is a whole record, which the unchecked integer reads below depend
    // on. An empty file passes and gives no lists.
    if (bytes.size() % kClassListRecordSize != 0) return fail("the file ends inside a record");
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::string_view header = bytes.substr(pos, kClassListRecordSize);
        // Records are numbered from 1 in the messages: pos 112 is record 3.
        const std::size_t listAt = pos / kClassListRecordSize + 1;
        RecordReader r(header);
        const std::int32_t count = *r.int32();
        ClassList list;
        list.classNumber = *r.int32();
        // The header itself is taken off. In a file of 168 bytes with pos 0 this is 168 / 56 - 1 =
        // 2, so a count of 3 is refused before the name loop could run past the end.
        const std::size_t recordsLeft = (bytes.size() - pos) / kClassListRecordSize - 1;
        if (count < 0 || static_cast<std::size_t>(count) > recordsLeft)
            return fail("record " + std::to_string(listAt) + ": " + std::to_string(count) +
                        " names announced, the file holds " + std::to_string(recordsLeft) + " more records");
        if (!kClassNumberRange.holds(list.classNumber))
            return fail("record " + std::to_string(listAt) + ": class number " +
                        std::to_string(list.classNumber));
        const auto letter = field(header, kLetterOffset, kMarkCapacity);
        const auto subgroup = field(header, kSubgroupOffset, kMarkCapacity);
        if (!letter || !subgroup) return fail("record " + std::to_string(listAt) + ": a class text too long");
        list.letter = *letter;
        list.subgroup = *subgroup;
        pos += kClassListRecordSize;
        // Leaves pos on the next header, or at the end of the file; a count of 0 gives a list
        // without names.
        for (std::int32_t n = 0; n < count; ++n, pos += kClassListRecordSize) {
            const auto name = field(bytes.substr(pos, kClassListRecordSize), kNameOffset, kPupilNameBytes);
            if (!name)
                return fail("record " + std::to_string(pos / kClassListRecordSize + 1) + ": a name too long");
            list.names.push_back(*name);
        }
        out.lists.push_back(std::move(list));
    }
    return out;
}

// The class number is written unchecked, yet decodeClassLists refuses the whole file over one
// outside 1..12, so callers must supply a number in range.
std::string encodeClassLists(const std::vector<ClassList>& lists) {
    std::string out;
    for (const ClassList& list : lists) {
        std::string header;
        RecordWriter w(header);
        w.int32(static_cast<std::int32_t>(list.names.size()));
        w.int32(list.classNumber);
        w.text(list.letter, kMarkCapacity);
        w.text(list.subgroup, kMarkCapacity);
        header.resize(kClassListRecordSize, '\0');
        out += header;
        for (const std::string& name : list.names)
            out += record(kNameOffset, name, kPupilNameBytes);
    }
    return out;
}

std::filesystem::path classListsPath(const std::filesystem::path& programFolder) {
    return resolvePath(programFolder / kFileName);
}

ClassListsLoad LoadClassLists(const std::filesystem::path& file) {
    ClassListsLoad out;
    std::error_code ec;
    // The error_code form does not throw; a query that fails returns false too and ends as
    // Missing, the default status.
    if (!std::filesystem::exists(file, ec)) return out;
    std::string error;
    // A file above the limit is refused before it is read (and reported as unreadable).
    const auto bytes = readFileBytes(file, &error, kMaxClassListFileBytes);
    if (!bytes) {
        out.status = ClassListsStatus::Unreadable;
        out.reason = error;
        return out;
    }
    ClassListsDecode decoded = decodeClassLists(*bytes);
    if (!decoded.ok) {
        out.status = ClassListsStatus::Damaged;
        out.reason = file.string() + ": " + decoded.error;
        return out;
    }
    out.status = ClassListsStatus::Loaded;
    out.lists = std::move(decoded.lists);
    return out;
}

FileOutcome WriteClassLists(const std::filesystem::path& file, const std::vector<ClassList>& lists) {
    return replaceFileAtomically(file, encodeClassLists(lists));
}

bool sameClassMark(std::string_view a, std::string_view b) {
    return trimmedLine(a) == trimmedLine(b);
}

// 0 is the mark for no class, and both searches below refuse to match it: "13" gives 0, "10" gives
// 10.
int classNumberOf(std::string_view text) {
    const auto number = parseWholeInt(text);
    return number && kClassNumberRange.holds(*number) ? *number : 0;
}

int findChosenClassList(const std::vector<ClassList>& lists, std::string_view classNumber,
                        std::string_view letter, std::string_view subgroup) {
    const int number = classNumberOf(classNumber);
    // Searching from the end makes the later of two equal lists win.
    for (int i = static_cast<int>(lists.size()) - 1; i >= 0; --i) {
        const ClassList& l = lists[static_cast<std::size_t>(i)];
        if (number != 0 && l.classNumber == number && sameClassMark(l.letter, letter) &&
            sameClassMark(l.subgroup, subgroup))
            return i;
    }
    return -1;
}

// With 7-А saved for subgroups 1 and 2, in that order, this returns the list of subgroup 2.
int findClassList(const std::vector<ClassList>& lists, int classNumber, std::string_view letter) {
    for (int i = static_cast<int>(lists.size()) - 1; i >= 0; --i) {
        const ClassList& l = lists[static_cast<std::size_t>(i)];
        if (classNumber != 0 && l.classNumber == classNumber && sameClassMark(l.letter, letter)) return i;
    }
    return -1;
}

std::vector<std::string> namesOfBox(std::string_view text, bool* dropped) {
    std::vector<std::string> names;
    if (dropped) *dropped = false;
    bool ended = false;
    std::size_t pos = 0;
    // `<=` lets the empty line after a final LF, or an empty text, be seen as a line; pos then
    // becomes size + 1 and the loop ends.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // The CR goes first, since blanks before it would otherwise stay. A line of blanks alone
        // becomes empty and so ends the list; leading blanks are kept.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        pos = end + 1;
        // The remaining lines are read only to set `dropped`: "A\n\nB" gives the single name A and
        // dropped = true.
        if (ended) {
            if (!trimmedLine(line).empty() && dropped) *dropped = true;
            continue;
        }
        if (line.empty()) {
            ended = true;
            continue;
        }
        // cp1251 has one byte per character, so the cut cannot split a letter.
        names.emplace_back(line.substr(0, kPupilNameBytes));
    }
    return names;
}

// No line break follows the last name. An empty name would end the list when namesOfBox reads the
// box back.
std::string boxOfNames(const std::vector<std::string>& names) {
    std::string box;
    for (std::size_t i = 0; i < names.size(); ++i)
        box += (i ? "\n" : "") + names[i];
    return box;
}

ClassListPage::ClassListPage(std::vector<ClassList> lists) : m_lists(std::move(lists)) {}

// Brings the box and both buttons in line with m_target, which must be -1 or a valid index.
// Unsaved text in the box is overwritten.
void ClassListPage::showTarget() {
    if (m_target < 0) {
        m_names.clear();
        m_saveEnabled = m_deleteEnabled = false;
        return;
    }
    const ClassList& l = m_lists[static_cast<std::size_t>(m_target)];
    m_names = boxOfNames(l.names);
    m_saveEnabled = m_deleteEnabled = true;
}

// The subgroup field stays as it was.
void ClassListPage::chooseClass(int classNumber, std::string letter) {
    m_classNumber = kClassNumberRange.holds(classNumber) ? classNumber : 0;
    m_letter = std::move(letter);
    m_target = findClassList(m_lists, m_classNumber, m_letter);
    showTarget();
}

// An index outside the table leaves the page unchanged.
void ClassListPage::chooseList(int index) {
    if (index < 0 || index >= static_cast<int>(m_lists.size())) return;
    const ClassList& l = m_lists[static_cast<std::size_t>(index)];
    m_classNumber = l.classNumber;
    // " " is the form in which kClassLetters offers no letter; sameClassMark treats it as equal to
    // "".
    m_letter = l.letter.empty() ? " " : l.letter;
    m_subgroup = l.subgroup;
    m_target = index;
    showTarget();
}

void ClassListPage::showChosen(int classNumber, std::string letter, std::string subgroup) {
    m_classNumber = kClassNumberRange.holds(classNumber) ? classNumber : 0;
    m_letter = letter.empty() ? " " : std::move(letter);
    m_subgroup = std::move(subgroup);
    // findChosenClassList takes the number as text, as a setting stores it, so 10 is passed as
    // "10" and parsed back.
    const std::string number = m_classNumber ? std::to_string(m_classNumber) : std::string();
    m_target = findChosenClassList(m_lists, number, m_letter, m_subgroup);
    showTarget();
}

// The target is not looked up again, so with a saved list as target the next save changes that
// list's subgroup.
void ClassListPage::setSubgroup(std::string subgroup) {
    m_subgroup = std::move(subgroup);
}

// Emptying the box leaves the button as it was; proposeSave refuses a box without names.
void ClassListPage::editNames(std::string text) {
    m_names = std::move(text);
    if (!m_names.empty()) m_saveEnabled = true;
}

// Works on a copy of the table, so a failed write leaves the page and its unsaved text intact.
ClassListPage::Proposal ClassListPage::proposeSave() const {
    Proposal p;
    if (m_classNumber == 0) {
        p.refused = true;
        p.message = "Виберіть номер класу: список не збережено.";
        return p;
    }
    p.names = namesOfBox(m_names, &p.droppedAfterEmptyLine);
    if (p.names.empty()) {
        p.refused = true;
        p.message = "Список порожній: перший рядок не містить імені. Список не збережено.";
        return p;
    }
    p.lists = m_lists;
    // substr(0, 1) cuts to the one byte a record holds and is valid on an empty text.
    ClassList list{m_classNumber, m_letter.substr(0, 1), m_subgroup.substr(0, 1), p.names};
    if (m_target >= 0) {
        p.target = m_target;
        p.lists[static_cast<std::size_t>(m_target)] = std::move(list);
    } else {
        // Taken before the push_back: with three lists saved, the new one gets index 3.
        p.target = static_cast<int>(p.lists.size());
        p.lists.push_back(std::move(list));
    }
    return p;
}

ClassListPage::Proposal ClassListPage::proposeDelete() const {
    Proposal p;
    p.lists = m_lists;
    if (m_target < 0) {
        p.refused = true;
        p.message = "Такого списку немає.";
        return p;
    }
    // Later lists move down one place, so old indexes no longer hold; commitDelete drops the
    // target.
    p.lists.erase(p.lists.begin() + m_target);
    return p;
}

// Pass only a proposal that was not refused: a refused save carries no lists and would empty the
// table. The box is refilled with the names as saved, trimmed and cut, and the save button stays
// off until editNames or a new choice.
void ClassListPage::commitSave(const Proposal& saved) {
    m_lists = saved.lists;
    m_target = saved.target;
    m_names = boxOfNames(saved.names);
    m_saveEnabled = false;
    m_deleteEnabled = true;
}

// Resetting the class fields too means a new class must be chosen before proposeSave accepts
// anything.
void ClassListPage::commitDelete(const Proposal& deleted) {
    m_lists = deleted.lists;
    m_target = -1;
    m_names.clear();
    m_saveEnabled = m_deleteEnabled = false;
    m_classNumber = 0;
    m_letter = " ";
    m_subgroup.clear();
}

} // namespace znannia
