#include "TitlePicture.h"

#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"
#include "shell/MainModel.h"
#include "shell/PictureLibrary.h"

#include <cmath>
#include <numbers>

namespace znannia {

namespace {

constexpr double kFirstAngle = 1.6689710972195777; // where the last character of the arch stands
constexpr double kAngleStep = std::numbers::pi / 16 - std::numbers::pi / 64;
constexpr double kFirstTilt = -45.0, kFirstTiltFactor = 15.0, kTiltStep = 1.3;
constexpr Rgb kArchBlue{240, 240, 255};
constexpr Rgb kArchYellow{255, 255, 160};

// The arch text; its "i" is a Latin letter.
const QString& archText() {
    static const QString text =
        QStringLiteral("Система обробки тест") + QLatin1Char('i') + QStringLiteral("в");
    return text;
}

void drawArch(Painter& p, const MainModel& m, int width, int height) {
    const ScaleFactors& s = m.scale();
    FontSpec font;
    font.family = "Tahoma";
    font.size = kThreeTimes * s.sm(18);
    font.colour = TitleArchColour(m);
    const QString& text = archText();
    for (int k = 0; k < text.size(); ++k) {
        const double theta = kFirstAngle + k * kAngleStep;
        const int x = nearest(width / 2.0 + kThreeTimes * 130 * s.x * std::sin(theta));
        const int y = height - kThreeTimes * s.sy(30) + kThreeTimes * nearest(110 * s.y * std::cos(theta));
        font.angleTenths = nearest((kFirstTilt - kTiltStep * k) * (kFirstTiltFactor - kTiltStep * k));
        p.setFont(font);
        p.drawUnicodeText(QPoint(x, y), QString(text[text.size() - 1 - k]));
    }
}

void drawLetters(Painter& p, const MainModel& m, int width, int height, LogoStyle style, TitleKind kind) {
    const ScaleFactors& s = m.scale();
    const int w = s.sx(22) * kThreeTimes;
    const int h = s.sy(30) * kThreeTimes;
    for (int j = 0; j < kLogoLetterCount; ++j) {
        int drop = 0;
        if (kind == TitleKind::Wave1) drop = kThreeTimes * nearest(3 * s.y * std::sin(j + 1));
        if (kind == TitleKind::Wave2) drop = kThreeTimes * nearest(1.5 * s.y * std::cos(j + 1));
        // The letters are cut opaque and drawn without their key colour.
        Image24 letter = CutLogoLetter(m.pictures, style, j);
        letter.setTransparent(true);
        const QRect place(width / 2 - (w + w / 4) * (3 - j), 5 * height / 8 + drop, w, h);
        p.drawImage(place, letter, Scaling::Smooth);
    }
}

} // namespace

Rgb TitleArchColour(const MainModel& m) {
    switch (m.appearance.scheme) {
    case ColourScheme::Fir:
    case ColourScheme::Sea:
    case ColourScheme::Rain:
    case ColourScheme::Slate:
        return kArchBlue;
    default:
        return kArchYellow;
    }
}

Image24 BuildTitlePicture(const MainModel& m, TitleKind kind) {
    const Image24& piece = m.appearance.pieces.titlePanel;
    if (piece.isNull()) return {};
    const int width = piece.width() * kThreeTimes, height = piece.height() * kThreeTimes;
    Image24 big(width, height);
    {
        Painter p(big);
        p.copyRect(big.rect(), piece, piece.rect(), Scaling::Nearest);
        if (kind != TitleKind::LettersOnly) drawArch(p, m, width, height);
        const bool firstStyle = kind == TitleKind::LettersOnly || kind == TitleKind::Final;
        drawLetters(p, m, width, height, firstStyle ? LogoStyle::First : LogoStyle::Second, kind);
    }
    return reduce3x3(big);
}

} // namespace znannia
