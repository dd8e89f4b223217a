#pragma once
// FlowerDiagram: the petal diagram of the main window's diagram box — one petal per task around a
// centre disc, the sign of the work mode below it, the interactive file name with its underline
// above it and the current task number in the corner. Everything is drawn on a canvas three
// times the box size (white = transparent) that is shown laid over the box's background and
// reduced by 3 x 3 block averages; every drawing operation ends with that refresh unless a
// RefreshBatch is open.
//
// The window hosts it: it passes the box size and scale factors, the box's background piece (and
// the colour scheme's pattern when the scheme is textured), and shows picture().
#include "config/TestSettings.h"
#include "platform/Rgb.h"
#include "platform/gui/ThreeTimesCanvas.h"
#include "results/ui/CanvasUnits.h"
#include "results/ui/FlowerGeometry.h"
#include "results/ui/ModeSign.h"

#include <string_view>

namespace znannia {

// Petal colours.
inline constexpr Rgb kPetalOutlineColour{64, 64, 128};
inline constexpr Rgb kPetalPaleColour{176, 176, 255};          // not yet reached
inline constexpr Rgb kPetalTimeWarningColour{150, 150, 250};   // not done when the time runs out
inline constexpr Rgb kPetalAnsweredColour{255, 255, 128};       // answered or reached
inline constexpr Rgb kPetalChosenColour{220, 220, 255};         // chosen during a run
inline constexpr Rgb kPetalReplayColour{200, 128, 192};         // chosen in a replay
inline constexpr Rgb kCentreDiscColour{255, 128, 192};
inline constexpr Rgb kCreditAttemptColour{255, 255, 128};
/// The light copies drawn over texts on a textured background.
inline constexpr Rgb kDiagramLightCopy{255, 255, 200};

class FlowerDiagram {
  public:
    FlowerDiagram();

    /// Sizes the canvas for the box (pixels) at the given scale; the canvas is cleared.
    void setLayout(QSize box, const ScaleFactors& scale);
    /// The box's background piece, and the scheme's pattern at three times the size when the
    /// scheme is textured. Shown at the next refresh.
    void setBackground(const Image24& piece, const Image24* pattern3x = nullptr);
    /// The see-through look (scheme "Прозорий"): texts get no light copy.
    void setSeeThrough(bool on) { m_seeThrough = on; }
    bool seeThrough() const { return m_seeThrough; }

    /// Redraws the whole flower for N tasks: petals 1..reachedCount answered-yellow (all of
    /// them when reachedCount = N), the others pale, or all pale; the centre disc; in Credit the
    /// attempt number (creditAttempt > 0) in the centre. Returns R.
    int DrawFlower(int taskCount, int reachedCount, bool allPale, int creditAttempt = 0);
    /// Fills petal k (1..N) with a colour, up to its outline.
    void MarkPetal(int k, Rgb colour);
    /// The current task number in the corner.
    void DrawTaskNumber(int k);
    /// The interactive file name (cp1251): placed, with a straight underline for the composed
    /// order or a zigzag for the shuffled one; or, not placed, in bold dark red lower down.
    void DrawResultName(std::string_view name, bool shuffled, bool placed);
    /// The mode sign on the canvas at (40, 135), first vertex at `angle`.
    void DrawModeSign(WorkMode mode, int hintsUsed, double angle, SignColours colours);
    /// The still sign of a mode in its own colours.
    void DrawModeSign(WorkMode mode, int hintsUsed);
    /// Clears the sign's square (15, 110)-(65, 160) to white.
    void ClearModeSign();
    /// One frame of the turning sign, drawn on the shown picture only: the background's centre
    /// piece wipes the last frame, then the sign in its box form at `angle`.
    void TurnModeSign(WorkMode mode, int hintsUsed, double angle, SignColours colours);
    /// The petal under a click, given in box pixels times 3; 0 when none.
    int PetalAt(int x, int y) const;

    /// Composes and reduces the canvas into picture() (unless a RefreshBatch is open).
    void refresh();

    /// Holds back the refresh of every drawing operation until it closes, then refreshes once.
    class RefreshBatch {
      public:
        explicit RefreshBatch(FlowerDiagram& diagram) : m_diagram(diagram) { ++m_diagram.m_batchDepth; }
        ~RefreshBatch() {
            if (--m_diagram.m_batchDepth == 0) m_diagram.flush();
        }
        RefreshBatch(const RefreshBatch&) = delete;
        RefreshBatch& operator=(const RefreshBatch&) = delete;

      private:
        FlowerDiagram& m_diagram;
    };

    /// What the box shows.
    const Image24& picture() const { return m_view.shown(); }
    /// Drawing on it directly (or on canvas()) makes the next refresh a whole one.
    Image24& picture() {
        m_refreshWhole = true;
        return m_view.shown();
    }
    /// The box's background alone (the turning sign's centre piece is cut from it).
    const Image24& plainBackground() const { return m_view.plainBackground(); }

    // For the result displays drawn on the same canvas.
    Image24& canvas() {
        m_refreshWhole = true;
        return m_view.canvas();
    }
    const FlowerGeometry& geometry() const { return m_geometry; }
    const CanvasUnits& units() const { return m_units; }
    const ScaleFactors& scale() const { return m_units.scale; }

  private:
    ThreeTimesCanvas m_view;
    CanvasUnits m_units;
    FlowerGeometry m_geometry;
    bool m_seeThrough = false;
    int m_batchDepth = 0;
    // What the next refresh composes: the whole box, or only the blocks over the canvas pixels
    // the drawing operations changed since the last refresh.
    bool m_refreshWhole = true;
    QRect m_changed;

    /// Marks canvas pixels changed and refreshes the box pixels over them.
    void refreshPart(const QRect& changed);
    /// Refreshes what the drawing since the last refresh asks for (unless a RefreshBatch is open).
    void flush();
};

} // namespace znannia
