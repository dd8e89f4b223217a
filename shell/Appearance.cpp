/*
 * Builds the main window's pictures from the decor settings and hands them to the controls.
 * ApplyDecor starts afresh: it paints the window background, cuts from it the piece under each
 * control, then prepares the scheme's canvases and the bars. The question and answer backgrounds
 * and the button pictures are made from those pieces, so their builders must run after it. Results
 * are kept in the model's appearance, and a background choice that cannot be met is replaced in
 * the decor settings as well.
 */
#include "Appearance.h"

#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"
#include "results/ui/TransitionEffect.h"
#include "shell/FillPattern.h"
#include "shell/PictureLibrary.h"
#include "shell/ProblemLog.h"
#include "shell/TitleScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace znannia {

namespace {

constexpr int kFramePen = 2;
constexpr int kQuestionFrameCorner = 33;
constexpr int kBoxFrameCorner = 35;
constexpr int kBarLine = 3;
constexpr int kBandTop = 590; // the frame band along the bottom of a design-size window
constexpr int kBandCutTop = 450;
constexpr int kClockTintFull = 250;
constexpr Rgb kGreetingColour{0, 0, 160};

// A picture of Decor/<folder>/<name>.Bmp, matched ignoring case; null when there is none. A file
// that is there but cannot be read is reported and treated as missing.
Image24 loadBackgroundFile(const MainModel& model, const char* folder, const std::string& cp1251Name) {
    if (cp1251Name.empty()) return {};
    const std::filesystem::path file =
        model.decorPath(std::filesystem::path(folder) / (cp1251ToUtf8(cp1251Name) + ".Bmp"));
    if (!std::filesystem::is_regular_file(file)) return {};
    std::string error;
    Image24 picture = Image24::load(file, &error);
    if (picture.isNull()) logProblem(file.string() + ": " + error);
    return picture;
}

// Tiles a picture from (0, 0) in steps of its size until the area is covered.
void tile(Painter& painter, const Image24& tilePicture, int width, int height) {
    // A tile without width or height would never advance the loops below.
    if (tilePicture.isNull() || tilePicture.width() <= 0 || tilePicture.height() <= 0) return;
    for (int y = 0; y < height; y += tilePicture.height())
        for (int x = 0; x < width; x += tilePicture.width())
            painter.drawImage(QPoint(x, y), tilePicture);
}

// A copy of `source` stretched to a size.
Image24 stretched(const Image24& source, int width, int height, Scaling scaling) {
    // Negative sizes become 0, and a null source gives a picture of the requested size with
    // nothing drawn on it, so callers need no check of their own.
    Image24 out(std::max(width, 0), std::max(height, 0));
    if (source.isNull() || width <= 0 || height <= 0) return out;
    Painter p(out);
    p.copyRect(out.rect(), source, source.rect(), scaling);
    return out;
}

// The frame-colour band along the bottom of a design-size window: everything below the rounded
// rectangle (0, 0)-(width, 590) with corner 35 that is also below row 450, i.e. rows from 590
// down with their top corners rounded inward.
void drawBottomBand(Image24& picture, Rgb colour) {
    const int w = picture.width(), h = picture.height();
    // The corner is a diameter, so the radius is 17.5 and the centre of both quarter circles lies
    // at row 572.5.
    const double radius = kBoxFrameCorner / 2.0;
    const double centreY = kBandTop - radius;
    const Image24::Pixel pixel = colour.pixel();
    for (int y = kBandCutTop; y < h; ++y) {
        Image24::Pixel* row = picture.scanline(y);
        if (y >= kBandTop) {
            std::fill(row, row + w, pixel);
            continue;
        }
        // Measured at the middle of the row. Rows down to 572 are at or above the circle's centre,
        // where the sides are straight, and stay untouched.
        const double dy = y + 0.5 - centreY;
        if (dy <= 0) continue;
        // Columns outside the corner's quarter circle on each side.
        const double inset = radius - std::sqrt(std::max(0.0, radius * radius - dy * dy));
        // Row 573 has an inset of about 0.03 and fills nothing; row 589, with dy = 17, has about
        // 13.35 and fills 13 pixels at each side. The limit to the width keeps the fills inside
        // the row.
        const int span = std::min(w, static_cast<int>(std::floor(inset + 0.5)));
        std::fill(row, row + span, pixel);
        std::fill(row + (w - span), row + w, pixel);
    }
}

// Draws a bar: the scheme's pattern at three times the bar's size, reduced, shows through the
// bar's piece wherever the piece is cleared (only when the scheme is textured), and a 3-pixel
// frame-colour line runs along its bottom (top bar) or top (bottom bar) edge.
Image24 buildBar(MainModel& model, const Image24& piece, bool lineAtBottom) {
    WindowAppearance& a = model.appearance;
    // Works on a copy, so the stored piece keeps the plain background. A null piece is returned as
    // it is, before any pattern is made.
    Image24 bar = piece.copy(piece.rect());
    if (bar.isNull()) return bar;
    const int w = bar.width(), h = bar.height();
    // For a top bar 40 high the line takes rows 37 to 39 and the pattern rows 0 to 36; the bottom
    // bar has its line in rows 0 to 2.
    const QRect line = lineAtBottom ? QRect(0, h - kBarLine, w, kBarLine) : QRect(0, 0, w, kBarLine);
    if (a.schemeTextured) {
        Image24 pattern(QSize(w, h) * kThreeTimes, Image24::Unfilled{});
        FillPattern(pattern, schemeLook(a.scheme).topBar, model.session.random);
        const Image24 reduced = reduce3x3(pattern);
        Painter p(bar);
        const QRect shown = lineAtBottom ? QRect(0, 0, w, h - kBarLine) : QRect(0, kBarLine, w, h - kBarLine);
        p.copyRect(shown, reduced, shown, Scaling::Nearest);
    }
    Painter p(bar);
    p.fillRect(line, a.frameColour);
    return bar;
}

void drawGreeting(MainModel& model, Image24& bar) {
    Painter p(bar);
    FontSpec font;
    font.family = "Arial";
    font.italic = true;
    // The size does not fall below 6, so the greeting stays legible in small windows.
    font.size = std::max(6, model.scale().sm(9));
    font.colour = kGreetingColour;
    p.setFont(font);
    const QString text = QStringLiteral("Бажаємо успіхів!");
    const QSize extent = p.unicodeTextExtent(text);
    // Centred on 8/9 of the bar's width, below the line.
    const int x = bar.width() * 8 / 9 - extent.width() / 2;
    const int y = kBarLine + (bar.height() - kBarLine - extent.height()) / 2;
    // Moves the text left when centring would push it out. In a bar 800 wide, a text of 200 would
    // start at 711 - 100 = 611 and end at 811, so it starts at 598 instead, 2 clear of the edge.
    p.drawUnicodeText(QPoint(std::min(x, bar.width() - extent.width() - 2), y), text);
}

// Window background step: the program background picture, or its fallback.
Image24 programBackgroundPicture(MainModel& model, int width, int height) {
    // Tries the named file first, then the built-in choices. A clear background without a desktop
    // capture, or a file that does not load, ends at the gradient, and the setting itself is
    // changed to say so. The result may be a small tile or a full picture; ApplyDecor tells them
    // apart by width.
    DecorSettings& d = model.decor;
    Image24 picture = loadBackgroundFile(model, "Fon1", d.programBackground.name());
    if (!picture.isNull()) return picture;
    if (d.programBackground.is(BuiltInBackground::Roller))
        return CutSprite(model.pictures, Sprite::RollerTile);
    if (d.programBackground.is(BuiltInBackground::Clear) && !model.shell.desktopCapture.isNull())
        return stretched(model.shell.desktopCapture, width, height, Scaling::Nearest);
    d.programBackground = BackgroundChoice(BuiltInBackground::Gradient);
    Image24 gradient(QSize(width, height), Image24::Unfilled{});
    const SchemeLook& look = schemeLook(d.diagramScheme);
    FillPattern(gradient, PatternFill::gradient(look.gradientTop, look.gradientBottom), model.session.random);
    return gradient;
}

} // namespace

// Refreshes the names of the tests in the current set. The old names are cleared before the new
// ones are copied, so a shorter list leaves none behind, and names beyond the room for them are
// dropped. The set's name may change too, as the listing has the last word on it.
void listTestsOfCurrentSet(MainModel& model) {
    TestPackageState& package = model.session.package;
    if (package.currentSet.empty()) package.currentSet = noTestsName();
    const TestList list =
        ListTests(resolvePath(model.programFolder() / kTestBaseFolder / package.currentSet));
    package.tests = {};
    for (std::size_t i = 0; i < list.names.size() && i < static_cast<std::size_t>(kListedTests); ++i)
        package.tests[i] = list.names[i];
    package.currentSet = list.setNameAfterListing(package.currentSet);
}

// Copies the window background as it is at the time of the call; what is drawn on it later does
// not reach the piece.
Image24 CutPiece(const MainModel& model, int left, int top, int width, int height) {
    return model.appearance.windowBackground.copy(QRect(left, top, width, height));
}

// The flag chooses the question's colour when true and the answers' when false.
void SetTextColour(MainModel& model, int index, bool task) {
    (task ? model.appearance.questionTextColour : model.appearance.answerTextColour) =
        textColourOfCode(index);
}

Image24 ComposeThreeTimes(const Image24& piece, const Image24& picture3x) {
    // Nearest scaling turns each pixel of the piece into a 3 x 3 block of one colour. Where the
    // picture adds nothing, the average of the block is that same colour, so the piece comes
    // through unchanged.
    Image24 big =
        stretched(piece, piece.width() * kThreeTimes, piece.height() * kThreeTimes, Scaling::Nearest);
    {
        Painter p(big);
        p.drawImage(QPoint(0, 0), picture3x);
    }
    return reduce3x3(big);
}

// The order of steps matters here. The question frame is drawn before the pieces are cut and so
// appears in them; the hatched frames around the clock and the diagram are drawn afterwards and do
// not.
void ApplyDecor(MainModel& model) {
    // A rebuild starts from nothing: every picture of the previous build is released here.
    model.appearance = WindowAppearance{};
    WindowAppearance& a = model.appearance;
    DecorSettings& d = model.decor;
    const MainLayout& l = model.layout;
    const ScaleFactors& s = model.scale();

    listTestsOfCurrentSet(model);
    SetTextColour(model, d.questionColour, true);
    SetTextColour(model, d.answerColour, false);

    // The window background.
    const int width = l.window.width, height = l.window.height;
    // At this point the colour is the one a fresh appearance starts with; the scheme's own window
    // colour is set further down.
    a.windowBackground = Image24(width, height, a.windowColour);
    {
        const int coverW = s.sx(kDesignWidth), coverH = s.sy(kDesignHeight);
        const Image24 picture = programBackgroundPicture(model, coverW, coverH);
        Painter p(a.windowBackground);
        // A picture at least as wide as the design window is stretched over the whole window once;
        // a narrower one is repeated as a tile.
        if (picture.width() >= kDesignWidth)
            p.drawImage(a.windowBackground.rect(), picture, Scaling::Smooth);
        else
            tile(p, picture, coverW, coverH);
    }

    // The question window's frame. An effect that shows the new picture in place, through the old
    // one, would leave the frame standing alone on a see-through question background.
    const Box& q = l.questionWindow;
    if (!(revealsInPlace(d.transitionEffect) && d.questionBackground.is(BuiltInBackground::Clear))) {
        Painter p(a.windowBackground);
        p.setPen(a.frameColour, kFramePen);
        p.setNoBrush();
        p.drawRoundRect(box(q.left + 1, q.top + 1, q.left + q.width - 1, q.top + q.height - 1),
                        kQuestionFrameCorner, kQuestionFrameCorner);
    }

    // The pieces under the controls.
    auto cut = [&](const Box& b) { return CutPiece(model, b.left, b.top, b.width, b.height); };
    // Each piece is what the background shows at its control's place, so a control drawn over its
    // piece blends into the window.
    BackgroundPieces& pc = a.pieces;
    pc.topBar = cut(l.topBar);
    pc.bottomBar = cut(l.bottomBar);
    pc.answerArea = cut(l.answerArea);
    pc.titlePanel = cut(l.titlePanel);
    pc.infoStrip = cut(l.infoStrip);
    pc.skipButton = cut(l.skipButton);
    pc.diagramClean = cut(l.diagram);
    pc.diagram = pc.diagramClean; // shared until drawn on
    pc.clockClean = cut(l.clock);
    // Both names start with the same picture. Drawing goes to the working one, and the clean one
    // is kept for blanking the control.
    pc.clock = pc.clockClean;
    pc.okButton = cut(l.okButton);
    pc.questionWindow = cut(l.questionWindow);
    ShowOnControl(model, WindowControl::QuestionWindow, pc.questionWindow);
    ShowOnControl(model, WindowControl::TitlePanel, pc.titlePanel);
    ShowOnControl(model, WindowControl::InfoStrip, pc.infoStrip);
    ShowOnControl(model, WindowControl::OkButton, pc.okButton);
    showStillTitleAfterDecor(model);

    // The scheme's canvases for the clock and the diagram.
    a.scheme = d.diagramScheme;
    const SchemeLook& look = schemeLook(a.scheme);
    a.schemeTextured = look.canvases.has_value();
    // A textured scheme's pattern covers its canvases whole.
    const QSize clockCanvas = QSize(l.clock.width, l.clock.height) * kThreeTimes;
    const QSize diagramCanvas = QSize(l.diagram.width, l.diagram.height) * kThreeTimes;
    // An unfilled canvas holds no defined pixels until FillPattern runs below, so it is made that
    // way only for schemes that have a pattern.
    a.clockCanvas = a.schemeTextured ? Image24(clockCanvas, Image24::Unfilled{}) : Image24(clockCanvas);
    a.diagramCanvas = a.schemeTextured ? Image24(diagramCanvas, Image24::Unfilled{}) : Image24(diagramCanvas);
    a.windowColour = kDefaultWindowColour;

    // With a clock background the tint is full only in the clear scheme. Without one, the clock
    // colour setting decides: on gives 0, off gives 250.
    if (d.clockBackground)
        a.clockTint = d.diagramScheme == ColourScheme::Clear ? kClockTintFull : 0;
    else
        a.clockTint = d.clockColour ? 0 : kClockTintFull;

    a.windowColour = look.windowColour;
    // The same condition that chose unfilled canvases above, so none of them is left without its
    // pattern.
    if (look.canvases) {
        FillPattern(a.clockCanvas, *look.canvases, model.session.random);
        FillPattern(a.diagramCanvas, *look.canvases, model.session.random);
    }

    // The piece under the turning mode sign.
    const QRect centre(s.sx(18), s.sy(112), s.sx(45), s.sy(45));
    // The short way needs a canvas exactly three times the piece and a centre that lies inside the
    // piece; otherwise the whole piece is composed and the centre cut from it.
    if (a.schemeTextured && a.diagramCanvas.size() == pc.diagramClean.size() * kThreeTimes &&
        pc.diagramClean.rect().contains(centre)) {
        // The canvas covers the whole piece: only the centre's blocks are reduced.
        a.diagramCentre = Image24(centre.size(), Image24::Unfilled{});
        // Source coordinates are tripled: at scale 1 the centre at (18, 112), 45 square, is read
        // from (54, 336), 135 square.
        reduce3x3(a.diagramCanvas,
                  QRect(centre.topLeft() * kThreeTimes, centre.size() * kThreeTimes), a.diagramCentre,
                  QPoint(0, 0));
    } else if (a.schemeTextured)
        a.diagramCentre = ComposeThreeTimes(pc.diagramClean, a.diagramCanvas).copy(centre);
    else
        a.diagramCentre = pc.diagramClean.copy(centre);

    // Decoration of the window background: hatched frames around the clock and the diagram.
    {
        Painter p(a.windowBackground);
        p.setPen(a.frameColour, kFramePen);
        p.setBrush(a.frameColour, BrushStyle::DiagonalCross);
        for (const Box& b : {l.clock, l.diagram})
            p.drawRoundRect(box(b.left + 2, b.top + 2, b.left + b.width - 1, b.top + b.height - 1),
                            kBoxFrameCorner, kBoxFrameCorner);
    }
    // Only the design-size window gets the band along the bottom and a one-pixel line down its
    // left edge. The band's rows are fixed numbers and would not fit another size.
    if (s.isDesignSize()) {
        drawBottomBand(a.windowBackground, a.frameColour);
        Painter p(a.windowBackground);
        p.fillRect(QRect(0, 0, 1, height), a.frameColour);
    }

    a.topBarPicture = buildBar(model, pc.topBar, true);
    ShowOnControl(model, WindowControl::TopBar, a.topBarPicture);
    // At design size the bottom bar is shown only when the screen is just as wide as the design;
    // at other sizes it is shown regardless.
    a.bottomBarShown = !s.isDesignSize() || model.shell.screenWidth == kDesignWidth;
    if (a.bottomBarShown) {
        a.bottomBarPicture = buildBar(model, pc.bottomBar, false);
        drawGreeting(model, a.bottomBarPicture);
        ShowOnControl(model, WindowControl::BottomBar, a.bottomBarPicture);
    } else {
        // Takes away a picture left from an earlier build and tells the control, which would
        // otherwise go on showing it.
        model.controls[WindowControl::BottomBar] = Image24();
        model.notify(WindowControl::BottomBar);
    }
    // Comes last, when the background and all the control pictures are complete.
    model.notifyWindow();
}

// Records what to build and drops the old pictures; the work itself waits for the first request.
// Call it again whenever the scheme or the scale changes, or the getters go on returning the old
// pictures.
void StartCardPictures::prepare(ColourScheme scheme, const ScaleFactors& scale) {
    m_scheme = scheme;
    m_scale = scale;
    m_due = true;
    m_schemeTexture = Image24();
    m_emblem = Image24();
}

// The reference is to a stored picture that the next prepare replaces, so do not hold it across
// that call.
const Image24& StartCardPictures::schemeTexture(const PictureList& pictures) const {
    build(pictures);
    return m_schemeTexture;
}

const Image24& StartCardPictures::emblem(const PictureList& pictures) const {
    build(pictures);
    return m_emblem;
}

// Runs once for each prepare and makes both pictures together, whichever is asked for first. The
// picture list is read in that one run; a different list passed later has no effect until prepare
// is called again.
void StartCardPictures::build(const PictureList& pictures) const {
    if (!m_due) return;
    m_due = false;
    const Box size = schemeTextureSize(m_scheme);
    const std::optional<SpriteRef>& sprite = schemeLook(m_scheme).texture;
    if (sprite) {
        const Image24 cut = CutPicture(pictures, sprite->rect.left, sprite->rect.top, sprite->rect.width,
                                       sprite->rect.height, sprite->picture, false);
        m_schemeTexture = stretched(cut, size.width, size.height, Scaling::Smooth);
    } else {
        // A scheme without a texture still gets a picture of the right size, so callers can use
        // the size without asking.
        m_schemeTexture = Image24(size.width, size.height);
    }
    // At scale 1 this is 330 by 270. Nearest scaling mixes no colours, so no in-between shades
    // appear at the emblem's edges before it is made transparent.
    m_emblem = stretched(CutSprite(pictures, Sprite::StartCardEmblem), m_scale.sm(110) * kThreeTimes,
                         m_scale.sm(90) * kThreeTimes, Scaling::Nearest);
    m_emblem.setTransparent(true);
}

// Does the delayed work ahead of time, so the first request for a start card picture finds it
// ready. Without a prepare before it, it does nothing new.
void BuildSchemeTexture(const MainModel& model) {
    model.startCard.build(model.pictures);
}

// Needs the pieces from ApplyDecor. The two backgrounds differ when no picture is found and
// parchment was not chosen: the question window gets a copy of its own piece, which looks clear,
// while the answer background is switched off.
void BuildQuestionAndAnswerBackgrounds(MainModel& model) {
    WindowAppearance& a = model.appearance;
    DecorSettings& d = model.decor;
    const MainLayout& l = model.layout;

    // The question background, the question window's size.
    {
        Image24 picture = loadBackgroundFile(model, "Fon2", d.questionBackground.name());
        if (picture.isNull()) {
            if (!d.questionBackground.is(BuiltInBackground::Parchment)) {
                // The piece has the question window's size, so a single tile at (0, 0) covers the
                // window and lines up with the background around it.
                picture = a.pieces.questionWindow.copy(a.pieces.questionWindow.rect());
                d.questionBackground = BackgroundChoice(BuiltInBackground::Clear);
            } else {
                picture = CutSprite(model.pictures, Sprite::ParchmentTile);
            }
        }
        a.questionBackground = Image24(l.questionWindow.width, l.questionWindow.height);
        Painter p(a.questionBackground);
        // Columns run to the answer area's width, which is always the wider of the two.
        tile(p, picture, std::max(l.answerArea.width, l.questionWindow.width), l.questionWindow.height);
    }

    // The answer background, the answer area's width and 500 rows (scaled) high.
    {
        a.answerBackground = Image24(l.answerArea.width, model.scale().sy(500));
        a.answerBackgroundOn = true;
        Image24 picture = loadBackgroundFile(model, "Fon2", d.answerBackground.name());
        if (picture.isNull()) {
            if (!d.answerBackground.is(BuiltInBackground::Parchment)) {
                // The look handed to the answer panel then carries a null answer background, and
                // the picture made above stays without tiles.
                a.answerBackgroundOn = false;
                d.answerBackground = BackgroundChoice(BuiltInBackground::Clear);
            } else {
                picture = CutSprite(model.pictures, Sprite::ParchmentTile);
            }
        }
        if (a.answerBackgroundOn) {
            Painter p(a.answerBackground);
            tile(p, picture, a.answerBackground.width(), a.answerBackground.height());
            // Kept because the tile's width cannot be told from the finished background.
            a.answerTileWidth = picture.width();
        }
    }

    // Separate copies of the finished backgrounds, taken after tiling so that they hold the
    // complete picture.
    a.savedQuestionBackground = a.questionBackground.copy(a.questionBackground.rect());
    a.savedAnswerBackground = a.answerBackground.copy(a.answerBackground.rect());
}

// Lays each button sprite, stretched, over a copy of the background piece under that button, so
// see-through parts show the window. Run it after ApplyDecor, which cuts the pieces and also
// clears the pictures made here.
void BuildButtonPictures(MainModel& model) {
    WindowAppearance& a = model.appearance;
    auto build = [&](const Image24& piece, Sprite sprite) {
        Image24 picture = piece.copy(piece.rect());
        // Without a piece there is no size to draw at, so the button picture stays null.
        if (picture.isNull()) return picture;
        Painter p(picture);
        p.drawImage(picture.rect(), CutSprite(model.pictures, sprite), Scaling::Smooth);
        return picture;
    };
    a.buttons = ButtonPictures{};
    a.buttons.okIdle = build(a.pieces.okButton, Sprite::OkIdle);
    a.buttons.okArmed = build(a.pieces.okButton, Sprite::OkArmed);
    a.buttons.okNotArmed = build(a.pieces.okButton, Sprite::OkNotArmed);
    a.buttons.skipIdle = build(a.pieces.skipButton, Sprite::SkipIdle);
    a.buttons.skipArmed = build(a.pieces.skipButton, Sprite::SkipArmed);
    a.buttons.skipNotArmed = build(a.pieces.skipButton, Sprite::SkipNotArmed);
}

void ShowOkIdle(MainModel& model) {
    ShowOnControl(model, WindowControl::OkButton, model.appearance.buttons.okIdle);
}

// Shows one of the two active states; the idle picture has its own function.
void ShowOkButton(MainModel& model, bool armed) {
    const ButtonPictures& b = model.appearance.buttons;
    ShowOnControl(model, WindowControl::OkButton, armed ? b.okArmed : b.okNotArmed);
}

void ShowSkipIdle(MainModel& model) {
    ShowOnControl(model, WindowControl::SkipButton, model.appearance.buttons.skipIdle);
}

void ShowSkipButton(MainModel& model, bool armed) {
    const ButtonPictures& b = model.appearance.buttons;
    ShowOnControl(model, WindowControl::SkipButton, armed ? b.skipArmed : b.skipNotArmed);
}

// Shows the pieces as first cut, without hands, marks or diagram. The working copies in the
// appearance are left as they are.
void BlankClockAndDiagram(MainModel& model) {
    ShowOnControl(model, WindowControl::Clock, model.appearance.pieces.clockClean);
    ShowOnControl(model, WindowControl::Diagram, model.appearance.pieces.diagramClean);
}

void BuildKeyFace(MainModel& model) {
    const ScaleFactors& s = model.scale();
    model.keyFace = Image24(s.sm(60), s.sm(40));
    const Image24 row = CutSprite(model.pictures, Sprite::KeyFaceRow);
    // Takes the first 40 by 40 tile of the row. At scale 1 the key face is 60 by 40, so it holds
    // one whole tile and half of a second; the symbol keyboard uses the first tile alone.
    const Image24 face = row.copy(QRect(0, 0, 40, 40));
    Painter p(model.keyFace);
    tile(p, face, model.keyFace.width(), model.keyFace.height());
}

Image24 BuildDropDownBackground(MainModel& model, int width, int height) {
    const WindowAppearance& a = model.appearance;
    // Filled with the window colour first, so a scheme without a drop-down pattern still gives a
    // plain, complete background.
    Image24 picture(width, height, a.windowColour);
    const std::optional<PatternFill>& fill = schemeLook(a.scheme).dropDown;
    if (fill) FillPattern(picture, *fill, model.session.random);
    Painter p(picture);
    p.setPen(a.frameColour, kFramePen);
    // The first point is repeated at the end to close the frame. The points lie 1 inside the edges
    // to leave room for the pen, which is 2 wide.
    const std::array<QPoint, 5> frame{QPoint(1, 1), QPoint(width - 1, 1), QPoint(width - 1, height - 1),
                                      QPoint(1, height - 1), QPoint(1, 1)};
    p.drawPolyline(frame);
    return picture;
}

} // namespace znannia
