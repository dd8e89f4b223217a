/*
 * Draws the answer area for a presented task and carries the pupil's input to the run and the
 * run's decisions back to the screen. present and ShowWalkThroughStep reset the inputs, keep a
 * copy of the task in m_task and draw from it, so later redraws, verdicts and hints do not depend
 * on where the session has moved. An input goes to a run function first, and its InputChange or
 * MatchingChange decides what is shown. m_drawnTexts and m_tints remember the window texts and the
 * colours laid over them, which lets redrawWindows rebuild the picture. Drawing the windows wipes
 * their tints, so tints are laid after it.
 */
#include "AnswerPanel.h"

#include "run/formats/FormatInput.h"
#include "run/formats/FormatTraits.h"
#include "run/formats/completion/CompletionFormat.h"
#include "run/formats/entry/EntryFormat.h"
#include "run/ui/RunColours.h"

#include <algorithm>

namespace znannia {
namespace {

constexpr std::uint8_t kMarkedAnswerCode = '1'; // a choice window the pupil marked

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

bool isChoice(TaskFormat f) {
    return familyOf(f) == FormatFamily::Choice;
}

/// The families whose answer windows and inputs the panel draws.
bool drawnHere(TaskFormat f) {
    switch (familyOf(f)) {
    case FormatFamily::Choice:
    case FormatFamily::Sequence:
    case FormatFamily::Matching:
    case FormatFamily::Entry:
    case FormatFamily::Completion:
        return true;
    case FormatFamily::Restoration:
        break;
    }
    return false;
}

/// The families whose entries are the panel's entry fields or gap lists (Matching's entries are
/// its letter panels).
bool typedEntries(TaskFormat f) {
    const FormatFamily family = familyOf(f);
    return family == FormatFamily::Entry || family == FormatFamily::Completion;
}

} // namespace

// Wires the input controls to the run. The callbacks capture this, so the panel has to stay at its
// address for as long as its controls can call back.
AnswerPanel::AnswerPanel(Session& session, TypesetState& typeset, Image24& canvas, QWidget* controlsParent,
                         Hooks hooks)
    : m_session(session), m_typeset(typeset), m_hooks(std::move(hooks)), m_windows(canvas, typeset),
      m_matching(controlsParent), m_entries(controlsParent), m_gaps(controlsParent) {
    m_matching.chosen = [this](int c, std::uint8_t letter) { chooseLetter(c, letter); };
    m_entries.takesInput = [this] { return taskOpen(m_session, TaskFormat::DirectEntry); };
    m_entries.edited = [this](int k, const std::string& text) { TypeEntryText(m_session, k, text); };
    m_gaps.chosen = [this](int g, const std::string& option) {
        const InputChange change = ChooseGapOption(m_session, g, option);
        if (!change.accepted) {
            // A choice the run does not take (the answer is being judged) is not shown either.
            m_gaps.show(g, m_session.current().rightItems[at(g)], m_gaps.list(g).background());
            return;
        }
        if (m_hooks.applyEffects) m_hooks.applyEffects(change.effects);
    };
}

void AnswerPanel::setGeometry(const AnswerGeometry& geometry) {
    m_geometry = geometry;
    m_windows.setGeometry(geometry);
}

void AnswerPanel::setLook(const AnswerLook& look) {
    m_look = look;
    m_windows.setLook(look);
}

// An empty path when no test is open, so currentFolder is used only while it belongs to an open
// test.
std::filesystem::path AnswerPanel::testFolder() const {
    if (!m_session.package.testOpen()) return {};
    return std::filesystem::path(m_session.package.currentFolder);
}

void AnswerPanel::changed() {
    if (m_hooks.areaChanged) m_hooks.areaChanged();
}

void AnswerPanel::report(const std::vector<std::string>& errors) {
    for (const std::string& e : errors)
        if (m_hooks.reportError) m_hooks.reportError(e);
}

void AnswerPanel::resetInputs() {
    m_matching.reset();
    m_entries.reset();
    m_gaps.reset(m_typeset.gapLists);
}

// The position is clamped because it indexes the session's tasks directly. Every kind ends in
// areaChanged, even when the picture was only cleared.
void AnswerPanel::present(const Presentation& p) {
    const int k = std::clamp(p.position, 0, kTaskSlots);
    switch (p.kind) {
    case PresentationKind::Task:
        presentTask(m_session.tasks[k]);
        break;
    case PresentationKind::WalkThroughStep:
        // The walk-through of the step's family draws it (ShowWalkThroughStep for the families here).
        resetInputs();
        m_windows.clear();
        break;
    case PresentationKind::RegistrationCard:
        resetInputs();
        m_windows.clear();
        break;
    case PresentationKind::EndState:
        // After a walk-through the step drawn last stays visible with its locked inputs.
        if (!m_session.run.walkThrough) {
            resetInputs();
            m_windows.clear();
        }
        break;
    }
    changed();
}

void AnswerPanel::presentTask(const TaskRecord& task) {
    resetInputs();
    // Set before any drawing: drawTaskWindows lays out and counts the windows from m_task, not
    // from the argument. It is a copy, so later changes to the session's record show up only where
    // click copies them over.
    m_task = task;
    // The families drawn here clear the area as they draw their windows.
    switch (familyOf(task.format)) {
    case FormatFamily::Entry:
        presentEntries(task, false);
        break;
    case FormatFamily::Completion:
        presentGaps(task, false);
        break;
    case FormatFamily::Choice:
    case FormatFamily::Sequence:
    case FormatFamily::Matching:
        presentWindows(task, nullptr);
        break;
    case FormatFamily::Restoration:
        m_windows.clear();
        break;
    }
}

// Follows the same path as presentTask, but the inputs are filled with the recorded answers and
// locked, and the codes reach only the families drawn by presentWindows. It raises areaChanged
// itself because present is not involved.
void AnswerPanel::ShowWalkThroughStep(const TaskRecord& task, const Slots13<std::uint8_t>& codes) {
    resetInputs();
    m_task = task;
    // The families drawn here clear the area as they draw their windows.
    switch (familyOf(task.format)) {
    case FormatFamily::Entry:
        presentEntries(task, true);
        break;
    case FormatFamily::Completion:
        presentGaps(task, true);
        break;
    case FormatFamily::Choice:
    case FormatFamily::Sequence:
    case FormatFamily::Matching:
        presentWindows(task, &codes);
        break;
    case FormatFamily::Restoration:
        m_windows.clear();
        break;
    }
    changed();
}

// The one place where the windows are laid out and drawn. It forgets the old tints, since they
// belonged to the picture being cleared; a caller that wants to keep them has to copy them first
// and lay them again. m_task must already hold the task being drawn.
void AnswerPanel::drawTaskWindows(const Slots13<std::string>& texts) {
    m_drawnTexts = texts;
    m_tints.fill(std::nullopt);
    m_windows.clear();
    m_windows.layOut(m_task);
    report(m_windows.DrawWindows(texts, answerWindowCount(m_task), testFolder()));
    if (familyOf(m_task.format) == FormatFamily::Sequence)
        m_windows.drawSequenceNumbers(answerWindowCount(m_task));
}

void AnswerPanel::presentEntries(const TaskRecord& task, bool walkThrough) {
    drawTaskWindows(task.options);
    const int n = entryFieldCount(task);
    // The fields are placed by the window layout, so the windows have to be laid out first.
    m_entries.place(n, m_windows.layout(), m_geometry);
    if (walkThrough) {
        for (int j = 1; j <= n; ++j)
            m_entries.show(j, task.rightItems[at(j)], kEntryNeutralColour);
        m_entries.setReadOnly(true);
        return;
    }
    m_entries.focusFirst();
}

// Fills the lists, draws the windows, then places the lists by the resulting layout. A
// walk-through stops after placing, as fillRecorded has already supplied its choices; a live task
// goes on to restore earlier ones.
void AnswerPanel::presentGaps(const TaskRecord& task, bool walkThrough) {
    if (walkThrough)
        m_gaps.fillRecorded(task, m_typeset.gapLists);
    else
        m_gaps.FillGapLists(task, m_typeset.gapLists);
    m_gaps.EnableGapLists(!walkThrough);
    drawTaskWindows(task.options);
    m_gaps.PlaceGapLists(m_typeset.gapLists, m_typeset.gapTable, m_windows.layout(), m_geometry,
                         !walkThrough);
    if (walkThrough) return;
    // A task served again shows the choices its answer still holds: they are what is judged.
    for (int g = 1; g <= completionGapCount(task); ++g)
        if (!task.rightItems[at(g)].empty()) m_gaps.show(g, task.rightItems[at(g)], kGapListNeutralColour);
}

// walkThroughCodes is null for a live task. In a walk-through the codes are read per family: for a
// choice task '1' marks the window, for a matching task each code is turned into the letter chosen
// for that item. A sequence task needs none, as its options already stand in the order to show.
void AnswerPanel::presentWindows(const TaskRecord& task, const Slots13<std::uint8_t>* walkThroughCodes) {
    drawTaskWindows(task.options);
    const int n = answerWindowCount(task);
    const bool walkThrough = walkThroughCodes != nullptr;
    if (isChoice(task.format) && walkThrough) {
        for (int i = 1; i <= n; ++i)
            if ((*walkThroughCodes)[at(i)] == kMarkedAnswerCode) m_windows.setMarked(i, true);
    }
    if (familyOf(task.format) != FormatFamily::Matching) return;
    report(
        m_matching.ShowMatchingList(task, testFolder(), m_typeset, m_look, m_geometry, m_windows.layout()));
    m_matching.setArrowsEnabled(!walkThrough);
    if (!walkThrough) return;
    m_matching.minimiseWhenOpened();
    LettersInUse inUse{};
    for (int c = 1; c <= n; ++c) {
        // A letter of 0 means the item had no choice, and its panel is shown with an empty text.
        const std::uint8_t letter = letterOfAnswerCode((*walkThroughCodes)[at(c)]);
        m_matching.showLetter(c, letter ? std::string(1, static_cast<char>(letter)) : std::string(),
                              m_look.windowColour);
        inUse[at(matchingLetterIndex(letter))] = letter != 0;
    }
    m_matching.setLettersInUse(inUse);
}

void AnswerPanel::redrawWindows() {
    if (!drawnHere(m_task.format) || m_windows.windowCount() == 0) return;
    // What the windows show stays: their texts in the order last drawn and a verdict's tints.
    const auto tints = m_tints;
    drawTaskWindows(m_drawnTexts);
    for (int i = 1; i <= m_windows.windowCount(); ++i)
        if (tints[at(i)]) tintWindow(i, *tints[at(i)]);
    changed();
}

// Records the colour as well as drawing it; a tint laid on m_windows directly would be lost at the
// next redrawWindows.
void AnswerPanel::tintWindow(int i, Rgb colour) {
    m_windows.tint(i, colour);
    m_tints[at(i)] = colour;
}

// The run decides first, and nothing is drawn for a click it rejects or one that hits no window.
// Effects are handed over last, when the picture already shows the change.
InputChange AnswerPanel::click(QPoint p) {
    InputChange change;
    const int i = m_windows.windowAt(p);
    if (i == 0) return change;
    const TaskFormat format = m_session.current().format;
    if (isChoice(format)) {
        change = ClickChoiceWindow(m_session, i);
        if (change.accepted) m_windows.setMarked(change.window, change.marked);
    } else if (familyOf(format) == FormatFamily::Sequence) {
        change = ClickSequenceWindow(m_session, i);
        if (change.accepted && change.redrawWindows) {
            const TaskRecord& task = m_session.current();
            // The second click of an exchange changed the session's record, so the new order is
            // brought into m_task. The key texts stay as presented; verdicts and hints draw from
            // them.
            m_task.options = task.options;
            m_task.optionLetters = task.optionLetters;
            drawTaskWindows(m_task.options);
        } else if (change.accepted) {
            m_windows.setMarked(change.window, change.marked);
        }
    }
    if (!change.accepted) return change;
    changed();
    if (m_hooks.applyEffects) m_hooks.applyEffects(change.effects);
    return change;
}

// Text and shade are independent: a new text keeps the control's present background, and a shade
// then replaces only the background. Gap slots without a placed list are passed over, so count may
// be the family's maximum.
void AnswerPanel::applyEntryShows(const Slots13<ItemShow>& shows, int count) {
    const bool entry = familyOf(m_task.format) == FormatFamily::Entry;
    for (int j = 1; j <= count; ++j) {
        const ItemShow& show = shows[at(j)];
        if (entry) {
            if (show.text) m_entries.show(j, *show.text, m_entries.field(j).background());
            if (show.shade != Shade::None) m_entries.setBackground(j, shadeColour(show.shade));
        } else if (m_gaps.placed(j)) {
            if (show.text) m_gaps.show(j, *show.text, m_gaps.list(j).background());
            if (show.shade != Shade::None) m_gaps.setBackground(j, shadeColour(show.shade));
        }
    }
}

void AnswerPanel::applyVerdict(const Verdict& v) {
    if (!v.judged || v.skipOnly || !drawnHere(v.format)) return;
    if (typedEntries(v.format)) {
        // Judged lines and gaps take no further input; the next presentation opens them again.
        m_entries.setReadOnly(true);
        m_gaps.EnableGapLists(false);
        applyEntryShows(v.entries,
                        familyOf(v.format) == FormatFamily::Entry ? kMaxEntryFields : kMaxCompletionGaps);
        changed();
        return;
    }
    // Redrawing has to come before tinting, as it clears the tints. Shades go by position: with
    // key A B C and the pupil's order B A C, the windows now read A B C, and 1 and 2 carry the
    // shade for wrong.
    if (v.redrawInKeyOrder) drawTaskWindows(m_task.keyTexts);
    for (int i = 1; i <= m_windows.windowCount(); ++i) {
        const Shade shade = v.windows[at(i)].shade;
        if (shade != Shade::None) tintWindow(i, shadeColour(shade));
    }
    if (familyOf(v.format) == FormatFamily::Matching) {
        for (int c = 1; c <= m_matching.itemCount(); ++c) {
            const ItemShow& entry = v.entries[at(c)];
            if (entry.text) m_matching.showLetter(c, *entry.text, shadeColour(entry.shade));
        }
        if (v.disableLetterArrows) m_matching.setArrowsEnabled(false);
    }
    changed();
}

// Locks typed entries and lists, then shows the hint through the same path as a verdict: each
// hinted text is wrapped in an ItemShow with the ShownEntry shade, and slots without a text stay
// untouched. Window families are redrawn in key order first, if asked, and tinted afterwards.
void AnswerPanel::applyHint(const HintShow& h) {
    if (!h.accepted || !drawnHere(m_task.format)) return;
    if (typedEntries(m_task.format)) {
        m_entries.setReadOnly(true);
        m_gaps.EnableGapLists(false);
        Slots13<ItemShow> shows;
        for (std::size_t j = 1; j < shows.size(); ++j)
            if (h.entryTexts[j]) shows[j] = ItemShow{Shade::ShownEntry, h.entryTexts[j]};
        applyEntryShows(shows, familyOf(m_task.format) == FormatFamily::Entry ? kMaxEntryFields
                                                                              : kMaxCompletionGaps);
        changed();
        return;
    }
    if (h.sequenceInKeyOrder) drawTaskWindows(m_task.keyTexts);
    for (int i = 1; i <= m_windows.windowCount(); ++i)
        if (h.windowsShown[at(i)]) tintWindow(i, kShownWindowColour);
    if (familyOf(m_task.format) == FormatFamily::Matching) {
        for (int c = 1; c <= m_matching.itemCount(); ++c)
            if (h.entryTexts[at(c)]) m_matching.showLetter(c, *h.entryTexts[at(c)], kShownEntryColour);
        if (h.disableLetterArrows) m_matching.setArrowsEnabled(false);
    }
    changed();
}

// The change goes to the letter controls whether or not it was accepted; only the effects depend
// on acceptance. The controls' own chosen callback comes through here too, so both routes behave
// alike.
MatchingChange AnswerPanel::chooseLetter(int c, std::uint8_t letter) {
    const MatchingChange change = ChooseMatchingLetter(m_session, c, letter);
    m_matching.applyChange(change);
    if (change.accepted && m_hooks.applyEffects) m_hooks.applyEffects(change.effects);
    return change;
}

} // namespace znannia
