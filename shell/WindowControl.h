#pragma once
// The picture-showing controls of the main window, named by role.
namespace znannia {

enum class WindowControl {
    TopBar,
    BottomBar,
    AnswerArea,
    TitlePanel,
    InfoStrip,
    Clock,
    Diagram,
    OkButton,
    SkipButton,
    QuestionWindow,
};
inline constexpr int kWindowControls = 10;

} // namespace znannia
