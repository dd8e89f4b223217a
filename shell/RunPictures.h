#pragma once
// The run's pictures that live in the main window's model beside the appearance: the petal
// diagram, the pupil banner, the run clock, the question window's transition and the grade
// animation. The window shows their pictures on its controls; the run controller draws on them.
#include "results/ui/FlowerDiagram.h"
#include "results/ui/GradeAnimation.h"
#include "results/ui/PupilBanner.h"
#include "results/ui/QuestionTransition.h"
#include "run/ui/RunClock.h"

namespace znannia {

struct RunPictures {
    FlowerDiagram diagram;
    PupilBanner banner;
    RunClock clock;
    QuestionTransition transition;
    GradeAnimation grade;
    int diagramTextStep = 0; // the F4 key's step of the diagram's figures (0..100)
};

} // namespace znannia
