// The stacked answer windows: the table of tops, heights and steps by window count at several
// scales, and the exceptions of Completion, Restoration and Matching.
#include "RunUiTestSupport.h"

#include "run/ui/WindowLayout.h"

#include <gtest/gtest.h>

using namespace znannia;
using namespace znannia::testsupport;

TEST(WindowLayout, TableByWindowCountOnTheDesignBase) {
    struct Row {
        int n, top, height, step;
    };
    // The columns are count, top, height and step. From five windows on, the step is two pixels
    // less than the height (103 against 101), so neighbouring windows overlap slightly.
    const Row rows[] = {
        {1, 95, 250, 230}, {2, 65, 170, 230}, {3, 30, 140, 175}, {4, 30, 120, 130},
        {5, 30, 103, 101}, {6, 25, 87, 85},   {7, 25, 75, 73},
    };
    const AnswerGeometry g = geometryAt(1.0, 1.0);
    for (const Row& r : rows) {
        const WindowLayout l = LayoutWindows(r.n, g);
        EXPECT_EQ(l.left, 30) << r.n;
        // The area is 385 wide: 30 stay free at the left and 40 at the right, which leaves 315.
        EXPECT_EQ(l.width, 385 - 30 - 40) << r.n;
        EXPECT_EQ(l.top, r.top) << r.n;
        EXPECT_EQ(l.height, r.height) << r.n;
        EXPECT_EQ(l.step, r.step) << r.n;
    }
    // Seven windows fit: the seventh starts at 25 + 6 x 73 and ends inside the 545-high area.
    const WindowLayout seven = LayoutWindows(7, g);
    EXPECT_EQ(seven.window(7).top(), 463);
    // 463 + 75 = 538, so 7 pixels remain.
    EXPECT_LE(seven.window(7).top() + seven.height, 545);
}

TEST(WindowLayout, ScaledValuesAreRoundedWhereTheyAreFormed) {
    struct Case {
        double sx, sy;
        int n;
        WindowLayout expected;
    };
    // Expected values run left, width, top, height, step. Each margin is rounded before
    // subtracting: at 1.28 the width is 493 - 38 - 51 = 404, whereas scaling 315 in one go would
    // give 403.
    const Case cases[] = {
        {1.28, 1.28, 7, {38, 493 - 38 - 51, 32, 96, 93}},          // 1024 x 768
        {2.4, 1.8, 4, {72, 924 - 72 - 96, 54, 216, 234}},          // 1920 x 1080
        {1.6, 1024.0 / 600, 5, {48, 616 - 48 - 64, 51, 176, 172}}, // 1280 x 1024
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayoutWindows(c.n, geometryAt(c.sx, c.sy)), c.expected) << c.sx << " " << c.n;
}

// The table covers 1 to 7; for a count on either side the caller's third argument comes back
// unchanged.
TEST(WindowLayout, OtherCountsLeaveTheLayoutAsItWas) {
    const AnswerGeometry g = geometryAt(1.0, 1.0);
    const WindowLayout three = LayoutWindows(3, g);
    EXPECT_EQ(LayoutWindows(0, g, three), three);
    EXPECT_EQ(LayoutWindows(8, g, three), three);
    EXPECT_EQ(LayoutWindows(-1, g, three), three);
}

TEST(WindowLayout, FormatExceptions) {
    const AnswerGeometry g = geometryAt(1.0, 1.0);
    TaskRecord completion;
    completion.format = TaskFormat::Completion;
    completion.itemCount = 3;
    // The first option's length picks the height: 249 characters still get 330, and 250 switch to
    // 500.
    completion.options[1] = std::string(249, 'a');
    WindowLayout l = LayoutTaskWindows(completion, g);
    EXPECT_EQ(l.top, 35);
    EXPECT_EQ(l.height, 330);
    EXPECT_EQ(l.left, 30);
    completion.options[1] = std::string(250, 'a');
    EXPECT_EQ(LayoutTaskWindows(completion, g).height, 500);
    EXPECT_EQ(LayoutTaskWindows(completion, geometryAt(2.4, 1.8)).height, 900);

    TaskRecord restoration;
    restoration.format = TaskFormat::Restoration;
    // Nine is outside the table, yet the format gets its own layout, independent of the count.
    restoration.itemCount = 9;
    const WindowLayout atDesign = LayoutTaskWindows(restoration, g);
    EXPECT_EQ(atDesign.width, 385);
    EXPECT_EQ(atDesign.left, 0);
    EXPECT_EQ(atDesign.top, 25);
    EXPECT_EQ(atDesign.height, 310);
    const WindowLayout wide = LayoutTaskWindows(restoration, geometryAt(2.4, 1.8));
    EXPECT_EQ(wide.width, 693); // 385 x 1.8
    EXPECT_EQ(wide.height, 558);
    EXPECT_EQ(wide.top, 45);
    // The width grows by the smaller factor but the area by 2.4, so the spare 231 pixels are
    // halved, in whole numbers, to 115.
    EXPECT_EQ(wide.left, (924 - 693) / 2);

    TaskRecord matching;
    matching.format = TaskFormat::Matching;
    matching.itemCount = 5; // four left items
    EXPECT_EQ(LayoutTaskWindows(matching, g), LayoutWindows(4, g));
    EXPECT_EQ(answerWindowCount(matching), 4);
    // Its itemCount of 3 has no influence here.
    EXPECT_EQ(answerWindowCount(completion), 1);
}
