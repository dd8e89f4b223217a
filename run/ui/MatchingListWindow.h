#pragma once
// MatchingListWindow: the small window "Відповідники" that lists the right items of a Matching task
// beside the main window and stays on top of it. Each item has a band of equal height with its
// display letter ("А".."Ж") in a narrow column on the left and its text drawn by the typesetter at
// the size all items share; bands are parted by 4-pixel lines. Letters already given to a left item
// are underlined. The window opens gradually, and its caption's commands fold it rather than close
// it: minimise leaves a low strip near the bottom, maximise a tall window, close only the caption.
#include "content/typeset/RenderTaskText.h"

#include "run/formats/matching/MatchingFormat.h"
#include "run/ui/AnswerGeometry.h"
#include "run/ui/AnswerLook.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QScrollBar;

namespace znannia {

inline constexpr Rgb kMatchingListColour{144, 192, 255};
inline constexpr int kListCaptionHeight = 20; // the caption strip; a closed list shows only it
inline constexpr int kListSeparator = 4;      // lines between the bands
inline constexpr int kOpeningDelayTicks = 10; // ticks before the list shows
inline constexpr int kOpeningTickMs = 10;
inline constexpr int kOpeningGrowth = 10; // pixels per tick while it opens

using LettersInUse = std::array<bool, kMatchingLetters + 1>;

class MatchingListWindow : public QWidget {
    Q_OBJECT

  public:
    /// A top-level window that stays on top of `owner` (the main window; may be null).
    explicit MatchingListWindow(QWidget* owner = nullptr);

    /// Builds the list for a task: position (`mainTopLeft` is the main window's client area on the
    /// screen) and size, the scroll position at the top, the item texts at their common size, the
    /// letters and the separator lines. Returns the messages (UTF-8) of item pictures that could
    /// not be read. The window stays hidden until it is opened.
    std::vector<std::string> build(const TaskRecord& task, const std::filesystem::path& testFolder,
                                   TypesetState& typeset, const AnswerLook& look,
                                   const AnswerGeometry& geometry, QPoint mainTopLeft);

    /// Underlines the letters given to some left item; the others are plain bold.
    void setLettersInUse(const LettersInUse& inUse);
    const LettersInUse& lettersInUse() const { return m_inUse; }

    /// The opening animation: hidden for the first ticks, then shown and grown tick by tick until
    /// it is taller than 4/7 of the main window; `opened` is called at its end.
    void startOpening();
    void animationTick();
    bool opening() const { return m_timer.isActive(); }
    std::function<void()> opened;

    /// Hides the list and stops its animation.
    void hideList();

    // The caption's commands.
    void minimise();
    void maximise();
    void fold();

    int itemCount() const { return m_count; }
    int letterColumnWidth() const { return m_letterColumn; }
    int bandHeight() const { return m_bandHeight; }
    int letterFontSize() const;
    Rgb letterColour() const { return m_letterColour; }
    /// The height at which the opening ends, and the tallest the list gets (its text area + caption).
    int openedHeight() const;
    /// The drawn list below the caption: letters, item texts, separators.
    const Image24& textArea() const { return m_textArea; }
    /// Item r's text box in the text area.
    QRect itemBox(int r) const;
    /// Letter r's box in the text area.
    QRect letterBox(int r) const;
    int scrollPosition() const { return m_scrollPosition; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    enum class CaptionButton { None, Minimise, Maximise, Close };
    CaptionButton captionButtonAt(QPoint at) const;
    QRect captionButtonRect(CaptionButton button) const;
    QRect bandInside(int r) const;
    void setListHeight(int height);
    void drawLetters();
    void updateScrollBar();

    AnswerGeometry m_geometry;
    QPoint m_mainTopLeft;
    int m_count = 0;
    int m_width = 0;
    int m_textHeight = 0;
    int m_letterColumn = 0;
    int m_bandHeight = 0;
    Rgb m_letterColour = kBlack;
    Rgb m_separatorColour = kFrameColour;
    Image24 m_textArea;
    Image24 m_columnBackground;
    LettersInUse m_inUse{};
    int m_scrollPosition = 0;
    QScrollBar* m_scrollBar = nullptr;
    QTimer m_timer;
    int m_ticks = 0;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

} // namespace znannia
