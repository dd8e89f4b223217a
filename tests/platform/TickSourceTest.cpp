// The manual tick source of the window tests: ticks for the time that passes, and a tick that
// restarts its own source with another interval and another tick (as the title animation does at
// its step 49) goes on at the new interval.
#include "platform/TickSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace znannia {
namespace {

TEST(ManualTickSource, TicksForTheTimeThatPassesAndStops) {
    ManualTickSource source;
    int ticks = 0;
    source.start(100, [&] { ++ticks; });
    EXPECT_EQ(source.advance(250), 2);
    EXPECT_EQ(source.advance(50), 1); // the 50 left over count toward the next tick
    source.stop();
    EXPECT_EQ(source.advance(1000), 0);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(source.active());
}

TEST(ManualTickSource, ATickMayRestartItsSourceWithAnotherTick) {
    ManualTickSource source;
    std::vector<std::string> heard;
    // The first tick's own state must stay alive while it replaces itself.
    auto label = std::make_shared<std::string>("first");
    source.start(100, [&, label] {
        heard.push_back(*label);
        source.start(300, [&] { heard.push_back("second"); });
        heard.push_back(*label + " again");
    });
    label.reset();
    source.advance(100);
    EXPECT_EQ(source.intervalMs(), 300);
    source.advance(299);
    source.advance(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first again", "second"}));
}

} // namespace
} // namespace znannia
