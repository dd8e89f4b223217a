#include "StartCard.h"

#include "platform/Random.h"
#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"
#include "shell/MainModel.h"
#include "shell/RegistrationCard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace znannia {

namespace {

constexpr int kEmblemGap = 10; // design units from the panel's top to the emblem
constexpr int kHeaderGap = 4;  // from the emblem to the first header line
constexpr double kHeaderStep = 0.04;
constexpr double kDateShare = 0.87;
constexpr int kBorderSparkles = 16;
constexpr int kEmblemSparkles = 8;
constexpr int kSmallestSparkle = 4, kLargestSparkle = 8; // design units, by ScaleMin
constexpr double kSparkleWaist = 0.18;                   // inner radius of the four-pointed star
constexpr Rgb kSparkle{255, 255, 255};
constexpr Rgb kSparkleGlow{255, 226, 120};
constexpr double kSparkleGlowOpacity = 0.6;

// A four-pointed star round `centre` of radius r, turned by `turn` (radians).
std::vector<QPoint> starPoints(QPoint centre, double r, double turn) {
    std::vector<QPoint> points;
    for (int i = 0; i < 8; ++i) {
        const double a = turn + i * std::numbers::pi / 4;
        const double radius = i % 2 ? r * kSparkleWaist : r;
        points.emplace_back(nearest(centre.x() + radius * std::cos(a)),
                            nearest(centre.y() + radius * std::sin(a)));
    }
    return points;
}

// A sparkle: a golden glow with a white four-pointed star over it, and a smaller one across.
void addSparkle(StartCardLayer& d, QPoint centre3, int radius3) {
    const QRect marks(centre3 - QPoint(radius3 + 2, radius3 + 2), QSize(2 * radius3 + 5, 2 * radius3 + 5));
    d.covers += marks;
    d.layer.add(marks, [centre3, radius3](Painter& p, QPoint offset) {
        const QPoint c = centre3 + offset;
        p.setAntialiasing(true);
        p.setNoPen();
        const int glow = radius3 * 2 / 5;
        p.setOpacity(kSparkleGlowOpacity);
        p.setBrush(kSparkleGlow);
        p.drawEllipse(QRect(c - QPoint(glow, glow), QSize(2 * glow + 1, 2 * glow + 1)));
        p.setOpacity(1);
        p.setBrush(kSparkle);
        p.drawPolygon(starPoints(c, radius3 * 0.45, std::numbers::pi / 4));
        p.drawPolygon(starPoints(c, radius3, 0));
        p.setAntialiasing(false);
    });
}

// A point of the card's border (the texture between the card's edge and its panel).
QPoint borderPoint(Random& random, const QRect& card, const QRect& panel) {
    const int across = panel.left(), down = panel.top();
    const int horizontal = 2 * card.width(), all = horizontal + 2 * card.height();
    const int at = random.uniform(0, all - 1);
    if (at < horizontal) {
        const int x = at % card.width();
        const int y = random.uniform(0, std::max(0, down - 1));
        return QPoint(x, at < card.width() ? y : card.height() - 1 - y);
    }
    const int y = (at - horizontal) % card.height();
    const int x = random.uniform(0, std::max(0, across - 1));
    return QPoint(at - horizontal < card.height() ? x : card.width() - 1 - x, y);
}

// The plain card: the scheme's texture tiled over it and the answer background, lightened, on
// its panel. Both come out the same at the card's size as drawn three times larger and reduced:
// the texture's three-times tiles are whole blocks, the panel is plain pixels.
Image24 plainCard(const MainModel& m, const QRect& card, const QRect& panel) {
    if (card.isEmpty()) return {};
    Image24 plain(card.size(), m.appearance.windowColour);
    const Image24 tile = reduce3x3(m.startCard.schemeTexture(m.pictures));
    Painter p(plain);
    if (!tile.isNull())
        for (int y = 0; y < plain.height(); y += tile.height())
            for (int x = 0; x < plain.width(); x += tile.width())
                p.drawImage(QPoint(x, y), tile);
    const Image24& piece = m.appearance.pieces.answerArea;
    if (piece.isNull()) {
        p.fillRect(panel, kWhite);
        return plain;
    }
    p.drawImage(panel.topLeft(), piece.copy(panel.translated(card.topLeft())));
    p.setOpacity(kCardPanelWhitening);
    p.fillRect(panel, kWhite);
    return plain;
}

// The emblem's place at three times the card's size: at the top of the panel, in the middle.
QPoint emblemPlace(const MainModel& m, const QRect& card) {
    const QRect panel = cardPanelRect(m.scale(), card.width(), card.height());
    return QPoint((card.width() * kThreeTimes - m.startCard.emblem(m.pictures).width()) / 2,
                  (panel.top() + m.scale().sm(kEmblemGap)) * kThreeTimes);
}

} // namespace

QRect startCardRect(const MainModel& m) {
    const MainLayout& l = m.layout;
    return registrationCardLayout(m.scale(), l.answerArea.width, l.answerArea.height).card;
}

Image24 plainStartCard(const MainModel& m) {
    const QRect card = startCardRect(m);
    return plainCard(m, card, cardPanelRect(m.scale(), card.width(), card.height()));
}

StartCardLayer startCardLettering(const MainModel& m, const LocalTime& today) {
    const ScaleFactors& s = m.scale();
    const QRect card = startCardRect(m);
    const int w = card.width(), h = card.height();
    StartCardLayer d;
    if (card.isEmpty()) return d;
    const QRect panel = cardPanelRect(s, w, h);
    const QRect panel3(panel.topLeft() * kThreeTimes, panel.size() * kThreeTimes);
    const CardFrame frame = cardFrameOf(m.appearance.scheme);
    const int scale3 = cardFrameScale(s);
    const Rgb frameColour = m.appearance.frameColour;
    d.layer.add(cardFrameMarks(frame, panel3, scale3), [=](Painter& p, QPoint offset) {
        drawCardFrame(p, frame, panel3.translated(offset), frameColour, scale3);
    });

    // The emblem at the top of the panel, the header lines under it, the date near the bottom.
    // Each line is drawn once as a picture: at three times the card's size its glyphs are
    // outlines, which would be filled again in every band of rows they cross.
    const Image24& emblem = m.startCard.emblem(m.pictures);
    const QPoint emblemAt = emblemPlace(m, card);
    if (!emblem.isNull())
        d.layer.add(QRect(emblemAt, emblem.size()), [emblem, emblemAt](Painter& p, QPoint offset) {
            p.drawImage(emblemAt + offset, emblem);
        });
    const int headerTop = (emblemAt.y() + emblem.height()) / kThreeTimes + s.sm(kHeaderGap);
    const int step = static_cast<int>(h * kHeaderStep);
    std::vector<CardLine> lines;
    const auto& header = m.session.install.cardLines;
    for (std::size_t i = 0; i < header.size(); ++i)
        lines.push_back(
            centredCardLine(kCardHeaderFont, s, w, headerTop + static_cast<int>(i) * step, header[i]));
    lines.push_back(
        centredCardLine(kCardDateFont, s, w, static_cast<int>(h * kDateShare), cardDateLine(today)));
    for (const CardLine& line : lines)
        for (const TextPicture& copy : cardLinePictures(line))
            d.layer.add(QRect(copy.topLeft, copy.picture.size()), [copy](Painter& p, QPoint offset) {
                p.drawImage(copy.topLeft + offset, copy.picture);
            });
    d.covers = d.layer.changed(card.size());
    return d;
}

StartCardLayer startCardSparkles(const MainModel& m, Random& random) {
    const ScaleFactors& s = m.scale();
    const QRect card = startCardRect(m);
    StartCardLayer d;
    if (card.isEmpty()) return d;
    const QRect panel = cardPanelRect(s, card.width(), card.height());
    const auto radius3 = [&] {
        return s.sm(random.uniform(kSmallestSparkle, kLargestSparkle)) * kThreeTimes;
    };
    const QRect card0(QPoint(0, 0), card.size());
    for (int i = 0; i < kBorderSparkles; ++i)
        addSparkle(d, borderPoint(random, card0, panel) * kThreeTimes + QPoint(1, 1), radius3());
    const Image24& emblem = m.startCard.emblem(m.pictures);
    const QPoint emblemCentre = emblemPlace(m, card) + QPoint(emblem.width() / 2, emblem.height() / 2);
    for (int i = 0; i < kEmblemSparkles; ++i) {
        const double a = random.uniform(0, 359) * std::numbers::pi / 180;
        const QPoint on(nearest(emblemCentre.x() + 0.46 * emblem.width() * std::cos(a)),
                        nearest(emblemCentre.y() + 0.46 * emblem.height() * std::sin(a)));
        addSparkle(d, on, radius3());
    }
    d.covers = SupersampledLayer::pixelsUnder(d.covers, card.size());
    return d;
}

StartCardFrame buildStartCard(MainModel& m, const Image24& base) {
    StartCardFrame f;
    if (base.isNull()) return f;
    const StartCardLayer sparkles = startCardSparkles(m, m.session.random);
    f.picture = base.copy(base.rect());
    sparkles.layer.drawOver(f.picture);
    f.sparkles = sparkles.covers;
    return f;
}

} // namespace znannia
