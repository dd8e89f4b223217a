// Drawing at three times a picture's size only where items draw: the band-by-band result equals
// the whole enlarged picture drawn and reduced, blocks no item marks keep their pixel, and the
// parts an item declares cover what it draws.
#include "GuiTestApp.h"

#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"
#include "platform/gui/SupersampledLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace znannia {
namespace {

// A picture with a pattern of its own, so that a block that is not put back shows.
Image24 patterned(QSize size) {
    Image24 p(size);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            p.setPixel(x, y, Rgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF));
    return p;
}

// Turned text, a smoothed transparent picture and a rounded outline, far apart and overlapping,
// some crossing the picture's edge.
SupersampledLayer sampleLayer() {
    SupersampledLayer layer;
    FontSpec font;
    font.family = "Tahoma";
    font.size = 60;
    font.colour = Rgb(250, 240, 20);
    for (int k = 0; k < 5; ++k) {
        FontSpec turned = font;
        turned.angleTenths = -600 + k * 300;
        const TextPicture c = textPicture(turned, QPoint(40 + k * 150, 30 + k * 70), QStringLiteral("Жя"));
        layer.add(QRect(c.topLeft, c.picture.size()),
                  [c](Painter& p, QPoint offset) { p.drawImage(c.topLeft + offset, c.picture); });
    }
    Image24 disc(40, 40, Rgb(1, 2, 3));
    {
        Painter p(disc);
        p.setAntialiasing(true);
        p.setNoPen();
        p.setBrush(Rgb(200, 30, 90));
        p.drawEllipse(QRect(4, 4, 32, 32));
    }
    disc.setTransparent(true);
    const Image24 big = stretchedPicture(disc, QSize(170, 130));
    for (const QPoint at : {QPoint(300, 150), QPoint(-60, 380), QPoint(700, 20)})
        layer.add(QRect(at, big.size()),
                  [big, at](Painter& p, QPoint offset) { p.drawImage(at + offset, big); });
    const QRect frame(30, 90, 720, 390);
    layer.add(roundRectOutline(frame, 150, 120, 12), [frame](Painter& p, QPoint offset) {
        p.setNoBrush();
        p.setPen(Rgb(20, 20, 120), 12);
        p.drawRoundRect(frame.translated(offset), 150, 120);
    });
    return layer;
}

TEST(SupersampledLayer, BandsGiveWhatTheWholeEnlargedPictureGives) {
    test::guiApp();
    const SupersampledLayer layer = sampleLayer();
    for (const QSize size : {QSize(260, 170), QSize(300, 97), QSize(31, 200)}) {
        Image24 bands = patterned(size), whole = patterned(size);
        layer.drawOver(bands);
        layer.drawOverWhole(whole);
        EXPECT_EQ(bands.qimage(), whole.qimage()) << size.width() << "x" << size.height();

        // Outside the changed part every pixel is as it was.
        const Image24 before = patterned(size);
        const QRegion changed = layer.changed(size);
        EXPECT_FALSE(changed.isEmpty());
        int kept = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (!changed.contains(QPoint(x, y))) {
                    ASSERT_EQ(bands.pixel(x, y), before.pixel(x, y)) << x << "," << y;
                    ++kept;
                }
        EXPECT_GT(kept, 0);
    }
}

TEST(SupersampledLayer, WithoutItemsThePictureStays) {
    test::guiApp();
    Image24 p = patterned(QSize(50, 40));
    const Image24 before = p.copy(p.rect());
    SupersampledLayer().drawOver(p);
    EXPECT_EQ(p.qimage(), before.qimage());
    EXPECT_TRUE(SupersampledLayer().changed(p.size()).isEmpty());
}

TEST(SupersampledLayer, TheRoundedOutlinesPartHoldsEveryPixelItDraws) {
    test::guiApp();
    struct Case {
        QRect area;
        int corner, pen;
    };
    for (const Case c : {Case{{10, 12, 300, 200}, 60, 1}, Case{{5, 5, 120, 300}, 150, 12},
                         Case{{40, 30, 90, 60}, 0, 6}, Case{{20, 20, 50, 40}, 400, 18}}) {
        Image24 picture(360, 360);
        {
            Painter p(picture);
            p.setNoBrush();
            p.setAntialiasing(true);
            p.setPen(kBlack, c.pen);
            p.drawRoundRect(c.area, c.corner, c.corner);
        }
        const QRegion marks = roundRectOutline(c.area, c.corner, c.corner, c.pen);
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != kWhite) {
                    ++drawn;
                    ASSERT_TRUE(marks.contains(QPoint(x, y))) << x << "," << y << " pen " << c.pen;
                }
        EXPECT_GT(drawn, 0);
        // A wide, thin outline is worked on along its edges only.
        if (c.pen == 1) {
            int marked = 0;
            for (const QRect& r : marks)
                marked += r.width() * r.height();
            EXPECT_LT(marked, c.area.width() * c.area.height() / 4);
        }
    }
}

TEST(TextPicture, DrawsTheTextWhereTheTextWouldBeDrawn) {
    test::guiApp();
    FontSpec font;
    font.family = "Tahoma";
    font.size = 40;
    font.colour = Rgb(10, 120, 200);
    font.angleTenths = 450;
    Image24 direct(300, 200), fromPicture(300, 200);
    {
        Painter p(direct);
        p.setFont(font);
        p.drawUnicodeText(QPoint(80, 120), QStringLiteral("Тест"));
    }
    const TextPicture t = textPicture(font, QPoint(80, 120), QStringLiteral("Тест"));
    ASSERT_FALSE(t.picture.isNull());
    EXPECT_TRUE(t.picture.transparent());
    {
        Painter p(fromPicture);
        p.drawImage(t.topLeft, t.picture);
    }
    // The same ink, up to how the smoothed edge is blended.
    int inkDirect = 0, inkPicture = 0, apart = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const Rgb a = direct.pixel(x, y), b = fromPicture.pixel(x, y);
            inkDirect += a != kWhite;
            inkPicture += b != kWhite;
            apart = std::max({apart, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_GT(inkDirect, 200);
    EXPECT_EQ(inkPicture, inkDirect);
    EXPECT_LE(apart, 3);
    // Nothing to write: no picture.
    EXPECT_TRUE(textPicture(font, QPoint(0, 0), QStringLiteral(" ")).picture.isNull());
}

} // namespace
} // namespace znannia
