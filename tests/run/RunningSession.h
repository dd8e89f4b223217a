#pragma once
// The session the answer tests start from: a two-task test running, `task` at position 1 with its
// answers open, an ordinary single-choice task after it.
#include "run/Session.h"

#include <memory>

namespace znannia::test {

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
