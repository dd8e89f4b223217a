// The result displays on the diagram: the running result's split of the centre disc and its
// figure, the best Credit result, the Credit centre, the final grade, the grade animation and
// the pupil banner.
#include "DiagramTestSupport.h"

#include "platform/Cp1251.h"
#include "results/ui/GradeAnimation.h"
#include "results/ui/PupilBanner.h"
#include "results/ui/ResultDisplays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace znannia {
namespace {

using test::anyPixel;
using test::shownAt;

constexpr double kPi = std::numbers::pi;

// The tests share one drawing surface per test, not per check: what a display call paints stays on
// m_diagram until something paints over it. The order of calls inside a test therefore matters,
// above all before a check that a colour is absent.
class ResultDisplaysTest : public testing::Test {
  protected:
    void SetUp() override {
        test::prepareDiagram(m_diagram);
        // The displays paint over a finished flower, so it has to be drawn before a test calls
        // them.
        m_diagram.DrawFlower(9, 3, false);
    }
    // The shown colour inside the disc at half its radius, at an angle clockwise from 3 o'clock.
    Rgb discAt(double angle) const {
        // Screen y grows downward, so adding the sine turns the angle clockwise: pi/2 lies
        // straight below the centre. Half the radius keeps the sample clear of both the centre and
        // the rim.
        const FlowerGeometry& g = m_diagram.geometry();
        const double r = g.discRadius / 2.0;
        return shownAt(m_diagram, QPoint(nearest(g.centre.x() + r * std::cos(angle)),
                                         nearest(g.centre.y() + r * std::sin(angle))));
    }
    // Canvas units make the box follow the diagram's scale. The running result and the best Credit
    // result are both looked for here.
    QRect figureArea() const {
        const CanvasUnits& u = m_diagram.units();
        return box(u.x(15), u.y(70), u.x(71), u.y(105));
    }
    FlowerDiagram m_diagram;
};

TEST_F(ResultDisplaysTest, RunningResultSplitsTheDiscByTheLostShare) {
    struct Case {
        int attempted, lost;
    };
    // The pairs cover both ends. With 7 and 0 the split is at 0 and the whole disc has the right
    // colour; with 7 and 7 it is at 2 pi and the whole disc is lost. With 100 and 1 the lost
    // sector is only 0.063 radians wide, inside the skipped band, so that case checks that the
    // rest of the disc is not flooded.
    const Case cases[] = {{8, 2}, {3, 1}, {10, 9}, {100, 1}, {100, 99}, {7, 0}, {7, 7}};
    for (const Case& c : cases) {
        ShowRunningResult(m_diagram, c.attempted, c.lost, false, 0);
        const double split = 2 * kPi * c.lost / c.attempted;
        for (int i = 0; i < 36; ++i) {
            // Samples sit in the middle of 10-degree steps: 5, 15, 25 and so on. For 8 attempted
            // and 2 lost the split is at 90 degrees, so the samples at 85 and 95 fall within 0.15
            // radians (about 8.6 degrees) of it and are skipped.
            const double a = (i + 0.5) * 2 * kPi / 36;
            if (std::abs(a - split) < 0.15 || a < 0.15 || a > 2 * kPi - 0.15) continue; // the radii
            EXPECT_EQ(discAt(a), a < split ? kResultLostColour : kResultRightColour)
                << c.attempted << " " << c.lost << " at " << a;
        }
    }
}

TEST_F(ResultDisplaysTest, FigureOnlyWhileSomeButNotAllAreLost) {
    EXPECT_EQ(RunningResultFigure(8, 2, true), QStringLiteral("75%"));
    EXPECT_EQ(RunningResultFigure(8, 2, false), QStringLiteral("6"));
    // The lost share is cut to a whole number before the subtraction: 100 - 33 = 67. Dividing the
    // right share instead, 200 div 3, would give 66.
    EXPECT_EQ(RunningResultFigure(3, 1, true), QStringLiteral("67%")); // 100 - 100 div 3
    const Rgb figure = resultFigureColour(0);
    // Nothing lost comes first, while the area holds no figure yet; after the next call the colour
    // would already be there.
    ShowRunningResult(m_diagram, 8, 0, false, 0);
    EXPECT_FALSE(anyPixel(m_diagram.canvas(), figureArea(), figure));
    ShowRunningResult(m_diagram, 8, 2, false, 0);
    EXPECT_TRUE(anyPixel(m_diagram.canvas(), figureArea(), figure));
    // F4's colour step recolours the figure on the next drawing; the old one is erased.
    ShowRunningResult(m_diagram, 8, 3, true, 50);
    EXPECT_TRUE(anyPixel(m_diagram.canvas(), figureArea(), Rgb(0, 175, 50)));
    EXPECT_FALSE(anyPixel(m_diagram.canvas(), figureArea(), figure));
    // The figure of the previous call must still be found, which shows that a negative loss
    // neither draws nor erases.
    ShowRunningResult(m_diagram, 8, -1, false, 0); // an interrupted run draws nothing
    EXPECT_TRUE(anyPixel(m_diagram.canvas(), figureArea(), Rgb(0, 175, 50)));
}

TEST(ResultDisplays, RunningResultShownByMode) {
    struct Case {
        WorkMode mode;
        bool clockRunning, finishedOnDisplay, shown;
    };
    // Control work differs by the clock alone: hidden while it runs, shown once it stops. The last
    // row shows that a finished result on the display hides the running one even in Training.
    const Case cases[] = {
        {WorkMode::Hint, true, false, true},         {WorkMode::Training, true, false, true},
        {WorkMode::ControlWork, true, false, false}, {WorkMode::ControlWork, false, false, true},
        {WorkMode::Credit, false, false, false},     {WorkMode::Monitoring, false, false, false},
        {WorkMode::Training, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunningResultShown(c.mode, c.clockRunning, c.finishedOnDisplay), c.shown) << int(c.mode);
}

TEST_F(ResultDisplaysTest, CreditBestOnlyBelowTheTotal) {
    EXPECT_EQ(CreditBestFigure(9, 12, true), QStringLiteral("75%"));
    EXPECT_EQ(CreditBestFigure(9, 12, false), QStringLiteral("9"));
    // The full total is tried before 9 of 12, since a figure left on the canvas would spoil the
    // check for absence.
    ShowCreditBest(m_diagram, 12, 12, false, 0);
    EXPECT_FALSE(anyPixel(m_diagram.canvas(), figureArea(), resultFigureColour(0)));
    ShowCreditBest(m_diagram, 9, 12, false, 0);
    EXPECT_TRUE(anyPixel(m_diagram.canvas(), figureArea(), resultFigureColour(0)));
}

TEST_F(ResultDisplaysTest, CreditCentreAfterTheRun) {
    DrawCreditCentre(m_diagram, 1, true);
    EXPECT_EQ(discAt(1.0), kResultRightColour);
    EXPECT_EQ(discAt(4.0), kResultRightColour);
    DrawCreditCentre(m_diagram, 1, false);
    EXPECT_EQ(discAt(1.0), kResultLostColour);
    // Three attempts, the last one finished: the first of three sectors is green.
    DrawCreditCentre(m_diagram, 3, true);
    // Each of the three sectors spans 2 pi / 3, about 2.09 radians, so the angles 1, 3 and 5 fall
    // in the first, second and third.
    EXPECT_EQ(discAt(1.0), kResultRightColour);
    EXPECT_EQ(discAt(3.0), kResultLostColour);
    EXPECT_EQ(discAt(5.0), kResultLostColour);
    const FlowerGeometry& g = m_diagram.geometry();
    // This point lies at 120 degrees, on the line between the first and second sectors.
    const QPoint onRadius(g.centre.x() + nearest(g.discRadius * 0.6 * std::cos(2 * kPi / 3)),
                          g.centre.y() + nearest(g.discRadius * 0.6 * std::sin(2 * kPi / 3)));
    EXPECT_EQ(m_diagram.canvas().pixel(onRadius.x(), onRadius.y()), Rgb(64, 64, 64));
    DrawCreditCentre(m_diagram, 3, false);
    EXPECT_EQ(discAt(1.0), kResultLostColour);
}

TEST_F(ResultDisplaysTest, FinalGradeOrCross) {
    const QPoint c = m_diagram.geometry().centre;
    const QRect centre(c - QPoint(60, 60), QSize(120, 120));
    const CanvasUnits& u = m_diagram.units();
    const QRect sign(u.point(20, 105), QSize(u.x(40), u.y(40)));
    ShowFinalGrade(m_diagram, FinalGradeView{true, 7, 12, WorkMode::Training});
    EXPECT_TRUE(anyPixel(m_diagram.canvas(), centre, kYellow));
    EXPECT_TRUE(anyPixel(m_diagram.canvas(), centre, Rgb(128, 128, 128))); // the shadow
    EXPECT_TRUE(anyPixel(m_diagram.canvas(), sign, Rgb(220, 220, 220)));   // the scale number

    // A fresh flower covers the first grade; otherwise its shadow and scale number could still be
    // found by the two checks for absence below.
    m_diagram.DrawFlower(9, 3, false);
    ShowFinalGrade(m_diagram, FinalGradeView{false, 7, 12, WorkMode::Monitoring});
    EXPECT_TRUE(anyPixel(m_diagram.canvas(), centre, kYellow));
    EXPECT_FALSE(anyPixel(m_diagram.canvas(), centre, Rgb(128, 128, 128)));
    EXPECT_FALSE(anyPixel(m_diagram.canvas(), sign, Rgb(220, 220, 220)));
}

TEST_F(ResultDisplaysTest, GradeAnimationRuns69StepsOverTheSavedPicture) {
    for (const GradeAnimationSpec& setup :
         {GradeAnimationSpec{true, 10, false, {}}, GradeAnimationSpec{true, 5, false, {}},
          GradeAnimationSpec{false, 0, true, {}}, GradeAnimationSpec{false, 0, false, {}}}) {
        const Image24 before = m_diagram.picture();
        // The animation paints into this copy, so the comparison picture and the diagram stay as
        // they were for the next setup.
        Image24 shown = before;
        GradeAnimation animation;
        animation.start(shown, setup);
        int steps = 0;
        bool more = true;
        while (more) {
            // The call that returns false has still drawn a step, so it is counted too.
            more = animation.step(shown);
            ++steps;
            EXPECT_EQ(shown.pixel(2, 2), before.pixel(2, 2)); // the picture around stays
        }
        EXPECT_EQ(steps, GradeAnimation::kSteps);
        EXPECT_FALSE(animation.running());
        EXPECT_FALSE(animation.step(shown));
        // The last step writes at the centre, back from its drift.
        EXPECT_TRUE(anyPixel(shown, QRect(130, 68, 40, 40), kYellow));
        EXPECT_FALSE(anyPixel(shown, QRect(180, 120, 40, 40), kYellow));
    }
}

TEST(PupilBanner, FontByNameLengthAndCentredName) {
    // The lengths stand on both sides of the limits: up to 14 gives 20, 15 to 17 give 16, and 18
    // gives 14.
    EXPECT_EQ(bannerFontSize(14), 20);
    EXPECT_EQ(bannerFontSize(15), 16);
    EXPECT_EQ(bannerFontSize(17), 16);
    EXPECT_EQ(bannerFontSize(18), 14);
    // This test has no fixture to start the GUI application, which Qt needs before text is drawn.
    test::guiApp();
    PupilBanner banner;
    banner.setLayout(QSize(245, 30), {});
    banner.setBackground(Image24(245, 30, test::kBackgroundGrey));
    // In CP1251 a Cyrillic letter takes one byte, so the name's byte count equals its 13
    // characters; in UTF-8 it would be 23.
    banner.Draw(utf8ToCp1251("Петренко І.С."));
    // Dark ink lies on both sides of the middle, evenly.
    int left = 245, right = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 245; ++x)
            if (banner.picture().pixel(x, y) != test::kBackgroundGrey) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // The columns run from 0 to 244, so the middle is 122.
    EXPECT_NEAR((left + right) / 2.0, 122, 3);
    banner.Draw("");
    EXPECT_FALSE(anyPixel(banner.picture(), QRect(0, 0, 245, 30), Rgb(80, 80, 80)));
}

} // namespace
} // namespace znannia
