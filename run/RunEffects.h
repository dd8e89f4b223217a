#pragma once
// RunEffects: what a run operation asks of the windows after it has changed the session — cues
// to play, what the question window shows next, the OK and skip pictures, which timer to arm,
// which petals to refill. The domain decides; the main window applies these in one place and
// draws. Flags that are state (okArmed, skipArmed, answerAreaEnabled, ...) stay in the session;
// the pictures only draw.
#include "run/RunState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace znannia {

enum class OkPicture { Unchanged, Idle, Unarmed, Armed, Finished };
enum class SkipPicture { Unchanged, Idle, NotArmed, Armed };
enum class ClockChange { Unchanged, Start, Stop };

/// Why the question window shows an end message instead of a task.
enum class EndReason { None, Time, CreditFailed, Interrupted, Completed };

/// What a run operation did that the run journal keeps (run/RunJournal.h), in rising weight: when
/// steps are joined the weightiest names the record. The numbers are stored in journals.
enum class JournalEvent : std::uint8_t {
    None = 0,
    Show = 1,          // a task (or the end message) comes into the question window
    Jump = 2,          // a petal jump
    Answer = 3,        // an answer judged
    Skip = 4,          // a task skipped with "=>"
    Hint = 5,          // a free hint taken (the task moves later)
    AttemptFailed = 6, // Credit: the attempt ended, OK restarts
    Finish = 7,        // the run ended (time up or the last task passed): the results wait
    Restart = 8,       // Credit: the next attempt began
    Start = 9,         // the run began
    Stop = 10,         // the pupil stopped the run: nothing is kept
};

/// What the question window shows next; the transition effect follows it.
struct QuestionShow {
    enum class Kind { TaskText, EndMessage, RegistrationPrompt };
    Kind kind = Kind::TaskText;
    int position = 0;                   // TaskText: the position (walk-through: the step) shown
    EndReason reason = EndReason::None; // EndMessage
    std::string text;                   // EndMessage, RegistrationPrompt: cp1251 with markup
};

struct RunEffects {
    std::vector<std::string> sounds; // cue names in the order they are played
    std::optional<QuestionShow> question;
    OkPicture ok = OkPicture::Unchanged;
    SkipPicture skip = SkipPicture::Unchanged;
    ClockChange clock = ClockChange::Unchanged;
    bool startAnswerTimer = false;       // EvaluateAnswer one answer-timer tick later
    bool startRunNextTick = false;       // StartRun (or the design dialog) one tick later
    bool showRunningResult = false;      // ShowRunningResult(attemptedPoints, errorTotal)
    bool formatCaptionShowsSet = false;  // the format caption shows the test set's name again
    bool greyRunMenus = false;           // "Тест", "Установки", "Результат" turn grey
    bool refillUnansweredPetals = false; // every petal of a task not done: not-reached colour
    std::vector<int> timeWarningPetals;  // petals to fill with the time-warning colour
    int highlightPetal = 0;              // the petal of the position now current (0 none)
    int markPetalAnswered = 0;           // the petal to fill as answered (0 none)
    bool redrawDiagram = false;
    bool showCreditAttempt = false; // the attempt number in the diagram centre, best shown
    std::string loadMessage;        // cp1251 message of a failed reload ("Нема даних", ...)
    JournalEvent journal = JournalEvent::None; // what the run journal records of this step

    /// Adds the effects of a later step: its sounds follow, its settings override.
    void add(const RunEffects& later);
};

/// Marks what the journal records of a step; a weightier mark already there stays.
void markJournal(RunEffects& fx, JournalEvent event);

/// The OK picture to show, with okArmed kept to it: raised with the armed picture, lowered with
/// any other.
void showOk(RunState& run, RunEffects& fx, OkPicture picture);

} // namespace znannia
