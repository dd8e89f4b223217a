/*
 * Shows the help text in a dialog with a picture and five section labels, coloured by the current
 * scheme. The constructor reads the resource and builds the widgets once; each Open places the
 * window, highlights "?" in the main menu, formats the text again, recolours everything and starts
 * the title marquee. Clicks on the labels reach jumpTo through the event filter, which scrolls to
 * a line that depends on m_sizeStep. The maximise and minimise buttons move that step up or down
 * through changeEvent, and resizeToStep derives the heights from it. The step is not reset by
 * Open.
 */
#include "HelpWindow.h"

#include "platform/Cp1251.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/Painter.h"
#include "platform/gui/Rgb.h"
#include "shell/CaptionRules.h"
#include "shell/MainModel.h"
#include "shell/PictureBox.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace znannia {

namespace {

constexpr int kClientWidth = 294, kClientHeight = 369;
// Added to the window and the text panel alike: the window is 369, 464 or 559 pixels high.
constexpr int kSizeStepPixels = 95;
constexpr QRect kPictureBox{16, 8, 89, 105};
constexpr QSize kPictureSize{109, 131};
constexpr QRect kSectionPanel{128, 0, 153, 113};
constexpr QRect kTextPanel{6, 120, 284, 244};
constexpr int kTextPanelBorder = 2;
constexpr int kLabelLeft = 8;
// Results at 70 stands above HotKeys at 90 on the screen, although it comes after it in
// HelpSection.
constexpr int kLabelTops[kHelpSections] = {10, 30, 50, 90, 70}; // in the order of HelpSection
constexpr int kLabelPixels = 15;
constexpr int kTextPixels = 13;
constexpr int kMarqueeInterval = 200; // ms
// Equals the number of characters in kCaption, so the marquee makes one full turn.
constexpr int kMarqueeTicks = 8;
constexpr int kFirst14 = 14;
constexpr int kBulletLength = 2;
constexpr int kOpenLeft = 30, kOpenTop = 135; // design base, from the main window's corner

constexpr const char* kTitle = "Довідка";
constexpr const char* kCaption = "Довідка "; // eight characters: the marquee rotates them
constexpr const char* kTextResource = ":/help/HelpText.txt";
constexpr const char* kLabelFamily = "Arial";
constexpr const char* kBulletFamily = "Webdings";
// The labels, in the order of HelpSection.
constexpr const char* kLabelTexts[kHelpSections] = {"Головне МЕНЮ", "Види завдань", "Робота з тестом",
                                                    "\"Гарячі клавіши\"", "Результати"};
constexpr Rgb kLabelNavy{0, 0, 128};
constexpr Rgb kLabelBlue{0, 0, 255};

struct SchemeColours {
    ColourScheme scheme;
    Rgb window;
    Rgb text;
};

constexpr SchemeColours kSchemeColours[] = {
    {ColourScheme::Spring, {248, 240, 220}, {244, 240, 240}}, {ColourScheme::Pink, {255, 160, 192}, {255, 220, 220}},
    {ColourScheme::Slate, {128, 240, 255}, {220, 250, 255}},  {ColourScheme::Sea, {160, 200, 255}, {240, 228, 255}},
    {ColourScheme::Rain, {225, 192, 160}, {240, 210, 210}},   {ColourScheme::Fir, {176, 255, 160}, {200, 255, 200}},
    {ColourScheme::Pumpkin, {255, 208, 144}, {255, 255, 192}},
};
// Used for schemes missing from the table above; its scheme field is never compared.
constexpr SchemeColours kOtherScheme{ColourScheme::Clear, {225, 192, 160}, {240, 210, 210}};

// The reference is to a constant table, so it stays valid after the call.
const SchemeColours& coloursOf(ColourScheme scheme) {
    for (const SchemeColours& c : kSchemeColours)
        if (c.scheme == scheme) return c;
    return kOtherScheme;
}

/// A pink monitor with a blue question mark on its screen, on the white key colour.
void drawMonitor(Image24& picture) {
    Painter p(picture);
    p.setAntialiasing(true);
    const Rgb pink{255, 128, 192}, darkPink{176, 48, 112}, glass{224, 240, 255}, blue{0, 64, 255};
    // The stand and its foot.
    p.setPen(darkPink, 2);
    p.setBrush(pink);
    // The stand is drawn before the case, whose lower edge at 94 covers the stand's top at 92.
    p.drawPolygon(std::array{QPoint(44, 92), QPoint(65, 92), QPoint(70, 112), QPoint(39, 112)});
    p.drawRoundRect(QRect(18, 110, 73, 14), 10, 10);
    // The case and the screen.
    p.drawRoundRect(QRect(4, 8, 101, 86), 18, 18);
    p.setPen(darkPink, 1);
    // The red of 224 keeps the glass below the near-white limit in monitorPicture, so the screen
    // does not turn transparent.
    p.setBrush(glass);
    p.drawRoundRect(QRect(14, 17, 81, 64), 10, 10);
    // A small power light.
    p.setBrush(Rgb{0, 200, 80});
    p.drawEllipse(QRect(88, 84, 6, 6));
    // The question mark.
    FontSpec mark;
    mark.family = "Arial";
    mark.size = 40;
    mark.bold = true;
    mark.colour = blue;
    p.setFont(mark);
    const QSize extent = p.textExtent("?");
    // Centres the measured glyph on (54, 49), the middle of the glass.
    p.drawText(QPoint(54 - extent.width() / 2, 49 - extent.height() / 2), "?");
}

/// The window's picture, stretched into its box and transparent.
Image24 monitorPicture() {
    Image24 picture(kPictureSize.width(), kPictureSize.height(), kWhite);
    drawMonitor(picture);
    Image24 shown(kPictureBox.width(), kPictureBox.height(), kWhite);
    // The temporary painter is gone at the end of this statement, so the drawing is finished
    // before the pixels are read below.
    Painter(shown).drawImage(QRect(QPoint(0, 0), kPictureBox.size()), picture, Scaling::Smooth);
    // Smoothing blends the key colour into the edge; the near-white edge pixels become the key.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const Rgb c = shown.pixel(x, y);
            // All three channels must exceed 244: {250, 249, 252} becomes the key colour, {224,
            // 240, 255} stays.
            if (c.r > 244 && c.g > 244 && c.b > 244) shown.setPixel(x, y, kWhite);
        }
    }
    shown.setTransparent(true);
    return shown;
}

QFont boxFont() {
    QFont f = fonts::toQFont(kLabelFamily, 10);
    // Replaces the 10 points given above, so the text height does not follow the screen's DPI, and
    // the number of lines that fit stays in step with the jump offsets.
    f.setPixelSize(kTextPixels);
    return f;
}

// Sets both Window and Base because plain widgets paint the first and the text box the second.
// Without a text colour the widget keeps its own.
void setColours(QWidget& w, Rgb background, std::optional<Rgb> text = std::nullopt) {
    QPalette palette = w.palette();
    palette.setColor(QPalette::Window, toQColor(background));
    palette.setColor(QPalette::Base, toQColor(background));
    if (text) palette.setColor(QPalette::WindowText, toQColor(*text));
    w.setPalette(palette);
    w.setAutoFillBackground(true);
}

/// The first two characters of a line drawn as "Webdings" letters.
QString bulletCharacters(const QString& line) {
    // Webdings is addressed by single-byte codes, so the letters go from UTF-8 to cp1251 bytes
    // before displayText turns them into characters for that font.
    const std::string letters = utf8ToCp1251(line.left(kBulletLength).toStdString());
    return fonts::displayText(kBulletFamily, letters);
}

QTextCharFormat charFormat(const char* family, int points, bool bold, bool italic, bool underline, Rgb colour) {
    QTextCharFormat f;
    QFont font = fonts::toQFont(family, points, bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Sets every font property, not just those that differ from the default, so a span formatted
    // later fully replaces the font of an earlier one under it.
    f.setFont(font, QTextCharFormat::FontPropertiesAll);
    f.setForeground(toQColor(colour));
    return f;
}

void formatSpan(QTextCursor& cursor, const QTextBlock& block, int from, int length, const QTextCharFormat& format) {
    cursor.setPosition(block.position() + from);
    // A block's length includes its separator, hence the 1 taken off. In a line of 9 characters a
    // span of 14 stops at 9 and does not run into the next line.
    cursor.setPosition(block.position() + std::min(from + length, block.length() - 1), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
}

} // namespace

HelpWindow::HelpWindow(MainModel& model, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_model(model), m_mainWindow(mainWindow), m_caption(QString::fromUtf8(kCaption)) {
    setWindowTitle(QString::fromUtf8(kTitle));
    setWindowModality(Qt::ApplicationModal);
    resize(kClientWidth, kClientHeight);

    QFile resource(QString::fromUtf8(kTextResource));
    if (resource.open(QIODevice::ReadOnly)) {
        // After a parse error the lines before the bad one are kept and still shown; m_textError
        // holds the message. It is empty after a successful read.
        m_lines = parseHelpText(resource.readAll().toStdString());
        m_textError = m_lines.error;
    } else {
        m_textError = "the help text resource is missing";
    }

    m_picture = monitorPicture();
    m_pictureBox = new PictureBox(m_picture, this);
    m_pictureBox->setGeometry(kPictureBox);

    m_sectionPanel = new QFrame(this);
    m_sectionPanel->setGeometry(kSectionPanel);
    for (int i = 0; i < kHelpSections; ++i) {
        // The panel owns its labels, as the dialog owns the panel, so nothing here is deleted by
        // hand.
        auto* label = new QLabel(QString::fromUtf8(kLabelTexts[i]), m_sectionPanel);
        label->move(kLabelLeft, kLabelTops[i]);
        // Without tracking, Qt reports moves only while a button is held down.
        label->setMouseTracking(true);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        m_labels[static_cast<std::size_t>(i)] = label;
    }
    m_sectionPanel->setMouseTracking(true);
    m_sectionPanel->installEventFilter(this);

    m_textPanel = new QFrame(this);
    m_textPanel->setGeometry(kTextPanel);
    m_textPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_textPanel->setLineWidth(kTextPanelBorder);
    m_text = new QTextEdit(m_textPanel);
    m_text->setReadOnly(true);
    m_text->setFrameStyle(QFrame::NoFrame);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setFont(boxFont());
    // Needs the text panel and the text box, so it runs after both exist.
    resizeToStep();

    m_marquee.setInterval(kMarqueeInterval);
    connect(&m_marquee, &QTimer::timeout, this, &HelpWindow::marqueeTick);
    // However the window closes (its close box, Esc): the marquee stops, "?" loses its highlight.
    connect(this, &QDialog::finished, this, [this] {
        m_marquee.stop();
        SetHighlight(m_model, {MenuCaption::Help}, false);
        m_model.notifyCaptions();
    });
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::Open() {
    const ScaleFactors& s = m_model.scale();
    const QPoint corner = m_mainWindow->mapToGlobal(QPoint(0, 0));
    const int answerWidth = controlBox(m_model.layout, WindowControl::AnswerArea).width;
    // Centres the window on a span as wide as the answer area that starts at the scaled kOpenLeft.
    // With an answer area 600 wide and a window 294 wide the left edge moves right by 300 - 147 =
    // 153 pixels.
    move(corner.x() + s.sx(kOpenLeft) + answerWidth / 2 - width() / 2, corner.y() + s.sy(kOpenTop));

    SetHighlight(m_model, {MenuCaption::Test, MenuCaption::Settings, MenuCaption::Results, MenuCaption::Design,
                           MenuCaption::Exit},
                 false);
    SetHighlight(m_model, {MenuCaption::Help}, true);
    // One notification after both changes, so listeners see the old highlights gone and the new
    // one set together.
    m_model.notifyCaptions();

    formatText();
    for (int i = 0; i < kHelpSections; ++i)
        m_labels[static_cast<std::size_t>(i)]->setText(QString::fromUtf8(kLabelTexts[i]));
    colourByScheme();

    // The marquee rotates m_caption, so closing the window halfway would leave it shifted; each
    // opening starts from the whole word.
    m_caption = QString::fromUtf8(kCaption);
    setWindowTitle(m_caption);
    m_marqueeTicks = 0;
    m_marquee.start();
    show();
    raise();
    activateWindow();
}

// Works in two passes: the whole text is set first, one block per help line, then each block is
// formatted by its role. Setting the text again also drops the formats of an earlier opening.
void HelpWindow::formatText() {
    QStringList plain;
    for (const HelpLine& line : m_lines.lines) {
        QString text = QString::fromStdString(line.text);
        // The bullet letters are exchanged before the text is set, so the positions used in the
        // second pass belong to the final text.
        if (helpStyle(line.role).bullet || helpStyle(line.role).span == HelpSpan::BulletOnly)
            text.replace(0, kBulletLength, bulletCharacters(text));
        plain << text;
    }
    m_text->setPlainText(plain.join(QLatin1Char('\n')));
    QTextDocument& doc = *m_text->document();
    QTextCursor cursor(&doc);
    const std::string baseFamily = kLabelFamily;
    for (int i = 0; i < static_cast<int>(m_lines.lines.size()); ++i) {
        const HelpStyle style = helpStyle(m_lines.lines[static_cast<std::size_t>(i)].role);
        const QTextBlock block = doc.findBlockByNumber(i);
        // Plain lines keep the font of the box.
        if (!block.isValid() || style.span == HelpSpan::None) continue;
        const int length = block.length() - 1;
        if (style.span == HelpSpan::Line || style.span == HelpSpan::First14) {
            const char* family = style.family ? style.family : baseFamily.c_str();
            // The size is the whole line's; the first-14 kind colours and embolds only its part.
            formatSpan(cursor, block, 0, length,
                       charFormat(family, style.size, style.span == HelpSpan::Line && style.bold,
                                  style.italic, style.underline,
                                  style.span == HelpSpan::Line ? style.colour : Rgb{0, 0, 0}));
            // Laid over the line's format: a ColourWrong line is first 10 points black, then its
            // first 14 characters become bold dark grey, and below its first two become an
            // 11-point red bullet.
            if (style.span == HelpSpan::First14)
                formatSpan(cursor, block, 0, kFirst14, charFormat(family, style.size, true, false, false, style.colour));
        }
        // Must come last, since the formats above also cover the first two characters and would
        // take the Webdings font away.
        if (style.bullet || style.span == HelpSpan::BulletOnly) {
            const HelpBullet b = style.bullet ? *style.bullet : HelpBullet{};
            formatSpan(cursor, block, 0, kBulletLength,
                       charFormat(kBulletFamily, b.size, false, false, false, b.colour));
        }
    }
    m_text->moveCursor(QTextCursor::Start);
}

void HelpWindow::colourByScheme() {
    const SchemeColours& c = coloursOf(m_model.appearance.scheme);
    setColours(*this, c.window);
    setColours(*m_sectionPanel, c.window);
    setColours(*m_textPanel, c.window);
    setColours(*m_text, c.text);
    // The viewport is a widget of its own inside the text box and paints the area behind the text,
    // so it gets the same colour.
    setColours(*m_text->viewport(), c.text);
    for (QLabel* label : m_labels) {
        // The font is built anew instead of taken from the label, so the underline set by an
        // earlier jumpTo is not carried over.
        QFont f = fonts::toQFont(kLabelFamily, 11, true);
        f.setPixelSize(kLabelPixels);
        label->setFont(f);
        setColours(*label, c.window, kLabelNavy);
        // Undoes the fill that setColours switched on: the labels let the panel's background show
        // through.
        label->setAutoFillBackground(false);
        label->adjustSize();
    }
}

// Blue for the label with this index and navy for the others; -1 matches none, so all turn navy.
void HelpWindow::pointerOverLabel(int index) {
    for (int i = 0; i < kHelpSections; ++i) {
        QLabel& label = *m_labels[static_cast<std::size_t>(i)];
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, toQColor(i == index ? kLabelBlue : kLabelNavy));
        label.setPalette(palette);
    }
}

void HelpWindow::jumpTo(HelpSection section) {
    QTextDocument& doc = *m_text->document();
    // First to the top, then down to the jump line: the text scrolls just far enough to show it,
    // which leaves the heading near the top.
    m_text->moveCursor(QTextCursor::Start);
    // Scrolling to the top first makes the result independent of the old position. Coming from
    // below, the text would stop with the line at the upper edge and the heading out of sight
    // above it.
    m_text->ensureCursorVisible();
    // Block numbers count the lines of the resource and not wrapped rows, so they agree with
    // helpJumpLine.
    QTextCursor cursor(doc.findBlockByNumber(helpJumpLine(section, m_sizeStep)));
    m_text->setTextCursor(cursor);
    m_text->ensureCursorVisible();
    for (int i = 0; i < kHelpSections; ++i) {
        QLabel& label = *m_labels[static_cast<std::size_t>(i)];
        QFont f = label.font();
        // Sets the underline on one label and clears it on the others; the rest of each font is
        // kept, and adjustSize fits the label to it.
        f.setUnderline(i == static_cast<int>(section));
        label.setFont(f);
        label.adjustSize();
    }
}

// Derives every height from m_sizeStep and the base constants, not from the present size, so
// repeated steps add up no error. The flag keeps changeEvent from taking a state change raised in
// here for a button press.
void HelpWindow::resizeToStep() {
    m_resizing = true;
    const int extra = m_sizeStep * kSizeStepPixels;
    setFixedSize(kClientWidth, kClientHeight + extra);
    m_textPanel->setGeometry(kTextPanel.adjusted(0, 0, 0, extra));
    // The contents rectangle lies inside the sunken frame, so the box leaves the border visible.
    m_text->setGeometry(m_textPanel->contentsRect());
    m_resizing = false;
}

void HelpWindow::enlarge() {
    // At the largest step nothing happens; m_sizeStep stays within 0 to kHelpSizeSteps - 1, as
    // resizeToStep and the jump offsets expect.
    if (m_sizeStep >= kHelpSizeSteps - 1) return;
    ++m_sizeStep;
    resizeToStep();
}

void HelpWindow::reduce() {
    if (m_sizeStep <= 0) return;
    --m_sizeStep;
    resizeToStep();
}

void HelpWindow::marqueeTick() {
    setWindowTitle(m_caption);
    // Moves the first character to the end after showing the title: the first tick shows "Довідка
    // ", the second "овідка Д".
    m_caption = m_caption.mid(1) + m_caption.left(1);
    // Eight ticks of 200 ms take 1.6 seconds. The last title shown is " Довідка", while m_caption
    // is back at its start.
    if (++m_marqueeTicks >= kMarqueeTicks) m_marquee.stop();
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sectionPanel && event->type() == QEvent::MouseMove) {
        pointerOverLabel(-1);
        return false;
    }
    for (int i = 0; i < kHelpSections; ++i) {
        if (watched != m_labels[static_cast<std::size_t>(i)]) continue;
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) pointerOverLabel(i);
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            jumpTo(static_cast<HelpSection>(i));
            // The click is used up here, so the label itself does not get the release.
            return true;
        }
        // The event goes on to the label; the filter only watched it.
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void HelpWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || m_resizing) return;
    // The maximise and minimise buttons change the size by a step instead.
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMaximized) {
        // Clearing the flag raises another state change, which finds neither flag set and does
        // nothing. The window thus returns to its normal state even when enlarge has no step left.
        setWindowState(state & ~Qt::WindowMaximized);
        enlarge();
    } else if (state & Qt::WindowMinimized) {
        setWindowState(state & ~Qt::WindowMinimized);
        reduce();
    }
}

} // namespace znannia
