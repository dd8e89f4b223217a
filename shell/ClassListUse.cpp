/*
 * Loads the class lists into the model and derives from them the list and the option in force. The
 * option depends on both the lists and the decor settings, so updateClassListOption must run again
 * after either changes.
 */
#include "ClassListUse.h"

#include "shell/ProblemLog.h"

namespace znannia {

std::string LoadClassListsInto(MainModel& m) {
    ClassListsLoad load = LoadClassLists(classListsPath(m.programFolder()));
    m.shell.classLists = std::move(load.lists);
    // Done before the status is examined, so the option matches the stored lists after a failed
    // load too.
    updateClassListOption(m);
    switch (load.status) {
    case ClassListsStatus::Loaded:
        return {};
    case ClassListsStatus::Missing:
        return m.decor.registrationByList ? kClassListFileError : std::string();
    case ClassListsStatus::Unreadable:
    case ClassListsStatus::Damaged:
        logProblem(load.reason);
        return kClassListFileError;
    }
    return {};
}

// The pointer refers into the model's lists and must not be kept across a reload.
const ClassList* chosenClassList(const MainModel& m) {
    const DecorSettings& d = m.decor;
    const int at = findChosenClassList(m.shell.classLists, d.classNumber, d.classLetter, d.subgroup);
    return at < 0 ? nullptr : &m.shell.classLists[static_cast<std::size_t>(at)];
}

void updateClassListOption(MainModel& m) {
    const ClassList* list = chosenClassList(m);
    m.shell.classListOption = m.decor.registrationByList && list && !list->names.empty();
}

} // namespace znannia
