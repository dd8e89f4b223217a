/*
 * Connects the letter drop-downs and panels of a Matching task with the floating list of right
 * items. ShowMatchingList fills and places the widgets while hidden, then builds the list and
 * starts its opening; the list's opened callback finally shows the panels. A picked letter goes
 * out through chosen, and the caller brings the decision back through applyChange. Items count
 * from 1 here, so slot 0 of both widget arrays stays null.
 */
#include "MatchingInput.h"

#include "platform/Cp1251.h"
#include "platform/gui/Fonts.h"

#include <QAbstractItemView>

#include <algorithm>

namespace znannia {
namespace {

constexpr std::uint8_t kNoAnswerCode = 13; // a Matching item's answer code without a letter

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// Code 0 gives an empty string, which LetterPanel::setLetter shows as a raised, empty panel.
QString letterText(std::uint8_t letter) {
    if (letter == 0) return {};
    return QString::fromStdString(cp1251ToUtf8(std::string(1, static_cast<char>(letter))));
}

} // namespace

std::uint8_t letterOfAnswerCode(std::uint8_t code) {
    // Returning here for codes up to 13 keeps the subtraction below positive; code 15, for
    // example, asks for display letter 2.
    if (code <= kNoAnswerCode) return 0;
    return matchingDisplayLetter(code - kNoAnswerCode);
}

MatchingInput::MatchingInput(QWidget* parent)
    : m_parent(parent), m_list(new MatchingListWindow(parent ? parent->window() : nullptr)) {
    // Widgets for the largest possible task are made once and reused; a smaller task simply leaves
    // the later ones hidden.
    for (int c = 1; c <= kMaxChoiceOptions; ++c) {
        auto* dropDown = new LetterDropDown(parent);
        auto* panel = new LetterPanel(parent);
        dropDown->hide();
        panel->hide();
        m_dropDowns[at(c)] = dropDown;
        m_panels[at(c)] = panel;
        QObject::connect(panel, &LetterPanel::arrowClicked, panel, [this, c] { OpenLetterList(c); });
        QObject::connect(dropDown, &QComboBox::activated, dropDown, [this, c](int index) {
            // List entries count from 0 and display letters from 1, so entry 0 is letter 1.
            const std::uint8_t letter = matchingDisplayLetter(index + 1);
            if (chosen && letter != 0) chosen(c, letter);
        });
        QObject::connect(dropDown, &LetterDropDown::popupClosed, dropDown, [dropDown] { dropDown->hide(); });
    }
    // Runs when the opening animation has ended. The flag is read at that moment, so
    // minimiseWhenOpened() still takes effect if called after ShowMatchingList, while the list is
    // opening.
    m_list->opened = [this] {
        showPanels();
        if (m_minimiseWhenOpened) m_list->minimise();
    };
}

MatchingInput::~MatchingInput() {
    // The list is a child of the main window and may already have been destroyed with it; the
    // QPointer is then null and the delete does nothing.
    delete m_list.data();
}

void MatchingInput::reset() {
    m_minimiseWhenOpened = false;
    // This also stops the opening timer, so an unfinished animation cannot show the panels after
    // the reset.
    m_list->hideList();
    for (int c = 1; c <= kMaxChoiceOptions; ++c) {
        m_dropDowns[at(c)]->hide();
        m_dropDowns[at(c)]->clear();
        m_panels[at(c)]->hide();
        m_panels[at(c)]->setLetter({});
        m_panels[at(c)]->setArrowEnabled(true);
    }
    // With no items, OpenLetterList refuses every index until the next ShowMatchingList.
    m_items = 0;
}

std::vector<std::string> MatchingInput::ShowMatchingList(const TaskRecord& task,
                                                         const std::filesystem::path& folder,
                                                         TypesetState& typeset, const AnswerLook& look,
                                                         const AnswerGeometry& g,
                                                         const WindowLayout& layout) {
    // Before clamping, an itemCount of 5 means 4 left items and 5 letters, or 4 letters when
    // noExtraRightItem is set. MatchingListWindow::build counts its right items by the same
    // formula, and the two must agree.
    m_items = std::clamp(task.itemCount - 1, 0, kMaxChoiceOptions);
    m_panelColour = look.windowColour;
    const int letters =
        std::clamp(task.noExtraRightItem ? task.itemCount - 1 : task.itemCount, 0, kMatchingLetters);
    const QFont font = fonts::toQFont("Arial", g.sm(kLetterFontSize), true);
    for (int c = 1; c <= kMaxChoiceOptions; ++c) {
        LetterDropDown& dropDown = *m_dropDowns[at(c)];
        LetterPanel& panel = *m_panels[at(c)];
        dropDown.clear();
        dropDown.setFont(font);
        dropDown.view()->setFont(font);
        for (int r = 1; r <= letters; ++r)
            dropDown.addItem(letterText(matchingDisplayLetter(r)));
        // Adding entries to an empty combo box selects the first one; -1 leaves the item without a
        // letter.
        dropDown.setCurrentIndex(-1);
        // The height is asked for after the font and the entries are set, because the size hint
        // depends on them.
        const int height = dropDown.sizeHint().height();
        const QRect box(g.sx(kLetterBoxLeft), g.area.top() + layout.top + (c - 1) * layout.step,
                        g.sx(kLetterBoxWidth), height);
        dropDown.setGeometry(box);
        dropDown.view()->setMinimumWidth(box.width() * 2);
        panel.setGeometry(box);
        panel.setLetterFont(font);
        panel.setLetter({});
        panel.setBackground(m_panelColour);
        panel.setArrowEnabled(true);
        panel.hide();
        dropDown.hide();
    }
    const QPoint mainTopLeft = m_parent ? m_parent->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    std::vector<std::string> errors = m_list->build(task, folder, typeset, look, g, mainTopLeft);
    // The opening must follow build(), which stores the geometry that the animation measures
    // against.
    m_list->startOpening();
    return errors;
}

void MatchingInput::showPanels() {
    for (int c = 1; c <= m_items; ++c) {
        m_panels[at(c)]->show();
        m_panels[at(c)]->raise();
    }
}

void MatchingInput::OpenLetterList(int c) {
    // Rejects items the current task does not have, and items whose arrow is disabled.
    if (c < 1 || c > m_items || !m_panels[at(c)]->arrowEnabled()) return;
    LetterDropDown& dropDown = *m_dropDowns[at(c)];
    dropDown.show();
    dropDown.raise();
    dropDown.showPopup();
}

void MatchingInput::applyChange(const MatchingChange& change) {
    if (!change.accepted) return;
    const int c = change.item;
    if (c >= 1 && c <= kMaxChoiceOptions) {
        const int index = matchingLetterIndex(change.letter);
        // Letter indexes count from 1, so an index of 0 becomes -1 and clears the selection.
        m_dropDowns[at(c)]->setCurrentIndex(index - 1);
        m_panels[at(c)]->setLetter(letterText(change.letter));
    }
    // Done even when the item is out of range: the underlines describe the whole list, not one
    // item.
    m_list->setLettersInUse(change.lettersInUse);
}

void MatchingInput::showLetter(int c, const std::string& letter, Rgb background) {
    if (c < 1 || c > kMaxChoiceOptions) return;
    // Only the first byte counts, as a cp1251 letter is one byte; an empty string becomes code 0,
    // no letter.
    const std::uint8_t code = letter.empty() ? 0 : static_cast<std::uint8_t>(letter[0]);
    m_dropDowns[at(c)]->setCurrentIndex(matchingLetterIndex(code) - 1);
    m_panels[at(c)]->setLetter(letterText(code));
    m_panels[at(c)]->setBackground(background);
}

void MatchingInput::setArrowsEnabled(bool on) {
    for (int c = 1; c <= kMaxChoiceOptions; ++c)
        m_panels[at(c)]->setArrowEnabled(on);
}

void MatchingInput::setLettersInUse(const LettersInUse& inUse) {
    m_list->setLettersInUse(inUse);
}

void MatchingInput::hideList() {
    m_list->hideList();
}

} // namespace znannia
