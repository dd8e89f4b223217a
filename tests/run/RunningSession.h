#pragma once
// The session the answer tests start from: a two-task test running, `task` at position 1 with its
// answers open, an ordinary single-choice task after it.
#include "run/Session.h"

#include <memory>

namespace znannia::test {

/// A Matching task: Fe and Cu to match with iron and copper, the right list shuffled as gold (C),
/// copper (B), iron (A).
inline TaskRecord ironAndCopper() {
    TaskRecord t;
    t.format = TaskFormat::Matching;
    t.itemCount = 3; // two left items, three right items
    t.points = 2;
    t.options[1] = "Fe";
    t.options[2] = "Cu";
    t.optionLetters[1] = 'a';
    t.optionLetters[2] = 'b';
    t.keyTexts[1] = "iron";
    t.keyTexts[2] = "copper";
    t.rightItems[1] = "gold";
    t.rightItems[2] = "copper";
    t.rightItems[3] = "iron";
    t.rightLetters[1] = 'C';
    t.rightLetters[2] = 'B';
    t.rightLetters[3] = 'A';
    return t;
}

inline std::unique_ptr<Session> runningWith(const TaskRecord& task, WorkMode mode = WorkMode::Training) {
    auto s = std::make_unique<Session>();
    s->settings.workMode = static_cast<int>(mode);
    s->run.mode = static_cast<int>(mode);
    s->run.taskCount = 2;
    s->tasks[1] = task;
    s->tasks[2].format = TaskFormat::SingleChoice;
    s->tasks[2].itemCount = 2;
    s->tasks[2].points = 1;
    s->run.running = true;
    s->run.clockRunning = true;
    s->run.position = 1;
    s->run.elapsedSeconds = 5;
    s->testLoaded = true;
    s->answerAreaEnabled = true;
    return s;
}

} // namespace znannia::test
