#pragma once
// What the writer of a closed run asks the window to draw or play on its way; the main window
// implements it (the diagram, the mode sign, the sound).
#include <string>

namespace znannia {

class ResultDisplay {
  public:
    virtual ~ResultDisplay() = default;

    /// The result file name had to be drawn again: redraw it on the diagram.
    virtual void showResultName(const std::string& name) = 0;
    /// Credit: show the best result of the attempts (ShowCreditBest).
    virtual void showCreditBest() = 0;
    /// The run is graded: draw the scale number in the mode sign when the grade is shown, and
    /// play the grade sound (GradeSoundName).
    virtual void showWrittenGrade(bool gradeShown, const std::string& soundName) = 0;
};

} // namespace znannia
