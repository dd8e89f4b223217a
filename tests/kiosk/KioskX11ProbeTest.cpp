// The system's probe against a real X server (Xvfb under the kiosk.x11_probe test): the grabs
// hold while nobody else has them and are reported taken while another client holds them.
#include "platform/kiosk/SystemKiosk.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>

using namespace znannia::kiosk;

TEST(KioskX11Probe, GrabsHoldUntilAnotherClientTakesThem) {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display; the kiosk.x11_probe test runs it under xvfb-run";
    SystemKiosk system;
    const auto free = system.probeX11();
    ASSERT_TRUE(free.has_value());
    EXPECT_EQ(free->keyboard, GrabOutcome::Held);
    EXPECT_EQ(free->pointer, GrabOutcome::Held);
    EXPECT_FALSE(free->serverVt.has_value()); // Xvfb has no console
    EXPECT_FALSE(free->monitors.empty());

    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window root = DefaultRootWindow(other);
    ASSERT_EQ(XGrabKeyboard(other, root, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    ASSERT_EQ(XGrabPointer(other, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime),
              GrabSuccess);
    XSync(other, False);
    const auto taken = system.probeX11();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->keyboard, GrabOutcome::TakenByAnother);
    EXPECT_EQ(taken->pointer, GrabOutcome::TakenByAnother);
    const std::vector<KioskFinding> findings = inspectKiosk(gatherKioskFacts(system));
    EXPECT_TRUE(anyOpen(findings));
    XCloseDisplay(other); // lets go of both grabs

    const auto again = system.probeX11();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->keyboard, GrabOutcome::Held);
}
