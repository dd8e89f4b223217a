#pragma once
// The main window's hot keys. The window sees every key before its controls do; FormKeyDown
// matches the key against one table: a row per key gives the states the key needs, what it does
// and whether the focused control still gets it afterwards. The pupil's comfort keys work while
// the run clock runs (colours, text styles, plain backgrounds, the restoration pointer's speed);
// the teacher's keys work on a result under review (its chart, sending it to the journal); F1
// opens the help, or, while the monitoring window shows, gives its charts one bar more per page
// (F2 one fewer). Alt+F4 is swallowed. While a task is being presented no key does anything.
//
// What a key changes in the model is a procedure here; what it then redraws is the window's.
#include "shell/MainModel.h"

#include <Qt>

#include <array>
#include <cstdint>
#include <optional>

namespace znannia {

/// What a hot key does.
enum class HotKey {
    Swallow,                 // Alt+F4: nothing, and the key goes no further
    ChartsMoreBars,          // the monitoring window's "Зменшити"
    ChartsFewerBars,         // its "Збільшити"
    Help,                    // the help window (modal: it takes the keyboard)
    ResultChart,             // the chart of the result under review, or the password prompt
    SendResult,              // the result under review to the journal, after the send delay
    PointerSlower,           // restoration pointer: slowness + 1
    PointerFaster,           // slowness - 1
    ClockTint,               // clock tint + 25, past 250 back to 0
    DiagramTint,             // diagram tint + 25, past 100 back to 0
    AnswerColour,            // a random answer text colour
    QuestionColour,          // a random question text colour
    AnswerStyle,             // answers bold or not
    QuestionStyle,           // the question bold or not
    PlainQuestionBackground, // the question on a plain background, or back on its own
    PlainAnswerBackground,   // the answers on a plain background, or back on their own
};

/// The states a key may need; a row needs every one of its states.
enum class KeyNeed : std::uint32_t {
    None = 0,
    NotPresenting = 1u << 0,      // no task is being presented
    ClockStopped = 1u << 1,       // the run clock does not run
    ClockRunning = 1u << 2,       // it runs: a test is in progress
    TestOpen = 1u << 3,           // a test is open
    ClockRetintable = 1u << 4,    // the scheme has no texture, or the clock has no background
    Untextured = 1u << 5,         // the scheme has no texture
    InRange = 1u << 6,            // the current position is a task of the run
    UnderReview = 1u << 7,        // a stored run is on display, named by the chosen Results entry
    RecordsKept = 1u << 8,        // the mode keeps every task's record (Training, Control work, Monitoring)
    PupilNamed = 1u << 9,         // the run has a pupil's name
    SendingOn = 1u << 10,         // sending to the journal is switched on
    PointerAtFirstGap = 1u << 11, // restoration progress below 2 (0 in the other formats)
    ChartsShown = 1u << 12,       // the monitoring window shows
};

constexpr KeyNeed operator|(KeyNeed a, KeyNeed b) {
    return static_cast<KeyNeed>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
/// Whether `held` holds every state of `needed`.
constexpr bool holds(KeyNeed held, KeyNeed needed) {
    return (static_cast<std::uint32_t>(held) & static_cast<std::uint32_t>(needed)) ==
           static_cast<std::uint32_t>(needed);
}

struct HotKeyRow {
    int key;                         // Qt::Key
    Qt::KeyboardModifiers modifiers; // held with it (others may be held too)
    KeyNeed needs;
    HotKey action;
    bool consumed; // the focused control does not get the key
};

namespace hotkeys {
using enum KeyNeed;
using enum HotKey;
inline constexpr KeyNeed kRunning = NotPresenting | ClockRunning;
inline constexpr KeyNeed kOnTask = kRunning | InRange;
inline constexpr KeyNeed kReview = NotPresenting | ClockStopped | UnderReview | RecordsKept;

// The first row that matches the key, its modifiers and the states held is the one that acts.
// clang-format off
inline constexpr std::array<HotKeyRow, 16> kHotKeys{{
    // key           modifiers        needs                                           action                   consumed
    {Qt::Key_F4,     Qt::AltModifier, None,                                           Swallow,                 true},
    {Qt::Key_F1,     Qt::NoModifier,  NotPresenting | ChartsShown,                    ChartsMoreBars,          true},
    {Qt::Key_F2,     Qt::NoModifier,  NotPresenting | ChartsShown,                    ChartsFewerBars,         true},
    {Qt::Key_F1,     Qt::NoModifier,  NotPresenting | ClockStopped,                   Help,                    true},
    {Qt::Key_Insert, Qt::NoModifier,  kReview,                                        ResultChart,             false},
    {Qt::Key_End,    Qt::NoModifier,  kReview | PupilNamed | SendingOn,               SendResult,              false},
    {Qt::Key_Left,   Qt::NoModifier,  kRunning,                                       PointerSlower,           false},
    {Qt::Key_Right,  Qt::NoModifier,  kRunning,                                       PointerFaster,           false},
    {Qt::Key_F3,     Qt::NoModifier,  kRunning | TestOpen | ClockRetintable,          ClockTint,               false},
    {Qt::Key_F4,     Qt::NoModifier,  kRunning | Untextured,                          DiagramTint,             false},
    {Qt::Key_F5,     Qt::NoModifier,  kOnTask,                                        AnswerColour,            false},
    {Qt::Key_F6,     Qt::NoModifier,  kOnTask,                                        QuestionColour,          false},
    {Qt::Key_F7,     Qt::NoModifier,  kOnTask,                                        AnswerStyle,             false},
    {Qt::Key_F8,     Qt::NoModifier,  kOnTask,                                        QuestionStyle,           false},
    {Qt::Key_F9,     Qt::NoModifier,  kOnTask,                                        PlainQuestionBackground, false},
    {Qt::Key_F10,    Qt::NoModifier,  kOnTask | PointerAtFirstGap,                    PlainAnswerBackground,   false},
}};
// clang-format on
} // namespace hotkeys

/// The states held now. `presenting`: a presentation step or transition runs; `chartsShown`: the
/// monitoring window shows.
KeyNeed HeldKeyStates(const MainModel& model, bool presenting, bool chartsShown);

/// The row that acts on this key now, or null when none does.
const HotKeyRow* MatchHotKey(int key, Qt::KeyboardModifiers modifiers, KeyNeed held);

/// How a change of the answers' look reaches the answer area of the current task's format.
enum class AnswerRedraw {
    None,          // the key does nothing to this format
    WhileUnmarked, // the windows are redrawn while none of them is marked
    Always,        // the windows are laid out and redrawn
    RestartPointer // restoration: its text redrawn, its pointer back at the first gap
};

inline constexpr std::size_t kFormatCodes = 8; // TaskFormat 0..7

/// F5, F7 and F10 by format, in the order of the format codes.
struct AnswerRedrawRule {
    HotKey key;
    std::array<AnswerRedraw, kFormatCodes> byFormat;
};

namespace hotkeys {
inline constexpr AnswerRedraw kNo = AnswerRedraw::None;
inline constexpr AnswerRedraw kUnmarked = AnswerRedraw::WhileUnmarked;
inline constexpr AnswerRedraw kAlways = AnswerRedraw::Always;
inline constexpr AnswerRedraw kPointer = AnswerRedraw::RestartPointer;

// clang-format off
inline constexpr std::array<AnswerRedrawRule, 3> kAnswerRedraws{{
    //                              Single     Multiple   Entry      Sequence   Matching Restoration Counted    Completion
    {HotKey::AnswerColour,          {kUnmarked, kUnmarked, kUnmarked, kUnmarked, kAlways, kNo,      kNo,       kNo}},
    {HotKey::AnswerStyle,           {kUnmarked, kUnmarked, kUnmarked, kUnmarked, kAlways, kNo,      kUnmarked, kNo}},
    {HotKey::PlainAnswerBackground, {kUnmarked, kUnmarked, kUnmarked, kUnmarked, kAlways, kPointer, kUnmarked, kNo}},
}};
// clang-format on
} // namespace hotkeys

/// What the current task's answer area does for a key (None for the keys that leave it).
AnswerRedraw answerRedrawFor(HotKey key, const Session& session);

/// Clock tint + 25, past 250 back to 0.
int nextClockTint(int tint);
/// Diagram tint + 25, past 100 back to 0.
int nextDiagramTint(int tint);

inline constexpr int kLastTextColourCode = 7; // the text palette's codes are 0..7

/// A random code of the text palette other than `current`, so that every press shows a change,
/// and whose colour is not `background` (a plain background's), on which the text would vanish.
int otherColourCode(Random& random, int current, std::optional<Rgb> background = std::nullopt);

/// F5 and F6: a random colour code from the program's generator for the answers (or the
/// question; see otherColourCode), held in the appearance settings and decoded into the text
/// colour.
void PickAnswerColour(MainModel& model);
void PickQuestionColour(MainModel& model);

/// F9: the question background filled RGB(128, 255, 255), or its saved copy back; the transition
/// effect becomes "Поява" for the rest of the program's run (it is not stored).
void TogglePlainQuestionBackground(MainModel& model);
/// F10: the answer background filled RGB(255, 255, 128) and drawn under the answer windows (answers
/// in that very colour take another), or its saved copy back with the answer windows over what they
/// stood on before.
void TogglePlainAnswerBackground(MainModel& model);

inline constexpr Rgb kPlainQuestionBackground{128, 255, 255};
inline constexpr Rgb kPlainAnswerBackground{255, 255, 128};

} // namespace znannia
