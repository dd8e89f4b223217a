/*
 * Merges the effects of successive steps of a run into one set, and keeps the journal event and
 * the OK state consistent while doing so.
 */
#include "RunEffects.h"

namespace znannia {

// Call in the order the steps happened. Lists are appended, a switch once raised stays raised, and
// for single values the later step wins unless it holds the neutral value (Unchanged, 0 or empty),
// which leaves the earlier one standing.
void RunEffects::add(const RunEffects& later) {
    sounds.insert(sounds.end(), later.sounds.begin(), later.sounds.end());
    if (later.question) question = later.question;
    if (later.ok != OkPicture::Unchanged) ok = later.ok;
    if (later.skip != SkipPicture::Unchanged) skip = later.skip;
    if (later.clock != ClockChange::Unchanged) clock = later.clock;
    startAnswerTimer = startAnswerTimer || later.startAnswerTimer;
    startRunNextTick = startRunNextTick || later.startRunNextTick;
    showRunningResult = showRunningResult || later.showRunningResult;
    formatCaptionShowsSet = formatCaptionShowsSet || later.formatCaptionShowsSet;
    greyRunMenus = greyRunMenus || later.greyRunMenus;
    refillUnansweredPetals = refillUnansweredPetals || later.refillUnansweredPetals;
    timeWarningPetals.insert(timeWarningPetals.end(), later.timeWarningPetals.begin(),
                             later.timeWarningPetals.end());
    if (later.highlightPetal != 0) highlightPetal = later.highlightPetal;
    if (later.markPetalAnswered != 0) markPetalAnswered = later.markPetalAnswered;
    redrawDiagram = redrawDiagram || later.redrawDiagram;
    showCreditAttempt = showCreditAttempt || later.showCreditAttempt;
    if (!later.loadMessage.empty()) loadMessage = later.loadMessage;
    markJournal(*this, later.journal);
}

// The event with the higher enum value wins whatever the order of calls, so the order of the
// JournalEvent values is their priority.
void markJournal(RunEffects& fx, JournalEvent event) {
    if (static_cast<std::uint8_t>(event) > static_cast<std::uint8_t>(fx.journal)) fx.journal = event;
}

void showOk(RunState& run, RunEffects& fx, OkPicture picture) {
    // Without this return, Unchanged would disarm OK in the run while the picture stayed as it
    // was.
    if (picture == OkPicture::Unchanged) return;
    run.okArmed = picture == OkPicture::Armed;
    fx.ok = picture;
}

} // namespace znannia
