/*
 * Runs the leave-or-stay question on the title panel. ShowExitConfirmation composes the panel with
 * both thumbnails, then cuts out the plain answer areas and prepares their lit versions in the
 * model's confirmation state. Hovering only swaps these ready pictures, and a click is tested
 * against the same zones. Staying restores the menu colours and takes the question down; leaving
 * changes nothing here and is left to the caller.
 */
#include "ExitConfirmation.h"

#include "platform/gui/Painter.h"
#include "shell/PictureLibrary.h"
#include "shell/SoundCues.h"
#include "shell/TestOpening.h"
#include "shell/TitlePicture.h"

namespace znannia {

namespace {

constexpr Rgb kLeaveLight = kYellow;
constexpr Rgb kStayLight{255, 160, 128};

// The picture is smaller than its zone: the "leave" zone spans 185 to 255 across, while its
// picture starts at 190 and is 60 wide.
struct Zone {
    int left, right, top, bottom; // design units, exclusive on every side
    int pictureX, pictureY;       // where the answer's picture goes
};
constexpr Zone kLeaveZone{185, 255, 20, 75, 190, 20};
constexpr Zone kStayZone{85, 155, 20, 75, 90, 20};

// The edges themselves do not count: at scale 1 the "leave" zone takes x from 186 to 254 and y
// from 21 to 74.
bool inside(const Zone& z, const ScaleFactors& s, int x, int y) {
    return x > s.sx(z.left) && x < s.sx(z.right) && y > s.sy(z.top) && y < s.sy(z.bottom);
}

QRect answerRect(const Zone& z, const ScaleFactors& s) {
    return QRect(s.sx(z.pictureX), s.sy(z.pictureY), s.sx(60), s.sy(40));
}

// An answer lit up: the panel's plain pixels with the word on them, dark and again in its light
// colour one pixel up and left.
Image24 litAnswer(const Image24& plain, const QString& word, int size, QPoint at, Rgb light) {
    // The dark word goes first, so the light one covers it except for a shadow at the lower right.
    Image24 picture = plain;
    Painter p(picture);
    FontSpec font;
    font.family = "Arial";
    font.bold = true;
    font.size = size;
    font.colour = kBlack;
    p.setFont(font);
    p.drawUnicodeText(at, word);
    font.colour = light;
    p.setFont(font);
    p.drawUnicodeText(at - QPoint(1, 1), word);
    return picture;
}

// Changes the panel's canvas in place and reports it; without a canvas there is nothing to change.
void drawOnTitlePanel(MainModel& m, const QRect& area, const Image24& picture) {
    Image24& panel = m.controls[WindowControl::TitlePanel];
    if (panel.isNull()) return;
    Painter p(panel);
    p.copyRect(area, picture, picture.rect(), Scaling::Nearest);
    m.notify(WindowControl::TitlePanel);
}

} // namespace

void ShowExitConfirmation(MainModel& m, const std::function<Image24()>& copyWindow) {
    ExitConfirmationState& c = m.exitConfirmation;
    const ScaleFactors& s = m.scale();
    const Box& panelBox = m.layout.titlePanel;
    c.showing = true;
    for (MenuCaption caption : {MenuCaption::Test, MenuCaption::Settings, MenuCaption::Results})
        m.captions[caption].colour = CaptionColour::Grey;
    m.notifyCaptions();
    PlayCue(m, "end");

    // The panel goes up in two steps: first the question alone, then, once the window has been
    // copied, the same picture with the thumbnails added.
    Image24 panel = m.appearance.pieces.titlePanel;
    {
        Painter p(panel);
        p.drawImage(QRect(s.sx(75), s.sy(15), s.sx(190), s.sy(95)), CutSprite(m.pictures, Sprite::ExitPanel),
                    Scaling::Smooth);
    }
    ShowOnControl(m, WindowControl::TitlePanel, panel);
    // The copy is taken with the question already on the panel, which is why the title is painted
    // back over it below.
    Image24 windowCopy = copyWindow ? copyWindow() : Image24();
    {
        Painter p(panel);
        // "Stay": the window as it is, with the title picture instead of the question, its top and
        // bottom bands in the window colour.
        if (!windowCopy.isNull()) {
            // This painter lives only inside the block, so the copy is finished before it is
            // scaled into the thumbnail.
            Painter copy(windowCopy);
            const Image24 title =
                m.title.still.isNull() ? BuildTitlePicture(m, TitleKind::Title) : m.title.still.picture;
            copy.drawImage(QPoint(panelBox.left, panelBox.top), title);
            const int band = s.sy(20);
            copy.fillRect(QRect(0, 0, windowCopy.width(), band), m.appearance.windowColour);
            copy.fillRect(QRect(0, windowCopy.height() - band, windowCopy.width(), band),
                          m.appearance.windowColour);
        }
        p.drawImage(box(s.sx(82), s.sy(20), s.sx(152), s.sy(74)), windowCopy, Scaling::Smooth);
        // "Leave": the desktop as it was before the program started.
        p.drawImage(box(s.sx(190), s.sy(22), s.sx(257), s.sy(74)), m.shell.desktopSnapshot, Scaling::Smooth);
    }
    ShowOnControl(m, WindowControl::TitlePanel, panel);

    // Cut only after the thumbnails are drawn: these pieces are what hovering puts back, so taken
    // earlier they would wipe part of a thumbnail.
    c.plainLeave = panel.copy(answerRect(kLeaveZone, s));
    c.plainStay = panel.copy(answerRect(kStayZone, s));
    c.leaveLit =
        litAnswer(c.plainLeave, QStringLiteral("Так"), s.sm(16), QPoint(s.sm(20), s.sm(10)), kLeaveLight);
    c.stayLit = litAnswer(c.plainStay, QStringLiteral("Ні"), s.sm(18), QPoint(s.sm(5), s.sm(10)), kStayLight);
    c.leaveShown = c.stayShown = false;
    c.takesClicks = true;
}

void ExitConfirmationHover(MainModel& m, int x, int y) {
    ExitConfirmationState& c = m.exitConfirmation;
    if (!c.showing) return;
    const ScaleFactors& s = m.scale();
    // The zones lie apart (155 to 185 belongs to neither), so at most one answer is lit. Both are
    // still checked on each move, because a quick move from one to the other must restore the
    // first and light the second in one call.
    const bool overLeave = inside(kLeaveZone, s, x, y);
    if (overLeave != c.leaveShown) {
        c.leaveShown = overLeave;
        drawOnTitlePanel(m, answerRect(kLeaveZone, s), overLeave ? c.leaveLit : c.plainLeave);
    }
    const bool overStay = inside(kStayZone, s, x, y);
    if (overStay != c.stayShown) {
        c.stayShown = overStay;
        drawOnTitlePanel(m, answerRect(kStayZone, s), overStay ? c.stayLit : c.plainStay);
    }
}

ConfirmationAnswer ExitConfirmationClick(MainModel& m, int x, int y) {
    ExitConfirmationState& c = m.exitConfirmation;
    if (!c.showing) return ConfirmationAnswer::None;
    const ScaleFactors& s = m.scale();
    if (inside(kLeaveZone, s, x, y)) return ConfirmationAnswer::Leave;
    if (!inside(kStayZone, s, x, y) || !c.takesClicks) return ConfirmationAnswer::None;

    c.takesClicks = false;
    // While the card offers a class list's names the menus stay as they are: the pupil chooses.
    if (!m.shell.pupilListShown) {
        // Settings stays grey while a skip is armed, and Results stays grey while its caption is
        // still the base text.
        m.captions[MenuCaption::Test].colour = CaptionColour::Navy;
        if (!m.session.run.skipArmed) m.captions[MenuCaption::Settings].colour = CaptionColour::Navy;
        if (m.captions[MenuCaption::Results].text != MenuCaptions::baseText(MenuCaption::Results))
            m.captions[MenuCaption::Results].colour = CaptionColour::Navy;
    }
    m.captions[MenuCaption::Exit].colour = CaptionColour::Navy;
    // Must follow the colour changes, because it sends the caption notification that makes them
    // known.
    TakeDownExitConfirmation(m);
    return ConfirmationAnswer::Stay;
}

void TakeDownExitConfirmation(MainModel& m) {
    ExitConfirmationState& c = m.exitConfirmation;
    m.captions[MenuCaption::Exit].highlighted = false;
    m.notifyCaptions();
    // A fresh state drops the four pictures and clears `showing`, so later hovers and clicks
    // return at once.
    c = ExitConfirmationState{};
    // An open test gets its title picture back; otherwise the bare background piece is shown.
    if (m.session.package.testOpen())
        ShowOnControl(m, WindowControl::TitlePanel, TestTitlePicture(m));
    else
        ShowOnControl(m, WindowControl::TitlePanel, m.appearance.pieces.titlePanel);
}

} // namespace znannia
