#pragma once
// RestorationBoard: a restoration task in the answer area — the drawing side of SetUpRestoration,
// DrawSymbolKeyboard and the pointer, and of what the run engine decides while the pupil answers
// (JudgeSymbol's inks, closing up a row, the hint blink, a free hint) — and the walk-through step
// that shows the symbols a finished run entered. The run engine decides; this draws what it
// decided, piece by piece: a judged gap, a closed-up row, the pointer's old and new place are
// painted again over the grid's clean picture, and the part of the canvas that changed is kept
// for the window to repaint only that.
//
// The canvas is the answer area's picture (the main window owns it); the board keeps a copy of it
// without the pointer, from which the pointer's old place is restored as it moves.
#include "content/typeset/RestorationGrid.h"
#include "run/formats/restoration/RestorationFormat.h"
#include "run/ui/AnswerGeometry.h"
#include "run/ui/AnswerLook.h"
#include "run/ui/RestorationPointer.h"
#include "run/ui/SymbolKeyboard.h"

#include <QRect>

#include <filesystem>
#include <string>
#include <vector>

namespace znannia {

/// The colour a symbol is drawn in by the mode's ink.
Rgb symbolInkColour(SymbolInk ink);

class RestorationBoard {
  public:
    explicit RestorationBoard(Image24& canvas);

    void setGeometry(const AnswerGeometry& geometry) { m_geometry = geometry; }
    void setLook(const AnswerLook& look) { m_look = look; }

    /// SetUpRestoration and DrawSymbolKeyboard for the task being answered: its grid as the
    /// session's restoration state has it (every gap an ellipsis) and its keyboard; the pointer
    /// shows once it starts. Returns the messages (UTF-8) of a picture that could not be read.
    std::vector<std::string> present(const TaskRecord& task, const RestorationState& state, WorkMode mode,
                                     const std::filesystem::path& testFolder);
    /// The walk-through step of a finished run (its own or one read back from its result file):
    /// the task's grid with the symbols recorded for it (`keyTexts`[1], gap by gap) in blue bold.
    std::vector<std::string> presentWalkThrough(const TaskRecord& task,
                                                const std::filesystem::path& testFolder);
    /// No restoration task is shown any more (the canvas belongs to the other formats).
    void clear();
    bool shown() const { return m_shown; }
    bool answering() const { return m_shown && !m_walkThrough; }

    const SymbolKeyboardLayout& keyboard() const { return m_keyboard; }
    const RestorationGridPlace& place() const { return m_place; }
    /// The keyboard drawn again with no key pressed.
    void drawKeyboard();
    /// Key `key` (1-based) shows pressed until the keyboard is drawn again.
    void pressKey(int key);

    // The pointer.
    /// StartPointer: one cell to the left of `cell`, setting off towards it.
    void startPointer(int cell);
    /// MovePointerTo: setting off from where it is towards `cell`.
    void movePointerTo(int cell);
    /// PointerTick's drawing: one step at `slowness`; true when the pointer has arrived and rests.
    bool pointerTick(int slowness);
    void hidePointer();
    /// The pointer drawn at rest where it stands.
    void showPointer();
    const PointerMotion& pointer() const { return m_motion; }
    bool pointerShown() const { return m_pointerShown; }

    // What the run engine decided.
    /// A judged symbol (`state` as after judging it): drawn in its gap in the mode's ink, with the
    /// red hook where called for, or its row closed up; a symbol without ink leaves the gap.
    void showSymbol(const SymbolVerdict& verdict, const RestorationState& state);
    /// One count of the hint blink at the current gap.
    void showBlink(const BlinkStep& step, const RestorationState& state);
    /// A free hint: every gap shows its expected symbol in blue; the pointer goes.
    void showAllSymbols(const RestorationState& state);

    /// The part of the canvas changed since the last call (empty when none).
    QRect takeChanged();

  private:
    void syncContent(const RestorationState& state);
    void repaint(const QRect& area);
    void repaintGap(int gap, const RestorationState& state);
    QRect pointerRect() const;
    void drawPointer();
    void restoreUnderPointer();
    SymbolKeyboardLook keyboardLook() const;
    /// What the grid of `task` is drawn from, in this board's geometry and look.
    RestorationGridRequest gridRequest(const TaskRecord& task, const std::filesystem::path& testFolder) const;
    /// Draws the grid into the board's pictures; the drawing's error, empty when none.
    std::string drawGrid(const RestorationGridRequest& request);

    Image24& m_canvas;
    AnswerGeometry m_geometry;
    AnswerLook m_look;
    bool m_shown = false;
    bool m_walkThrough = false;
    WorkMode m_mode = WorkMode::Training;

    Image24 m_clean; // the grid without characters
    Image24 m_under; // the canvas without the pointer
    RestorationGridPlace m_place;
    RestorationGridContent m_content;
    std::vector<RestorationGapLook> m_looks; // by gap 1..gapTotal (0 unused)
    std::vector<bool> m_deleted;             // by gap: its cell went with a closed-up row
    SymbolKeyboardLayout m_keyboard;

    PointerMotion m_motion;
    bool m_pointerShown = false;
    QRect m_pointerDrawn; // where the pointer picture stands on the canvas
    Image24 m_pointerPicture;
    double m_pictureKey = -1;
    QRect m_changed;
};

} // namespace znannia
