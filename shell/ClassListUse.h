#pragma once
// The class lists as the registration card uses them: read from School.dbs at start-up and when
// the design is re-applied, the list "За списком" names, and the class-list option, which is on
// while that setting is on and its list holds names (otherwise the card asks for a typed name).
#include "shell/MainModel.h"

#include <string>

namespace znannia {

/// LoadClassLists for the model: the lists of School.dbs, or none. Returns the message to show
/// (UTF-8), empty when there is none: a file that cannot be read or makes no sense, and a missing
/// one when "За списком" is on (without it a missing file is not an error).
std::string LoadClassListsInto(MainModel& model);

/// The list "За списком" names (the last one of the stored class, letter and subgroup); null when
/// there is none.
const ClassList* chosenClassList(const MainModel& model);

/// Sets the class-list option: "За списком" is on and its list holds a name.
void updateClassListOption(MainModel& model);

} // namespace znannia
