#pragma once
// QuestionTransition: how a new picture arrives in the question window. StartTransition takes
// what the window shows and the new picture (a task picture over the window's background, or the
// idle picture), lays the corner frame over the new picture and prepares the effect; each tick
// of the presentation timer then calls TransitionStep, which draws one step into the window's
// picture, until it reports the end. "Проявлення" runs as one blocking loop of 99 cross-fade
// frames on its first step: it asks its host to stop the presentation timer, blocks input,
// shows each frame and lets pending window events through, paced to take about a second
// whatever the machine's speed, and stops early when the program is closing.
#include "platform/Random.h"
#include "platform/Scaling.h"
#include "platform/gui/Image24.h"
#include "results/ui/CornerFrame.h"
#include "results/ui/TransitionEffect.h"

#include <QRegion>

#include <functional>
#include <vector>

namespace znannia {

struct TransitionSettings {
    TransitionEffect effect = TransitionEffect::None;
    ScaleFactors scale;
    CornerFrameStyle frame;
};

/// What the blocking cross-fade needs of the window that runs it.
struct FadeHooks {
    /// true: the fade begins (the host stops its presentation timer); false: it has ended (the
    /// host restarts it). Input is blocked meanwhile: inputBlocked() says so.
    std::function<void(bool busy)> setBusy;
    /// The question window now shows this picture: paint it.
    std::function<void(const Image24& picture)> showFrame;
    /// The program is closing: the loop stops.
    std::function<bool()> closing;
    /// How long the 99 frames take together.
    int durationMs = 1000;
};

class QuestionTransition {
  public:
    static constexpr int kFadeFrames = 99;
    static constexpr int kNoEffectTicks = 15;
    static constexpr int kDissolveColumns = 35;
    static constexpr int kDissolveRows = 18;
    static constexpr int kDissolveCellsPerTick = 22;
    static constexpr int kDissolveExchanges = 600;

    void setSettings(const TransitionSettings& settings) { m_settings = settings; }
    const TransitionSettings& settings() const { return m_settings; }
    void setFadeHooks(FadeHooks hooks) { m_hooks = std::move(hooks); }

    /// Starts a transition from what the window shows (`area`) to `picture` (stretched to the
    /// window's size when it differs). Refused (false) while the blocking cross-fade runs: the
    /// window is busy then.
    bool StartTransition(const Image24& area, const Image24& picture, Random& random);
    /// The new picture with its corner frame drawn into the window's picture at once, without
    /// the effect (a hot key redrew the text); it becomes the window's current background and any
    /// transition under way ends. Refused (false) while the blocking cross-fade runs.
    bool ShowAtOnce(Image24& area, const Image24& picture);
    /// One tick: draws the next step into the window's picture. Returns true while the
    /// transition goes on, false on the tick that ends it (and on any tick after).
    bool TransitionStep(Image24& area);

    /// What the last TransitionStep changed in the window's picture (empty: nothing).
    const QRegion& changedArea() const { return m_changed; }

    bool transitionActive() const { return m_active; }
    /// True while the blocking cross-fade runs: answers are not taken.
    bool inputBlocked() const { return m_inputBlocked; }
    /// The picture the last transition brought, without its frame: the window's current
    /// background (where "Відрив", "В`їзд" and "Падіння" take their old picture from).
    const Image24& storedBackground() const { return m_stored; }
    /// The new picture with its corner frame.
    const Image24& newPicture() const { return m_new; }

  private:
    void prepareNewPicture(const Image24& area, const Image24& picture);
    bool step(Image24& area, bool intact);
    /// Ends the transition: the new picture drawn over `stillOld`, where the old one may show.
    bool finish(Image24& area, const QRect& stillOld);
    bool stepTear(Image24& area, bool intact);
    bool stepDissolve(Image24& area);
    bool stepBlinds(Image24& area, bool intact);
    bool stepAppear(Image24& area, bool intact);
    bool runFade(Image24& area);

    TransitionSettings m_settings;
    FadeHooks m_hooks;
    Image24 m_old, m_new, m_stored;
    std::vector<int> m_dissolveOrder;
    int m_dissolveNext = 0;
    int m_x = 0, m_y = 0, m_step = 1;
    QRegion m_changed;
    QRect m_appeared;      // "Поява": the part of the new picture shown so far
    qint64 m_drawnKey = 0; // the window's picture as the last step left it
    bool m_active = false;
    bool m_inputBlocked = false;
};

} // namespace znannia
