#pragma once
// The control layout of the main window: every box of the 800 x 600 design, scaled to the
// window by the scale factors of start-up. The boxes are in the main window's coordinates.
#include "platform/Scaling.h"
#include "shell/Box.h"
#include "shell/WindowControl.h"

#include <array>

namespace znannia {

/// The six menu captions of the top bar, in their order from the left.
enum class MenuCaption { Test, Settings, Results, Design, Exit, Help };
inline constexpr int kMenuCaptions = 6;

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct MainLayout {
    Box window;     // the client area
    Box topBar;     // behind the menu captions
    Box bottomBar;  // along the bottom edge
    Box answerArea; // answer windows, registration card, start card
    Box titlePanel; // title picture, test title, exit confirmation
    Box infoStrip;  // behind the password prompt and the result captions
    Box clock;
    Box diagram;
    Box okButton;
    Box skipButton;
    Box questionWindow; // the task statement, prompts and end messages

    Point testSetCaption;  // test-set caption at idle, task-format caption during a run
    Point passwordCaption; // "Пароль:" in yellow ...
    Point passwordShadow;  // ... over the same text in red, one pixel lower right
    Box passwordBox;
    Point passwordClose;     // the "x" beside the password box
    Box keyboardIndicator;   // "UK" / "EN" / "RU" (height follows its font)
    int directEntryLeft = 0; // the three direct-entry fields (their tops are set per task)
    int directEntryWidth = 0;
    int directEntryHeight = 0;
    int answerNumberLeft = 0; // the numbers "1" to "7" beside the answer windows
    Point okPrompt;           // "Натисніть -->": beside the OK button

    // Font sizes in points.
    int menuFont = 0;
    int testSetFont = 0;
    int passwordCaptionFont = 0;
    int passwordBoxFont = 0;
    int passwordCloseFont = 0;
    int keyboardIndicatorFont = 0;
    int keyboardArrowFont = 0;
    int answerNumberFont = 0;
    double directEntryFontFactor = 1.0; // the fields' font size is multiplied by it
};

/// Design values the layout starts from.
inline constexpr Box kDesignTopBar{0, 0, 800, 24};
inline constexpr Box kDesignBottomBar{0, 580, 800, 20};
inline constexpr Box kDesignAnswerArea{15, 25, 385, 545};
inline constexpr Box kDesignTitlePanel{408, 30, 370, 140};
inline constexpr Box kDesignInfoStrip{532, 164, 245, 30};
inline constexpr Box kDesignClock{424, 201, 100, 100};
inline constexpr Box kDesignDiagram{545, 194, 227, 165};
inline constexpr Box kDesignOkButton{442, 306, 76, 59};
inline constexpr Box kDesignSkipButton{455, 172, 40, 20};
inline constexpr Box kDesignQuestionWindow{423, 374, 352, 192};
inline constexpr Box kDesignPasswordBox{658, 166, 60, 21};
inline constexpr Box kDesignKeyboardIndicator{480, 0, 41, 21};
inline constexpr int kOkPictureWidth = 100; // the size of the OK button's pictures
inline constexpr int kOkPictureHeight = 78;
inline constexpr int kSkipLargeWidth = 64; // the skip button beside a full-size OK button
inline constexpr int kSkipLargeHeight = 27;
inline constexpr int kFirstCaptionLeft = 7;
inline constexpr int kFirstCaptionTop = 1;

/// The box of a picture control (the window's own box for none).
const Box& controlBox(const MainLayout& layout, WindowControl control);

/// A design box scaled: left and width by ScaleX, top and height by ScaleY.
Box scaleBox(const Box& box, const ScaleFactors& scale);

/// Scales every box to a window of the given client size.
MainLayout ComputeMainLayout(const ScaleFactors& scale, int windowWidth, int windowHeight);

/// The OK button's size from the design size: scaled by ScaleMin and snapped to its pictures'
/// 100 x 78 once it comes near them.
Box OkButtonSize(const ScaleFactors& scale);

/// Lefts of the six menu captions from their text widths: "Тест" at 7, each next one 20 x ScaleX
/// after the previous one's right edge, "?" 18 x ScaleX after "Вихід".
std::array<int, kMenuCaptions> MenuCaptionLefts(const std::array<int, kMenuCaptions>& widths,
                                                const ScaleFactors& scale);

} // namespace znannia
