#include "FillPattern.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace znannia {

namespace {

// The pixel word of three channel values, each wrapped to its low 8 bits.
inline Image24::Pixel pack(int r, int g, int b) {
    return 0xFF000000u | (static_cast<std::uint32_t>(r & 0xFF) << 16) |
           (static_cast<std::uint32_t>(g & 0xFF) << 8) | static_cast<std::uint32_t>(b & 0xFF);
}

// One channel of the vertical gradient at row y of H rows.
inline int ramp(int from, int to, int y, int h) {
    return from - y * (from - to) / h;
}

// Window pattern 1, and menu pattern 1 with its fixed green.
void fillSaw(Image24& canvas, bool menu, Random& random) {
    const int w = canvas.width(), h = canvas.height();
    // Red and blue depend on the column only: one row of them, the green of each pixel added.
    std::vector<Image24::Pixel> columns(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        int r = x * 512 / w;
        const bool rising = x <= w / 4 || (x > w / 2 && x <= 3 * w / 4);
        if (!rising) r = -r;
        columns[std::size_t(x)] = pack(r, 0, 255);
    }
    for (int y = 0; y < h; ++y) {
        Image24::Pixel* row = canvas.scanline(y);
        for (int x = 0; x < w; ++x) {
            const int g = menu ? 192 : 100 + random.uniform(0, 59);
            row[x] = columns[std::size_t(x)] | pack(0, g, 0);
        }
    }
}

void fillGradientNoise(Image24& canvas, Rgb a, Rgb b, Random& random) {
    const int w = canvas.width(), h = canvas.height();
    for (int y = 0; y < h; ++y) {
        Image24::Pixel* row = canvas.scanline(y);
        const int r = ramp(a.r, b.r, y, h), g = ramp(a.g, b.g, y, h);
        for (int x = 0; x < w; ++x)
            row[x] = pack(r, g, random.uniform(0, 59));
    }
}

void fillGreenNoise(Image24& canvas, Random& random) {
    const int w = canvas.width(), h = canvas.height();
    const int longer = w > h ? w : h;
    for (int y = 0; y < h; ++y) {
        Image24::Pixel* row = canvas.scanline(y);
        const int b = y * 255 / longer;
        for (int x = 0; x < w; ++x)
            row[x] = pack(random.uniform(0, 254), 255, b);
    }
}

// Window pattern 4, and menu pattern 4 with its lighter green noise.
void fillBand(Image24& canvas, bool menu, Random& random) {
    const int w = canvas.width(), h = canvas.height();
    for (int y = 0; y < h; ++y) {
        Image24::Pixel* row = canvas.scanline(y);
        int r = y * 510 / h;
        if (2 * y > h) r = -r;
        if (std::abs(2 * y - h) < 10) r = 255; // |y - H/2| < 5
        for (int x = 0; x < w; ++x) {
            const int g = menu ? random.uniform(0, 19) - 56 : random.uniform(0, 94) - 96;
            row[x] = pack(r, g, 255);
        }
    }
}

void fillSpring(Image24& canvas, Rgb a, Rgb b) {
    const int w = canvas.width(), h = canvas.height();
    std::vector<Image24::Pixel> columns(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x)
        columns[std::size_t(x)] = pack(a.r - x * a.r / w, 0, 0);
    for (int y = 0; y < h; ++y) {
        Image24::Pixel* row = canvas.scanline(y);
        const int g = ramp(a.g, b.g, y, h);
        // The first three rows keep the blue of a new picture, which starts out black.
        const int blue = y > 2 ? -(y / 4) : 0;
        const Image24::Pixel rowPart = pack(0, g, blue);
        for (int x = 0; x < w; ++x)
            row[x] = columns[std::size_t(x)] | rowPart;
    }
}

// The menu variant of pattern 5 runs across the width but divides by the height, as designed.
void fillSpringMenu(Image24& canvas, Rgb a, Rgb b) {
    const int w = canvas.width(), h = canvas.height();
    std::vector<Image24::Pixel> columns(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x)
        columns[std::size_t(x)] = pack(a.r - x * (a.r - b.r) / h, a.g - x * (a.g - b.g) / h, 0);
    for (int y = 0; y < h; ++y) {
        Image24::Pixel* row = canvas.scanline(y);
        const Image24::Pixel rowPart = pack(0, 0, y > 2 ? (y / 3) * 255 : 0);
        for (int x = 0; x < w; ++x)
            row[x] = columns[std::size_t(x)] | rowPart;
    }
}

void fillPink(Image24& canvas) {
    const int w = canvas.width(), h = canvas.height();
    if (h == 0) return;
    // Every row is the same: compute one and copy it.
    Image24::Pixel* first = canvas.scanline(0);
    for (int x = 0; x < w; ++x) {
        int g = 255;
        if (2 * x < w) g = x * 510 / w;
        if (2 * x > w) g = -(x * 510 / w);
        // The wrapped green dips to black just right of the middle: keep the middle half light.
        if ((g & 0xFF) < 4 && 4 * x > w && 4 * x < 3 * w) g = 254;
        first[x] = pack(255, g, 255);
    }
    for (int y = 1; y < h; ++y) {
        Image24::Pixel* row = canvas.scanline(y);
        for (int x = 0; x < w; ++x)
            row[x] = first[x];
    }
}

void fillGradient(Image24& canvas, Rgb a, Rgb b) {
    const int w = canvas.width(), h = canvas.height();
    for (int y = 0; y < h; ++y) {
        Image24::Pixel* row = canvas.scanline(y);
        const Image24::Pixel p = pack(ramp(a.r, b.r, y, h), ramp(a.g, b.g, y, h), ramp(a.b, b.b, y, h));
        for (int x = 0; x < w; ++x)
            row[x] = p;
    }
}

} // namespace

void FillPattern(Image24& canvas, Rgb a, Rgb b, Pattern pattern, bool patterned, FillVariant variant,
                 Random& random) {
    if (canvas.isNull() || canvas.width() <= 0 || canvas.height() <= 0) return;
    if (!patterned) {
        fillGradient(canvas, a, b);
        return;
    }
    const bool menu = variant == FillVariant::Menu;
    switch (pattern) {
    case Pattern::Saw:
        fillSaw(canvas, menu, random);
        break;
    case Pattern::GradientNoise:
        fillGradientNoise(canvas, a, b, random);
        break;
    case Pattern::GreenNoise:
        fillGreenNoise(canvas, random);
        break;
    case Pattern::Band:
        fillBand(canvas, menu, random);
        break;
    case Pattern::Spring:
        if (menu)
            fillSpringMenu(canvas, a, b);
        else
            fillSpring(canvas, a, b);
        break;
    case Pattern::Pink:
        fillPink(canvas);
        break;
    }
}

} // namespace znannia
