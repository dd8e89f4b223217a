/*
 * Computes the main window's boxes, points and font sizes from the design values and the scale
 * factors. Positions and most sizes stretch separately across and down, while the OK button, the
 * password box and the fonts use the common factor sm. Order matters in ComputeMainLayout: the
 * clock and question window come first, the OK button is placed between them, and the skip button
 * and OK prompt then depend on it.
 */
#include "MainLayout.h"

#include <cstdlib>

namespace znannia {

namespace {

Point scalePoint(int x, int y, const ScaleFactors& s) {
    return {s.sx(x), s.sy(y)};
}

constexpr int kSnapDistance = 4;

} // namespace

Box scaleBox(const Box& b, const ScaleFactors& s) {
    return {s.sx(b.left), s.sy(b.top), s.sx(b.width), s.sy(b.height)};
}

// Width and height are judged separately. At a factor of 1.28 the design's 76 x 59 comes to about
// 97 x 75, within 4 pixels of the pictures on both sides, so it becomes 100 x 78.
Box OkButtonSize(const ScaleFactors& scale) {
    Box ok{0, 0, scale.sm(kDesignOkButton.width), scale.sm(kDesignOkButton.height)};
    if (std::abs(ok.height - kOkPictureHeight) <= kSnapDistance) ok.height = kOkPictureHeight;
    if (std::abs(ok.width - kOkPictureWidth) <= kSnapDistance) ok.width = kOkPictureWidth;
    // Keeps the button from outgrowing its picture: at a factor of 2 the width 152 falls back to
    // 100.
    if (ok.width > 95) ok.width = kOkPictureWidth;
    if (ok.height > 75) ok.height = kOkPictureHeight;
    return ok;
}

MainLayout ComputeMainLayout(const ScaleFactors& s, int windowWidth, int windowHeight) {
    MainLayout l;
    l.window = {0, 0, windowWidth, windowHeight};
    l.topBar = {0, 0, s.sx(kDesignTopBar.width), s.sy(kDesignTopBar.height)};
    l.bottomBar.height = s.sy(kDesignBottomBar.height);
    l.bottomBar.width = s.sx(kDesignBottomBar.width);
    // Measured up from the real window height, so the bar meets the bottom edge even if the scaled
    // heights do not add up to it.
    l.bottomBar.top = windowHeight - l.bottomBar.height;
    l.answerArea = scaleBox(kDesignAnswerArea, s);
    l.titlePanel = scaleBox(kDesignTitlePanel, s);
    l.infoStrip = scaleBox(kDesignInfoStrip, s);
    l.clock = scaleBox(kDesignClock, s);
    l.diagram = scaleBox(kDesignDiagram, s);
    l.questionWindow = scaleBox(kDesignQuestionWindow, s);

    l.okButton = OkButtonSize(s);
    // Centred under the clock and midway between its bottom and the question window's top; the
    // design left and top are not used. At factor 1 this gives left 424 + 50 - 38 = 436 and top
    // 675 / 2 - 29 = 308.
    l.okButton.left = l.clock.left + l.clock.width / 2 - l.okButton.width / 2;
    l.okButton.top = (l.clock.top + l.clock.height + l.questionWindow.top) / 2 - l.okButton.height / 2;

    l.skipButton.width = s.sx(kDesignSkipButton.width);
    l.skipButton.height = s.sy(kDesignSkipButton.height);
    // Both sides must have reached picture size; otherwise the skip button keeps its own scaled
    // size.
    if (l.okButton.width == kOkPictureWidth && l.okButton.height == kOkPictureHeight) {
        l.skipButton.width = kSkipLargeWidth;
        l.skipButton.height = kSkipLargeHeight;
    }
    l.skipButton.left = l.clock.left + l.clock.width / 2 - l.skipButton.width / 2;
    l.skipButton.top = s.sy(kDesignSkipButton.top);

    l.testSetCaption = scalePoint(528, 1, s);
    l.passwordCaption = scalePoint(580, 166, s);
    l.passwordShadow = scalePoint(581, 167, s);
    // The corner moves with the window's stretch, but the size uses the common factor, so the box
    // keeps its proportions.
    l.passwordBox = {s.sx(kDesignPasswordBox.left), s.sy(kDesignPasswordBox.top),
                     s.sm(kDesignPasswordBox.width), s.sm(kDesignPasswordBox.height)};
    l.passwordClose = scalePoint(722, 160, s);
    l.keyboardIndicator = {s.sx(kDesignKeyboardIndicator.left), 0, s.sm(kDesignKeyboardIndicator.width),
                           s.sm(kDesignKeyboardIndicator.height)};
    l.directEntryLeft = s.sx(56);
    l.directEntryWidth = s.sx(295);
    l.directEntryHeight = s.sy(30);
    l.answerNumberLeft = s.sx(16);
    // The 5 pixel gap is not scaled, and the OK button must already have its final place.
    l.okPrompt = {l.okButton.right() + 5, l.okButton.top};

    l.menuFont = s.sm(12);
    l.testSetFont = s.sm(13);
    l.passwordCaptionFont = s.sm(12);
    l.passwordBoxFont = s.sm(8);
    l.passwordCloseFont = s.sm(10);
    l.keyboardIndicatorFont = s.sm(8);
    l.keyboardArrowFont = s.sm(10);
    l.answerNumberFont = s.sm(20);
    // A multiplier for the fields' own font size, not a size in points like the values above.
    l.directEntryFontFactor = s.x;
    return l;
}

// Each left builds on the one before it, so a wider caption pushes all later ones right. At factor
// 1 a first caption 40 wide puts the second at 7 + 40 + 20 = 67. The last width is not used.
std::array<int, kMenuCaptions> MenuCaptionLefts(const std::array<int, kMenuCaptions>& widths,
                                                const ScaleFactors& scale) {
    std::array<int, kMenuCaptions> lefts{};
    lefts[0] = kFirstCaptionLeft;
    for (int i = 1; i < kMenuCaptions; ++i) {
        const int gap = i == static_cast<int>(MenuCaption::Help) ? scale.sx(18) : scale.sx(20);
        lefts[i] = lefts[i - 1] + widths[i - 1] + gap;
    }
    return lefts;
}

// Returns a reference into the given layout, so the layout must outlive its use.
const Box& controlBox(const MainLayout& l, WindowControl c) {
    switch (c) {
    case WindowControl::TopBar:
        return l.topBar;
    case WindowControl::BottomBar:
        return l.bottomBar;
    case WindowControl::AnswerArea:
        return l.answerArea;
    case WindowControl::TitlePanel:
        return l.titlePanel;
    case WindowControl::InfoStrip:
        return l.infoStrip;
    case WindowControl::Clock:
        return l.clock;
    case WindowControl::Diagram:
        return l.diagram;
    case WindowControl::OkButton:
        return l.okButton;
    case WindowControl::SkipButton:
        return l.skipButton;
    case WindowControl::QuestionWindow:
        return l.questionWindow;
    }
    return l.window;
}

} // namespace znannia
