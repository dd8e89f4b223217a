/*
 * Draws the title panel: an arch of text above a row of logo letters. titleFrame and zoomFrame
 * both go through render, which lays the parts out at three times the panel's size in a
 * SupersampledLayer and draws them over a copy of the panel piece. The arch's character pictures
 * are kept in the model's title.arch and reused between frames. drawTypedArch bypasses the layer
 * and writes straight onto a panel at its real size.
 */
#include "TitlePicture.h"

#include "platform/gui/Fonts.h"
#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"
#include "shell/MainModel.h"
#include "shell/PictureLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace znannia {

namespace {

constexpr double kFirstAngle = 1.6689710972195777; // where the last character of the arch stands
// The step is 3π/64, about 8.4 degrees. The first angle is ten steps short of π, so the character
// with k = 10 stands at the top of the arch.
constexpr double kAngleStep = std::numbers::pi / 16 - std::numbers::pi / 64;
constexpr double kFirstTilt = -45.0, kFirstTiltFactor = 15.0, kTiltStep = 1.3;
constexpr int kArchRadiusX = 130, kArchRadiusY = 110, kArchLift = 30, kArchFont = 18;
constexpr int kLetterWidth = 22, kLetterHeight = 30;
constexpr Rgb kArchBlue{240, 240, 255};
constexpr Rgb kArchYellow{255, 255, 160};
constexpr Rgb kTypedColour{80, 200, 224};

// The arch text; its "i" is a Latin letter.
const QString& archText() {
    static const QString text =
        QStringLiteral("Система обробки тест") + QLatin1Char('i') + QStringLiteral("в");
    return text;
}

// One character of the arch: the k-th drawn from the end, on a panel `factor` times its size.
struct ArchGlyph {
    QPoint at;
    FontSpec font;
};

// Unscaled and with factor 1, k = 0 stands about 129 pixels right of the middle and 41 above the
// bottom edge (30 of lift and 11 from the cosine), while k = 10 stands in the middle, 140 above
// it. The tilt in tenths of a degree is a product of two terms: -675 for k = 0, -116 for k = 10,
// and positive from k = 12 on.
ArchGlyph archGlyph(const MainModel& m, int k, int width, int height, int factor, Rgb colour) {
    const ScaleFactors& s = m.scale();
    const double theta = kFirstAngle + k * kAngleStep;
    ArchGlyph g;
    g.at = QPoint(nearest(width / 2.0 + factor * kArchRadiusX * s.x * std::sin(theta)),
                  height - factor * s.sy(kArchLift) + factor * nearest(kArchRadiusY * s.y * std::cos(theta)));
    g.font.family = "Tahoma";
    g.font.size = factor * s.sm(kArchFont);
    g.font.colour = colour;
    g.font.angleTenths = nearest((kFirstTilt - kTiltStep * k) * (kFirstTiltFactor - kTiltStep * k));
    return g;
}

// The characters of the arch, each drawn once as a picture.
std::vector<TextPicture> archPictures(const MainModel& m, int width, int height) {
    const QString& text = archText();
    std::vector<TextPicture> arch;
    for (int k = 0; k < text.size(); ++k) {
        const ArchGlyph g = archGlyph(m, k, width, height, kThreeTimes, TitleArchColour(m));
        TextPicture c = textPicture(g.font, g.at, QString(text[text.size() - 1 - k]));
        // Characters without a picture are left out, so the list can be shorter than the text.
        if (!c.picture.isNull()) arch.push_back(std::move(c));
    }
    return arch;
}

void addArch(SupersampledLayer& layer, const std::vector<TextPicture>& arch) {
    // Each drawing function captures its own copy of the character, so the layer does not depend
    // on the list staying alive.
    for (const TextPicture& c : arch)
        layer.add(QRect(c.topLeft, c.picture.size()),
                  [c](Painter& p, QPoint offset) { p.drawImage(c.topLeft + offset, c.picture); });
}

void addLetters(SupersampledLayer& layer, const MainModel& m, int width, int height, TitleKind kind,
                int divisor) {
    const ScaleFactors& s = m.scale();
    // The division is done in whole panel pixels before the enlargement: an unscaled width of 22
    // with divisor 4 gives 5, then 15. A divisor larger than the scaled width or height gives 0,
    // and no letters are added.
    const int w = s.sx(kLetterWidth) / divisor * kThreeTimes;
    const int h = s.sy(kLetterHeight) / divisor * kThreeTimes;
    if (w <= 0 || h <= 0) return;
    const bool firstStyle = kind == TitleKind::LettersOnly || kind == TitleKind::Final;
    for (int j = 0; j < kLogoLetterCount; ++j) {
        int drop = 0;
        // Rounding before the enlargement moves a letter by whole panel pixels. Unscaled, the
        // first letter of Wave1 has 3·sin(1) ≈ 2.5, rounded to 3, and so drops 9 layer pixels; a
        // negative value raises the letter.
        if (kind == TitleKind::Wave1) drop = kThreeTimes * nearest(3 * s.y * std::sin(j + 1));
        if (kind == TitleKind::Wave2) drop = kThreeTimes * nearest(1.5 * s.y * std::cos(j + 1));
        // The letters are cut opaque and drawn without their key colour; stretched here once, so
        // that every band of the layer draws the same pixels.
        Image24 letter = CutLogoLetter(m.pictures, firstStyle ? LogoStyle::First : LogoStyle::Second, j);
        letter.setTransparent(true);
        const Image24 stretched = stretchedPicture(letter, QSize(w, h));
        // Letters are spaced by their width and a quarter, and the one with j = 3 begins at the
        // panel's middle. For w = 66 the spacing is 82, so the first begins 246 to the left of it.
        const QPoint at(width / 2 - (w + w / 4) * (3 - j), 5 * height / 8 + drop);
        layer.add(QRect(at, stretched.size()),
                  [stretched, at](Painter& p, QPoint offset) { p.drawImage(at + offset, stretched); });
    }
}

TitleFrame render(MainModel& m, TitleKind kind, int divisor) {
    const Image24& piece = m.appearance.pieces.titlePanel;
    if (piece.isNull()) return {};
    TitleFrame f;
    // Drawn on a copy, so the panel piece stays plain for the next frame.
    f.picture = piece.copy(piece.rect());
    f.picture.setTransparent(false);
    const SupersampledLayer layer = titleLayer(m, kind, divisor);
    layer.drawOver(f.picture);
    f.drawn = layer.changed(f.picture.size());
    return f;
}

} // namespace

Rgb TitleArchColour(const MainModel& m) {
    switch (m.decor.diagramScheme) {
    case ColourScheme::Fir:
    case ColourScheme::Sea:
    case ColourScheme::Rain:
    case ColourScheme::Slate:
        return kArchBlue;
    default:
        return kArchYellow;
    }
}

SupersampledLayer titleLayer(MainModel& m, TitleKind kind, int divisor) {
    SupersampledLayer layer;
    const Image24& piece = m.appearance.pieces.titlePanel;
    const int width = piece.width() * kThreeTimes, height = piece.height() * kThreeTimes;
    if (kind != TitleKind::LettersOnly) {
        // Only emptiness is tested here. The pictures have the panel size, scale and colour built
        // in, so the list must be emptied when any of these changes.
        if (m.title.arch.empty()) m.title.arch = archPictures(m, width, height);
        addArch(layer, m.title.arch);
    }
    addLetters(layer, m, width, height, kind, std::max(divisor, 1));
    return layer;
}

TitleFrame titleFrame(MainModel& m, TitleKind kind) {
    return render(m, kind, 1);
}

Image24 BuildTitlePicture(MainModel& m, TitleKind kind) {
    return titleFrame(m, kind).picture;
}

TitleFrame zoomFrame(MainModel& m, int n) {
    // The divisor runs backwards: frame 1 divides by kZoomFrames and has the smallest letters, the
    // last divides by 1 and has them at full size. Numbers outside the range take the nearest end.
    return render(m, TitleKind::LettersOnly, kZoomFrames + 1 - std::clamp(n, 1, kZoomFrames));
}

// Places are counted from the arch's end, so the text moves along as it grows: with count 3 the
// third character takes place 0, the second place 1 and the first place 2. The returned region
// covers the text bounds clipped to the panel, and is empty for a count of 0.
QRegion drawTypedArch(const MainModel& m, Image24& panel, int count) {
    const QString& text = archText();
    count = std::clamp(count, 0, int(text.size()));
    QRegion written;
    Painter p(panel);
    // Written from the last of the characters back to the first, the last standing at the end.
    for (int k = 0; k < count; ++k) {
        const ArchGlyph g = archGlyph(m, k, panel.width(), panel.height(), 1, kTypedColour);
        const QString c(text[count - 1 - k]);
        p.setFont(g.font);
        p.drawUnicodeText(g.at, c);
        written += fonts::textBounds(g.font, g.at, c);
    }
    return written & panel.rect();
}

} // namespace znannia
