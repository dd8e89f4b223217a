/*
 * Draws the program's artwork in code: button faces, the exit panel, tiles, the emblem, logo
 * letters and scheme textures. Apart from the key cap rows, a picture is painted at three times
 * its size, with Units turning sprite coordinates into enlarged pixels, and is then reduced, which
 * smooths its edges. transparentSprite starts from the key colour and opaqueSprite from a plain
 * background. Scattered details take their places from hash01 with fixed seeds, so they come out
 * the same each time. The painter keeps its pen, brush and opacity between calls, so the order of
 * the drawing steps matters throughout.
 */
#include "shell/PictureArt.h"

#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace znannia::art {
namespace {

// Sprite units to pixels of the three-times drawing.
struct Units {
    // Rounds to whole enlarged pixels, so positions, radii and pen widths move in steps of a third
    // of a unit: 1.2 becomes 3.6 and then 4.
    static int v(double units) { return int(std::lround(units * kThreeTimes)); }
    static QPoint pt(double x, double y) { return QPoint(v(x), v(y)); }
    // Gradient points stay unrounded, unlike the shapes they fill.
    static QPointF f(double x, double y) { return QPointF(x * kThreeTimes, y * kThreeTimes); }
    static QRect box(double x1, double y1, double x2, double y2) {
        return znannia::box(v(x1), v(y1), v(x2), v(y2));
    }
    static QRect circle(double cx, double cy, double r) { return box(cx - r, cy - r, cx + r, cy + r); }
};
using U = Units;

// Draws a transparent sprite over the key colour and reduces it with its edge coverage.
template <class Draw> Image24 transparentSprite(QSize size, Draw draw) {
    // The gaps left in the key colour are what reduceSprite treats as transparent, so a drawing
    // must not use that colour for its own parts.
    Image24 big(size * kThreeTimes, kSpriteKey);
    {
        // The inner block destroys the painter before the finished picture is read.
        Painter p(big);
        p.setAntialiasing(true);
        draw(p);
    }
    return reduceSprite(big, kThreeTimes, kSpriteKey);
}

// Draws an opaque sprite over a background colour and reduces it.
template <class Draw> Image24 opaqueSprite(QSize size, Rgb background, Draw draw) {
    Image24 big(size * kThreeTimes, background);
    {
        Painter p(big);
        p.setAntialiasing(true);
        draw(p, big);
    }
    return reduce3x3(big);
}

// A deterministic hash in 0..1 for lattice points and scattering (the artwork is the same on
// every start; it draws nothing from the program's random generator).
double hash01(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow, so negative coordinates and large products still give
    // a defined result.
    std::uint32_t h =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits are divided by their largest value, so both 0 and 1 can occur.
    return double(h & 0xFFFFFFu) / double(0xFFFFFFu);
}

// Smooth value noise that repeats after `cellsX` x `cellsY` cells over a width x height tile.
double tileNoise(double x, double y, double width, double height, int cellsX, int cellsY, int seed) {
    // Turns the pixel position into cells: at x = 84 in a tile 85 wide with 5 cells, fx is about
    // 4.94, so the pixel lies between lattice columns 4 and 5.
    const double fx = x / width * cellsX, fy = y / height * cellsY;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    // The curve is flat at 0 and 1, which hides the lattice lines; 0.25 becomes about 0.16.
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double tx = smooth(fx - ix), ty = smooth(fy - iy);
    auto at = [&](int cx, int cy) {
        // Column 5 of 5 wraps to column 0, which makes the right edge run into the left one. The
        // remainder is taken twice because % keeps the sign in C++: -1 % 5 is -1, plus 5 gives 4.
        return hash01(((cx % cellsX) + cellsX) % cellsX, ((cy % cellsY) + cellsY) % cellsY, seed);
    };
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

// Adds a brightness offset to every pixel of a picture, computed per pixel.
template <class Shade> void shadePixels(Image24& image, Shade shade) {
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        Image24::Pixel* row = image.scanline(y);
        for (int x = 0; x < width; ++x) {
            const Rgb c = Rgb::fromPixel(row[x]);
            const double s = shade(x, y);
            auto ch = [s](int v, double weight) {
                // Blue moves more than red, so light places turn cooler and dark ones warmer. An
                // offset of 10 adds 10 to red, 11 to green and 13 to blue, and the clamp stops a
                // channel from wrapping round.
                return std::clamp(int(std::lround(v + s * weight)), 0, 255);
            };
            row[x] = Rgb(ch(c.r, 1.0), ch(c.g, 1.05), ch(c.b, 1.25)).pixel();
        }
    }
}

// Soft spots of light scattered over a w x h picture.
void glows(Painter& p, double w, double h, int count, int seed, double radius, double spread, Rgb colour,
           int alpha) {
    p.setNoPen();
    for (int k = 0; k < count; ++k) {
        // The second hash argument numbers the properties of one spot: 1 and 2 for its place, 3
        // for its size. A caller that scatters something else with the same seed needs other
        // numbers, or its shapes land on these spots.
        const double x = hash01(k, 1, seed) * w, y = hash01(k, 2, seed) * h;
        const double r = radius + hash01(k, 3, seed) * spread;
        // The light fades to nothing at the rim, so the ellipse shows no edge.
        const GradientStop glow[] = {{0, colour, alpha}, {1, colour, 0}};
        p.setRadialGradient(U::f(x, y), U::v(r), glow);
        p.drawEllipse(U::circle(x, y, r));
    }
}

// Small round dots (bubbles, snow) scattered with the current pen and brush.
void dots(Painter& p, double w, double h, int count, int seed, double radius, double spread) {
    // Uses numbers 1 to 3 just as glows does, so the two need different seeds within one picture.
    for (int k = 0; k < count; ++k)
        p.drawEllipse(
            U::circle(hash01(k, 1, seed) * w, hash01(k, 2, seed) * h, radius + hash01(k, 3, seed) * spread));
}

// A pointed leaf from (x, y) of the given length, turned by `angle`.
std::vector<QPoint> leaf(double x, double y, double length, double angle) {
    std::vector<QPoint> out;
    const double c = std::cos(angle), s = std::sin(angle);
    // The first nine points go up one side to the tip and the other eight come back down the
    // opposite side. With length 10, i = 4 gives t = 0.5, a point 5 along and 2.2 to the side; i =
    // 8 is the tip, where the width is 0.
    for (int i = 0; i <= 16; ++i) {
        const double t = i <= 8 ? i / 8.0 : (16 - i) / 8.0;
        const double side = (i <= 8 ? 1 : -1) * std::sin(t * std::numbers::pi) * length * 0.22;
        const double along = t * length;
        // Turns the point by the angle and then moves it to the leaf's base.
        out.push_back(U::pt(x + along * c - side * s, y + along * s + side * c));
    }
    return out;
}

// A t of 0 gives a and 1 gives b; t is not clamped, so callers keep it within that range. From 242
// to 166 at 0.45 the result is 208.
Rgb mix(Rgb a, Rgb b, double t) {
    auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return Rgb(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b));
}

// --- buttons ----------------------------------------------------------------------------------

struct ButtonColours {
    Rgb top, bottom;               // the body's ramp
    Rgb captionTop, captionBottom; // the caption's ramp
    Rgb captionEdge, captionShadow;
};

// The skip flag matters only for the armed look, orange instead of green; the other looks share
// their colours between both buttons.
ButtonColours buttonColours(ButtonLook look, bool skip) {
    switch (look) {
    case ButtonLook::Armed:
        return skip ? ButtonColours{{255, 226, 128}, {226, 118, 16}, kWhite,
                                    {255, 246, 226}, {122, 58, 0},   {122, 58, 0}}
                    : ButtonColours{{152, 236, 112}, {30, 134, 36}, kWhite,
                                    {236, 255, 230}, {16, 78, 20},  {16, 78, 20}};
    case ButtonLook::NotArmed:
        return {{206, 220, 240}, {84, 106, 150}, kWhite, {232, 238, 252}, {38, 50, 84}, {38, 50, 84}};
    case ButtonLook::Idle:
        break;
    }
    // Idle: grey, the caption pressed into the face.
    return {{242, 242, 244}, {166, 168, 174}, {178, 180, 186}, {138, 140, 146}, {96, 98, 104}, kWhite};
}

FontSpec captionFont() {
    FontSpec font;
    font.family = "Arial";
    font.size = 40;
    font.bold = true;
    return font;
}

// Layers go from back to front: body, inner rim, gloss, caption shadow, caption. The corner and
// caption box are in sprite units, so one routine serves both button sizes.
Image24 buttonFace(QSize size, double corner, const QString& caption, double captionLeft, double captionTop,
                   double captionRight, double captionBottom, ButtonColours c) {
    const double w = size.width(), h = size.height();
    return transparentSprite(size, [&](Painter& p) {
        // Body: a rounded slab with a vertical light-to-dark ramp.
        const GradientStop body[] = {{0, c.top}, {0.5, mix(c.top, c.bottom, 0.45)}, {1, c.bottom}};
        p.setLinearGradient(U::f(0, 1), U::f(0, h - 1), body);
        p.setPen(kSpriteOutline, U::v(1.5));
        // The slab starts 1.2 units in, which leaves room for the outer half of its 1.5 unit
        // outline.
        p.drawRoundRect(U::box(1.2, 1.2, w - 1.2, h - 1.2), U::v(corner), U::v(corner));
        // A bright inner rim on the upper half and a darker one below: the bevel.
        p.setNoBrush();
        p.setOpacity(0.55);
        p.setPen(mix(c.top, kWhite, 0.6), U::v(1));
        // The radius shrinks with the inset so that the rim follows the body's corner: 30 becomes
        // 27 on the OK button.
        p.drawRoundRect(U::box(3, 3, w - 3, h - 3), U::v(corner - 3), U::v(corner - 3));
        // Opacity stays set until changed, so it is restored here or the gloss would be fainter.
        p.setOpacity(1);
        // Gloss over the upper half.
        p.setNoPen();
        const GradientStop gloss[] = {{0, kWhite, 185}, {1, kWhite, 18}};
        p.setLinearGradient(U::f(0, 3), U::f(0, h * 0.5), gloss);
        // The gloss stops at half the height, 39 of 78 units on the OK button.
        p.drawRoundRect(U::box(4.5, 3.4, w - 4.5, h * 0.5), U::v(corner * 0.8), U::v(corner * 0.55));
        // Caption with a soft shadow.
        p.setFont(captionFont());
        p.setBrush(c.captionShadow);
        p.setOpacity(0.5);
        // The shadow is the caption box moved by 1.2 and 1.4 units, drawn first so that the
        // caption covers most of it.
        p.drawTextShape(U::box(captionLeft + 1.2, captionTop + 1.4, captionRight + 1.2, captionBottom + 1.4),
                        caption, true);
        p.setOpacity(1);
        const GradientStop text[] = {{0, c.captionTop}, {1, c.captionBottom}};
        p.setLinearGradient(U::f(0, captionTop), U::f(0, captionBottom), text);
        p.setPen(c.captionEdge, U::v(size.height() < 40 ? 1.1 : 0.9));
        p.drawTextShape(U::box(captionLeft, captionTop, captionRight, captionBottom), caption, true);
    });
}

} // namespace

Image24 okFace(ButtonLook look) {
    // The caption box runs from 24 to 76, centred on the width of 100.
    return buttonFace(QSize(100, 78), 30, QStringLiteral("OK"), 24, 20, 76, 56, buttonColours(look, false));
}

Image24 skipFace(ButtonLook look) {
    // The box is centred on the smaller face: 12 to 43 around 27.5, and 8.5 to 24.5 around 16.5.
    return buttonFace(QSize(55, 33), 16, QStringLiteral("=>"), 12, 8.5, 43, 24.5, buttonColours(look, true));
}

// --- exit panel -------------------------------------------------------------------------------

Image24 exitPanel() {
    // The thumbnails of the exit confirmation are laid over the two screens: the program's own
    // window on the left ("stay"), the desktop on the right ("leave").
    return transparentSprite(QSize(190, 95), [](Painter& p) {
        const GradientStop metal[] = {{0, {250, 251, 254}}, {0.55, {222, 228, 238}}, {1, {186, 196, 214}}};
        p.setLinearGradient(U::f(0, 1), U::f(0, 94), metal);
        p.setPen(kSpriteOutline, U::v(1.5));
        p.drawRoundRect(U::box(1.2, 1.2, 187.8, 93.8), U::v(24), U::v(24));
        p.setNoPen();
        const GradientStop gloss[] = {{0, kWhite, 150}, {1, kWhite, 0}};
        p.setLinearGradient(U::f(0, 3), U::f(0, 40), gloss);
        p.drawRoundRect(U::box(4, 3, 185, 42), U::v(20), U::v(16));

        const GradientStop bezel[] = {{0, {92, 104, 128}}, {1, {44, 50, 66}}};
        const GradientStop screen[] = {{0, {40, 70, 120}}, {1, {18, 30, 58}}};
        auto monitor = [&](double x1, double y1, double x2, double y2) {
            // The bezel reaches 2.5 units beyond the screen on each side. Brush and pen are set
            // anew for each monitor because the screen below changes both.
            p.setLinearGradient(U::f(0, y1 - 2.5), U::f(0, y2 + 2.5), bezel);
            p.setPen(kSpriteOutline, U::v(0.8));
            p.drawRoundRect(U::box(x1 - 2.5, y1 - 2.5, x2 + 2.5, y2 + 2.5), U::v(7), U::v(7));
            p.setNoPen();
            p.setLinearGradient(U::f(0, y1), U::f(0, y2), screen);
            p.drawRectangle(U::box(x1, y1, x2, y2));
        };
        // These rectangles are the screens themselves, so thumbnails laid over them depend on the
        // same coordinates.
        monitor(7, 5, 77, 59);
        monitor(115, 7, 182, 59);

        // An arrow from the program to the desktop.
        const GradientStop amber[] = {{0, {255, 214, 96}}, {1, {232, 118, 18}}};
        p.setLinearGradient(U::f(0, 22), U::f(0, 42), amber);
        p.setPen(kSpriteOutline, U::v(0.8));
        // The arrow has to fit between the bezels, which end at 79.5 and begin again at 112.5; it
        // spans 83 to 110. Its shaft is 7 units high and its head 19.
        const QPoint arrow[] = {U::pt(83, 28.5), U::pt(99, 28.5), U::pt(99, 22.5), U::pt(110, 32),
                                U::pt(99, 41.5), U::pt(99, 35.5), U::pt(83, 35.5)};
        p.drawPolygon(arrow);

        // The question, under the screens.
        FontSpec font;
        font.family = "Tahoma";
        font.size = 40;
        font.bold = true;
        p.setFont(font);
        p.setNoPen();
        const QString question = QStringLiteral("Завершити роботу?");
        p.setBrush(kWhite);
        // A white copy 0.8 units down and right goes first, giving the dark question a light lower
        // edge.
        p.drawTextShape(U::box(22.8, 67.8, 168.8, 84.8), question, true);
        p.setBrush(Rgb(36, 48, 84));
        p.drawTextShape(U::box(22, 67, 168, 84), question, true);
    });
}

// --- tiles ------------------------------------------------------------------------------------

Image24 parchmentTile() {
    const QSize size(85, 65);
    Image24 tile = opaqueSprite(size, Rgb(244, 234, 204), [&](Painter& p, Image24&) {
        // Faint fibres, each drawn again one tile over where it crosses an edge.
        p.setOpacity(0.13);
        for (int k = 0; k < 14; ++k) {
            // The five hash numbers give place, length, direction and thickness, so each fibre
            // keeps its own fixed shape.
            const double x = hash01(k, 1, 7) * size.width(), y = hash01(k, 2, 7) * size.height();
            const double len = 8 + hash01(k, 3, 7) * 14, angle = hash01(k, 4, 7) * std::numbers::pi;
            p.setPen(Rgb(150, 118, 70), U::v(0.35 + hash01(k, 5, 7) * 0.3));
            // Nine copies cover the tile and its eight neighbours. A fibre from x = 80 that runs
            // 20 to the right is cut at 85; its copy at ox = -1 starts at -5 and supplies the
            // missing part at the left edge.
            for (int ox = -1; ox <= 1; ++ox)
                for (int oy = -1; oy <= 1; ++oy) {
                    const double cx = x + ox * size.width(), cy = y + oy * size.height();
                    // The middle point lies 1 unit lower, which bends the fibre slightly.
                    const QPoint line[] = {
                        U::pt(cx, cy),
                        U::pt(cx + len * 0.5 * std::cos(angle), cy + len * 0.5 * std::sin(angle) + 1),
                        U::pt(cx + len * std::cos(angle), cy + len * std::sin(angle))};
                    p.drawPolyline(line);
                }
        }
    });
    // Shading follows the reduction, so its grain stays sharp to single pixels. The weights 0.5,
    // 0.3 and 0.2 add up to 1, which keeps n within 0..1 and the noise within 13 either way.
    shadePixels(tile, [&](int x, int y) {
        const double n = 0.5 * tileNoise(x, y, 85, 65, 5, 4, 1) + 0.3 * tileNoise(x, y, 85, 65, 11, 8, 2) +
                         0.2 * tileNoise(x, y, 85, 65, 23, 17, 3);
        // About 7 pixels in a thousand become darker specks. Each has its own hash, with no
        // blending between neighbours, so the specks do not disturb the seams.
        const double speck = hash01(x, y, 4) > 0.993 ? -14 : 0;
        return (n - 0.5) * 26 + speck;
    });
    return tile;
}

Image24 rollerTile() {
    // A roller-painted wall: a quatrefoil ornament pressed into the paint on a centred lattice
    // (one in the middle, quarters in the corners), so the tile repeats without seams.
    const QSize size(80, 65);
    const Rgb base(222, 214, 197);
    Image24 tile = opaqueSprite(size, base, [&](Painter& p, Image24&) {
        auto motif = [&](double cx, double cy, Rgb colour) {
            p.setNoPen();
            p.setBrush(colour);
            // Four overlapping circles form the petals; the two thin diamonds below cross over
            // them and reach 15 units from the centre.
            for (int k = 0; k < 4; ++k) {
                const double a = k * std::numbers::pi / 2;
                p.drawEllipse(U::circle(cx + 6.2 * std::cos(a), cy + 6.2 * std::sin(a), 5.2));
            }
            const QPoint diamond[] = {U::pt(cx, cy - 15), U::pt(cx + 3.2, cy), U::pt(cx, cy + 15),
                                      U::pt(cx - 3.2, cy)};
            const QPoint across[] = {U::pt(cx - 15, cy), U::pt(cx, cy - 3.2), U::pt(cx + 15, cy),
                                     U::pt(cx, cy + 3.2)};
            p.drawPolygon(diamond);
            p.drawPolygon(across);
        };
        const double w = size.width(), h = size.height();
        // Each corner shows a quarter of an ornament, and four tiles meeting there make it whole.
        // A motif moved off a corner would break the pattern at the joins.
        const double centres[][2] = {{w / 2, h / 2}, {0, 0}, {w, 0}, {0, h}, {w, h}};
        // All lit copies come first, then all shaded ones, and the faces last, so that only thin
        // rims of the first two remain visible.
        for (const auto& c : centres)
            motif(c[0] - 0.8, c[1] - 0.8, Rgb(240, 234, 220)); // lit edge
        for (const auto& c : centres)
            motif(c[0] + 0.8, c[1] + 0.8, Rgb(190, 180, 160)); // shaded edge
        for (const auto& c : centres)
            motif(c[0], c[1], Rgb(215, 206, 187));
        // Small dots between the ornaments.
        p.setBrush(Rgb(206, 197, 178));
        // Dots on opposite edges come in pairs, each tile showing one half.
        for (const auto& d :
             {std::pair{w / 2, 0.0}, std::pair{w / 2, h}, std::pair{0.0, h / 2}, std::pair{w, h / 2}})
            p.drawEllipse(U::circle(d.first, d.second, 1.6));
    });
    shadePixels(tile, [&](int x, int y) {
        // Coarse noise with cells 10 pixels wide and fine noise with cells 2 pixels wide shift the
        // brightness by at most 5 and 3. Whole cell counts keep the tile seamless.
        return (tileNoise(x, y, 80, 65, 8, 6, 11) - 0.5) * 10 +
               (tileNoise(x, y, 80, 65, 40, 13, 12) - 0.5) * 6;
    });
    return tile;
}

Image24 keyFaceRow() {
    // An ivory key cap, the same across its width so that it tiles to any key size: a dark top
    // edge, a highlight, a gentle ramp, a shadow and the dark lower edge; 40 rows, repeated.
    Image24 row(75, 75);
    auto shade = [](int y) -> Rgb {
        if (y == 0) return Rgb(120, 116, 104);
        if (y <= 2) return Rgb(255, 255, 252);
        // Rows 3 to 33 run through the whole ramp: row 3 gives 0, row 18 gives 0.5 and row 33
        // gives 1.
        if (y <= 33) return mix(Rgb(253, 251, 244), Rgb(216, 210, 192), (y - 3) / 30.0);
        if (y <= 35) return Rgb(192, 185, 166);
        if (y <= 38) return Rgb(160, 153, 134);
        return Rgb(110, 106, 94);
    };
    for (int y = 0; y < row.height(); ++y) {
        Image24::Pixel* line = row.scanline(y);
        // Row 40 begins the next cap, so the 75 rows hold one whole cap and the first 35 rows of
        // another.
        std::fill(line, line + row.width(), shade(y % 40).pixel());
    }
    return row;
}

// --- emblem -----------------------------------------------------------------------------------

Image24 startCardEmblem() {
    return transparentSprite(QSize(159, 150), [](Painter& p) {
        // The circle leaves 3 units free above and below and 7.5 at the sides, enough for its
        // outline.
        const double cx = 79.5, cy = 75, r = 72;
        const GradientStop gold[] = {{0, {255, 238, 150}}, {0.5, {240, 190, 60}}, {1, {176, 112, 16}}};
        p.setLinearGradient(U::f(0, cy - r), U::f(0, cy + r), gold);
        p.setPen(kSpriteOutline, U::v(1.5));
        p.drawEllipse(U::circle(cx, cy, r));
        const GradientStop sky[] = {{0, {150, 212, 255}}, {0.7, {44, 110, 200}}, {1, {20, 60, 140}}};
        p.setRadialGradient(U::f(cx, cy - 30), U::v(r), U::f(cx, cy - 40), sky);
        p.setPen(kSpriteOutline, U::v(0.9));
        // An inner radius of 64 leaves a gold ring 8 units wide.
        const double inner = r - 8;
        p.drawEllipse(U::circle(cx, cy, inner));

        // Stars on the ring.
        p.setBrush(kWhite);
        p.setPen(Rgb(150, 96, 10), U::v(0.5));
        for (int k = -2; k <= 2; ++k) {
            // The stars sit in the middle of the ring, at radius 68. The angle -pi/2 points up
            // because y grows downward, and steps of 0.42 radians spread the five over about 48
            // degrees to each side.
            const double a = -std::numbers::pi / 2 + k * 0.42, sx = cx + (r - 4) * std::cos(a),
                         sy = cy + (r - 4) * std::sin(a);
            std::vector<QPoint> star;
            for (int i = 0; i < 10; ++i) {
                // Ten points, 36 degrees apart, alternate between the outer radius 3.8 and the
                // inner 1.6; a larger star would leave the ring.
                const double t = -std::numbers::pi / 2 + i * std::numbers::pi / 5, rr = i % 2 ? 1.6 : 3.8;
                star.push_back(U::pt(sx + rr * std::cos(t), sy + rr * std::sin(t)));
            }
            p.drawPolygon(star);
        }

        // The sun rising behind the book.
        const double sunX = cx, sunY = cy + 12;
        p.setNoPen();
        p.setOpacity(0.75);
        const GradientStop ray[] = {{0, {255, 250, 200}}, {1, {255, 210, 80}, 0}};
        // The rays fade out at 52 units, just short of the beams' ends at 54, so no cut edge
        // shows.
        p.setRadialGradient(U::f(sunX, sunY), U::v(52), ray);
        for (int k = 0; k < 11; ++k) {
            // Angles from pi to 2 pi cover the upper half in steps of 18 degrees; k = 5 points
            // straight up.
            const double a = std::numbers::pi + k * std::numbers::pi / 10, spread = 0.07;
            const QPoint beam[] = {U::pt(sunX, sunY),
                                   U::pt(sunX + 54 * std::cos(a - spread), sunY + 54 * std::sin(a - spread)),
                                   U::pt(sunX + 54 * std::cos(a + spread), sunY + 54 * std::sin(a + spread))};
            p.drawPolygon(beam);
        }
        p.setOpacity(1);
        const GradientStop sun[] = {{0, {255, 252, 210}}, {0.6, {255, 214, 70}}, {1, {246, 150, 30}}};
        p.setRadialGradient(U::f(sunX, sunY - 6), U::v(24), sun);
        p.setPen(Rgb(200, 110, 20), U::v(0.6));
        // The disc covers the point where the beams meet, and the book drawn next hides its lower
        // part.
        p.drawEllipse(U::circle(sunX, sunY, 21));

        // An open book.
        const GradientStop paper[] = {{0, {255, 255, 255}}, {1, {214, 222, 238}}};
        p.setLinearGradient(U::f(0, cy + 10), U::f(0, cy + 52), paper);
        p.setPen(kSpriteOutline, U::v(0.9));
        // The pages mirror each other and share the spine at cx, so a change to one needs the same
        // change in the other. Their lower outer corners lie 63.7 units from the emblem's centre,
        // just inside the inner circle of 64; larger pages would run onto the ring.
        const QPoint left[] = {U::pt(cx, cy + 18),      U::pt(cx - 20, cy + 9),  U::pt(cx - 46, cy + 12),
                               U::pt(cx - 46, cy + 44), U::pt(cx - 20, cy + 41), U::pt(cx, cy + 50)};
        const QPoint right[] = {U::pt(cx, cy + 18),      U::pt(cx + 20, cy + 9),  U::pt(cx + 46, cy + 12),
                                U::pt(cx + 46, cy + 44), U::pt(cx + 20, cy + 41), U::pt(cx, cy + 50)};
        p.drawPolygon(left);
        p.drawPolygon(right);
        p.setPen(Rgb(150, 164, 196), U::v(0.6));
        for (int k = 0; k < 4; ++k) {
            // The text lines start at 94, 100.5, 107 and 113.5. Each page's line has two pieces,
            // which follow the page as it rises from the outer edge and dips to the spine.
            const double y = cy + 19 + k * 6.5;
            p.drawLine(U::pt(cx - 40, y), U::pt(cx - 22, y - 2.5));
            p.drawLine(U::pt(cx - 18, y - 2.5), U::pt(cx - 5, y + 2.5));
            p.drawLine(U::pt(cx + 5, y + 2.5), U::pt(cx + 18, y - 2.5));
            p.drawLine(U::pt(cx + 22, y - 2.5), U::pt(cx + 40, y));
        }
    });
}

// --- logo letters -----------------------------------------------------------------------------

Image24 logoLetter(char16_t letter, LetterStyle style) {
    return transparentSprite(QSize(32, 48), [&](Painter& p) {
        FontSpec font;
        font.family = "Arial";
        font.size = 60;
        font.bold = true;
        p.setFont(font);
        const QString text(QChar{letter});
        // The 3 unit margin leaves room for the rim, whose pen reaches about 1.8 units outside the
        // letter.
        const QRect area = U::box(3, 3, 29, 45);
        // The stops at 0.48 and 0.52 are close together, which puts a nearly hard change of tone
        // across the middle, like polished metal.
        const GradientStop gold[] = {
            {0, {255, 244, 170}}, {0.48, {246, 194, 52}}, {0.52, {226, 160, 30}}, {1, {176, 100, 8}}};
        const GradientStop azure[] = {
            {0, {186, 232, 255}}, {0.48, {74, 160, 244}}, {0.52, {40, 124, 222}}, {1, {18, 62, 160}}};
        const bool isGold = style == LetterStyle::Gold;
        // A heavy rim first, then the face drawn over it with a pen of its middle colour, which
        // makes the letter bolder than the font's bold.
        p.setBrush(kSpriteOutline);
        p.setPen(kSpriteOutline, U::v(3.6));
        p.drawTextShape(area, text, false);
        if (isGold)
            p.setLinearGradient(U::f(0, 2), U::f(0, 46), gold);
        else
            p.setLinearGradient(U::f(0, 2), U::f(0, 46), azure);
        p.setPen(isGold ? Rgb(232, 168, 36) : Rgb(50, 136, 230), U::v(1.5));
        // The same area is used for each pass, which keeps rim, face and gloss aligned.
        p.drawTextShape(area, text, false);
        p.setNoPen();
        // The gloss reaches zero halfway down, at y = 24, and leaves the lower half of the letter
        // alone.
        const GradientStop gloss[] = {{0, kWhite, 170}, {0.45, kWhite, 40}, {0.5, kWhite, 0}};
        p.setLinearGradient(U::f(0, 2), U::f(0, 46), gloss);
        p.drawTextShape(area, text, false);
    });
}

// --- scheme textures --------------------------------------------------------------------------

Image24 schemeTexture(Texture texture, QSize size) {
    const double w = size.width(), h = size.height();
    // Covers the whole picture with the scheme's base colours and leaves no pen set, so a case
    // that wants outlines must set its own.
    auto ramp = [&](Painter& p, Rgb top, Rgb bottom) {
        const GradientStop stops[] = {{0, top}, {1, bottom}};
        p.setLinearGradient(U::f(0, 0), U::f(0, h), stops);
        p.setNoPen();
        p.drawRectangle(U::box(0, 0, w, h));
    };
    return opaqueSprite(size, kWhite, [&](Painter& p, Image24&) {
        switch (texture) {
        case Texture::Spring: {
            ramp(p, Rgb(255, 226, 236), Rgb(222, 246, 200));
            for (int k = 0; k < 22; ++k) {
                // The number of blossoms is fixed at 22, so a larger picture looks sparser. What
                // crosses an edge is cut off, not repeated on the opposite side.
                const double x = hash01(k, 1, 21) * w, y = hash01(k, 2, 21) * h, s = 3 + hash01(k, 3, 21) * 4;
                p.setOpacity(0.85);
                p.setBrush(Rgb(120, 190, 96));
                p.setPen(Rgb(84, 150, 70), U::v(0.3));
                // Two leaves, 2 radians apart, are turned by k so that neighbouring blossoms
                // differ. They come first and the petals cover their bases.
                for (const double a : {0.6 + k, 2.6 + k})
                    p.drawPolygon(leaf(x, y, s * 2.6, a));
                p.setNoPen();
                p.setBrush(k % 3 ? Rgb(255, 206, 224) : kWhite);
                // Five petals of radius 0.62 s stand 0.75 s from the centre, which leaves a small
                // hole of 0.13 s; the yellow eye of 0.32 s closes it.
                for (int i = 0; i < 5; ++i) {
                    const double a = i * 2 * std::numbers::pi / 5 + k;
                    p.drawEllipse(
                        U::circle(x + s * 0.75 * std::cos(a), y + s * 0.75 * std::sin(a), s * 0.62));
                }
                p.setOpacity(1);
                p.setBrush(Rgb(255, 212, 80));
                p.drawEllipse(U::circle(x, y, s * 0.32));
            }
            break;
        }
        case Texture::Sea: {
            ramp(p, Rgb(206, 238, 255), Rgb(28, 88, 170));
            p.setOpacity(0.35);
            for (int k = 0; k < 10; ++k) {
                // Ten waves spread with the height. Lower ones swing wider, from 2.5 up to 5.2
                // units, and the phase keeps them from lining up.
                const double y0 = 8 + k * (h / 9.5), amp = 2.5 + k * 0.3, phase = k * 1.3;
                std::vector<QPoint> wave;
                // Starting and ending 2 units outside hides the ends of the line.
                for (double x = -2; x <= w + 2; x += 1.5)
                    wave.push_back(U::pt(x, y0 + amp * std::sin(x / 11.0 + phase)));
                p.setPen(Rgb(240, 250, 255), U::v(1.2));
                p.drawPolyline(wave);
            }
            p.setNoBrush();
            p.setOpacity(0.5);
            p.setPen(kWhite, U::v(0.5));
            dots(p, w, h, 12, 31, 1, 2);
            p.setOpacity(1);
            break;
        }
        case Texture::Pink: {
            ramp(p, Rgb(255, 220, 240), Rgb(236, 140, 196));
            glows(p, w, h, 14, 41, 6, 14, kWhite, 120);
            p.setOpacity(0.55);
            p.setBrush(Rgb(255, 104, 160));
            for (int k = 0; k < 9; ++k) {
                // Numbers 4 to 6 are used because glows has already taken 1 to 3 with seed 41. Two
                // circles and a triangle make each heart; the triangle's top is 1.05 s wide to
                // each side, close to the circles' 1.08 s.
                const double x = hash01(k, 4, 41) * w, y = hash01(k, 5, 41) * h, s = 3 + hash01(k, 6, 41) * 3;
                p.drawEllipse(U::circle(x - s * 0.5, y, s * 0.58));
                p.drawEllipse(U::circle(x + s * 0.5, y, s * 0.58));
                const QPoint tip[] = {U::pt(x - s * 1.05, y + s * 0.2), U::pt(x + s * 1.05, y + s * 0.2),
                                      U::pt(x, y + s * 1.4)};
                p.drawPolygon(tip);
            }
            p.setOpacity(1);
            break;
        }
        case Texture::Fir: {
            ramp(p, Rgb(226, 246, 230), Rgb(118, 186, 140));
            glows(p, w, h, 8, 52, 10, 16, kWhite, 110);
            // Fir branches hanging in from both sides: a stem with needles pointing to its tip.
            for (int k = 0; k < 5; ++k) {
                const bool fromLeft = k % 2 == 0;
                // Branches begin 6 units outside the picture, so the cut end of the stem is
                // hidden, and reach 72 percent of the way across.
                const double y0 = 10 + k * (h / 5.0), x0 = fromLeft ? -6 : w + 6;
                const double x1 = fromLeft ? w * 0.72 : w * 0.28, y1 = y0 + 26;
                const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
                const double ux = dx / len, uy = dy / len;
                for (int i = 0; i < 42; ++i) {
                    // The sine makes the branch sag, by up to 5 units near its middle.
                    const double t = i / 42.0, x = x0 + dx * t, y = y0 + dy * t + 5 * std::sin(t * 3);
                    // Needles shorten from 15 units at the base to about 7 at the tip.
                    const double needle = 15 * (1 - 0.55 * t);
                    for (const double side : {-1.0, 1.0}) {
                        // Half along the stem and 0.87 across it sets the needle at 60 degrees,
                        // once on each side.
                        const double nx = ux * 0.5 - side * uy * 0.87, ny = uy * 0.5 + side * ux * 0.87;
                        p.setPen(i % 3 == 0   ? Rgb(96, 168, 96)
                                 : i % 3 == 1 ? Rgb(44, 120, 62)
                                              : Rgb(30, 96, 52),
                                 U::v(0.9));
                        p.drawLine(U::pt(x, y), U::pt(x + nx * needle, y + ny * needle));
                    }
                }
                p.setPen(Rgb(96, 76, 44), U::v(1.1));
                std::vector<QPoint> stem;
                // The stem covers the feet of the needles, so it comes after them and must use the
                // same sag formula.
                for (int i = 0; i <= 20; ++i) {
                    const double t = i / 20.0;
                    stem.push_back(U::pt(x0 + dx * t, y0 + dy * t + 5 * std::sin(t * 3)));
                }
                p.drawPolyline(stem);
            }
            p.setNoPen();
            p.setBrush(kWhite);
            p.setOpacity(0.85);
            // Seed 51 differs from the 52 of the glows, so the snow does not sit in their centres.
            dots(p, w, h, 30, 51, 0.6, 1.0);
            p.setOpacity(1);
            break;
        }
        case Texture::Rain: {
            ramp(p, Rgb(128, 168, 160), Rgb(192, 192, 96));
            p.setOpacity(0.35);
            p.setPen(kWhite, U::v(0.7));
            for (int k = 0; k < 60; ++k) {
                // Streaks lean left by 0.35 of their length, up to 7 units. Starting some beyond
                // the right edge keeps that side from thinning out.
                const double x = hash01(k, 1, 61) * (w + 20), y = hash01(k, 2, 61) * h,
                             len = 8 + hash01(k, 3, 61) * 12;
                p.drawLine(U::pt(x, y), U::pt(x - len * 0.35, y + len));
            }
            p.setNoBrush();
            p.setOpacity(0.3);
            for (int k = 0; k < 10; ++k) {
                const double x = hash01(k, 4, 61) * w, y = hash01(k, 5, 61) * h, r = 4 + hash01(k, 6, 61) * 5;
                // Flat rings, 0.3 as high as they are wide, look like ripples seen at a slant.
                p.drawEllipse(U::box(x - r, y - r * 0.3, x + r, y + r * 0.3));
            }
            p.setOpacity(1);
            break;
        }
        case Texture::Pumpkin: {
            // Pumpkin skin: lobes side by side, each lit in its middle, grooves between them.
            ramp(p, Rgb(255, 196, 84), Rgb(232, 108, 14));
            p.setNoPen();
            const double lobe = 35.5;
            // The first lobe is centred on the left edge and the last one runs past the right.
            // With w = 100 the centres are 0, 35.5, 71 and 106.5.
            for (int k = 0; k * lobe < w + lobe; ++k) {
                const double cx = k * lobe;
                const GradientStop skin[] = {
                    {0, {214, 90, 8}, 150}, {0.5, {255, 224, 140}, 120}, {1, {214, 90, 8}, 150}};
                p.setLinearGradient(U::f(cx - lobe / 2, 0), U::f(cx + lobe / 2, 0), skin);
                // The ellipse extends 30 units above and below the picture, so its rounded ends
                // stay out of sight.
                p.drawEllipse(U::box(cx - lobe / 2, -30, cx + lobe / 2, h + 30));
            }
            p.setOpacity(0.45);
            p.setNoBrush();
            for (int k = 0; k * lobe < w + lobe; ++k) {
                // Grooves lie where two lobes meet, half a lobe after each centre: 17.75, 53.25
                // and so on. The slight sine wave keeps them from looking ruled.
                const double gx = k * lobe + lobe / 2;
                std::vector<QPoint> groove;
                for (double y = -2; y <= h + 2; y += 2)
                    groove.push_back(U::pt(gx + 1.5 * std::sin(y / 25.0 + k), y));
                p.setPen(Rgb(170, 64, 4), U::v(1.2));
                p.drawPolyline(groove);
            }
            p.setOpacity(1);
            glows(p, w, h, 6, 71, 12, 18, Rgb(255, 250, 210), 90);
            break;
        }
        }
    });
}

} // namespace znannia::art
