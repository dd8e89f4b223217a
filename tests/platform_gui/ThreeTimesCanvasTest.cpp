#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"
#include "platform/gui/ThreeTimesCanvas.h"

#include "GuiTestApp.h"

#include <gtest/gtest.h>

using namespace znannia;

namespace {

Image24 noise(QSize size, int seed) {
    Image24 picture(size, kWhite);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, Rgb((x * 29 + seed) % 256, (y * 53 + seed * 7) % 256, (x * y + seed) % 256));
    return picture;
}

// A drawing that leaves some blocks white, covers some whole and some in part.
void draw(ThreeTimesCanvas& c) {
    Painter p(c.canvas());
    p.setAntialiasing(true);
    p.setPen(kNavy, 2);
    p.setBrush(kYellow);
    p.drawEllipse(QRect(4, 5, 40, 22));
    p.fillRect(QRect(50, 1, 7, 8), kRed);
}

void expectSame(const Image24& a, const Image24& b) {
    ASSERT_EQ(a.size(), b.size());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(a.scanline(y)[x], b.scanline(y)[x]) << x << "," << y;
}

} // namespace

TEST(ThreeTimesCanvas, APlainPieceShowsAsItsStretchedBackgroundWould) {
    test::guiApp();
    const QSize box(23, 11);
    const Image24 piece = noise(box, 3);
    // The same background laid out three times larger, given as a pattern that covers it.
    Image24 stretched(box * kThreeTimes, kWhite);
    ThreeTimesCanvas::layBackground(stretched, piece, nullptr);
    Image24 partial = noise(QSize(30, 20), 9); // a pattern over part of the piece
    for (const bool pieceFirst : {true, false}) {
        SCOPED_TRACE(pieceFirst);
        ThreeTimesCanvas plain, laid;
        plain.resize(box);
        laid.resize(box);
        if (pieceFirst) {
            // A pattern over part of the piece, then the piece alone again.
            plain.setBackground(piece, &partial);
            laid.setBackground(piece, &partial);
        }
        plain.setBackground(piece);
        laid.setBackground(Image24(), &stretched);
        draw(plain);
        draw(laid);
        plain.refresh();
        laid.refresh();
        expectSame(plain.plainBackground(), laid.plainBackground());
        expectSame(plain.shown(), laid.shown());
        // A pattern over part of the piece afterwards: the rest keeps the piece's blocks.
        Image24 expected = stretched;
        {
            Painter p(expected);
            p.drawImage(QPoint(0, 0), partial);
        }
        plain.setBackground(Image24(), &partial);
        laid.setBackground(Image24(), &expected);
        plain.refresh();
        laid.refresh();
        expectSame(plain.shown(), laid.shown());
    }
    // Before any background: white.
    ThreeTimesCanvas fresh;
    fresh.resize(box);
    draw(fresh);
    fresh.refresh();
    ThreeTimesCanvas white;
    white.resize(box);
    white.setBackground(Image24(box, kWhite));
    draw(white);
    white.refresh();
    expectSame(fresh.shown(), white.shown());
}
