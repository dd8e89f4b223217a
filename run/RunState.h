#pragma once
// The state of one pass of a pupil through the loaded test. Positions count 1..N; every
// per-position array has slots 0..60 (slot 0 is scratch, slots above N stay zero). The task
// table beside it holds the tasks in serving order during a run; the values that travel with a
// task record (`servedOrder`, `answerRecord`) live in the record itself. A new field must also be
// kept by the run journal (run/RunJournal.cpp).
#include "config/TestSettings.h"
#include "content/TaskTable.h"

#include <array>
#include <cstdint>
#include <string>

namespace znannia {

inline constexpr int kPositions = kTaskSlots; // per-position arrays are 0..60

template <class T> using PerPosition = std::array<T, kPositions + 1>;

/// The errorTotal of a run the pupil stopped: it ends with " Тест перервано" and is neither
/// written nor walked through.
inline constexpr int kInterruptedRun = -1;

struct RunState {
    std::int32_t mode = 1; // stored work-mode code; effectiveMode() gives the rules it follows
    int taskCount = 0;     // N
    int position = 0;      // 1..N serving, N+1 all answered, 0 idle / after a failed attempt

    // Totals.
    int attemptedPoints = 0; // U
    int errorTotal = 0;      // E; kInterruptedRun after a stop
    int tasksReached = 0;
    int creditBest = 0;
    int creditAttempt = 0;
    int hintsUsed = 0;
    int elapsedSeconds = 0;
    int lastJumpSecond = 0;
    int finishSecond = -1;

    // Flags.
    bool running = false;
    bool clockRunning = false; // the run clock ticks (once a second)
    bool timedOut = false;
    bool answerComplete = false;
    bool awaitingOk = false;
    bool okArmed = false;
    bool skipArmed = false;
    bool holdForOk = false;
    bool walkThrough = false;
    bool modeSignActive = false;

    // Per-position arrays.
    PerPosition<bool> done{};
    PerPosition<int> errorPoints{};
    PerPosition<int> wrongPicks{};
    PerPosition<int> countedPoints{};
    PerPosition<Slots13<bool>> marks{};
    PerPosition<Slots13<std::uint8_t>> answerCodes{};

    // The current task's answer area (windows 1..60, reset before each task).
    PerPosition<bool> windowFlags{};
    PerPosition<bool> windowRight{};

    // Registration.
    std::string pupilName;  // cp1251; empty when nobody registered
    std::string pupilClass; // cp1251, e.g. "10-А"
    bool registrationPending = false;
    bool nameReady = false;

    // Grading outputs.
    int score120 = 0;
    int grade = 0;

    WorkMode workMode() const { return effectiveMode(mode); }
    friend bool operator==(const RunState&, const RunState&) = default;
    bool interrupted() const { return errorTotal == kInterruptedRun; }
};

} // namespace znannia
