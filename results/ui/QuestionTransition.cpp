#include "results/ui/QuestionTransition.h"

#include "platform/gui/ImageOps.h"
#include "platform/gui/PacedFrames.h"
#include "platform/gui/Painter.h"

#include <algorithm>
#include <numeric>

namespace znannia {
namespace {

constexpr int kSlide = 10;          // pixels per tick of the moving effects
constexpr int kTearEndMargin = 30;  // "Відрив" and "Падіння" end this close to the bottom
constexpr int kDriveEndMargin = 35; // "В`їзд" ends this close to the right edge
constexpr int kFoldFrom = 30;       // the peeling picture folds its corner from this offset
constexpr int kAppearX = 14, kAppearY = 6, kAppearPad = 5;
constexpr double kAppearHeight = 100; // design units
constexpr int kBlindStrips = 16, kBlindSpacing = 15, kBlindWidthDivisor = 14;
constexpr double kDissolveCell = 11; // design units, times the larger factor

void copyArea(Image24& area, const Image24& from, const QRect& r) {
    Painter p(area);
    p.copyRect(r, from, r, Scaling::Nearest);
}

void drawAt(Image24& area, QPoint at, Image24 picture) {
    picture.setTransparent(false);
    Painter p(area);
    p.drawImage(at, picture);
}

void drawWhole(Image24& area, const Image24& picture) {
    drawAt(area, QPoint(0, 0), picture);
}

} // namespace

bool QuestionTransition::StartTransition(const Image24& area, const Image24& picture, Random& random) {
    if (m_inputBlocked) return false;
    const TransitionEffect effect = m_settings.effect;
    const bool slides = effect == TransitionEffect::Tear || effect == TransitionEffect::DriveIn ||
                        effect == TransitionEffect::Fall;
    m_old = slides && !m_stored.isNull() && m_stored.size() == area.size() ? m_stored : area;
    m_old.setTransparent(false);

    prepareNewPicture(area, picture);

    if (effect == TransitionEffect::Dissolve) {
        m_dissolveOrder.resize(std::size_t(kDissolveColumns * kDissolveRows));
        std::iota(m_dissolveOrder.begin(), m_dissolveOrder.end(), 0);
        const int last = int(m_dissolveOrder.size()) - 1;
        for (int i = 0; i < kDissolveExchanges; ++i)
            std::swap(m_dissolveOrder[std::size_t(i)], m_dissolveOrder[std::size_t(random.uniform(0, last))]);
        m_dissolveNext = 0;
    }
    m_x = m_y = 0;
    m_step = 1;
    m_active = true;
    return true;
}

void QuestionTransition::prepareNewPicture(const Image24& area, const Image24& picture) {
    m_new = picture;
    m_new.setTransparent(false);
    if (m_new.size() != area.size()) {
        Image24 fitted(area.size(), kWhite);
        Painter p(fitted);
        if (!m_new.isNull()) p.drawImage(fitted.rect(), m_new, Scaling::Smooth);
        m_new = fitted;
    }
    m_stored = m_new;
    LayCornerFrame(m_new, BuildCornerFrame(m_new.size(), m_settings.frame, m_settings.effect));
}

bool QuestionTransition::ShowAtOnce(Image24& area, const Image24& picture) {
    if (m_inputBlocked) return false;
    prepareNewPicture(area, picture);
    if (area.size() != m_new.size()) area = Image24(m_new.size(), kWhite);
    finish(area);
    return true;
}

bool QuestionTransition::finish(Image24& area) {
    drawWhole(area, m_new);
    m_active = false;
    return false;
}

bool QuestionTransition::TransitionStep(Image24& area) {
    if (!m_active) return false;
    if (area.size() != m_new.size()) area = Image24(m_new.size(), kWhite);
    const int w = area.width(), h = area.height();
    switch (m_settings.effect) {
    case TransitionEffect::None:
        drawWhole(area, m_new);
        if (++m_step > kNoEffectTicks) m_active = false;
        return m_active;
    case TransitionEffect::Tear:
        return stepTear(area);
    case TransitionEffect::DriveIn:
        drawWhole(area, m_new);
        drawAt(area, QPoint(m_x, 0), m_old.copy(QRect(0, 0, w - m_x, h)));
        m_x += kSlide;
        return m_x >= w - kDriveEndMargin ? finish(area) : true;
    case TransitionEffect::Fall:
        drawWhole(area, m_new);
        drawAt(area, QPoint(0, m_y), m_old.copy(QRect(0, 0, w, h - m_y)));
        m_y += kSlide;
        return m_y >= h - kTearEndMargin ? finish(area) : true;
    case TransitionEffect::Appear:
        return stepAppear(area);
    case TransitionEffect::Dissolve:
        return stepDissolve(area);
    case TransitionEffect::Blinds:
        return stepBlinds(area);
    case TransitionEffect::FadeIn:
        return runFade(area);
    }
    return finish(area);
}

bool QuestionTransition::stepTear(Image24& area) {
    const int w = area.width(), h = area.height();
    drawWhole(area, m_new);
    const Image24 piece = m_old.copy(QRect(0, 0, w - m_x, h - m_y));
    const Image24 frame =
        BuildCornerFrame(piece.size(), m_settings.frame, m_settings.effect, m_x >= kFoldFrom);
    DrawFramed(area, QPoint(m_x, m_y), piece, frame, cornerColour(m_settings.frame));
    m_x += kSlide;
    m_y += kSlide;
    return m_y >= h - kTearEndMargin ? finish(area) : true;
}

bool QuestionTransition::stepAppear(Image24& area) {
    const int w = area.width(), h = area.height();
    copyArea(area, m_new,
             QRect(w / 2 - m_x - kAppearPad, h / 2 - m_y - kAppearPad, 2 * m_x + 2 * kAppearPad,
                   2 * m_y + 2 * kAppearPad));
    m_x += kAppearX;
    m_y += kAppearY;
    return m_y >= kAppearHeight * m_settings.scale.y && m_x >= w / 2 ? finish(area) : true;
}

bool QuestionTransition::stepDissolve(Image24& area) {
    const ScaleFactors& s = m_settings.scale;
    const int cell = nearest(kDissolveCell * std::max(s.x, s.y));
    const int end = std::min(int(m_dissolveOrder.size()), m_dissolveNext + kDissolveCellsPerTick);
    {
        Painter p(area);
        for (; m_dissolveNext < end; ++m_dissolveNext) {
            const int c = m_dissolveOrder[std::size_t(m_dissolveNext)];
            const QRect r((c % kDissolveColumns) * cell, (c / kDissolveColumns) * cell, cell, cell);
            p.copyRect(r, m_new, r, Scaling::Nearest);
        }
    }
    return m_dissolveNext >= int(m_dissolveOrder.size()) ? finish(area) : true;
}

bool QuestionTransition::stepBlinds(Image24& area) {
    const int w = area.width(), h = area.height();
    if (m_step > w / kBlindWidthDivisor) return finish(area);
    {
        Painter p(area);
        for (int k = 0; k < kBlindStrips; ++k) {
            const QRect r(w * k / kBlindSpacing, 0, m_step, h);
            p.copyRect(r, m_new, r, Scaling::Nearest);
        }
    }
    ++m_step;
    return true;
}

bool QuestionTransition::runFade(Image24& area) {
    if (m_hooks.setBusy) m_hooks.setBusy(true);
    m_inputBlocked = true;
    drawWhole(area, m_old);
    if (m_hooks.showFrame) m_hooks.showFrame(area);
    // The area is shown transparently by the new picture's key (its corner frame's colour): the
    // key stays the key through the fade, so the corners never show a blend of it.
    const Rgb key = m_new.transparentColour();
    runPacedFrames(
        kFadeFrames, m_hooks.durationMs,
        [&](int i) {
            crossFade(m_old, m_new, i, area, key);
            if (m_hooks.showFrame) m_hooks.showFrame(area);
        },
        [&] { return m_hooks.closing && m_hooks.closing(); });
    drawWhole(area, m_new);
    if (m_hooks.showFrame) m_hooks.showFrame(area);
    m_inputBlocked = false;
    m_active = false;
    if (m_hooks.setBusy) m_hooks.setBusy(false);
    return false;
}

} // namespace znannia
