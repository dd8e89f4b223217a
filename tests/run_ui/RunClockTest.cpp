// The run clock: the minutes left on the face and their highlight, the face rebuilt at each full
// minute, the second hand's tint and the countdown of the last two minutes.
#include "platform_gui/GuiTestApp.h"
#include "platform_gui/PixelChecks.h"

#include "run/ui/RunClock.h"

#include <gtest/gtest.h>

#include <climits>

namespace znannia {
namespace {

constexpr Rgb kPlain{200, 200, 200};
constexpr Rgb kMinutesGrey{32, 32, 32};

using test::countPixels;

class RunClockTest : public testing::Test {
  protected:
    void SetUp() override {
        test::guiApp();
        m_clock.setLayout(QSize(100, 100), {});
        m_clock.setBackground(Image24(100, 100, kPlain));
    }
    int centreCount(Rgb colour) const {
        return countPixels(m_clock.picture(), QRect(35, 35, 30, 30), colour);
    }
    int countdownCount(Rgb colour) const {
        return countPixels(m_clock.picture(), QRect(20, 40, 22, 20), colour);
    }
    RunClock m_clock;
};

TEST_F(RunClockTest, MinutesLeftAndTheirHighlight) {
    m_clock.setTimeLimit(30);
    m_clock.DrawClock(0, true);
    EXPECT_EQ(m_clock.minutesLeft(0), 30);
    EXPECT_GT(centreCount(kMinutesGrey), 0);
    EXPECT_EQ(centreCount(clockHighlightColour(0)), 0);

    m_clock.setTimeLimit(1);
    m_clock.DrawClock(0, true); // "1": bold, in the highlight colour
    EXPECT_EQ(centreCount(kMinutesGrey), 0);
    EXPECT_GT(centreCount(clockHighlightColour(0)), 0);
    m_clock.DrawClock(60, true); // "0"
    EXPECT_EQ(m_clock.minutesLeft(60), 0);
    EXPECT_GT(centreCount(clockHighlightColour(0)), 0);
}

TEST_F(RunClockTest, AHandEditedLimitBeyondTheIntRangeShowsNoCountdown) {
    // A config.ini may hold any number of minutes: the seconds left must not wrap into a countdown.
    m_clock.setTimeLimit(INT_MAX);
    m_clock.DrawClock(30, true);
    EXPECT_EQ(m_clock.minutesLeft(30), INT_MAX);
    EXPECT_EQ(countdownCount(kMaroon), 0);
    EXPECT_EQ(countdownCount(kYellow), 0);
    m_clock.setTimeLimit(INT_MIN);
    m_clock.DrawClock(61, true);
    EXPECT_EQ(m_clock.minutesLeft(61), static_cast<long long>(INT_MIN) - 1);
    EXPECT_EQ(countdownCount(kMaroon), 0);
    EXPECT_EQ(countdownCount(kYellow), 0);
}

TEST_F(RunClockTest, FaceIsKeptWithinTheMinuteAndRebuiltAtItsEnd) {
    m_clock.setTimeLimit(3);
    m_clock.DrawClock(0, false); // "3"
    m_clock.DrawClock(59, false);
    const int three = centreCount(kMinutesGrey);
    m_clock.DrawClock(60, false); // "2"
    EXPECT_NE(centreCount(kMinutesGrey), three);
    // A changed tint rebuilds the face at once.
    m_clock.setLook({100, false});
    m_clock.DrawClock(61, false);
    EXPECT_GT(countPixels(m_clock.picture(), m_clock.picture().rect(), clockHandColour(100)), 10);
}

TEST_F(RunClockTest, CountdownInTheLastTwoMinutes) {
    m_clock.setTimeLimit(1); // T = 1: from the first tick
    m_clock.DrawClock(1, true);
    EXPECT_GT(countdownCount(kYellow), 0);
    m_clock.DrawClock(2, false);
    EXPECT_EQ(countdownCount(kYellow), 0);
    m_clock.setLook({0, true}); // the framed look: maroon without the yellow copy
    m_clock.DrawClock(3, true);
    EXPECT_GT(countdownCount(kMaroon), 0);
    EXPECT_EQ(countdownCount(kYellow), 0);
    m_clock.DrawClock(61, true); // past the limit: nothing to count
    EXPECT_EQ(countdownCount(kMaroon), 0);

    m_clock.setTimeLimit(30);
    m_clock.DrawClock(60, true); // 29 minutes left
    EXPECT_EQ(countdownCount(kMaroon), 0);
    m_clock.DrawClock(1740, true); // T - 29 = 1
    EXPECT_GT(countdownCount(kMaroon), 0);
}

} // namespace
} // namespace znannia
