// The restoration task's symbol keyboard (its keys' places by palette and scale, the special keys,
// which key a typed symbol is) and the pointer's pictures and walk.
#include "run/ui/SymbolKeyboard.h"
#include "run/ui/RestorationPointer.h"

#include "RunUiTestSupport.h"

#include <gtest/gtest.h>

using namespace znannia;
using namespace znannia::testsupport;

namespace {

std::string palette(const char* rows) {
    std::string p = rows;
    p.resize(18, '_');
    return p;
}

} // namespace

TEST(SymbolKeyboard, KeysByPaletteAndScale) {
    struct Case {
        const char* palette;
        bool special;
        double sx, sy;
        QRect panel;
        std::size_t keys;
        QRect first, last; // the last palette key
    };
    // clang-format off
    const Case cases[] = {
        // (w + 0.6) x 45 wide, centred; 60 + 310 below the area's top; keys 15 and 11 in.
        {"1234",                false, 1, 1,     {89, 370, 207, 62},  4, {104, 381, 40, 40}, {239, 381, 40, 40}},
        // With the special keys: w x 45 + 100 wide and three rows tall.
        {"1234",                true,  1, 1,     {52, 370, 280, 152}, 6, {67, 381, 40, 40},  {202, 381, 40, 40}},
        // The widest row counts; an empty position is no key; the third row makes three rows.
        {"a_____" "____b_" "c", false, 1, 1,     {66, 370, 252, 152}, 3, {81, 381, 40, 40},  {81, 471, 40, 40}},
        // At 1920 x 1080: min scale 1.8, the area 924 wide.
        {"12",                  false, 2.4, 1.8, {356, 666, 211, 112}, 2, {383, 686, 72, 72}, {464, 686, 72, 72}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.palette);
        const AnswerGeometry g = geometryAt(c.sx, c.sy);
        const SymbolKeyboardLayout k = layOutSymbolKeyboard(palette(c.palette), c.special, g, g.sm(310));
        EXPECT_EQ(k.panel, c.panel);
        ASSERT_EQ(k.keys.size(), c.keys);
        EXPECT_EQ(k.keys.front().rect, c.first);
        const std::size_t palettes = c.special ? c.keys - 2 : c.keys;
        EXPECT_EQ(k.keys[palettes - 1].rect, c.last);
        for (const SymbolKey& key : k.keys)
            EXPECT_TRUE(k.panel.contains(key.rect)) << key.rect.x();
        for (std::size_t i = 0; i + 1 < k.keys.size(); ++i)
            for (std::size_t j = i + 1; j < k.keys.size(); ++j)
                EXPECT_FALSE(k.keys[i].rect.intersects(k.keys[j].rect)) << i << " " << j;
    }
}

TEST(SymbolKeyboard, SpecialKeysAndTheKeyOfATypedSymbol) {
    const AnswerGeometry g = geometryAt(1, 1);
    const SymbolKeyboardLayout k = layOutSymbolKeyboard(palette("ab\xBB"), true, g, 310);
    ASSERT_EQ(k.keys.size(), 5u);
    const SymbolKey& space = k.keys[3];
    const SymbolKey& erase = k.keys[4];
    EXPECT_EQ(space.kind, SymbolKeyKind::Space);
    EXPECT_EQ(erase.kind, SymbolKeyKind::Erase);
    // At the right end, 60 wide: the space key 10 to 45 below the top, the erase key 90 to 125.
    EXPECT_EQ(space.rect, QRect(k.panel.right() + 1 - 80, 380, 60, 35));
    EXPECT_EQ(erase.rect, QRect(k.panel.right() + 1 - 80, 460, 60, 35));
    EXPECT_EQ(k.keyFor('b'), 2);
    EXPECT_EQ(k.keyFor(' '), 4);
    EXPECT_EQ(k.keyFor(kBackspaceCode), 5);
    EXPECT_EQ(k.keyFor('q'), 0);
    EXPECT_EQ(k.keyAt(erase.rect.center()), 5);
    EXPECT_EQ(k.keyAt(QPoint(0, 0)), 0);
    // Without an erase key backspace finds a palette key holding the erase symbol.
    EXPECT_EQ(layOutSymbolKeyboard(palette("ab\xBB"), false, g, 310).keyFor(kBackspaceCode), 3);
}

TEST(SymbolKeyboard, APressedKeyShowsDarkerAndDrawingItAgainRestoresIt) {
    test::guiApp();
    const AnswerGeometry g = geometryAt(1, 1);
    const SymbolKeyboardLayout k = layOutSymbolKeyboard(palette("ab"), false, g, 310);
    Image24 canvas(g.area.size(), Rgb(230, 230, 200));
    SymbolKeyboardLook look;
    look.framedPanel = true;
    DrawSymbolKeyboard(canvas, k, look, 1.0);
    const Image24 plain = canvas;
    DrawSymbolKey(canvas, k, look, 1.0, 1, true);
    EXPECT_FALSE(samePixels(canvas, plain));
    EXPECT_TRUE(samePixels(canvas.copy(k.keys[1].rect), plain.copy(k.keys[1].rect)));
    DrawSymbolKey(canvas, k, look, 1.0, 1, false);
    EXPECT_TRUE(samePixels(canvas, plain));
}

TEST(RestorationPointer, WalksInStepsOfItsSpeedAndRestsOnTheTarget) {
    struct Case {
        int slowness;
        double scale;
        int from;
        std::vector<int> xs; // after each tick, from the target
    };
    const Case cases[] = {
        {0, 1, -100, {0}},
        {1, 1, -25, {-22, -19, -16, -13, -10, 0}},
        {2, 1, -14, {-13, -12, -11, -10, 0}},
        {1, 1.8, -45, {-40, -35, -30, -25, -20, -15, -10, 0}}, // 3 x 1.8 -> 5 pixels a tick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slowness);
        PointerMotion m;
        m.at = QPoint(100 + c.from, 50);
        m.moveTo(QPoint(100, 80));
        EXPECT_EQ(m.at.y(), 80) << "it walks along the target's row";
        std::vector<int> xs;
        bool arrived = false;
        while (!arrived) {
            arrived = m.tick(c.slowness, c.scale);
            xs.push_back(m.at.x() - 100);
        }
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(m.frame, kPointerRestFrame);
    }
    // A target to the left is where the pointer starts.
    PointerMotion m;
    m.at = QPoint(300, 10);
    m.moveTo(QPoint(40, 57));
    EXPECT_EQ(m.at, QPoint(40, 57));
    EXPECT_EQ(pointerPace(3).intervalMs, kSlowPointerTickMs);
    EXPECT_EQ(pointerPace(1).intervalMs, kPointerTickMs);
}

TEST(RestorationPointer, EachModeHasItsPictureAndTheAnimatedOnesChange) {
    test::guiApp();
    const double s = 1.8;
    const QSize size = pointerSize(s);
    EXPECT_EQ(size, QSize(43, 72));
    const WorkMode modes[] = {WorkMode::Hint, WorkMode::Training, WorkMode::ControlWork, WorkMode::Credit};
    std::vector<Image24> pictures;
    for (WorkMode mode : modes) {
        const Image24 p = restorationPointerPicture(mode, 0, 0, s);
        ASSERT_EQ(p.size(), size);
        EXPECT_TRUE(p.transparent());
        EXPECT_GT(inkCount(p, p.rect()), 50) << static_cast<int>(mode);
        for (const Image24& other : pictures)
            EXPECT_FALSE(samePixels(p, other)) << static_cast<int>(mode);
        pictures.push_back(p);
    }
    // The cog turns, the crown's halves swap after ten frames, the ring's mark shows from frame 11.
    EXPECT_FALSE(samePixels(restorationPointerPicture(WorkMode::Training, 0, 0.1, s), pictures[1]));
    EXPECT_FALSE(samePixels(restorationPointerPicture(WorkMode::Credit, 10, 0, s), pictures[3]));
    EXPECT_TRUE(samePixels(restorationPointerPicture(WorkMode::Credit, 9, 0, s), pictures[3]));
    EXPECT_FALSE(samePixels(restorationPointerPicture(WorkMode::ControlWork, 11, 0, s), pictures[2]));
    EXPECT_TRUE(samePixels(restorationPointerPicture(WorkMode::Monitoring, 0, 0, s), pictures[2]));
    EXPECT_EQ(pointerLookKey(WorkMode::Credit, 9, 0), pointerLookKey(WorkMode::Credit, 0, 0));
    EXPECT_NE(pointerLookKey(WorkMode::ControlWork, 11, 0), pointerLookKey(WorkMode::ControlWork, 10, 0));
}
