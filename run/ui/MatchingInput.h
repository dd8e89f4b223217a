#pragma once
// The input side of a Matching task: the list window of right items and, beside each left item's
// window, a letter drop-down with its letter panel and arrow. ShowMatchingList builds them for a
// task; a letter chosen in a drop-down is passed on through `chosen` (the run engine decides), and
// the decision is shown with applyChange.
#include "run/formats/matching/MatchingFormat.h"
#include "run/ui/AnswerGeometry.h"
#include "run/ui/AnswerLook.h"
#include "run/ui/LetterDropDown.h"
#include "run/ui/LetterPanel.h"
#include "run/ui/MatchingListWindow.h"
#include "run/ui/WindowLayout.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

namespace znannia {

inline constexpr int kLetterBoxLeft = 10;  // design base, on the main window
inline constexpr int kLetterBoxWidth = 36; // design base
inline constexpr int kLetterFontSize = 16; // points, times ScaleMin

class MatchingInput {
  public:
    /// The drop-downs and panels are children of `parent` (the main window's client area, whose
    /// coordinates AnswerGeometry uses); the list window stays on top of parent's window. The
    /// parent must outlive this object.
    explicit MatchingInput(QWidget* parent);
    ~MatchingInput();

    /// Item c's drop-down took letter (cp1251 display letter) from the pupil.
    std::function<void(int c, std::uint8_t letter)> chosen;

    /// Hides the list, the drop-downs and the panels; empties them (every presentation does).
    void reset();

    /// ShowMatchingList: fills and places the drop-downs and panels beside the item windows of
    /// `layout`, builds the list window and opens it; the panels show when it has opened.
    /// Returns the messages of item pictures that could not be read.
    std::vector<std::string> ShowMatchingList(const TaskRecord& task, const std::filesystem::path& testFolder,
                                              TypesetState& typeset, const AnswerLook& look,
                                              const AnswerGeometry& geometry, const WindowLayout& layout);

    /// OpenLetterList: shows item c's drop-down and opens its list.
    void OpenLetterList(int c);

    /// Shows the engine's decision on a chosen letter: the panel's letter and border (emptied when
    /// refused) and the underlined letters of the list.
    void applyChange(const MatchingChange& change);

    /// Item c's panel (and drop-down) shows a letter (cp1251, empty for none) on a background.
    void showLetter(int c, const std::string& letter, Rgb background);
    void setArrowsEnabled(bool on);
    void setLettersInUse(const LettersInUse& inUse);
    void hideList();
    /// A walk-through step: once open, the list takes its minimised place below the diagram, so
    /// that "=>" and the petals that step on stay in sight. Every reset ends it.
    void minimiseWhenOpened() { m_minimiseWhenOpened = true; }

    int itemCount() const { return m_items; }
    MatchingListWindow& list() { return *m_list; }
    LetterPanel& panel(int c) { return *m_panels[static_cast<std::size_t>(c)]; }
    LetterDropDown& dropDown(int c) { return *m_dropDowns[static_cast<std::size_t>(c)]; }

  private:
    void showPanels();

    QWidget* m_parent;
    QPointer<MatchingListWindow> m_list; // a child of the main window, deleted with this object
    std::array<LetterPanel*, kMaxChoiceOptions + 1> m_panels{};
    std::array<LetterDropDown*, kMaxChoiceOptions + 1> m_dropDowns{};
    Rgb m_panelColour{255, 255, 255};
    int m_items = 0;
    bool m_minimiseWhenOpened = false;
};

/// The display letter (cp1251) an item's answer code stands for in a stored run: 13 + s gives
/// the s-th letter; 13 (no answer) and anything else give 0.
std::uint8_t letterOfAnswerCode(std::uint8_t code);

} // namespace znannia
