// The blocking frame loop of the fades: paced by the clock, so a frame that costs more than its
// share of the time leaves out the frames whose time has passed instead of stretching the fade.
#include "platform/gui/PacedFrames.h"
#include "platform_gui/GuiTestApp.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace znannia {
namespace {

TEST(PacedFrames, SlowFramesAreLeftOutAndTheLastIsAlwaysDrawn) {
    test::guiApp();
    std::vector<int> drawn;
    QElapsedTimer clock;
    clock.start();
    // 50 frames over 200 ms, each costing 20 ms: drawn one by one that would take a second.
    runPacedFrames(
        50, 200,
        [&](int i) {
            drawn.push_back(i);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        },
        {});
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), 50);
    EXPECT_LT(drawn.size(), 25u);
    for (std::size_t k = 1; k < drawn.size(); ++k)
        EXPECT_GT(drawn[k], drawn[k - 1]);
    EXPECT_LT(clock.elapsed(), 600);
}

TEST(PacedFrames, FastFramesAreAllDrawnInTheirTime) {
    test::guiApp();
    for (const int durationMs : {0, 100}) {
        std::vector<int> drawn;
        QElapsedTimer clock;
        clock.start();
        runPacedFrames(20, durationMs, [&](int i) { drawn.push_back(i); }, {});
        ASSERT_EQ(drawn.size(), 20u) << durationMs;
        for (int k = 0; k < 20; ++k)
            EXPECT_EQ(drawn[std::size_t(k)], k + 1);
        EXPECT_GE(clock.elapsed(), durationMs * 95 / 100);
    }
}

TEST(PacedFrames, StopEndsTheLoopAfterTheFrame) {
    test::guiApp();
    int drawn = 0;
    runPacedFrames(20, 0, [&](int) { ++drawn; }, [&] { return drawn == 5; });
    EXPECT_EQ(drawn, 5);
}

} // namespace
} // namespace znannia
