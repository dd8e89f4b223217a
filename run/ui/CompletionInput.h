#pragma once
// The input side of a Completion task: ten gap drop-down lists, each placed over its gap in the
// drawn text. The lists are filled before the text is typeset (each list's text gives its gap's
// width), then placed from the typesetter's gap table. A choice is passed on through `chosen`
// (the run engine records it); verdicts and hints colour the lists and may replace their texts.
#include "content/typeset/TaskTextLayout.h"
#include "content/typeset/TaskTextMarkup.h"
#include "platform/Rgb.h"
#include "run/ui/AnswerGeometry.h"
#include "run/ui/WindowLayout.h"

#include <QComboBox>

#include <array>
#include <functional>
#include <string>

namespace znannia {

inline constexpr Rgb kGapListInk{0, 0, 128}; // navy
inline constexpr int kGapListMargin = 12;    // a list is this much wider than its characters
inline constexpr int kGapListArrowRoom = 16; // taken from the width before the font is sized
inline constexpr int kGapListSmallestFont = 8;

/// One gap's list: "Courier New" bold navy on a background of its own. It shows a text of its own
/// (a choice, a recorded choice, the right option of a hint); the pupil changes it only by picking
/// an item from the opened list: keys and the wheel are refused.
class GapDropDown : public QComboBox {
    Q_OBJECT

  public:
    explicit GapDropDown(QWidget* parent);

    void setShownText(const QString& text);
    QString shownText() const { return m_shown; }
    void setBackground(Rgb colour);
    Rgb background() const { return m_background; }
    void showPopup() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString m_shown;
    Rgb m_background{255, 255, 255};
};

class CompletionInput {
  public:
    /// The lists are children of `parent` (the main window's client area, whose coordinates
    /// AnswerGeometry uses), which outlives this object.
    explicit CompletionInput(QWidget* parent);

    /// Gap g's list took an option (cp1251) from the pupil.
    std::function<void(int gap, const std::string& option)> chosen;

    /// Hides the lists, empties them, enables them and gives them the neutral colour; the
    /// typesetter's list texts and in-use marks are cleared (every presentation does).
    void reset(GapLists& typesetLists);

    /// FillGapList for every list: its items are the gap's options and its text, which sizes the
    /// gap, the longest of them.
    void FillGapLists(const TaskRecord& task, GapLists& typesetLists);
    /// The walk-through: each list's text is the recorded choice followed by a space.
    void fillRecorded(const TaskRecord& task, GapLists& typesetLists);

    /// PlaceGapLists: every list whose in-use mark is set goes over its gap (the gap table of the
    /// text drawn in window 1 of `layout`), sized for its text; `clear` empties what it shows.
    void PlaceGapLists(const GapLists& typesetLists, const GapTable& gaps, const WindowLayout& layout,
                       const AnswerGeometry& geometry, bool clear);
    void EnableGapLists(bool on);

    /// List g shows a text (cp1251) on a background.
    void show(int g, const std::string& text, Rgb background);
    void setBackground(int g, Rgb background);

    bool placed(int g) const;
    GapDropDown& list(int g) { return *m_lists[static_cast<std::size_t>(g)]; }

  private:
    std::array<GapDropDown*, kMaxCompletionGaps + 1> m_lists{};
};

} // namespace znannia
