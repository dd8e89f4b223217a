// A picture control showing a transparent canvas: the window shows through its key colour, and
// whatever changes the canvas shows on the next repaint of that part, however little is repainted.
#include "ShellTestSupport.h"

#include "platform/gui/Painter.h"
#include "shell/PictureBox.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace znannia {
namespace {

constexpr Rgb kBehind{10, 200, 30};
constexpr Rgb kKey{255, 0, 255};

class PictureBoxTest : public testing::Test {
  protected:
    PictureBoxTest() {
        m_parent.setAutoFillBackground(true);
        QPalette palette = m_parent.palette();
        palette.setColor(QPalette::Window, QColor(kBehind.r, kBehind.g, kBehind.b));
        m_parent.setPalette(palette);
        m_parent.resize(40, 30);
        m_canvas = Image24(40, 30, kKey);
        m_canvas.setTransparent(true);
        m_box = new PictureBox(m_canvas, &m_parent);
        m_box->setGeometry(0, 0, 40, 30);
    }

    // What the window shows at every point: the canvas, or what lies behind where it has its key.
    void expectShown(const char* when) {
        const QImage shown = m_parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const Rgb key = m_canvas.transparentColour();
        for (int y = 0; y < m_canvas.height(); ++y)
            for (int x = 0; x < m_canvas.width(); ++x) {
                const Rgb want = m_canvas.pixel(x, y) == key ? kBehind : m_canvas.pixel(x, y);
                const Rgb got = Rgb::fromPixel(shown.pixel(x, y));
                ASSERT_EQ(got, want) << when << " at " << x << "," << y;
            }
    }

    QApplication& m_app = test::guiApp(); // before the widgets
    QWidget m_parent;
    Image24 m_canvas;
    PictureBox* m_box = nullptr;
};

TEST_F(PictureBoxTest, TransparentCanvasShowsItsChangesWhereverTheyAre) {
    {
        Painter p(m_canvas);
        p.fillRect(QRect(5, 5, 10, 10), Rgb{0, 0, 200});
    }
    expectShown("first paint");

    // Changed through a painter, through rows, and replaced whole: every way a canvas changes.
    {
        Painter p(m_canvas);
        p.fillRect(QRect(20, 2, 8, 8), Rgb{200, 0, 0});
    }
    expectShown("painted");
    m_canvas.scanline(20)[30] = Rgb{1, 2, 3}.pixel();
    m_canvas.scanline(12)[8] = kKey.pixel();
    expectShown("rows written");
    Image24 other(40, 30, Rgb{90, 90, 90});
    other.setPixel(3, 3, kKey);
    other.setTransparent(true);
    m_canvas = other;
    expectShown("replaced");

    // Two parts changed, one of them repainted first: the other shows on the next whole paint.
    m_canvas.fill(Rgb{90, 90, 90});
    m_canvas.setPixel(0, 29, kKey);
    m_canvas.setPixel(35, 25, Rgb{7, 7, 7});
    const QImage part = m_parent.grab(QRect(0, 0, 10, 10)).toImage();
    EXPECT_EQ(Rgb::fromPixel(part.pixel(2, 2)), (Rgb{90, 90, 90}));
    expectShown("repainted in parts");

    // A new key (the bottom-left pixel) keys the whole canvas anew.
    m_canvas.setPixel(0, 29, Rgb{90, 90, 90});
    expectShown("new key");

    // Drawn opaque, the key colour shows as it is.
    m_canvas.setTransparent(false);
    const QImage opaque = m_parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Rgb::fromPixel(opaque.pixel(0, 29)), (Rgb{90, 90, 90}));
}

} // namespace
} // namespace znannia
