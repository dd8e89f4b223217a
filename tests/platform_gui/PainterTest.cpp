/*
 * Draws small scenes through Painter and compares the resulting pixels, covering fills, clipping,
 * picture copying, outlines, hatching and text. Many scenes are written as rows of letters, turned
 * into an Image24, drawn on and turned back into letters, so a failed comparison shows both
 * pictures in readable form. Where curves, hatching or glyphs leave the exact pixels open, the
 * tests check bounds, counts or chosen pixels instead. A Painter writes straight into the image it
 * was opened on, so several tests read the image while their painter is still alive and go on
 * drawing afterwards.
 */
#include "platform/gui/Painter.h"

#include "GuiTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace znannia;

namespace {

constexpr Rgb kInk{64, 64, 128};
constexpr Rgb kPaint{255, 255, 128};

// A picture drawn from rows of characters: '.' white, '#' ink, 'o' paint, 'r' red, 'b' blue.
Image24 picture(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and no later row may be
    // shorter than it.
    Image24 image(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const char c = rows[std::size_t(y)][std::size_t(x)];
            // Any letter outside the four listed becomes white, so a mistyped one silently turns
            // into background.
            image.setPixel(x, y,
                           c == '#'   ? kInk
                           : c == 'o' ? kPaint
                           : c == 'r' ? kRed
                           : c == 'b' ? kBlue
                                      : kWhite);
        }
    return image;
}

// The reverse of picture(). A colour without a letter of its own becomes '?', so a blended or
// unexpected pixel shows up in a comparison instead of passing as a neighbouring colour.
std::vector<std::string> rowsOf(const Image24& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const Rgb p = image.pixel(x, y);
            row += p == kWhite   ? '.'
                   : p == kInk   ? '#'
                   : p == kPaint ? 'o'
                   : p == kRed   ? 'r'
                   : p == kBlue  ? 'b'
                                 : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

class PainterTest : public ::testing::Test {
  protected:
    void SetUp() override { test::guiApp(); }
};

} // namespace

TEST_F(PainterTest, FloodFillStopsAtTheBorderColourAndDoesNotLeakDiagonally) {
    Image24 image = picture({
        "..#.....",
        ".#.#....",
        "#...#...",
        ".#...#..",
        "..#...#.",
        "...#.#..",
        "....#...",
        "........",
    });
    // The border here is joined only at its corners. The fill has to step between side neighbours
    // alone: from (2,1) a diagonal step would slip past the ink to (1,0) or (3,0), which must stay
    // white.
    Painter(image).floodFill({3, 3}, kInk, kPaint);
    EXPECT_EQ(rowsOf(image), (std::vector<std::string>{
                                 "..#.....",
                                 ".#o#....",
                                 "#ooo#...",
                                 ".#ooo#..",
                                 "..#ooo#.",
                                 "...#o#..",
                                 "....#...",
                                 "........",
                             }));
}

TEST_F(PainterTest, FloodFillWalksAroundObstaclesAndOverOtherColours) {
    Image24 image = picture({
        "########",
        "#..r...#",
        "#.###..#",
        "#.#b#..#",
        "#.###.r#",
        "#......#",
        "########",
    });
    // Only ink stops the fill, so the red pixels at (3,1) and (6,4) are painted over like white
    // ones. The blue pixel at (3,3) keeps its colour because ink surrounds it, not because it is
    // blue.
    Painter(image).floodFill({6, 1}, kInk, kPaint);
    EXPECT_EQ(rowsOf(image), (std::vector<std::string>{
                                 "########",
                                 "#oooooo#",
                                 "#o###oo#",
                                 "#o#b#oo#",
                                 "#o###oo#",
                                 "#oooooo#",
                                 "########",
                             }));
}

TEST_F(PainterTest, FloodFillEdgeCases) {
    const std::vector<std::string> open = {"....", ".##.", "...."};
    { // The seed on the border colour: nothing happens.
        Image24 image = picture(open);
        Painter(image).floodFill({1, 1}, kInk, kPaint);
        EXPECT_EQ(rowsOf(image), open);
    }
    { // Filling with the border colour itself still ends, and stops at the picture's edge.
        Image24 image = picture(open);
        // Each painted pixel at once looks like border, so the fill must still reach the whole
        // ring around the two ink pixels without cutting itself off.
        Painter(image).floodFill({0, 0}, kInk, kInk);
        EXPECT_EQ(rowsOf(image), (std::vector<std::string>{"####", "####", "####"}));
    }
    { // The clip bounds the fill like a border; a seed outside it does nothing.
        Image24 image = picture(open);
        Painter painter(image);
        painter.setClipRect(QRect(0, 0, 2, 3));
        // The clip holds columns 0 and 1, so the seed in column 3 changes nothing. The next seed,
        // at (0,2), climbs the left column round the ink at (1,1) and paints five pixels.
        painter.floodFill({3, 0}, kInk, kPaint);
        painter.floodFill({0, 2}, kInk, kPaint);
        EXPECT_EQ(rowsOf(image), (std::vector<std::string>{"oo..", "o##.", "oo.."}));
        painter.setClipRect(QRect(2, 1, 2, 2)); // a clip away from the picture's corner
        // This clip shares no column with the earlier one, so red can appear only if setClipRect
        // replaces the old clip rather than narrowing it. Three of its four pixels turn red; the
        // fourth, (2,1), is ink.
        painter.floodFill({3, 2}, kInk, kRed);
        EXPECT_EQ(rowsOf(image), (std::vector<std::string>{"oo..", "o##r", "oorr"}));
    }
    { // Seeds outside the picture are ignored.
        Image24 image = picture(open);
        // One seed lies just left of the picture and the other just below it, as the three rows
        // are numbered 0 to 2.
        Painter(image).floodFill({-1, 0}, kInk, kPaint);
        Painter(image).floodFill({0, 3}, kInk, kPaint);
        EXPECT_EQ(rowsOf(image), open);
    }
}

TEST_F(PainterTest, AndImageTintsWhiteAndKeepsDarkPixels) {
    Image24 window(3, 1, kWhite);
    window.setPixel(1, 0, Rgb(8, 8, 8));
    window.setPixel(2, 0, Rgb(0xF0, 0x0F, 0xAA));
    Image24 tint(2, 1, kYellow);
    tint.setPixel(1, 0, Rgb(0x3C, 0xFF, 0x0F));
    // Each channel is combined bit by bit, and the tint's first pixel lands on column 1. For
    // column 2 that gives F0 & 3C = 30, 0F & FF = 0F and AA & 0F = 0A.
    Painter(window).andImage({1, 0}, tint);
    EXPECT_EQ(window.pixel(0, 0), kWhite);       // outside the tint
    EXPECT_EQ(window.pixel(1, 0), Rgb(8, 8, 0)); // dark text stays dark
    EXPECT_EQ(window.pixel(2, 0), Rgb(0x30, 0x0F, 0x0A));
}

TEST_F(PainterTest, AndImageIsClipped) {
    Image24 window(2, 2, kWhite);
    Painter painter(window);
    painter.setClipRect(QRect(0, 0, 1, 2));
    // The black picture would cover all four pixels, but the clip leaves column 0 alone. Black has
    // no letter, hence the '?' in the expected rows and the separate check of its colour.
    painter.andImage({-1, -1}, Image24(3, 3, kBlack));
    EXPECT_EQ(rowsOf(window), (std::vector<std::string>{"?.", "?."}));
    EXPECT_EQ(window.pixel(0, 0), kBlack);
}

TEST_F(PainterTest, TransparentPictureLeavesOutItsBottomLeftColour) {
    Image24 sprite = picture({
        "b#b",
        "#b#",
        "bb#",
    });
    sprite.setTransparent(true); // bottom-left is blue
    Image24 image(5, 4, kRed);
    Painter(image).drawImage(QPoint(1, 1), sprite);
    EXPECT_EQ(rowsOf(image), (std::vector<std::string>{
                                 "rrrrr",
                                 "rr#rr",
                                 "r#r#r",
                                 "rrr#r",
                             }));
    // The same picture unmarked is drawn whole, and drawing at a negative offset is clipped.
    sprite.setTransparent(false);
    // With an offset of (-1,-2) the sprite's last row, "bb#", falls on row 0 and loses its first
    // pixel. The blue that was left out above is now drawn.
    Painter(image).drawImage(QPoint(-1, -2), sprite);
    EXPECT_EQ(rowsOf(image)[0], "b#rrr");
}

TEST_F(PainterTest, EdgeCoverageBlendsOutlinePixels) {
    Image24 sprite(3, 1, kBlue);
    sprite.setPixel(0, 0, kWhite); // key colour, bottom-left
    sprite.setTransparent(true);
    QImage mask(3, 1, QImage::Format_Alpha8);
    mask.setPixel(0, 0, 0);
    // Format_Alpha8 keeps one byte per pixel, so the coverage is written straight into the scan
    // line: none, about half, full.
    reinterpret_cast<uchar*>(mask.scanLine(0))[0] = 0;
    reinterpret_cast<uchar*>(mask.scanLine(0))[1] = 128;
    reinterpret_cast<uchar*>(mask.scanLine(0))[2] = 255;
    ASSERT_TRUE(sprite.setEdgeCoverage(mask));
    Image24 image(3, 1, kRed);
    Painter(image).drawImage(QPoint(0, 0), sprite);
    EXPECT_EQ(image.pixel(0, 0), kRed);
    // A coverage of 128 out of 255 takes 128 parts of blue and leaves 127 parts of the red below.
    EXPECT_EQ(image.pixel(1, 0), Rgb(127, 0, 128));
    EXPECT_EQ(image.pixel(2, 0), kBlue);
    // Opening a painter on the sprite drops the mask.
    { Painter drop(sprite); }
    EXPECT_TRUE(sprite.edgeCoverage().isNull());
}

TEST_F(PainterTest, NearestStretchMapsPixelCentresAndFillsTheWholeBox) {
    const Image24 source = picture({"#b", "ro"});
    Image24 image(7, 5, kWhite);
    // A target pixel takes the source pixel under its centre. The columns map to 0.25, 0.75, 1.25
    // and 1.75, giving 0, 0, 1, 1. The rows map to 0.33, 1.0 and 1.67, giving 0, 1, 1, so the
    // second source row is the one that appears twice.
    Painter(image).drawImage(QRect(1, 1, 4, 3), source, Scaling::Nearest);
    EXPECT_EQ(rowsOf(image), (std::vector<std::string>{
                                 ".......",
                                 ".##bb..",
                                 ".rroo..",
                                 ".rroo..",
                                 ".......",
                             }));
    // Shrinking takes the pixel under each target centre; transparency survives stretching.
    Image24 sprite = picture({"bbbb", "b#bb", "bbbb", "bbb#"});
    sprite.setTransparent(true);
    Image24 small(2, 2, kRed);
    // The centres fall on source columns and rows 1 and 3. Ink is found at (1,1) and (3,3); the
    // other two picks are the blue key, so the red background stays there.
    Painter(small).drawImage(QRect(0, 0, 2, 2), sprite, Scaling::Nearest);
    EXPECT_EQ(rowsOf(small), (std::vector<std::string>{"#r", "r#"}));
}

TEST_F(PainterTest, SmoothStretchCoversExactlyTheBoxAndKeepsFlatColours) {
    const Image24 source(10, 10, kPaint);
    Image24 image(40, 30, kWhite);
    // Without a scaling argument the stretch is smooth. The box covers columns 5 to 27 and rows 4
    // to 20. A flat source must come out with exactly its own colour up to the edge pixels, with
    // nothing mixed in from outside the source.
    Painter(image).drawImage(QRect(5, 4, 23, 17), source);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = x >= 5 && x < 28 && y >= 4 && y < 21;
            ASSERT_EQ(image.pixel(x, y), inside ? kPaint : kWhite) << x << "," << y;
        }
}

TEST_F(PainterTest, SmoothStretchOfATransparentSpriteLeavesTheKeyOut) {
    Image24 sprite(20, 20, kWhite); // key: white
    Painter(sprite).fillRect(QRect(5, 5, 10, 10), kBlue);
    sprite.setTransparent(true);
    Image24 image(40, 40, kRed);
    Painter(image).drawImage(QRect(0, 0, 40, 40), sprite);
    EXPECT_EQ(image.pixel(2, 2), kRed); // key area: background shows
    EXPECT_EQ(image.pixel(38, 20), kRed);
    EXPECT_EQ(image.pixel(20, 20), kBlue); // the solid centre
    // Row 20 crosses both sides of the blue square. Red and blue have no green, so any share of
    // the white key mixed into an edge pixel would show as green above zero.
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(image.pixel(x, 20).g, 0) << x; // no white fringe
}

TEST_F(PainterTest, CopyRectIsOpaqueAndStretches) {
    Image24 source = picture({"b..#", "b..#", "r..o"});
    source.setTransparent(true);
    Image24 image(4, 4, kInk);
    Painter painter(image);
    // The target box comes first, then the source and the part to take from it. This part is ".#"
    // over ".o", copied at its own size, and its white pixels replace the ink below.
    painter.copyRect(QRect(0, 0, 2, 2), source, QRect(2, 1, 2, 2), Scaling::Nearest);
    // A part one pixel wide and two high, both blue, is stretched over the two right-hand columns.
    painter.copyRect(QRect(2, 0, 2, 4), source, QRect(0, 0, 1, 2), Scaling::Nearest);
    EXPECT_EQ(rowsOf(image), (std::vector<std::string>{".#bb", ".obb", "##bb", "##bb"}));
}

TEST_F(PainterTest, FillRectAndShapesRespectTheClip) {
    Image24 image(6, 4, kWhite);
    Painter painter(image);
    painter.setClipRect(QRect(1, 1, 3, 2));
    painter.fillRect(QRect(-5, -5, 20, 20), kPaint);
    painter.setPen(kInk);
    painter.drawLine({0, 0}, {5, 3});
    EXPECT_EQ(rowsOf(image)[0], "......");
    EXPECT_EQ(rowsOf(image)[3], "......");
    // The six pixels inside the clip, as one string: columns 1 to 3 of rows 1 and 2. Two of ink
    // and four of paint account for all six, so the line was drawn over the fill without blending.
    const std::string inside = rowsOf(image)[1].substr(1, 3) + rowsOf(image)[2].substr(1, 3);
    EXPECT_EQ(std::count(inside.begin(), inside.end(), '#'), 2) << inside;
    EXPECT_EQ(std::count(inside.begin(), inside.end(), 'o'), 4) << inside;
    for (const std::string& row : rowsOf(image)) {
        EXPECT_EQ(row[0], '.');
        EXPECT_EQ(row[4], '.');
    }
    painter.setClipRect(QRect(10, 10, 5, 5)); // outside: nothing at all is drawn
    painter.fillRect(image.rect(), kRed);
    painter.setBrush(kRed);
    painter.drawEllipse(image.rect());
    EXPECT_EQ(rowsOf(image)[0], "......");
}

TEST_F(PainterTest, RectangleOutlineLiesOnTheBoxEdgePixels) {
    Image24 image(7, 6, kWhite);
    Painter painter(image);
    painter.setPen(kInk);
    painter.setBrush(kPaint);
    painter.drawRectangle(box(1, 1, 6, 5)); // pixels 1..5 by 1..4
    EXPECT_EQ(rowsOf(image),
              (std::vector<std::string>{".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}));
    // Without a pen the fill covers the box exactly.
    painter.setNoPen();
    painter.setBrush(kRed);
    painter.drawRectangle(box(0, 0, 2, 2));
    EXPECT_EQ(rowsOf(image)[0].substr(0, 3), "rr.");
    // The '#' is what remains of the first outline's top edge at (2,1), which shows that the
    // second box ends before column 2.
    EXPECT_EQ(rowsOf(image)[1].substr(0, 3), "rr#");
}

TEST_F(PainterTest, EllipseAndRoundRectStayInsideTheirBox) {
    for (int kind = 0; kind < 2; ++kind) {
        Image24 image(30, 20, kWhite);
        Painter painter(image);
        painter.setPen(kInk, 2);
        painter.setBrush(kPaint);
        const QRect area = box(4, 3, 26, 17);
        if (kind == 0)
            painter.drawEllipse(area);
        else
            painter.drawRoundRect(area, 10, 8);
        // The limits start beyond the picture on the wrong side, so the first coloured pixel sets
        // all four. If nothing were drawn they would still pass the range checks below; the centre
        // pixel's check is the one that then fails.
        int inkLeft = 99, inkRight = -1, inkTop = 99, inkBottom = -1;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                if (image.pixel(x, y) != kWhite) {
                    inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
                    inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
                }
        // A 2-pixel pen centred on the edge pixels reaches at most one pixel beyond the box.
        EXPECT_GE(inkLeft, 3) << kind;
        EXPECT_LE(inkRight, 26) << kind;
        EXPECT_GE(inkTop, 2) << kind;
        EXPECT_LE(inkBottom, 17) << kind;
        EXPECT_EQ(image.pixel(15, 10), kPaint) << kind;
        EXPECT_EQ(image.pixel(1, 1), kWhite) << kind;
        // The corners of a rounded rectangle stay clear, its edge middles are drawn.
        EXPECT_EQ(image.pixel(4, 3), kWhite) << kind;
        EXPECT_NE(image.pixel(15, 3), kWhite) << kind;
    }
}

TEST_F(PainterTest, RoundRectOutlineClosesAFloodFillableRegion) {
    Image24 image(40, 30, kWhite);
    Painter painter(image);
    painter.setPen(kInk, 1);
    painter.setNoBrush();
    painter.drawRoundRect(box(2, 2, 38, 28), 33, 33);
    // The corner size of 33 is larger than the box's height of 26, so the curves meet with little
    // straight edge between them. A gap in the outline would let the paint out into the white
    // margin, which the checks at two opposite picture corners would notice.
    painter.floodFill({20, 15}, kInk, kPaint);
    EXPECT_EQ(image.pixel(0, 0), kWhite);
    EXPECT_EQ(image.pixel(3, 3), kWhite); // outside the rounded corner
    EXPECT_EQ(image.pixel(39, 29), kWhite);
    EXPECT_EQ(image.pixel(20, 15), kPaint);
}

TEST_F(PainterTest, DiagonalCrossHatchLetsTheBackgroundShowThrough) {
    Image24 image(32, 32, kRed);
    Painter painter(image);
    painter.setNoPen();
    painter.setBrush(kInk, BrushStyle::DiagonalCross);
    painter.drawRectangle(image.rect());
    int ink = 0, red = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            (image.pixel(x, y) == kInk ? ink : red) += image.pixel(x, y) == kInk || image.pixel(x, y) == kRed;
    EXPECT_GT(ink, 100);
    EXPECT_GT(red, 500);
    EXPECT_EQ(ink + red, 32 * 32); // only the two colours: hard hatch lines
}

TEST_F(PainterTest, PolygonPolylineAndArcDraw) {
    Image24 image(20, 20, kWhite);
    Painter painter(image);
    painter.setPen(kInk);
    painter.setBrush(kPaint);
    const QPoint triangle[] = {{2, 2}, {17, 2}, {2, 17}};
    painter.drawPolygon(triangle);
    EXPECT_EQ(image.pixel(2, 2), kInk);
    EXPECT_EQ(image.pixel(5, 5), kPaint);
    EXPECT_EQ(image.pixel(15, 15), kWhite);
    const QPoint zigzag[] = {{0, 19}, {5, 14}, {10, 19}};
    painter.drawPolyline(zigzag);
    EXPECT_EQ(image.pixel(5, 14), kInk);
    // The paint brush is still set and this pixel lies under the peak, outside the triangle, so it
    // would be painted if the open line were filled.
    EXPECT_EQ(image.pixel(5, 18), kWhite); // a polyline is not filled
    Image24 arc(21, 21, kWhite);
    Painter arcPainter(arc);
    arcPainter.setPen(kInk);
    // The box covers pixels 0 to 20, so its middle is 10. Angles are in degrees from the
    // right-hand side upwards: the arc touches (20,10) and (10,0) and leaves the left and bottom
    // points white.
    arcPainter.drawArc(box(0, 0, 21, 21), 0, 90); // the upper right quarter
    EXPECT_EQ(arc.pixel(10, 0), kInk);
    EXPECT_EQ(arc.pixel(20, 10), kInk);
    EXPECT_EQ(arc.pixel(0, 10), kWhite);
    EXPECT_EQ(arc.pixel(10, 20), kWhite);
}

TEST_F(PainterTest, TextIsWrittenBelowAndRightOfItsPoint) {
    Image24 image(120, 60, kWhite);
    Painter painter(image);
    FontSpec font;
    font.family = "Arial";
    font.size = 20;
    font.colour = kNavy;
    painter.setFont(font);
    const QSize extent = painter.textExtent(std::string_view("\xC7\xED"));
    painter.drawText(QPoint(10, 5), std::string_view("\xC7\xED")); // "Зн" in cp1251
    int left = 999, top = 999, right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // Stops here when no glyph was drawn: left and top would still hold 999 and right and bottom
    // -1, which would satisfy all four of the bounds that follow.
    ASSERT_GE(right, 0);
    EXPECT_GE(left, 10);
    EXPECT_GT(top, 5);
    EXPECT_LE(right, 10 + extent.width());
    EXPECT_LE(bottom, 5 + extent.height());
    EXPECT_GT(extent.height(), 20);

    // Rotated by 90 degrees the line runs upwards from its point.
    Image24 turned(60, 120, kWhite);
    Painter turnedPainter(turned);
    // Angles are in tenths of a degree, so 900 is a quarter turn.
    font.angleTenths = 900;
    turnedPainter.setFont(font);
    turnedPainter.drawText(QPoint(5, 110), std::string_view("\xC7\xED\xC7\xED"));
    int rows = 0;
    for (int y = 0; y < 120; ++y) {
        bool any = false;
        for (int x = 0; x < 60; ++x)
            any = any || turned.pixel(x, y) != kWhite;
        // Counts the rows that hold any text. More than 40, over twice the font size, means the
        // letters follow one another up the picture rather than across it.
        rows += any;
    }
    EXPECT_GT(rows, 40);
    // The text starts at y = 110, so the rows beneath must stay white; a turn the other way would
    // run into them.
    for (int y = 111; y < 120; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(turned.pixel(x, y), kWhite) << x << "," << y;
}
