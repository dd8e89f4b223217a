// The petal diagram: its geometry for several task counts and scales, the hit test, the fills
// read back from the shown picture, the name's underline forms and the mode signs.
#include "DiagramTestSupport.h"

#include "platform/Cp1251.h"
#include "platform/gui/Painter.h"
#include "results/ui/CanvasText.h"
#include "results/ui/FlowerGeometry.h"
#include "results/ui/ModeSign.h"

#include <gtest/gtest.h>

#include <numbers>
#include <utility>

namespace znannia {
namespace {

using test::anyPixel;
using test::shownAt;

constexpr ScaleFactors kDesign{};
constexpr ScaleFactors kWide{2.4, 1.8, 1.8};          // 1920 x 1080
constexpr ScaleFactors kTall{1.6, 1024 / 600.0, 1.6}; // 1280 x 1024, not proportional

TEST(FlowerGeometry, PetalLengthSteps) {
    const std::pair<int, int> cases[] = {{1, 45},  {9, 45},  {10, 50}, {15, 50}, {16, 55},
                                         {31, 55}, {32, 60}, {40, 60}, {41, 65}, {50, 65}};
    for (const auto& [n, r0] : cases)
        EXPECT_EQ(petalLength(n), r0) << n;
}

TEST(FlowerGeometry, RadiiCentreAndSeeds) {
    struct Case {
        int n;
        ScaleFactors scale;
        int r, m, rc;
        QPoint centre, firstSeed, lastSeed;
    };
    const Case cases[] = {
        // One petal: no cap; the seed sits in the ring between the disc and R, on the axis.
        {1, kDesign, 135, 0, 108, {450, 264}, {328, 264}, {328, 264}},
        // Two petals: the point at radius R is on the cap itself, so the seed moves in as well.
        {2, kDesign, 135, 135, 108, {450, 264}, {450, 386}, {450, 142}},
        {9, kDesign, 135, 46, 108, {450, 264}, {577, 310}, {577, 218}},
        {10, kDesign, 150, 46, 120, {450, 264}, {593, 310}, {593, 218}},
        {50, kDesign, 195, 12, 156, {450, 264}, {645, 276}, {645, 252}},
        {9, kWide, 243, 83, 194, {1080, 475}, {1308, 558}, {1308, 392}},
        {9, kTall, 216, 74, 173, {720, 451}, {923, 525}, {923, 377}},
    };
    for (const Case& c : cases) {
        const FlowerGeometry g = FlowerGeometry::make(c.n, c.scale);
        SCOPED_TRACE(testing::Message() << "N = " << c.n << ", scale " << c.scale.x);
        EXPECT_EQ(g.radius, c.r);
        EXPECT_EQ(g.capRadius, c.m);
        EXPECT_EQ(g.discRadius, c.rc);
        EXPECT_EQ(g.centre, c.centre);
        ASSERT_EQ(int(g.seeds.size()), c.n);
        EXPECT_EQ(g.seeds.front(), c.firstSeed);
        EXPECT_EQ(g.seeds.back(), c.lastSeed);
    }
}

TEST(FlowerGeometry, PetalAtSeedsCentreAndBorders) {
    for (int n : {3, 9, 10, 50}) {
        const FlowerGeometry g = FlowerGeometry::make(n, kDesign);
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(g.petalAt(g.seeds[std::size_t(k - 1)].x(), g.seeds[std::size_t(k - 1)].y()), k) << n;
        EXPECT_EQ(g.petalAt(g.centre.x(), g.centre.y()), 0) << n;
        EXPECT_EQ(g.petalAt(0, 0), 0) << n;
    }
    // Points as far from two seeds whose hit circles overlap there: the higher petal wins.
    struct Border {
        int n;
        QPoint at;
        int petal;
    };
    const Border borders[] = {{7, {423, 383}, 3}, {18, {601, 319}, 2}, {2, {450, 264}, 2}};
    for (const Border& b : borders)
        EXPECT_EQ(FlowerGeometry::make(b.n, kDesign).petalAt(b.at.x(), b.at.y()), b.petal) << b.n;
    // A single petal has no hit circle.
    const FlowerGeometry one = FlowerGeometry::make(1, kDesign);
    EXPECT_EQ(one.petalAt(one.seeds[0].x(), one.seeds[0].y()), 0);
}

class FlowerDiagramTest : public testing::Test {
  protected:
    void SetUp() override { test::prepareDiagram(m_diagram); }
    FlowerDiagram m_diagram;
};

TEST_F(FlowerDiagramTest, FillsReadBackAtTheSeeds) {
    for (const ScaleFactors& scale : {kDesign, kWide}) {
        test::prepareDiagram(m_diagram, scale);
        EXPECT_EQ(m_diagram.DrawFlower(9, 4, false), FlowerGeometry::make(9, scale).radius);
        const FlowerGeometry& g = m_diagram.geometry();
        for (int k = 1; k <= 9; ++k)
            EXPECT_EQ(shownAt(m_diagram, g.seeds[std::size_t(k - 1)]),
                      k <= 4 ? kPetalAnsweredColour : kPetalPaleColour)
                << k;
        EXPECT_EQ(shownAt(m_diagram, g.centre), kCentreDiscColour);
        EXPECT_EQ(m_diagram.picture().pixel(2, 2), test::kBackgroundGrey);

        m_diagram.MarkPetal(6, kPetalChosenColour);
        EXPECT_EQ(shownAt(m_diagram, g.seeds[5]), kPetalChosenColour);
        EXPECT_EQ(shownAt(m_diagram, g.seeds[4]), kPetalPaleColour);
        EXPECT_EQ(shownAt(m_diagram, g.seeds[6]), kPetalPaleColour);
        EXPECT_EQ(shownAt(m_diagram, g.centre), kCentreDiscColour);
        EXPECT_EQ(m_diagram.picture().pixel(2, 2), test::kBackgroundGrey);
        m_diagram.MarkPetal(6, kPetalAnsweredColour); // a refill replaces the earlier one
        EXPECT_EQ(shownAt(m_diagram, g.seeds[5]), kPetalAnsweredColour);
    }
}

TEST_F(FlowerDiagramTest, ReachedCountAndPaleFlower) {
    m_diagram.DrawFlower(10, 10, false);
    for (const QPoint& s : m_diagram.geometry().seeds)
        EXPECT_EQ(shownAt(m_diagram, s), kPetalAnsweredColour);
    m_diagram.DrawFlower(10, 3, true);
    for (const QPoint& s : m_diagram.geometry().seeds)
        EXPECT_EQ(shownAt(m_diagram, s), kPetalPaleColour);
    m_diagram.MarkPetal(0, kPetalChosenColour); // no such petal: nothing happens
    m_diagram.MarkPetal(11, kPetalChosenColour);
    for (const QPoint& s : m_diagram.geometry().seeds)
        EXPECT_EQ(shownAt(m_diagram, s), kPetalPaleColour);
}

TEST_F(FlowerDiagramTest, OneAndTwoPetalsFillWithoutLeaking) {
    m_diagram.DrawFlower(1, 1, false);
    EXPECT_EQ(shownAt(m_diagram, m_diagram.geometry().seeds[0]), kPetalAnsweredColour);
    EXPECT_EQ(m_diagram.picture().pixel(2, 2), test::kBackgroundGrey);
    m_diagram.DrawFlower(2, 1, false);
    EXPECT_EQ(shownAt(m_diagram, m_diagram.geometry().seeds[0]), kPetalAnsweredColour);
    EXPECT_EQ(shownAt(m_diagram, m_diagram.geometry().seeds[1]), kPetalPaleColour);
    EXPECT_EQ(m_diagram.picture().pixel(2, 2), test::kBackgroundGrey);
}

TEST_F(FlowerDiagramTest, CreditAttemptNumberInTheCentre) {
    m_diagram.DrawFlower(5, 0, true, 3);
    const QPoint c = m_diagram.geometry().centre;
    EXPECT_TRUE(anyPixel(m_diagram.canvas(), QRect(c - QPoint(40, 40), QSize(80, 80)), kCreditAttemptColour));
    m_diagram.DrawFlower(5, 0, true);
    EXPECT_FALSE(
        anyPixel(m_diagram.canvas(), QRect(c - QPoint(40, 40), QSize(80, 80)), kCreditAttemptColour));
}

TEST_F(FlowerDiagramTest, RefreshBatchShowsOnceAtTheEnd) {
    {
        FlowerDiagram::RefreshBatch batch(m_diagram);
        m_diagram.DrawFlower(9, 9, false);
        EXPECT_EQ(shownAt(m_diagram, m_diagram.geometry().seeds[0]), kWhite); // nothing shown yet
    }
    EXPECT_EQ(shownAt(m_diagram, m_diagram.geometry().seeds[0]), kPetalAnsweredColour);
}

// A petal's fill and the task number refresh only the blocks they drew over; what is shown must
// be what a whole refresh shows, in a batch or not, and after a turning sign frame drawn on the box.
TEST_F(FlowerDiagramTest, PartialRefreshShowsWhatAWholeOneDoes) {
    const auto differingPixels = [](const Image24& a, const Image24& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += !(a.pixel(x, y) == b.pixel(x, y));
        return n;
    };
    for (const ScaleFactors& scale : {kDesign, kWide}) {
        test::prepareDiagram(m_diagram, scale, false);
        Image24 striped(m_diagram.picture().size(), test::kBackgroundGrey);
        {
            Painter p(striped);
            for (int x = 0; x < striped.width(); x += 7)
                p.fillRect(QRect(x, 0, 3, striped.height()), Rgb(90, 140, 200));
        }
        m_diagram.setBackground(striped);
        m_diagram.DrawFlower(12, 3, false);
        const auto shownAfterWholeRefresh = [&] {
            const Image24 partial = std::as_const(m_diagram).picture().copy(m_diagram.picture().rect());
            m_diagram.refresh();
            return differingPixels(partial, std::as_const(m_diagram).picture());
        };
        m_diagram.MarkPetal(5, kPetalChosenColour);
        m_diagram.DrawTaskNumber(5);
        EXPECT_EQ(shownAfterWholeRefresh(), 0);
        {
            FlowerDiagram::RefreshBatch batch(m_diagram);
            m_diagram.MarkPetal(5, kPetalAnsweredColour);
            m_diagram.MarkPetal(11, kPetalChosenColour);
            m_diagram.DrawTaskNumber(11);
        }
        EXPECT_EQ(shownAfterWholeRefresh(), 0);
        m_diagram.TurnModeSign(WorkMode::Credit, 0, 1.8 * std::numbers::pi, {kYellow, kMaroon});
        m_diagram.MarkPetal(2, kPetalChosenColour);
        EXPECT_EQ(shownAfterWholeRefresh(), 0);
    }
}

// The underline's rows on the canvas, for a name drawn at the placed position.
struct NameBox {
    int x0, y0, w, h;
};

NameBox placedNameBox(const FlowerDiagram& d, const std::string& name) {
    FontSpec font{.family = "Courier New", .size = d.units().size(18)};
    const QSize e = canvas_text::extent(font, canvas_text::fromBytes(font, name));
    return {d.units().x(16), d.units().size(15), e.width(), e.height()};
}

constexpr Rgb kUnderline{64, 32, 32};

int underlinePixelsInRow(const Image24& canvas, int y, int from, int to) {
    int count = 0;
    for (int x = from; x <= to; ++x)
        count += canvas.pixel(x, y) == kUnderline;
    return count;
}

TEST_F(FlowerDiagramTest, StraightUnderlineForTheComposedOrderZigzagForTheShuffled) {
    const std::string name = utf8ToCp1251("Y417");
    const NameBox b = placedNameBox(m_diagram, name);
    const int from = b.x0 + b.w / 16 + 2, to = b.x0 + b.w - b.w / 16 - 2;

    m_diagram.DrawFlower(9, 0, true);
    m_diagram.DrawResultName(name, false, true);
    EXPECT_EQ(underlinePixelsInRow(m_diagram.canvas(), b.y0 + b.h - 2, from, to), to - from + 1);
    EXPECT_EQ(underlinePixelsInRow(m_diagram.canvas(), b.y0 + b.h + 4, b.x0, b.x0 + b.w), 0);

    m_diagram.DrawFlower(9, 0, true);
    m_diagram.DrawResultName(name, true, true);
    const int d = b.w / 20;
    EXPECT_EQ(m_diagram.canvas().pixel(b.x0 + 2 * d, b.y0 + b.h + 4), kUnderline); // a peak
    EXPECT_EQ(m_diagram.canvas().pixel(b.x0 + 3 * d, b.y0 + b.h - 4), kUnderline); // a valley
    EXPECT_LT(underlinePixelsInRow(m_diagram.canvas(), b.y0 + b.h + 4, from, to), (to - from) / 2);
}

TEST_F(FlowerDiagramTest, LightCopiesOnTexturedBackgroundsOnly) {
    const std::string name = utf8ToCp1251("Y417");
    const NameBox b = placedNameBox(m_diagram, name);
    const QRect nameArea(b.x0 - 6, b.y0 - 6, b.w + 12, b.h + 16);
    m_diagram.DrawResultName(name, false, true);
    m_diagram.DrawTaskNumber(7);
    EXPECT_FALSE(anyPixel(m_diagram.canvas(), m_diagram.canvas().rect(), kDiagramLightCopy));

    test::prepareDiagram(m_diagram, kDesign, false);
    m_diagram.DrawResultName(name, false, true);
    EXPECT_TRUE(anyPixel(m_diagram.canvas(), nameArea, kDiagramLightCopy));
    // The light underline runs one canvas unit up and left of the dark one.
    EXPECT_EQ(m_diagram.canvas().pixel(b.x0 + b.w / 2 - 1, b.y0 + b.h - 4), kDiagramLightCopy);
}

TEST_F(FlowerDiagramTest, NameNotPlacedIsBoldDarkRedWithoutUnderline) {
    m_diagram.DrawResultName(utf8ToCp1251("Y417"), false, false);
    const CanvasUnits& u = m_diagram.units();
    EXPECT_TRUE(anyPixel(m_diagram.canvas(), QRect(u.x(15), u.size(40), 200, 90), Rgb(100, 0, 0)));
    EXPECT_FALSE(anyPixel(m_diagram.canvas(), m_diagram.canvas().rect(), kUnderline));
}

TEST_F(FlowerDiagramTest, TaskNumberErasesTheLastOne) {
    const CanvasUnits& u = m_diagram.units();
    const QRect corner = box(u.x(195), u.y(10), u.x(220), u.y(35));
    m_diagram.DrawTaskNumber(12);
    EXPECT_TRUE(anyPixel(m_diagram.canvas(), corner, Rgb(0, 64, 128)));
    // "12" starts at 195, "3" at 200: the first digit of the old number is gone.
    m_diagram.DrawTaskNumber(3);
    EXPECT_FALSE(anyPixel(m_diagram.canvas(), box(u.x(195), u.y(10), u.x(199), u.y(35)), Rgb(0, 64, 128)));
    EXPECT_TRUE(anyPixel(m_diagram.canvas(), corner, Rgb(0, 64, 128)));
}

TEST(ModeSign, ShapesOfTheFiveSigns) {
    constexpr double pi = std::numbers::pi;
    const QPoint c(120, 405);
    struct Case {
        WorkMode mode;
        std::size_t vertices;
        std::size_t checked; // index of a vertex whose place is known
        QPoint at;
    };
    const Case cases[] = {
        {WorkMode::Hint, 16, 0, {120, 453}},        // first vertex straight below, radius 2s = 48
        {WorkMode::Training, 32, 2, {137, 450}},    // first tooth tip, radius 2d, after pi/12 + pi/32
        {WorkMode::ControlWork, 10, 5, {120, 351}}, // the top point, radius 2s' = 54
        {WorkMode::Credit, 7, 4, {120, 369}},       // the middle point at pi, radius 2(3s div 4) = 36
        {WorkMode::Monitoring, 18, 1, {136, 450}},  // an outer ray, radius 2s = 48
    };
    for (const Case& k : cases) {
        const ModeSignShape s = modeSignShape(k.mode, 0, SignForm::Canvas, c, signStartAngle(k.mode), {});
        EXPECT_EQ(s.polygon.size(), k.vertices) << int(k.mode);
        EXPECT_EQ(s.polygon[k.checked], k.at) << int(k.mode);
    }
    EXPECT_EQ(signStartAngle(WorkMode::Credit), 9 * pi / 5);
    EXPECT_EQ(modeSignShape(WorkMode::Monitoring, 0, SignForm::Canvas, c, 2 * pi, {}).circleRadius, 30);
    EXPECT_EQ(modeSignShape(WorkMode::Monitoring, 0, SignForm::Box, c, 2 * pi, {}).circleRadius, 10);
}

TEST(ModeSign, AppleLosesABitePerHint) {
    const QPoint c(0, 0);
    const auto radiusOf = [](QPoint p) { return std::hypot(p.x(), p.y()); };
    const ModeSignShape whole =
        modeSignShape(WorkMode::Hint, 0, SignForm::Canvas, c, 2 * std::numbers::pi, {});
    const ModeSignShape one = modeSignShape(WorkMode::Hint, 1, SignForm::Canvas, c, 2 * std::numbers::pi, {});
    const ModeSignShape two = modeSignShape(WorkMode::Hint, 2, SignForm::Canvas, c, 2 * std::numbers::pi, {});
    // Vertices 4, 5 (indices 3, 4) go in by 2 * 9 after the first hint, 13, 14 after the second.
    EXPECT_NEAR(radiusOf(whole.polygon[3]) - radiusOf(one.polygon[3]), 18, 1.5);
    EXPECT_EQ(whole.polygon[12], one.polygon[12]);
    EXPECT_NEAR(radiusOf(whole.polygon[12]) - radiusOf(two.polygon[12]), 18, 1.5);
    ASSERT_TRUE(whole.stem.has_value());
    EXPECT_EQ(whole.stem->first, whole.polygon[8]);
    // On the box the sign is a third of the size and the bite 3 instead of 9.
    const ModeSignShape onBox = modeSignShape(WorkMode::Hint, 1, SignForm::Box, c, 2 * std::numbers::pi, {});
    EXPECT_NEAR(radiusOf(onBox.polygon[3]), 2 * (8 + 8 / 6.0 - 3), 1.0);
}

TEST_F(FlowerDiagramTest, StillSignOnTheCanvasTurningSignOnTheBoxOnly) {
    const CanvasUnits& u = m_diagram.units();
    const QPoint signCentre = u.point(40, 135);
    m_diagram.DrawModeSign(WorkMode::ControlWork, 0);
    EXPECT_EQ(shownAt(m_diagram, signCentre), staticSignColours(WorkMode::ControlWork).fill);
    m_diagram.ClearModeSign();
    EXPECT_EQ(shownAt(m_diagram, signCentre), test::kBackgroundGrey);

    m_diagram.TurnModeSign(WorkMode::Credit, 0, 1.8 * std::numbers::pi, {kYellow, kMaroon});
    EXPECT_EQ(m_diagram.picture().pixel(40, 135), kYellow);
    EXPECT_EQ(m_diagram.canvas().pixel(signCentre.x(), signCentre.y()), kWhite);
    // The next frame wipes the last one with the background's centre piece.
    m_diagram.TurnModeSign(WorkMode::Monitoring, 0, 2 * std::numbers::pi, {kAqua, kRed});
    EXPECT_EQ(m_diagram.picture().pixel(40, 135), kAqua);
    m_diagram.refresh();
    EXPECT_EQ(m_diagram.picture().pixel(40, 135), test::kBackgroundGrey);
}

} // namespace
} // namespace znannia
