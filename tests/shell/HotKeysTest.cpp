// The hot keys' own arithmetic: the tints' steps and wraps, and the colour a key picks — never
// the one shown, never the plain background's own (the keys themselves are pressed in the real
// window by tests/runwin/HotKeysTest.cpp).
#include "shell/HotKeys.h"
#include "config/DecorSettings.h"

#include <gtest/gtest.h>

#include <set>

namespace znannia {
namespace {

TEST(HotKeyArithmetic, TintsStepBy25AndWrap) {
    struct Row {
        int tint, clock, diagram;
    };
    const Row rows[] = {{0, 25, 25}, {75, 100, 100}, {100, 125, 0}, {225, 250, 0}, {250, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(nextClockTint(r.tint), r.clock) << r.tint;
        EXPECT_EQ(nextDiagramTint(r.tint), r.diagram) << r.tint;
    }
}

TEST(HotKeyArithmetic, APickedColourIsNeverTheShownOneNorTheBackgroundsOwn) {
    Random random;
    random.pin(3);
    for (int current = 0; current <= kLastTextColourCode; ++current) {
        std::set<int> picked, onPlain;
        for (int i = 0; i < 400; ++i) {
            picked.insert(otherColourCode(random, current));
            onPlain.insert(otherColourCode(random, current, kPlainAnswerBackground));
        }
        EXPECT_EQ(picked.size(), 7u) << current; // every other code comes up
        EXPECT_EQ(picked.count(current), 0u) << current;
        EXPECT_EQ(onPlain.count(current), 0u) << current;
        for (int code : onPlain)
            EXPECT_NE(textColourOfCode(code), kPlainAnswerBackground) << current << " " << code;
    }
    // A code outside the palette (a hand-edited file): any of the eight.
    std::set<int> any;
    for (int i = 0; i < 400; ++i)
        any.insert(otherColourCode(random, 12));
    EXPECT_EQ(any.size(), 8u);
}

} // namespace
} // namespace znannia
