#include "AnswerPanel.h"

#include "run/formats/FormatTraits.h"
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

/// The families whose answer windows the panel draws; the typed and gapped families have inputs
/// of their own.
bool drawnHere(TaskFormat f) {
    switch (familyOf(f)) {
    case FormatFamily::Choice:
    case FormatFamily::Sequence:
    case FormatFamily::Matching:
        return true;
    case FormatFamily::Entry:
    case FormatFamily::Completion:
    case FormatFamily::Restoration:
        break;
    }
    return false;
}

} // namespace

AnswerPanel::AnswerPanel(Session& session, TypesetState& typeset, Image24& canvas, QWidget* controlsParent,
                         Hooks hooks)
    : m_session(session), m_typeset(typeset), m_hooks(std::move(hooks)), m_windows(canvas, typeset),
      m_matching(controlsParent) {
    m_matching.chosen = [this](int c, std::uint8_t letter) { chooseLetter(c, letter); };
}

void AnswerPanel::setGeometry(const AnswerGeometry& geometry) {
    m_geometry = geometry;
    m_windows.setGeometry(geometry);
}

void AnswerPanel::setLook(const AnswerLook& look) {
    m_look = look;
    m_windows.setLook(look);
}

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

void AnswerPanel::present(const Presentation& p) {
    m_matching.reset();
    switch (p.kind) {
    case PresentationKind::Task: {
        const int k = std::clamp(p.position, 0, kTaskSlots);
        presentWindows(m_session.tasks[k], nullptr);
        break;
    }
    case PresentationKind::WalkThroughStep:
        // The walk-through of the step's family draws it (ShowWalkThroughStep for the families here).
        m_windows.clear();
        break;
    case PresentationKind::RegistrationCard:
        m_windows.clear();
        break;
    case PresentationKind::EndState:
        if (!m_session.run.walkThrough) m_windows.clear();
        break;
    }
    changed();
}

void AnswerPanel::drawTaskWindows(const Slots13<std::string>& texts) {
    m_windows.clear();
    m_windows.layOut(m_task);
    report(m_windows.DrawWindows(texts, answerWindowCount(m_task), testFolder()));
    if (familyOf(m_task.format) == FormatFamily::Sequence)
        m_windows.drawSequenceNumbers(answerWindowCount(m_task));
}

void AnswerPanel::ShowWalkThroughStep(const TaskRecord& task, const Slots13<std::uint8_t>& answerCodes) {
    m_matching.reset();
    presentWindows(task, &answerCodes);
    changed();
}

void AnswerPanel::presentWindows(const TaskRecord& task, const Slots13<std::uint8_t>* walkThroughCodes) {
    m_task = task;
    m_windows.clear();
    if (!drawnHere(task.format)) return;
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
        const std::uint8_t letter = letterOfAnswerCode((*walkThroughCodes)[at(c)]);
        m_matching.showLetter(c, letter ? std::string(1, static_cast<char>(letter)) : std::string(),
                              m_look.windowColour);
        inUse[at(matchingLetterIndex(letter))] = letter != 0;
    }
    m_matching.setLettersInUse(inUse);
}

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

void AnswerPanel::applyVerdict(const Verdict& v) {
    if (!v.judged || v.skipOnly || !drawnHere(v.format)) return;
    if (v.redrawInKeyOrder) drawTaskWindows(m_task.keyTexts);
    for (int i = 1; i <= m_windows.windowCount(); ++i) {
        const Shade shade = v.windows[at(i)].shade;
        if (shade != Shade::None) m_windows.tint(i, shadeColour(shade));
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

void AnswerPanel::applyHint(const HintShow& h) {
    if (!h.accepted || !drawnHere(m_task.format)) return;
    if (h.sequenceInKeyOrder) drawTaskWindows(m_task.keyTexts);
    for (int i = 1; i <= m_windows.windowCount(); ++i)
        if (h.windowsShown[at(i)]) m_windows.tint(i, kShownWindowColour);
    if (familyOf(m_task.format) == FormatFamily::Matching) {
        for (int c = 1; c <= m_matching.itemCount(); ++c)
            if (h.entryTexts[at(c)]) m_matching.showLetter(c, *h.entryTexts[at(c)], kShownEntryColour);
        if (h.disableLetterArrows) m_matching.setArrowsEnabled(false);
    }
    changed();
}

MatchingChange AnswerPanel::chooseLetter(int c, std::uint8_t letter) {
    const MatchingChange change = ChooseMatchingLetter(m_session, c, letter);
    m_matching.applyChange(change);
    if (change.accepted && m_hooks.applyEffects) m_hooks.applyEffects(change.effects);
    return change;
}

} // namespace znannia
