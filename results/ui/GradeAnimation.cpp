#include "results/ui/GradeAnimation.h"

#include "platform/gui/Fonts.h"
#include "platform/gui/Painter.h"

#include <QTransform>

#include <algorithm>
#include <string>

namespace znannia {
namespace {

constexpr double kCentreX = 150, kCentreY = 88; // the flower's centre on the design base
constexpr int kTurnTenths = 53;                 // 5.3 degrees more at each step
constexpr int kLargestGrade = 99;
constexpr int kMinFont = 5;
constexpr std::uint8_t kWingdingsCheckMark = 0xFC;

} // namespace

void GradeAnimation::start(const Image24& shown, const GradeAnimationSpec& setup) {
    m_saved = shown;
    m_spec = setup;
    m_next = 0;
}

bool GradeAnimation::step(Image24& shown) {
    if (!running()) return false;
    const int a = m_next++;
    const ScaleFactors& s = m_spec.scale;
    Painter p(shown);
    p.drawImage(QPoint(0, 0), m_saved);

    FontSpec font;
    std::string bytes;
    if (m_spec.gradeShown && m_spec.grade <= kLargestGrade) {
        font.family = "Arial";
        font.size = m_spec.grade > 9 ? a * 2 / 5 + kMinFont : a * 2 / 4 + kMinFont;
        bytes = std::to_string(m_spec.grade);
    } else if (m_spec.wingdingsAvailable) {
        font.family = "Wingdings";
        font.size = a / 3 + kMinFont;
        bytes = std::string(1, char(kWingdingsCheckMark));
    } else {
        font.family = "Comic Sans MS";
        font.size = a / 3 + kMinFont;
        bytes = "X";
    }
    font.size = s.sm(font.size);
    font.colour = kYellow;
    font.angleTenths = a * kTurnTenths;

    // Out from the centre along the diagonal for the first 35 steps, then back.
    const int drift = std::min(a, kSteps - 1 - a);
    const QPointF target(s.sx(kCentreX) + s.sx(drift), s.sy(kCentreY) + s.sy(drift));
    // The text turns about its cell's top-left; place that so the cell's middle lands on target.
    const QSize extent = fonts::textExtent(font, bytes);
    QTransform turn;
    turn.rotate(-font.angleTenths / 10.0);
    const QPointF middle = turn.map(QPointF(extent.width() / 2.0, extent.height() / 2.0));
    p.setFont(font);
    p.drawText((target - middle).toPoint(), bytes);
    return m_next < kSteps;
}

} // namespace znannia
