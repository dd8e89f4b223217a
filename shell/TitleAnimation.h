#pragma once
// TitleAnimation: the window's side of the title screen (TitleScreen.h). It runs Timer9 from the
// end of the question window's first transition, does one step per tick, runs the start card's
// cross-fade as a blocking loop (the timer stopped and the window busy meanwhile, pending events
// handled between frames), and stops when a command or the appearance settings stop the title.
#include "platform/Clock.h"
#include "platform/TickSource.h"

#include <QObject>

#include <functional>
#include <memory>

namespace znannia {

struct MainModel;

class TitleAnimation : public QObject {
    Q_OBJECT

  public:
    struct Options {
        /// Timer9; a Qt timer of the window when null (tests give a manual source).
        TickSource* ticks = nullptr;
        /// How long the start card's 99 cross-fade frames take together.
        int fadeMs = 1000;
        /// The date on the start card; the system's clock when null.
        const Clock* clock = nullptr;
    };

    TitleAnimation(MainModel& model, Options options, QObject* parent = nullptr);
    ~TitleAnimation() override;

    /// A transition of the question window ended: the first one (title step 1) starts the title.
    void transitionEnded();
    /// Stops the animation and releases its pictures (the Test list, the design command).
    void stop();
    /// Timer9 is armed.
    bool running() const;
    TickSource& ticks() { return *m_ticks; }

    /// Loads the class lists of School.dbs (step 1); nothing when empty.
    std::function<void()> loadClassLists;

  private:
    void arm(int intervalMs);
    void tick();
    void crossFadeStartCard();

    MainModel& m_model;
    Options m_options;
    std::unique_ptr<TickSource> m_ownTicks;
    std::unique_ptr<Clock> m_ownClock;
    TickSource* m_ticks = nullptr;
    int m_interval = 0;
    bool m_stepping = false; // a step runs
};

} // namespace znannia
