#include "TitleScreen.h"

#include "platform/gui/ImageOps.h"
#include "shell/CaptionRules.h"
#include "shell/MainModel.h"
#include "shell/TitlePicture.h"

namespace znannia {

namespace {

constexpr int kFirstZoomStep = 6;
constexpr int kTypewriterFirst = 19, kTypewriterLast = 39;

// Shows a title-panel picture, repainting what the panel showed of the last one and this one.
void showOnPanel(MainModel& m, const TitleFrame& frame) {
    if (frame.isNull()) return;
    m.controls[WindowControl::TitlePanel] = frame.picture;
    m.notify(WindowControl::TitlePanel, m.title.panelShows | frame.drawn);
    m.title.panelShows = frame.drawn;
}

// Steps 19 to 39: the first (step - 18) characters of the arch written over the letters.
void typewriter(MainModel& m, int count) {
    const TitleFrame& letters = m.title.lettersOnly;
    if (letters.isNull()) return;
    TitleFrame typed;
    typed.picture = letters.picture.copy(letters.picture.rect());
    typed.drawn = letters.drawn | drawTypedArch(m, typed.picture, count);
    showOnPanel(m, typed);
}

// Step 3 draws the answer area's piece on the answer area. Before it the area shows that piece,
// or nothing of its own — and then the window background under it, which is the piece: drawing
// it again would change no pixel, so nothing is repainted.
void showAnswerPiece(MainModel& m) {
    Image24& area = m.controls[WindowControl::AnswerArea];
    const Image24& piece = m.appearance.pieces.answerArea;
    if (area.isNull()) {
        area = piece.copy(piece.rect());
        return;
    }
    if (!area.transparent() && area.qimage() == piece.qimage()) return;
    ShowOnControl(m, WindowControl::AnswerArea, piece);
}

bool showsAtOnce(TransitionEffect effect) {
    return effect == TransitionEffect::Appear || effect == TransitionEffect::None;
}

void release(TitleFrame& frame) {
    frame = TitleFrame();
}

} // namespace

void BuildZoomFrames(MainModel& m) {
    // The first frame shows from the first screen on; each of the others is built by the step
    // that shows it, so that the first screen does not wait for pictures it does not show.
    for (TitleFrame& frame : m.title.zoomFrames)
        release(frame);
    m.title.zoomFrames.front() = zoomFrame(m, 1);
    const TitleFrame& first = m.title.zoomFrames.front();
    if (first.isNull()) return;
    ShowOnControl(m, WindowControl::TitlePanel, first.picture);
    m.title.panelShows = first.drawn;
}

TitleTick TitleStep(MainModel& m, const LocalTime& today) {
    TitleState& t = m.title;
    int& step = m.shell.titleStep;
    TitleTick tick;
    switch (step) {
    case 1:
        // Without School.dbs there are no lists (the loader says so when the card asks for one).
        tick.loadClassLists = true;
        // The start card is prepared while the title has little else to do: the plain card and
        // its lettering here, drawn together at step 3; both renderings are made from them.
        t.cardBase = plainStartCard(m);
        t.cardLettering = startCardLettering(m, today);
        break;
    case 2:
        t.still = titleFrame(m, TitleKind::Title);
        break;
    case 3:
        showAnswerPiece(m);
        if (!t.cardBase.isNull()) t.cardLettering.layer.drawOver(t.cardBase);
        t.cardLettering = StartCardLayer();
        t.cardA = buildStartCard(m, t.cardBase);
        if (showsAtOnce(m.decor.transitionEffect))
            showStartCard(m, t.cardA);
        else
            tick.crossFade = !t.cardA.isNull();
        break;
    case 4:
        t.cardB = buildStartCard(m, t.cardBase);
        t.cardBase = Image24();
        break;
    case 15:
        for (TitleFrame& frame : t.zoomFrames)
            release(frame);
        t.lettersOnly = titleFrame(m, TitleKind::LettersOnly);
        break;
    case 16:
        t.finalPicture = titleFrame(m, TitleKind::Final);
        break;
    case 40:
        showOnPanel(m, t.finalPicture);
        break;
    case 42:
        release(t.lettersOnly);
        release(t.finalPicture);
        break;
    case 44:
        t.wave1 = titleFrame(m, TitleKind::Wave1);
        break;
    case 45:
        t.wave2 = titleFrame(m, TitleKind::Wave2);
        break;
    case kTitleMenusStep:
        EnableStartCaptions(m);
        break;
    case 49:
        tick.intervalMs = kTitleLateIntervalMs;
        break;
    default:
        if (step >= kFirstZoomStep && step < kFirstZoomStep + kZoomFrames) {
            const int n = step - kFirstZoomStep + 1;
            TitleFrame& frame = t.zoomFrames[static_cast<std::size_t>(n - 1)];
            if (frame.isNull()) frame = zoomFrame(m, n);
            showOnPanel(m, frame);
        } else if (step >= kTypewriterFirst && step <= kTypewriterLast) {
            typewriter(m, step - (kTypewriterFirst - 1));
        } else if (step >= kTitleFirstWave && step <= kTitleLastStep) {
            const bool even = step % 2 == 0;
            showStartCard(m, even ? t.cardA : t.cardB, even ? &t.cardB : &t.cardA);
            showOnPanel(m, even ? t.wave1 : t.wave2);
        }
        break;
    }
    step = step >= kTitleLastStep ? kTitleFirstWave : step + 1;
    return tick;
}

StartCardFade::StartCardFade(MainModel& model) : m_model(model), m_card(startCardRect(model)) {
    const Image24& piece = model.appearance.pieces.answerArea;
    m_background = piece.isNull() ? Image24(m_card.size()) : piece.copy(m_card);
}

void StartCardFade::frame(int i) {
    const Image24& card = m_model.title.cardA.picture;
    if (card.size() != m_background.size()) return;
    crossFade(m_background, card, i, m_frame);
    Image24& area = m_model.controls[WindowControl::AnswerArea];
    if (area.isNull()) return;
    area.paste(m_card.topLeft(), m_frame);
    m_model.notify(WindowControl::AnswerArea, QRegion(m_card));
}

void StartCardFade::finish() {
    showStartCard(m_model, m_model.title.cardA);
}

void showStartCard(MainModel& m, const StartCardFrame& card, const StartCardFrame* previous) {
    Image24& area = m.controls[WindowControl::AnswerArea];
    if (card.isNull() || area.isNull()) return;
    const QRect place = startCardRect(m);
    if (!previous || previous->isNull() || previous->picture.size() != card.picture.size()) {
        area.paste(place.topLeft(), card.picture);
        m.notify(WindowControl::AnswerArea, QRegion(place));
        return;
    }
    // The two renderings differ only in their sparkles.
    const QRegion changed = card.sparkles | previous->sparkles;
    for (const QRect& r : changed)
        area.paste(place.topLeft() + r.topLeft(), card.picture.copy(r));
    m.notify(WindowControl::AnswerArea, changed.translated(place.topLeft()));
}

void StopTitleAnimation(MainModel& m) {
    if (m.shell.titleStep == 0) return;
    TitleState& t = m.title;
    t.running = false;
    for (TitleFrame& frame : t.zoomFrames)
        release(frame);
    release(t.lettersOnly);
    release(t.finalPicture);
    release(t.wave1);
    release(t.wave2);
    t.cardA = StartCardFrame();
    t.cardB = StartCardFrame();
    t.cardBase = Image24();
    t.cardLettering = StartCardLayer();
    t.arch.clear();
    m.shell.titleStep = kTitleStopped;
}

void showStillTitleAfterDecor(MainModel& m) {
    // The arch's characters were drawn for the previous appearance.
    m.title.arch.clear();
    if (m.shell.titleStep == 0) return;
    EnableTestCaption(m);
    StopTitleAnimation(m);
    m.title.still = titleFrame(m, TitleKind::Title);
    if (!m.title.still.isNull()) {
        ShowOnControl(m, WindowControl::TitlePanel, m.title.still.picture);
        m.title.panelShows = m.title.still.drawn;
    }
    ShowOnControl(m, WindowControl::AnswerArea, m.appearance.pieces.answerArea);
    m.shell.titleStep = kTitleStopped;
}

} // namespace znannia
