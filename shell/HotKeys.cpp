/*
 * Finds the table row that a key press selects and makes the changes that the colour and
 * background keys bring to the model. HeldKeyStates packs the present state into bits, MatchHotKey
 * tests the rows against them, and answerRedrawFor tells from the current format what the answer
 * area must do afterwards. The colour picks and the background toggles share the plain-background
 * flags in the appearance: a toggle flips the flag, and a pick reads it to avoid the background's
 * colour.
 */
#include "HotKeys.h"

#include "run/ModeRules.h"
#include "shell/Appearance.h"
#include "shell/MonitoringCommand.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace znannia {

namespace {

constexpr int kTintStep = 25;
constexpr int kClockTintMax = 250;
constexpr int kDiagramTintMax = 100;
// Progress 0 and 1 both count as the first gap, since it is 0 until the pointer starts.
constexpr int kPointerAtFirstGapBelow = 2;

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

bool inRange(const RunState& run) {
    return run.position >= 1 && run.position <= run.taskCount;
}

/// The restoration pointer's progress: the gap it stands at (0 before it starts, and in every
/// other format).
int restorationProgress(const Session& s) {
    // The range test comes first, so current() is asked only for a position inside the run.
    if (!inRange(s.run) || s.current().format != TaskFormat::Restoration) return 0;
    return s.restoration.currentGap;
}

bool anyWindowMarked(const RunState& run) {
    // The position is clamped to stay a usable index, and the search starts at element 1, so
    // element 0 is not counted as a mark.
    const auto& marks = run.marks[at(std::clamp(run.position, 0, kPositions))];
    return std::any_of(marks.begin() + 1, marks.end(), [](bool m) { return m; });
}

} // namespace

KeyNeed HeldKeyStates(const MainModel& m, bool presenting, bool chartsShown) {
    const Session& s = m.session;
    const RunState& run = s.run;
    KeyNeed held = KeyNeed::None;
    auto hold = [&held](bool condition, KeyNeed need) {
        if (condition) held = held | need;
    };
    hold(!presenting, KeyNeed::NotPresenting);
    hold(!run.clockRunning, KeyNeed::ClockStopped);
    hold(run.clockRunning, KeyNeed::ClockRunning);
    hold(s.package.testOpen(), KeyNeed::TestOpen);
    // Fails only when the scheme is textured and the clock has a background as well.
    hold(!m.appearance.schemeTextured || !m.decor.clockBackground, KeyNeed::ClockRetintable);
    hold(!m.appearance.schemeTextured, KeyNeed::Untextured);
    hold(inRange(run), KeyNeed::InRange);
    hold(resultUnderReview(m), KeyNeed::UnderReview);
    hold(resultRules(s.mode()).storesTaskRecords, KeyNeed::RecordsKept);
    hold(!run.pupilName.empty(), KeyNeed::PupilNamed);
    hold(m.decor.sendToServer, KeyNeed::SendingOn);
    hold(restorationProgress(s) < kPointerAtFirstGapBelow, KeyNeed::PointerAtFirstGap);
    hold(chartsShown, KeyNeed::ChartsShown);
    return held;
}

// Extra modifiers do not prevent a match, so Ctrl+F5 acts as F5. Row order settles overlaps:
// Alt+F4 meets its own row before the diagram tint's F4, and F1 meets the charts' row before the
// help's. The result points into the constant table, so nobody has to free it.
const HotKeyRow* MatchHotKey(int key, Qt::KeyboardModifiers modifiers, KeyNeed held) {
    for (const HotKeyRow& row : hotkeys::kHotKeys) {
        if (row.key == key && (modifiers & row.modifiers) == row.modifiers && holds(held, row.needs))
            return &row;
    }
    return nullptr;
}

AnswerRedraw answerRedrawFor(HotKey key, const Session& s) {
    if (!inRange(s.run)) return AnswerRedraw::None;
    const auto code = static_cast<std::size_t>(s.current().format);
    for (const AnswerRedrawRule& rule : hotkeys::kAnswerRedraws) {
        if (rule.key != key || code >= kFormatCodes) continue;
        const AnswerRedraw redraw = rule.byFormat[code];
        // The marks are tested here, so a caller that receives WhileUnmarked knows that no window
        // is marked.
        if (redraw == AnswerRedraw::WhileUnmarked && anyWindowMarked(s.run)) return AnswerRedraw::None;
        return redraw;
    }
    return AnswerRedraw::None;
}

// 225 becomes 250; 250 would become 275, which is past the limit, so it returns to 0.
int nextClockTint(int tint) {
    tint += kTintStep;
    return tint > kClockTintMax ? 0 : tint;
}

int nextDiagramTint(int tint) {
    tint += kTintStep;
    return tint > kDiagramTintMax ? 0 : tint;
}

// Lists the allowed codes first and then draws once, so no draw has to be repeated. With code 3
// current and no background, seven codes remain and the index runs from 0 to 6.
int otherColourCode(Random& random, int current, std::optional<Rgb> background) {
    std::vector<int> codes;
    for (int code = 0; code <= kLastTextColourCode; ++code)
        if (code != current && !(background && textColourOfCode(code) == *background)) codes.push_back(code);
    return codes[static_cast<std::size_t>(random.uniform(0, static_cast<int>(codes.size()) - 1))];
}

void PickAnswerColour(MainModel& m) {
    const WindowAppearance& a = m.appearance;
    m.decor.answerColour =
        otherColourCode(m.session.random, m.decor.answerColour,
                        a.plainAnswerBackground ? std::optional(kPlainAnswerBackground) : std::nullopt);
    SetTextColour(m, m.decor.answerColour, false);
}

void PickQuestionColour(MainModel& m) {
    const WindowAppearance& a = m.appearance;
    m.decor.questionColour =
        otherColourCode(m.session.random, m.decor.questionColour,
                        a.plainQuestionBackground ? std::optional(kPlainQuestionBackground) : std::nullopt);
    SetTextColour(m, m.decor.questionColour, true);
}

void TogglePlainQuestionBackground(MainModel& m) {
    WindowAppearance& a = m.appearance;
    a.plainQuestionBackground = !a.plainQuestionBackground;
    if (a.plainQuestionBackground)
        a.questionBackground.fill(kPlainQuestionBackground);
    else
        a.questionBackground = a.savedQuestionBackground.copy(a.savedQuestionBackground.rect());
    // Set on both paths, so switching the plain background off does not bring the earlier effect
    // back.
    m.decor.transitionEffect = TransitionEffect::Appear;
}

void TogglePlainAnswerBackground(MainModel& m) {
    WindowAppearance& a = m.appearance;
    // The flag is flipped before anything else because PickAnswerColour, called below, reads it to
    // leave out the plain background's colour.
    a.plainAnswerBackground = !a.plainAnswerBackground;
    if (a.plainAnswerBackground) {
        // Remembered before the line below overwrites it; the other branch restores it from here.
        a.answerBackgroundOnBefore = a.answerBackgroundOn;
        a.answerBackground.fill(kPlainAnswerBackground);
        a.answerBackgroundOn = true;
        // Answers in the background's own colour would vanish from it.
        if (a.answerTextColour == kPlainAnswerBackground) PickAnswerColour(m);
    } else {
        a.answerBackground = a.savedAnswerBackground.copy(a.savedAnswerBackground.rect());
        a.answerBackgroundOn = a.answerBackgroundOnBefore;
    }
}

} // namespace znannia
