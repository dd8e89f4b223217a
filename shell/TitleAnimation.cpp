/*
 * Drives the title screen from a tick source. transitionEnded arms the ticks, each tick performs
 * one TitleStep and follows its requests, and the start card's cross-fade runs inside such a step
 * with the ticks stopped. The model's title.running is the shared stop signal, so it is tested
 * again after work during which it may have been cleared.
 */
#include "TitleAnimation.h"

#include "platform/gui/PacedFrames.h"
#include "platform/gui/QtTickSource.h"
#include "shell/MainModel.h"
#include "shell/TitleScreen.h"

#include <QScopedValueRollback>

namespace znannia {

TitleAnimation::TitleAnimation(MainModel& model, Options options, QObject* parent)
    : QObject(parent), m_model(model), m_options(options) {
    if (!m_options.ticks) m_ownTicks = std::make_unique<QtTickSource>();
    m_ticks = m_options.ticks ? m_options.ticks : m_ownTicks.get();
    if (!m_options.clock) {
        m_ownClock = std::make_unique<SystemClock>();
        m_options.clock = m_ownClock.get();
    }
}

TitleAnimation::~TitleAnimation() {
    // The tick callback captures `this`, so the source, which may belong to the caller, must not
    // keep ticking after destruction.
    m_ticks->stop();
}

void TitleAnimation::transitionEnded() {
    if (m_model.shell.titleStep != kTitleArmed || m_model.title.running) return;
    m_model.title.running = true;
    arm(kTitleIntervalMs);
}

void TitleAnimation::stop() {
    m_ticks->stop();
    StopTitleAnimation(m_model);
}

bool TitleAnimation::running() const {
    return m_model.title.running;
}

void TitleAnimation::arm(int intervalMs) {
    m_interval = intervalMs;
    m_ticks->start(intervalMs, [this] { tick(); });
}

void TitleAnimation::tick() {
    // Applying the appearance settings stops the title from the model's side.
    if (!m_model.title.running) {
        m_ticks->stop();
        return;
    }
    // A step that shows a message box lets the timer tick on underneath: the title waits for it.
    if (m_stepping) return;
    const QScopedValueRollback stepping(m_stepping, true);
    const TitleTick next = TitleStep(m_model, m_options.clock->now());
    if (next.loadClassLists && loadClassLists) loadClassLists();
    if (next.crossFade) crossFadeStartCard();
    // An interval of 0 keeps the present pace.
    if (next.intervalMs != 0 && m_model.title.running) arm(next.intervalMs);
}

void TitleAnimation::crossFadeStartCard() {
    MainModel& m = m_model;
    m_ticks->stop();
    m.title.fading = true;
    StartCardFade fade(m);
    const auto over = [&m] { return m.shell.ending || !m.title.running; };
    runPacedFrames(
        kStartCardFadeFrames, m_options.fadeMs, [&fade](int i) { fade.frame(i); }, over);
    // A fade cut short is neither finished nor followed by new ticks; a completed one resumes at
    // the interval in force before it.
    if (!over()) fade.finish();
    m.title.fading = false;
    if (!over()) arm(m_interval);
}

} // namespace znannia
