#pragma once
// The title screen: between start-up and the first command, the title animation plays on the
// title panel and the answer area, one step per tick of Timer9 (100 ms, 300 ms from step 49).
// The letters of the logo zoom in (steps 6 to 14), the arch text is typed (19 to 39) and shown
// whole (40), then the logo waves while the start card shimmers (50 to 57, over and over); the
// start card fades in at step 3 and the captions "Тест" and "Оформлення" become available at 47.
// Pictures are built at the steps the table gives and released when they are no longer shown;
// a step repaints only the part of the panel or the card that changes.
//
// These are the model's procedures; the window's TitleAnimation runs the timer and the blocking
// cross-fade loop. The title step is ShellState::titleStep: 0 before the first screen, 1 when the
// animation may start, 2 to 57 while it runs, 10 once a command stopped it.
#include "platform/Clock.h"
#include "shell/StartCard.h"

#include <QRect>

namespace znannia {

struct MainModel;

inline constexpr int kTitleArmed = 1;
inline constexpr int kTitleStopped = 10;
inline constexpr int kTitleMenusStep = 47; // "Тест" and "Оформлення" become available
inline constexpr int kTitleFirstWave = 50;
inline constexpr int kTitleLastStep = 57;
inline constexpr int kTitleIntervalMs = 100;
inline constexpr int kTitleLateIntervalMs = 300;
inline constexpr int kStartCardFadeFrames = 99;

/// What a step asks of the window that runs the timer.
struct TitleTick {
    bool crossFade = false;      // fade the start card in now (StartCardFade), the timer stopped
    bool loadClassLists = false; // read the class lists of School.dbs
    int intervalMs = 0;          // the timer's new interval; 0 when it stays
};

/// BuildZoomFrames: the first of the nine zoom frames of the logo (the smallest), shown on the
/// panel; steps 6 to 14 show frames 1 to 9, each built by the step that shows it.
void BuildZoomFrames(MainModel& model);

/// Timer9Timer: does the step with the current title step number, then moves the number on (after
/// 57 back to 50). Start cards are dated `today`.
TitleTick TitleStep(MainModel& model, const LocalTime& today);

/// The start card's cross-fade into the answer area: frame i (1 to 99) shows every channel as
/// ((100 - i) x background + i x card) / 100, rounded, the background being the answer area's
/// piece under the card; finish() shows the card itself.
class StartCardFade {
  public:
    explicit StartCardFade(MainModel& model);
    void frame(int i);
    void finish();

  private:
    MainModel& m_model;
    QRect m_card;
    Image24 m_background;
    Image24 m_frame;
};

/// Shows a start card in the answer area: all of it, or, when `previous` (the card shown so far)
/// is given, only where the two differ.
void showStartCard(MainModel& model, const StartCardFrame& card, const StartCardFrame* previous = nullptr);

/// Stops the animation (the Test list, the design command): the timer is disarmed, every picture
/// of the animation that exists is released, and the title step becomes 10. Nothing happens
/// before the first screen (title step 0).
void StopTitleAnimation(MainModel& model);

/// The title screen's part of applying the appearance settings: once the title has been started
/// (title step not 0), "Тест" becomes available (grey for "Нема тестів"), the animation stops, the
/// still title picture is built anew and shown, the answer area shows its piece, and the title
/// step becomes 10.
void showStillTitleAfterDecor(MainModel& model);

} // namespace znannia
