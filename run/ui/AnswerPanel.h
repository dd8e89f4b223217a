#pragma once
// AnswerPanel: the answer area of the main window during a run — the drawing side of PresentTask
// for the choice, sequence, matching, direct-entry and completion formats and for their
// walk-through steps, the pupil's clicks on choice and sequence windows, the matching letters,
// the typed lines and the gap choices, and the verdicts and hints shown on all of them. The run
// engine decides (PrepareTaskPresentation, ClickChoiceWindow, ClickSequenceWindow,
// ChooseMatchingLetter, TypeEntryText, ChooseGapOption, EvaluateAnswer, RequestHint); this draws
// what it decided. The main window hosts it: it owns the session, the typesetter state and the answer
// area's canvas, passes the look and geometry after every appearance build, and applies the
// RunEffects (OK and skip pictures) handed back through the hooks.
#include "content/typeset/RenderTaskText.h"

#include "run/Evaluation.h"
#include "run/RunFlow.h"
#include "run/Session.h"
#include "run/formats/choice/ChoiceFormat.h"
#include "run/formats/matching/MatchingFormat.h"
#include "run/formats/sequence/SequenceFormat.h"
#include "run/ui/AnswerGeometry.h"
#include "run/ui/AnswerLook.h"
#include "run/ui/AnswerWindows.h"
#include "run/ui/CompletionInput.h"
#include "run/ui/EntryInput.h"
#include "run/ui/MatchingInput.h"

#include <QPoint>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace znannia {

class AnswerPanel {
  public:
    struct Hooks {
        std::function<void()> areaChanged;                   // the answer-area canvas was redrawn
        std::function<void(const RunEffects&)> applyEffects; // OK and skip pictures of an input
        std::function<void(const std::string&)> reportError; // UTF-8 message for the pupil
    };

    /// `canvas` is the answer area's picture, `controlsParent` the main window's client widget
    /// (the letter drop-downs and panels, the entry fields and the gap lists are its children).
    /// All outlive the panel.
    AnswerPanel(Session& session, TypesetState& typeset, Image24& canvas, QWidget* controlsParent,
                Hooks hooks);

    void setGeometry(const AnswerGeometry& geometry);
    void setLook(const AnswerLook& look);

    /// PresentTask's answer-area side, after PrepareTaskPresentation: hides the matching list,
    /// resets the inputs and draws the task's windows and inputs. Restoration gets a plain answer
    /// area here; so do a walk-through step (its family's walk-through draws it), the
    /// registration card and the end state (except after a walk-through step).
    void present(const Presentation& presentation);

    /// One walk-through step of a choice, sequence, matching, direct-entry or completion task:
    /// `task` as it was answered, with the answer codes of its slot, shown with the pupil's answers
    /// and nothing open to input (the marked choice windows tinted, the final order with the
    /// position numbers, the chosen letters with the list window, the typed lines read-only, the
    /// chosen gap options locked). The inputs are reset first. The walk-through table of a
    /// finished run and of a stored run under review calls this for these families.
    void ShowWalkThroughStep(const TaskRecord& task, const Slots13<std::uint8_t>& answerCodes);

    /// A mouse button released over the answer area (in its coordinates): ClickChoiceWindow or
    /// ClickSequenceWindow on the window under the point, drawn at once; the change's effects
    /// have gone to `applyEffects` when it returns.
    InputChange click(QPoint at);

    /// The task's windows laid out and drawn again with the current look (a hot key changed the
    /// answer colour, style or background): the same texts in the same order, a verdict's or a
    /// hint's tints laid again, the letter panels keeping their letters. The families with inputs
    /// of their own are left as they are.
    void redrawWindows();

    /// The verdict of EvaluateAnswer on the windows and letter panels.
    void applyVerdict(const Verdict& verdict);
    /// A free hint of Hint mode on the windows and letter panels.
    void applyHint(const HintShow& hint);

    /// Item c's drop-down gave it a letter: ChooseMatchingLetter, then its decision is shown.
    MatchingChange chooseLetter(int c, std::uint8_t letter);

    void hideMatchingList() { m_matching.hideList(); }
    /// Hides and empties every input control (a stopped run).
    void resetInputs();

    AnswerWindows& windows() { return m_windows; }
    MatchingInput& matching() { return m_matching; }
    EntryInput& entries() { return m_entries; }
    CompletionInput& gaps() { return m_gaps; }
    /// The task as it was presented (the session's record may have moved on since).
    const TaskRecord& presentedTask() const { return m_task; }

  private:
    void presentTask(const TaskRecord& task);
    /// The task's windows; with the answer codes of a walk-through step, the pupil's answers too.
    void presentWindows(const TaskRecord& task, const Slots13<std::uint8_t>* walkThroughCodes);
    void presentEntries(const TaskRecord& task, bool walkThrough);
    void presentGaps(const TaskRecord& task, bool walkThrough);
    void applyEntryShows(const Slots13<ItemShow>& shows, int count);
    void drawTaskWindows(const Slots13<std::string>& texts);
    void tintWindow(int i, Rgb colour);
    void report(const std::vector<std::string>& errors);
    void changed();
    std::filesystem::path testFolder() const;

    Session& m_session;
    TypesetState& m_typeset;
    Hooks m_hooks;
    AnswerWindows m_windows;
    MatchingInput m_matching;
    EntryInput m_entries;
    CompletionInput m_gaps;
    AnswerLook m_look;
    AnswerGeometry m_geometry;
    TaskRecord m_task;
    Slots13<std::string> m_drawnTexts;                             // what the windows show, in order
    std::array<std::optional<Rgb>, kMaxChoiceOptions + 1> m_tints; // the tints laid on them since
};

} // namespace znannia
