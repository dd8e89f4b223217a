/*
 * Draws a name twice on an enlarged canvas and reduces it to the strip, its font sized by the
 * name's length and the last layout's scale.
 */
#include "results/ui/PupilBanner.h"

#include "results/ui/CanvasText.h"
#include "results/ui/CanvasUnits.h"

namespace znannia {
namespace {

constexpr Rgb kNameColour{80, 80, 80};
constexpr Rgb kNameLightCopy{224, 224, 255};
// Not scaled: on a canvas three times the strip's size, 4 units are about 1.3 strip pixels.
constexpr int kLightOffset = 4; // canvas units up and left
constexpr int kFontLarge = 20, kFontMiddle = 16, kFontSmall = 14;
constexpr std::size_t kMiddleFrom = 15, kSmallFrom = 18;

} // namespace

int bannerFontSize(std::size_t length) {
    return length >= kSmallFrom ? kFontSmall : length >= kMiddleFrom ? kFontMiddle : kFontLarge;
}

void PupilBanner::setLayout(QSize strip, const ScaleFactors& scale) {
    m_scale = scale;
    m_view.resize(strip);
}

void PupilBanner::setBackground(const Image24& piece, const Image24* pattern3x) {
    m_view.setBackground(piece, pattern3x);
}

void PupilBanner::Draw(std::string_view pupilName) {
    m_view.clear();
    if (!pupilName.empty()) {
        // A cp1251 character is one byte, so size() is the character count the thresholds expect.
        FontSpec font{.family = "Courier New",
                      .size = CanvasUnits{m_scale}.size(bannerFontSize(pupilName.size()))};
        const QString text = canvas_text::fromBytes(font, pupilName);
        const QPoint centre(m_view.canvas().width() / 2, m_view.canvas().height() / 2);
        font.colour = kNameColour;
        canvas_text::drawCentred(m_view.canvas(), font, centre, text);
        // Drawn second, so the light copy covers the dark one where they overlap.
        font.colour = kNameLightCopy;
        canvas_text::drawCentred(m_view.canvas(), font, centre - QPoint(kLightOffset, kLightOffset), text);
    }
    // Runs for an empty name too, so the previous name leaves the strip.
    m_view.refresh();
}

} // namespace znannia
