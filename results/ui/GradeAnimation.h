#pragma once
// GradeAnimation: the grade that spins and grows in the diagram's centre after the results are
// written. It runs on the picture the diagram box shows (not on the canvas): each step restores
// the picture saved at the start and writes the grade — or, when the grade is not shown, a check
// mark in "Wingdings" where that font is installed, else an "X" — a little larger, turned 5.3
// degrees further and shifted along the diagonal. The window's 10 ms timer calls step() 69 times;
// then the final display (ShowFinalGrade) replaces it.
#include "platform/Scaling.h"
#include "platform/gui/Image24.h"

namespace znannia {

struct GradeAnimationSpec {
    bool gradeShown = false;
    int grade = 0;
    bool wingdingsAvailable = false;
    ScaleFactors scale;
};

class GradeAnimation {
  public:
    static constexpr int kSteps = 69;
    static constexpr int kIntervalMs = 10;

    /// Saves the picture the box shows and resets the step counter.
    void start(const Image24& shown, const GradeAnimationSpec& setup);
    /// One step on the box's picture; false once the last step is drawn (and on any call after).
    bool step(Image24& shown);
    bool running() const { return m_next < kSteps && !m_saved.isNull(); }
    /// The number of the next step (0..69).
    int nextStep() const { return m_next; }

  private:
    Image24 m_saved;
    GradeAnimationSpec m_spec;
    int m_next = kSteps;
};

} // namespace znannia
