#pragma once
// The result displays drawn on the petal diagram's canvas: the running result in the centre disc
// with the figure to the left of the flower, the best Credit result, the Credit centre after the
// run, the scale number in the mode sign and the final grade. Each ends with the diagram's
// refresh (unless a RefreshBatch is open).
#include "config/TestSettings.h"
#include "results/ui/FlowerDiagram.h"

#include <QString>

namespace znannia {

inline constexpr Rgb kResultRightColour{64, 255, 128};
inline constexpr Rgb kResultLostColour{255, 128, 80};
/// The F4 key raises the diagram's text-colour step by this much, up to kTextStepMax.
inline constexpr int kTextStepIncrement = 25;
inline constexpr int kTextStepMax = 100;

/// The colour of the figures: RGB(0, 125 + k, k) for the text-colour step k.
Rgb resultFigureColour(int textStep);

/// Whether the running result is shown: never in Credit or Monitoring, not while the finished
/// run is on display, in Control work only once the clock has stopped.
bool RunningResultShown(WorkMode mode, bool clockRunning, bool finishedRunOnDisplay);

/// The figure left of the flower while some but not all judged points are lost: the percent
/// right, 100 - E * 100 div U, with "%" (showPercent), or the count of right points U - E.
QString RunningResultFigure(int attempted, int lost, bool showPercent);
/// The best Credit result: the points, or with showPercent best * 100 div total with "%".
QString CreditBestFigure(int creditBest, int totalPoints, bool showPercent);

/// The centre disc split by the share of lost points E of the judged points U (lost part from
/// angle 0 clockwise), and, when some but not all are lost, the figure on the left: the percent
/// right (showPercent) or the count of right points.
void ShowRunningResult(FlowerDiagram& diagram, int attempted, int lost, bool showPercent, int textStep);

/// Credit: the best result of the attempts, when it is below the test's total points.
void ShowCreditBest(FlowerDiagram& diagram, int creditBest, int totalPoints, bool showPercent, int textStep);

/// Credit after the run: the centre disc divided into one sector per attempt; green when the
/// first attempt finished the test, otherwise red-orange with the last attempt's sector green when
/// it finished.
void DrawCreditCentre(FlowerDiagram& diagram, int attempts, bool lastAttemptFinished);

/// The grading scale's top grade in the mode sign, light grey.
void DrawScaleNumber(FlowerDiagram& diagram, int gradingScale, WorkMode mode);

/// What ShowFinalGrade draws.
struct FinalGradeView {
    bool gradeShown = false;
    int grade = 0;
    int gradingScale = 12;
    WorkMode mode = WorkMode::Training;
};

/// With the grade shown: the scale number in the sign and the grade in the centre (a grey
/// shadow, then yellow); otherwise an "X" in the centre.
void ShowFinalGrade(FlowerDiagram& diagram, const FinalGradeView& view);

} // namespace znannia
