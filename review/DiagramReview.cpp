// The diagram review sheets: the petal diagram of every work mode in every colour scheme, mid-run
// and after the final grade, the pupil banner, the clock and frames of every transition effect,
// drawn at the design size and at the 1920 x 1080 scale into PNG files, for looking at.
//
//   znannia-diagram-review <output folder>
#include "platform/Cp1251.h"
#include "platform/Random.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"
#include "results/ui/FlowerDiagram.h"
#include "results/ui/GradeAnimation.h"
#include "results/ui/IdlePicture.h"
#include "results/ui/PupilBanner.h"
#include "results/ui/QuestionTransition.h"
#include "results/ui/ResultDisplays.h"
#include "run/ui/RunClock.h"
#include "shell/ColourScheme.h"
#include "shell/FillPattern.h"
#include "shell/MainLayout.h"
#include "shell/PictureLibrary.h"

#include <QApplication>

#include <filesystem>
#include <iostream>
#include <numbers>

using namespace znannia;
namespace fs = std::filesystem;

namespace {

// The order matters: the position is the column on the sheets and the number in "mode 0" to "mode
// 4", and the code below tests it directly, with 1 for Training and 4 for Monitoring.
constexpr WorkMode kModes[] = {WorkMode::Hint, WorkMode::Training, WorkMode::ControlWork, WorkMode::Credit,
                               WorkMode::Monitoring};
// Height in pixels of the heading row. Five times this, 90 pixels, is the width of the column with
// the scheme names. It does not grow with the scale.
constexpr int kLabel = 18;

QRect scaled(const Box& b, const ScaleFactors& s) {
    return toQRect(scaleBox(b, s));
}

// The window background "Накат": the roller tile over the whole window.
Image24 windowBackground(const PictureList& pictures, const ScaleFactors& s) {
    // The tile keeps its own size at every scale, so a larger window shows more tiles, not larger
    // ones. Tiles over the right and bottom edges are cut off by the image.
    const Image24 tile = CutSprite(pictures, Sprite::RollerTile);
    Image24 window(s.sx(800), s.sy(600));
    Painter p(window);
    for (int y = 0; y < window.height(); y += tile.height())
        for (int x = 0; x < window.width(); x += tile.width())
            p.drawImage(QPoint(x, y), tile);
    return window;
}

// What a diagram or clock is drawn on: the part of the window behind it and, for schemes with
// canvases, a texture.
struct Look {
    Image24 piece;
    Image24 pattern; // null: not textured
    bool textured = false;
};

Look diagramLook(ColourScheme scheme, const Image24& window, const QRect& box, Random& random) {
    Look look;
    look.piece = window.copy(box);
    const SchemeLook& s = schemeLook(scheme);
    if (s.canvases) {
        // The pattern is kThreeTimes the box in width and height, while the piece keeps the size
        // of the box. Schemes without canvases skip this, draw nothing from random and leave the
        // pattern null.
        look.pattern = Image24(box.width() * kThreeTimes, box.height() * kThreeTimes);
        FillPattern(look.pattern, *s.canvases, random);
        look.textured = true;
    }
    return look;
}

// Takes UTF-8 and converts it for the painter, so text that is already cp1251, such as decorName,
// has to be turned into UTF-8 by the caller.
void label(Image24& sheet, QPoint at, const std::string& utf8) {
    Painter p(sheet);
    FontSpec f{.family = "Arial", .size = 9, .bold = true};
    p.setFont(f);
    p.drawText(at, utf8ToCp1251(utf8));
}

// The diagram of one mode mid-run: 12 tasks, 5 answered, the sixth chosen, a running result.
void drawMidRun(FlowerDiagram& d, WorkMode mode, bool shuffled) {
    // The batch lasts to the end of the function, so callers read d.picture() only after it has
    // closed. The same holds in drawFinal.
    FlowerDiagram::RefreshBatch batch(d);
    const int credit = mode == WorkMode::Credit ? 2 : 0;
    d.DrawFlower(12, 5, false, credit);
    d.MarkPetal(6, kPetalChosenColour);
    d.DrawTaskNumber(6);
    d.DrawResultName(utf8ToCp1251("Y417"), shuffled, true);
    d.DrawModeSign(mode, mode == WorkMode::Hint ? 1 : 0);
    // The mode decides whether a running result appears at all, so some columns have none.
    if (RunningResultShown(mode, false, false)) ShowRunningResult(d, 10, 3, mode == WorkMode::Training, 0);
    if (mode == WorkMode::Credit) ShowCreditBest(d, 7, 12, false, 0);
}

// The finished diagram, with all 12 tasks answered. The centre depends on the mode: Credit has its
// own, Monitoring gets no running result, and the other three show one before the final grade is
// drawn.
void drawFinal(FlowerDiagram& d, WorkMode mode, int grade) {
    FlowerDiagram::RefreshBatch batch(d);
    d.DrawFlower(12, 12, false);
    d.DrawResultName(utf8ToCp1251("Z208"), false, true);
    d.DrawModeSign(mode, mode == WorkMode::Hint ? 2 : 0);
    if (mode == WorkMode::Credit)
        DrawCreditCentre(d, 3, true);
    else if (mode != WorkMode::Monitoring)
        ShowRunningResult(d, 20, 5, false, 0);
    ShowFinalGrade(d, FinalGradeView{mode != WorkMode::Monitoring, grade, 12, mode});
}

// One row for each colour scheme and two columns for each mode, mid-run first and final second.
void diagramSheet(const fs::path& out, const PictureList& pictures, const ScaleFactors& s, Random& random) {
    const Image24 window = windowBackground(pictures, s);
    const QRect box = scaled(kDesignDiagram, s);
    // The extra 6 pixels are the gap between neighbouring pictures.
    const int cellW = box.width() + 6, cellH = box.height() + 6;
    Image24 sheet(kLabel * 5 + 10 * cellW, kLabel + kColourSchemes * cellH, Rgb(60, 60, 60));
    for (int i = 0; i < 5; ++i)
        label(sheet, QPoint(kLabel * 5 + i * 2 * cellW + 4, 2), std::string("mode ") + std::to_string(i));
    for (int row = 0; row < kColourSchemes; ++row) {
        const auto scheme = ColourScheme(row);
        // Made once per row, so the ten diagrams of a scheme share one texture and differ only in
        // mode and phase.
        const Look look = diagramLook(scheme, window, box, random);
        label(sheet, QPoint(2, kLabel + row * cellH + 4), cp1251ToUtf8(decorName(scheme)));
        for (int m = 0; m < 5; ++m) {
            for (int phase = 0; phase < 2; ++phase) {
                // A new diagram for each cell, so nothing drawn for one mode or phase is left in
                // the next.
                FlowerDiagram d;
                d.setLayout(box.size(), s);
                // The pattern is passed only for a textured look; a null pointer together with
                // setSeeThrough selects the plain background.
                d.setBackground(look.piece, look.textured ? &look.pattern : nullptr);
                d.setSeeThrough(!look.textured);
                if (phase == 0)
                    drawMidRun(d, kModes[m], m % 2 == 1);
                else
                    drawFinal(d, kModes[m], m == 1 ? 11 : 7);
                Painter p(sheet);
                // Mode 2 in its final phase goes to column 2 * 2 + 1 = 5, counted from 0 after the
                // name column.
                p.drawImage(QPoint(kLabel * 5 + (2 * m + phase) * cellW, kLabel + row * cellH), d.picture());
            }
        }
    }
    sheet.savePng(out);
}

// Petal counts, the sign turning, the banner and the grade animation on the Pumpkin scheme.
void detailSheet(const fs::path& out, const PictureList& pictures, const ScaleFactors& s, Random& random) {
    const Image24 window = windowBackground(pictures, s);
    const QRect box = scaled(kDesignDiagram, s);
    const QRect strip = scaled(kDesignInfoStrip, s);
    const QRect clockBox = scaled(kDesignClock, s);
    const Look look = diagramLook(ColourScheme::Pumpkin, window, box, random);
    const int cellW = box.width() + 6, cellH = box.height() + 6;
    Image24 sheet(6 * cellW, 4 * cellH + strip.height() + 10, Rgb(60, 60, 60));
    Painter sp(sheet);
    // From a single petal to 50, with 9 and 10 side by side where the number gains a digit. Half
    // are answered, rounded down: 0 of 1, 1 of 3, 25 of 50.
    const int counts[] = {1, 2, 3, 9, 10, 50};
    for (int i = 0; i < 6; ++i) {
        FlowerDiagram d;
        d.setLayout(box.size(), s);
        d.setBackground(look.piece, &look.pattern);
        {
            // The inner block ends the batch before d.picture() is read below.
            FlowerDiagram::RefreshBatch batch(d);
            d.DrawFlower(counts[i], counts[i] / 2, false);
            d.DrawTaskNumber(counts[i]);
            d.DrawResultName(utf8ToCp1251("X555"), i % 2 == 0, i != 5);
            d.DrawModeSign(WorkMode::ControlWork, 0);
        }
        sp.drawImage(QPoint(i * cellW, 0), d.picture());
    }
    // The turning sign of every mode at a few angles, and the grade animation mid-way.
    for (int m = 0; m < 5; ++m) {
        FlowerDiagram d;
        d.setLayout(box.size(), s);
        d.setBackground(look.piece, &look.pattern);
        d.DrawFlower(8, 8, false);
        const TurningSignColours c = turningSignColours(kModes[m]);
        // Each mode is turned a sixteenth of pi further from its own start angle than the one
        // before: mode 0 stands at the start, mode 4 a quarter of pi past it.
        d.TurnModeSign(kModes[m], 1, signStartAngle(kModes[m]) + m * std::numbers::pi / 16,
                       {c.modeColour, c.outline});
        sp.drawImage(QPoint(m * cellW, cellH), d.picture());
        GradeAnimation a;
        a.start(d.picture(), GradeAnimationSpec{m != 4, m == 1 ? 10 : 8, m == 4, s});
        // The animation draws into this copy, so the diagram's own picture stays as it was when
        // start received it.
        Image24 shown = d.picture();
        // Each mode is stopped at a different moment: after 20, 28, 36, 44 and 52 steps.
        for (int step = 0; step < 20 + m * 8; ++step)
            a.step(shown);
        sp.drawImage(QPoint(m * cellW, 2 * cellH), shown);
    }
    // Clocks: full time, one minute left, the countdown; the see-through scheme and the framed look.
    const Look clockLook = diagramLook(ColourScheme::Pumpkin, window, clockBox, random);
    // Elapsed seconds against the limit of 30 minutes set below, which is 1800 seconds. 1740
    // leaves one minute, 1795 leaves five seconds and 1800 leaves none.
    const int seconds[] = {0, 125, 1740, 1745, 1795, 1800};
    for (int i = 0; i < 6; ++i) {
        RunClock clock;
        clock.setLayout(clockBox.size(), s);
        // The first three clocks are textured; the other three get no pattern.
        clock.setBackground(clockLook.piece, i < 3 ? &clockLook.pattern : nullptr);
        clock.setLook(ClockLook{i * 50, i == 5});
        clock.setTimeLimit(30);
        // Draws the clock at the last whole minute first, so that the picture kept below follows
        // an earlier one: 125 is drawn after 120, and 1795 after 1740.
        clock.DrawClock(seconds[i] - seconds[i] % 60, true);
        sp.drawImage(QPoint(i * cellW, 3 * cellH), clock.DrawClock(seconds[i], true));
    }
    // One banner draws both names, so the second picture also shows whether the longer name fully
    // replaces the shorter one.
    PupilBanner banner;
    banner.setLayout(strip.size(), s);
    banner.setBackground(window.copy(strip));
    banner.Draw(utf8ToCp1251("Петренко І.С."));
    sp.drawImage(QPoint(0, 4 * cellH + 4), banner.picture());
    banner.Draw(utf8ToCp1251("Костянтиненко-Шевчук О.В."));
    sp.drawImage(QPoint(strip.width() + 10, 4 * cellH + 4), banner.picture());
    sheet.savePng(out);
}

// Every effect at a third and two thirds of its way.
void transitionSheet(const fs::path& out, const PictureList& pictures, const ScaleFactors& s,
                     Random& random) {
    const Image24 window = windowBackground(pictures, s);
    const QRect area = scaled(kDesignQuestionWindow, s);
    // The picture being left: the window background with a blue block inset by 20 pixels, so it is
    // easy to tell from the idle picture that replaces it.
    Image24 oldPicture = window.copy(area);
    {
        Painter p(oldPicture);
        p.fillRect(QRect(20, 20, area.width() - 40, area.height() - 40), Rgb(120, 160, 220));
    }
    const Image24 idle = BuildIdlePicture(IdleSource::Hatched, Image24(), window.copy(area), kFrameColour);
    Image24 sheet(3 * (area.width() + 6), 8 * (area.height() + 6), Rgb(60, 60, 60));
    Painter sp(sheet);
    for (int e = 0; e < 8; ++e) {
        const auto effect = TransitionEffect(e);
        // FadeIn is left out, and its row on the sheet stays empty.
        if (effect == TransitionEffect::FadeIn) continue;
        QuestionTransition t;
        t.setSettings(TransitionSettings{effect, s, CornerFrameStyle{}});
        Image24 shown = oldPicture;
        t.StartTransition(shown, idle, random);
        int ticks = 0;
        {
            // A copy taken after the start, run to its end on a scratch picture just to count the
            // steps. The real transition and its picture have not moved yet.
            QuestionTransition probe = t;
            Image24 scratch = shown;
            while (probe.TransitionStep(scratch))
                ++ticks;
        }
        int done = 0;
        for (int col = 0; col < 3; ++col) {
            // With 30 ticks the columns stop at 10, 20 and 31. The one added to ticks lets the
            // last column also make the call that returns false, so it shows the picture as the
            // effect leaves it.
            const int until = (col + 1) * (ticks + 1) / 3;
            while (done < until && t.TransitionStep(shown))
                ++done;
            sp.drawImage(QPoint(col * (area.width() + 6), e * (area.height() + 6)), shown);
        }
    }
    sheet.savePng(out);
}

} // namespace

int main(int argc, char** argv) {
    display::useOffscreenPlatform(); // it draws into files, with or without a display
    QApplication app(argc, argv);
    // Comes after QApplication, because Qt's font database needs the application object, and
    // before any text is drawn.
    fonts::registerApplicationFonts();
    if (argc < 2) {
        std::cerr << "usage: znannia-diagram-review <output folder>\n";
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    PictureList pictures;
    GetPicturesList(pictures);
    Random random;
    // Pinned so that the textures and effects come out the same on every run and sheets can be
    // compared. All sheets draw from this one generator in turn, so adding or moving a sheet
    // changes the random draws of those after it.
    random.pin(7);
    const ScaleFactors design{};
    // 1920 / 800 = 2.4 across and 1080 / 600 = 1.8 down.
    const ScaleFactors wide{2.4, 1.8, 1.8};
    diagramSheet(folder / "diagram-800x600.png", pictures, design, random);
    diagramSheet(folder / "diagram-1920x1080.png", pictures, wide, random);
    detailSheet(folder / "details-800x600.png", pictures, design, random);
    detailSheet(folder / "details-1920x1080.png", pictures, wide, random);
    transitionSheet(folder / "transitions-800x600.png", pictures, design, random);
    std::cout << "review sheets in " << folder << "\n";
    return 0;
}
