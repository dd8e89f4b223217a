/*
 * Checks that activating a keyboard layout by its eight-digit identifier records the request,
 * whether or not a switch follows. The first test passes in a backend that logs the names it is
 * asked for, and compares that log with the results of activate(). The others cover a missing
 * backend and the identifier table itself.
 */
#include "platform/gui/KeyboardLayouts.h"

#include "GuiTestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace znannia;

namespace {

// A system with the layouts "us" and "ua" configured.
class RecordingBackend final : public KeyboardLayoutBackend {
  public:
    explicit RecordingBackend(std::vector<std::string>* calls) : m_calls(calls) {}
    bool selectLayout(std::string_view xkbLayout) override {
        m_calls->emplace_back(xkbLayout);
        return xkbLayout == "us" || xkbLayout == "ua";
    }

  private:
    // Owned by the test: the backend itself is handed over to KeyboardLayouts, so the log has to
    // live outside it and outlast it.
    std::vector<std::string>* m_calls;
};

} // namespace

TEST(KeyboardLayouts, RemembersEveryRequestAndSwitchesWhereTheSystemCan) {
    std::vector<std::string> calls;
    KeyboardLayouts layouts(std::make_unique<RecordingBackend>(&calls));
    EXPECT_EQ(layouts.lastRequested(), "");
    EXPECT_TRUE(layouts.activate(KeyboardLayouts::kUkrainian));
    EXPECT_EQ(layouts.lastRequested(), "00000422");
    EXPECT_FALSE(layouts.activate(KeyboardLayouts::kRussian)); // not configured on this system
    EXPECT_EQ(layouts.lastRequested(), "00000419");
    EXPECT_TRUE(layouts.activate("00000409"));
    EXPECT_FALSE(layouts.activate("00000407")); // unknown: remembered, the system is not asked
    EXPECT_EQ(layouts.lastRequested(), "00000407");
    // Four activations leave three entries, because "00000407" has no XKB name. "ru" is logged
    // although the backend refused it.
    EXPECT_EQ(calls, (std::vector<std::string>{"ua", "ru", "us"}));
}

TEST(KeyboardLayouts, WithoutX11NothingSwitchesButTheRequestIsKept) {
    test::guiApp(); // offscreen
    KeyboardLayouts layouts;
    EXPECT_FALSE(layouts.activate(KeyboardLayouts::kEnglish));
    EXPECT_EQ(layouts.lastRequested(), "00000409");
    KeyboardLayouts none(nullptr);
    EXPECT_FALSE(none.activate(KeyboardLayouts::kUkrainian));
    EXPECT_EQ(none.lastRequested(), "00000422");
}

TEST(KeyboardLayouts, IdentifiersMapToXkbLayouts) {
    EXPECT_EQ(KeyboardLayouts::xkbLayoutFor("00000422"), "ua");
    EXPECT_EQ(KeyboardLayouts::xkbLayoutFor("00000409"), "us");
    EXPECT_EQ(KeyboardLayouts::xkbLayoutFor("00000419"), "ru");
    // Only the full eight-character form matches; a shortened one is not padded and gives the
    // empty name.
    EXPECT_EQ(KeyboardLayouts::xkbLayoutFor("422"), "");
}
