// The answer-area picture: the common text size of DrawWindows, the remembered rectangles, the
// yellow mark over a saved picture and its exact removal, verdict tints AND-ed onto the window,
// and the sequence position numbers.
#include "RunUiTestSupport.h"

#include "run/ui/AnswerWindows.h"
#include "run/ui/RunColours.h"

#include <gtest/gtest.h>

using namespace znannia;
using namespace znannia::testsupport;

namespace {

class AnswerWindowsTest : public ::testing::Test {
  protected:
    AnswerWindowsTest()
        : m_geometry(geometryAt(1.0, 1.0)), m_look(m_geometry), m_windows(m_canvas, m_typeset) {
        test::guiApp();
        m_windows.setGeometry(m_geometry);
        m_windows.setLook(m_look.look);
    }

    void draw(const TaskRecord& task) {
        m_windows.clear();
        m_windows.layOut(task);
        EXPECT_TRUE(m_windows.DrawWindows(task.options, answerWindowCount(task), {}).empty());
    }

    QPoint centre(int i) const { return m_windows.windowRect(i).center(); }
    Rgb at(QPoint p) const { return m_canvas.pixel(p.x(), p.y()); }

    AnswerGeometry m_geometry;
    WhiteLook m_look;
    Image24 m_canvas;
    TypesetState m_typeset;
    AnswerWindows m_windows;
};

} // namespace

TEST_F(AnswerWindowsTest, CommonSizeIsTheSmallestMeasuredSize) {
    TaskRecord task = choiceTask(TaskFormat::SingleChoice, 3, {1});
    task.options[2] = cp("Довгий варіант відповіді, що займає кілька рядків у своєму вікні");
    draw(task);
    // Each text alone, measured in its window.
    SlotBackdrop none;
    int smallest = 1000, largest = 0;
    for (int i = 1; i <= 3; ++i) {
        TaskTextRequest r;
        r.text = task.options[static_cast<std::size_t>(i)];
        r.width = m_windows.layout().width;
        r.height = m_windows.layout().height;
        r.draw = false;
        const int u = RenderTaskText(m_typeset, none, r).unit;
        smallest = std::min(smallest, u);
        largest = std::max(largest, u);
    }
    EXPECT_LT(smallest, largest);
    EXPECT_EQ(m_windows.commonUnit(), smallest);
    // The short texts are drawn at the long one's size: their ink is no taller than its unit allows.
    const QRect one = m_windows.windowRect(1);
    int inkRows = 0; // rows holding text ink (the outline is in the frame colour)
    for (int y = one.top() + 1; y < one.bottom(); ++y) {
        bool ink = false;
        for (int x = one.left() + 1; x < one.right(); ++x)
            ink = ink || (isInk(m_canvas.pixel(x, y)) && m_canvas.pixel(x, y) != m_look.look.frameColour);
        inkRows += ink ? 1 : 0;
    }
    EXPECT_GT(inkRows, 0);
    EXPECT_LE(inkRows, 2 * smallest);
}

TEST_F(AnswerWindowsTest, RectanglesAreRememberedForHitTesting) {
    draw(choiceTask(TaskFormat::SingleChoice, 7, {1}));
    EXPECT_EQ(m_windows.windowCount(), 7);
    EXPECT_EQ(m_windows.windowRect(7), QRect(30, 463, 315, 75));
    EXPECT_EQ(m_windows.windowAt(QPoint(30, 463)), 7);
    EXPECT_EQ(m_windows.windowAt(QPoint(344, 25)), 1);
    EXPECT_EQ(m_windows.windowAt(QPoint(29, 30)), 0); // left of the windows
    // Seven windows overlap by two rows; a click there takes the window drawn over the other.
    EXPECT_EQ(m_windows.windowAt(QPoint(100, 97)), 1);
    EXPECT_EQ(m_windows.windowAt(QPoint(100, 99)), 2);
    EXPECT_EQ(m_windows.windowRect(8), QRect());
    draw(choiceTask(TaskFormat::SingleChoice, 4, {1}));
    EXPECT_EQ(m_windows.windowAt(QPoint(100, 155)), 0); // between windows 1 and 2
}

TEST_F(AnswerWindowsTest, MarkTintsYellowAndUnmarkRestoresExactly) {
    draw(choiceTask(TaskFormat::MultipleChoice, 4, {1}));
    const Image24 before = m_canvas.copy(m_canvas.rect());
    m_windows.setMarked(2, true);
    EXPECT_TRUE(m_windows.marked(2));
    EXPECT_EQ(at(centre(2)), kMarkedWindowColour);
    EXPECT_EQ(at(centre(1)), kWhite);
    // The outline takes the frame colour AND-ed onto white; the corners outside it stay white.
    const QRect r = m_windows.windowRect(2);
    EXPECT_EQ(at(QPoint(r.center().x(), r.top())), Rgb(96, 96, 96));
    EXPECT_EQ(at(r.topLeft()), kWhite);
    m_windows.setMarked(2, false);
    EXPECT_TRUE(samePixels(m_canvas, before));
    EXPECT_FALSE(m_windows.marked(2));
}

TEST_F(AnswerWindowsTest, VerdictTintsShowTheirColoursOnAMarkedOrPlainWindow) {
    draw(choiceTask(TaskFormat::MultipleChoice, 4, {1}));
    m_windows.setMarked(1, true);
    m_windows.setMarked(3, true);
    m_windows.tint(1, kRightWindowColour);
    m_windows.tint(3, kWrongPickColour);
    m_windows.tint(4, kShownWindowColour);
    EXPECT_EQ(at(centre(1)), kRightWindowColour); // the yellow mark is gone, not mixed in
    EXPECT_EQ(at(centre(3)), kWrongPickColour);
    EXPECT_EQ(at(centre(4)), kShownWindowColour);
    EXPECT_EQ(at(centre(2)), kWhite);
    // Dark text stays dark under a tint.
    EXPECT_GT(inkCount(m_canvas, m_windows.windowRect(1)), 0);
}

TEST_F(AnswerWindowsTest, TintIsAndedOntoAColouredBackground) {
    Image24 answer(m_geometry.area.width(), 500, Rgb(200, 220, 240));
    AnswerLook look = m_look.look;
    look.answerBackground = &answer;
    m_windows.setLook(look);
    draw(choiceTask(TaskFormat::SingleChoice, 2, {1}));
    m_windows.setMarked(1, true);
    EXPECT_EQ(at(centre(1)), Rgb(200, 220, 0));
    m_windows.tint(2, kWrongPlaceColour); // 255,128,80
    EXPECT_EQ(at(centre(2)), Rgb(200 & 255, 220 & 128, 240 & 80));
}

TEST_F(AnswerWindowsTest, AWindowsPictureStaysInsideItsRoundedFrame) {
    // The answers on a plain colour over a patterned area: the corners outside a window's frame
    // keep the area's pattern, the frame is the edge of the colour.
    Image24 area(m_geometry.area.width(), m_geometry.area.height(), Rgb(90, 90, 90));
    Image24 plain(m_geometry.area.width(), m_geometry.area.height(), Rgb(255, 255, 128));
    AnswerLook look = m_look.look;
    look.areaPiece = &area;
    look.answerBackground = &plain;
    m_windows.setLook(look);
    draw(choiceTask(TaskFormat::SingleChoice, 3, {1}));
    for (int i = 1; i <= 3; ++i) {
        const QRect r = m_windows.windowRect(i);
        for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            EXPECT_EQ(at(corner), Rgb(90, 90, 90)) << "window " << i;
        EXPECT_EQ(at(QPoint(r.center().x(), r.top() + 3)), Rgb(255, 255, 128)) << "window " << i;
    }
}

TEST_F(AnswerWindowsTest, SequenceNumbersStandLeftOfTheWindowsInTeal) {
    TaskRecord task = choiceTask(TaskFormat::Sequence, 4, {});
    draw(task);
    m_windows.drawSequenceNumbers(4);
    for (int i = 1; i <= 4; ++i) {
        const QRect row = m_windows.windowRect(i);
        EXPECT_TRUE(anyPixel(m_canvas, QRect(0, row.top(), row.left(), row.height()), kSequenceNumberColour))
            << i;
    }
    // No number beside the fifth row.
    const QRect fifth = LayoutWindows(4, m_geometry).window(5);
    EXPECT_FALSE(
        anyPixel(m_canvas, QRect(0, fifth.top(), fifth.left(), 545 - fifth.top()), kSequenceNumberColour));
}

TEST_F(AnswerWindowsTest, SeeThroughWindowsShowTheWindowBackgroundUnderThem) {
    Image24 window(800, 600, Rgb(10, 200, 30));
    AnswerLook look = m_look.look;
    look.answerBackground = nullptr;
    look.windowBackground = &window;
    m_windows.setLook(look);
    draw(choiceTask(TaskFormat::SingleChoice, 2, {1}));
    EXPECT_EQ(at(centre(2)), Rgb(10, 200, 30));
}
