// The blocking frame loop of the fades: paced by the clock, so a frame that costs more than its
// share of the time leaves out the frames whose time has passed instead of stretching the fade.
#include "platform/gui/PacedFrames.h"
#include "platform_gui/GuiTestApp.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace znannia {
namespace {

/// A clock of the test's own: each frame costs `frameCostMs`, each wait lasts what it asks.
struct FakeClock {
    explicit FakeClock(int frameCostMs) : costMs(frameCostMs) {}
    FrameClock clock() {
        return {[this] { return nowMs; }, [this](int ms) { nowMs += std::max(0, ms); }};
    }
    std::function<void(int)> drawing(std::vector<int>& drawn) {
        return [this, &drawn](int i) {
            drawn.push_back(i);
            nowMs += costMs;
        };
    }
    int costMs;
    long long nowMs = 0;
};

TEST(PacedFrames, SlowFramesAreLeftOutAndTheLastIsAlwaysDrawn) {
    // 50 frames over 200 ms, each costing 20 ms: drawn one by one that would take a second.
    FakeClock time(20);
    std::vector<int> drawn;
    runPacedFrames(50, 200, time.drawing(drawn), {}, time.clock());
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), 50);
    EXPECT_LT(drawn.size(), 25u);
    for (std::size_t k = 1; k < drawn.size(); ++k)
        EXPECT_GT(drawn[k], drawn[k - 1]);
    EXPECT_LE(time.nowMs, 200 + 20);
}

TEST(PacedFrames, FastFramesAreAllDrawnInTheirTime) {
    for (const int durationMs : {0, 100}) {
        FakeClock time(1);
        std::vector<int> drawn;
        runPacedFrames(20, durationMs, time.drawing(drawn), {}, time.clock());
        ASSERT_EQ(drawn.size(), 20u) << durationMs;
        for (int k = 0; k < 20; ++k)
            EXPECT_EQ(drawn[std::size_t(k)], k + 1);
        EXPECT_GE(time.nowMs, durationMs); // a fast machine does not run ahead
    }
}

TEST(PacedFrames, TheWindowsClockPacesTheLoop) {
    test::guiApp();
    QElapsedTimer clock;
    clock.start();
    int drawn = 0;
    runPacedFrames(10, 50, [&](int) { ++drawn; }, {});
    EXPECT_GE(drawn, 1); // the last frame at least, whatever the load
    EXPECT_LE(drawn, 10);
    EXPECT_GE(clock.elapsed(), 50 * 95 / 100);
}

TEST(PacedFrames, StopEndsTheLoopAfterTheFrame) {
    test::guiApp();
    int drawn = 0;
    runPacedFrames(
        20, 0, [&](int) { ++drawn; }, [&] { return drawn == 5; });
    EXPECT_EQ(drawn, 5);
}

} // namespace
} // namespace znannia
