#pragma once
// znannia-tool classes print SCHOOL.DBS: the class lists of a School.dbs as plain text.
// znannia-tool classes write LIST.txt SCHOOL.DBS: School.dbs from such a text (a folder given as
// SCHOOL.DBS means its School.dbs). The text is UTF-8: a header line per class — "[10-А]", "[7]"
// without a letter, "[9-Б/2]" with a subgroup — then one pupil a line; empty lines and lines
// starting with "#" are skipped.
#include "config/ClassLists.h"

#include <string>
#include <string_view>
#include <vector>

namespace znannia::tool {

/// The lists of a class-list text, or the first line that cannot be used (its number and why, in
/// Ukrainian).
struct ClassListText {
    std::vector<ClassList> lists;
    int errorLine = 0; // 0: none
    std::string error;
};
ClassListText parseClassListText(std::string_view utf8);

/// The text of the lists, which parseClassListText reads back as they are.
std::string classListText(const std::vector<ClassList>& lists);

int classesCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
