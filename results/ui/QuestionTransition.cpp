#include "results/ui/QuestionTransition.h"

#include "platform/gui/ImageOps.h"
#include "platform/gui/PacedFrames.h"
#include "platform/gui/Painter.h"

#include <algorithm>
#include <cstring>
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

// Copies `part` of `from` (the window's size or larger) to `at` in the window's picture, as it
// stands: the transitions' pictures are opaque.
void copyPart(Image24& area, const Image24& from, QRect part, QPoint at) {
    QRect target = QRect(at, part.size()) & area.rect();
    target &= from.rect().translated(at - part.topLeft());
    if (target.isEmpty()) return;
    const QPoint shift = part.topLeft() - at;
    for (int y = target.top(); y <= target.bottom(); ++y)
        std::memcpy(area.scanline(y) + target.left(), from.scanline(y + shift.y()) + target.left() + shift.x(),
                    std::size_t(target.width()) * sizeof(Image24::Pixel));
}

void copyArea(Image24& area, const Image24& from, const QRect& r) {
    copyPart(area, from, r, r.topLeft());
}

void drawWhole(Image24& area, const Image24& picture) {
    copyArea(area, picture, area.rect());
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
    m_drawnKey = 0;
    m_appeared = QRect();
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
    finish(area, area.rect());
    return true;
}

bool QuestionTransition::finish(Image24& area, const QRect& stillOld) {
    copyArea(area, m_new, stillOld);
    m_changed += stillOld & area.rect();
    m_active = false;
    return false;
}

bool QuestionTransition::TransitionStep(Image24& area) {
    m_changed = QRegion();
    if (!m_active) return false;
    if (area.size() != m_new.size()) area = Image24(m_new.size(), kWhite);
    // The steps draw only what changed since the last one, when the window's picture is as the
    // last step left it (nothing else drew on it meanwhile); otherwise the whole is redrawn.
    const bool intact = m_drawnKey != 0 && area.qimage().cacheKey() == m_drawnKey;
    const bool goesOn = step(area, intact);
    if (!intact) m_changed = QRegion(area.rect());
    m_drawnKey = area.qimage().cacheKey();
    return goesOn;
}

bool QuestionTransition::step(Image24& area, bool intact) {
    const int w = area.width(), h = area.height();
    switch (m_settings.effect) {
    case TransitionEffect::None:
        if (!intact) drawWhole(area, m_new);
        if (++m_step > kNoEffectTicks) m_active = false;
        return m_active;
    case TransitionEffect::Tear:
        return stepTear(area, intact);
    case TransitionEffect::DriveIn: {
        // The old picture moved right since the last step: what it left is the new picture's.
        const QRect old = intact ? QRect(m_x - kSlide, 0, w - m_x + kSlide, h) : area.rect();
        copyArea(area, m_new, old);
        copyPart(area, m_old, QRect(0, 0, w - m_x, h), QPoint(m_x, 0));
        m_changed = old;
        m_x += kSlide;
        return m_x >= w - kDriveEndMargin ? finish(area, QRect(m_x - kSlide, 0, w - m_x + kSlide, h)) : true;
    }
    case TransitionEffect::Fall: {
        const QRect old = intact ? QRect(0, m_y - kSlide, w, h - m_y + kSlide) : area.rect();
        copyArea(area, m_new, old);
        copyPart(area, m_old, QRect(0, 0, w, h - m_y), QPoint(0, m_y));
        m_changed = old;
        m_y += kSlide;
        return m_y >= h - kTearEndMargin ? finish(area, QRect(0, m_y - kSlide, w, h - m_y + kSlide)) : true;
    }
    case TransitionEffect::Appear:
        return stepAppear(area, intact);
    case TransitionEffect::Dissolve:
        return stepDissolve(area);
    case TransitionEffect::Blinds:
        return stepBlinds(area, intact);
    case TransitionEffect::FadeIn:
        return runFade(area);
    }
    return finish(area, area.rect());
}

bool QuestionTransition::stepTear(Image24& area, bool intact) {
    const int w = area.width(), h = area.height();
    // The peeling picture moved down and right since the last step, and outside where it was the
    // new picture shows already.
    const QRect old = intact ? QRect(m_x - kSlide, m_y - kSlide, w - m_x + kSlide, h - m_y + kSlide) : area.rect();
    copyArea(area, m_new, old);
    const QSize piece(w - m_x, h - m_y);
    const Image24 frame = BuildCornerFrame(piece, m_settings.frame, m_settings.effect, m_x >= kFoldFrom);
    DrawFramed(area, QPoint(m_x, m_y), m_old, frame, cornerColour(m_settings.frame));
    m_changed = old;
    m_x += kSlide;
    m_y += kSlide;
    return m_y >= h - kTearEndMargin ? finish(area, QRect(m_x - kSlide, m_y - kSlide, piece.width(), piece.height()))
                                     : true;
}

bool QuestionTransition::stepAppear(Image24& area, bool intact) {
    const int w = area.width(), h = area.height();
    const QRect shown(w / 2 - m_x - kAppearPad, h / 2 - m_y - kAppearPad, 2 * m_x + 2 * kAppearPad,
                      2 * m_y + 2 * kAppearPad);
    // The rectangle grows: only its new border is copied.
    const QRegion added = QRegion(shown & area.rect()) - (intact ? m_appeared : QRect());
    for (const QRect& r : added)
        copyArea(area, m_new, r);
    m_appeared = shown & area.rect();
    m_changed = added;
    m_x += kAppearX;
    m_y += kAppearY;
    return m_y >= kAppearHeight * m_settings.scale.y && m_x >= w / 2 ? finish(area, area.rect()) : true;
}

bool QuestionTransition::stepDissolve(Image24& area) {
    const ScaleFactors& s = m_settings.scale;
    const int cell = nearest(kDissolveCell * std::max(s.x, s.y));
    const int end = std::min(int(m_dissolveOrder.size()), m_dissolveNext + kDissolveCellsPerTick);
    for (; m_dissolveNext < end; ++m_dissolveNext) {
        const int c = m_dissolveOrder[std::size_t(m_dissolveNext)];
        const QRect r((c % kDissolveColumns) * cell, (c / kDissolveColumns) * cell, cell, cell);
        copyArea(area, m_new, r);
        m_changed += r & area.rect();
    }
    return m_dissolveNext >= int(m_dissolveOrder.size()) ? finish(area, area.rect()) : true;
}

bool QuestionTransition::stepBlinds(Image24& area, bool intact) {
    const int w = area.width(), h = area.height();
    if (m_step > w / kBlindWidthDivisor) return finish(area, area.rect());
    // Each strip widens by one column.
    const int added = intact ? 1 : m_step;
    for (int k = 0; k < kBlindStrips; ++k) {
        const QRect r(w * k / kBlindSpacing + m_step - added, 0, added, h);
        copyArea(area, m_new, r);
        m_changed += r & area.rect();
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
