/*
 * Builds the registration card in two layers: a picture painted at three times its size and
 * reduced, and real controls laid over the boxes in it. Show computes one layout, gives it to
 * PaintRegistrationCard for the picture and then to place for the controls, so boxes and controls
 * agree. A typed or chosen name goes into the session's run state first, and nameChanged is called
 * after it. Texts are held in cp1251 and turned into Unicode at the Qt controls, so each crossing
 * needs a conversion.
 */
#include "RegistrationCard.h"

#include "platform/Cp1251.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"
#include "platform/gui/SupersampledLayer.h"
#include "run/PupilName.h"
#include "shell/ClassListUse.h"
#include "shell/MainModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace znannia {

namespace {

constexpr int kCardLeft = 25;
constexpr int kCardTop = 100;
// Twice kCardLeft, so the card keeps the same margin on both sides: 25 on the left and 50 - 25 =
// 25 on the right.
constexpr int kCardWidthLess = 50;
// With kCardTop at 100, this leaves 220 - 100 = 120 units of the answer area below the card.
constexpr int kCardHeightLess = 220;
constexpr int kBoxCorner = 10;
constexpr Rgb kCardShadow{160, 160, 176};
constexpr int kCaptionFont = 11;
constexpr int kControlFont = 12;
constexpr int kListFont = 12;       // the names of a class list
constexpr int kLongNameLength = 27; // a longer entry is shown one size smaller
// fitPupilFont stops here even when the name is still too wide, so a very long entry is cut rather
// than unreadably small.
constexpr int kSmallestListFont = 8;
constexpr int kListArrowRoom = 30; // the panel's drop-down button and margins
constexpr Rgb kCardInk{0, 0, 128};
constexpr Rgb kCardLightCopy{236, 236, 255};

// UTF-8 and indexed by month - 1; cardDateLine converts the finished line to cp1251.
const char* const kMonthsGenitive[12] = {"січня", "лютого", "березня", "квітня", "травня",    "червня",
                                         "липня", "серпня", "вересня", "жовтня", "листопада", "грудня"};

// Card pixels to the coordinates of the enlarged picture. Position and size grow alike, so
// dividing by three gives back the exact rectangle.
QRect times3(const QRect& r) {
    return QRect(r.x() * kThreeTimes, r.y() * kThreeTimes, r.width() * kThreeTimes, r.height() * kThreeTimes);
}

/// The name box: the rules of the typed name, applied to every key typed at the end.
class NameField final : public QLineEdit {
  public:
    NameField(KeyboardLayouts& keyboard, QWidget* parent) : QLineEdit(parent), m_keyboard(keyboard) {
        setMaxLength(kMaxTypedName);
        // The context menu offers Paste, which would put in text that has not gone through
        // TypedNameKey.
        setContextMenuPolicy(Qt::NoContextMenu);
        setFrame(false);
    }

  protected:
    // Printable keys are handled here and the rest go to QLineEdit. The new character is put after
    // the whole text wherever the cursor stands, and a selection is not replaced, because
    // TypedNameKey judges a key by the name typed before it.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->matches(QKeySequence::Paste)) {
            // Accepted although nothing is done, so that the key does not travel on to the parent
            // widget.
            event->accept();
            return;
        }
        const QString typed = event->text();
        // Backspace, arrows and Ctrl combinations carry no printable text or hold Ctrl; the base
        // class edits with them as usual.
        if (typed.isEmpty() || !typed.at(0).isPrint() || (event->modifiers() & Qt::ControlModifier)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        event->accept();
        std::string bytes = utf8ToCp1251(text().toStdString());
        // One key event can bring several characters. Each is judged against the bytes accepted so
        // far, and a single refusal returns before setText, so the field takes the whole event or
        // none of it.
        for (const char32_t c : typed.toStdU32String()) {
            const int byte = unicodeToCp1251(c);
            if (byte < 0) return;
            const auto accepted = TypedNameKey(bytes, static_cast<std::uint8_t>(byte));
            if (!accepted) return;
            // The accepted byte may differ from the typed one, so the returned value is appended
            // and not the key's own.
            bytes += static_cast<char>(*accepted);
        }
        // setText emits textChanged, which is how the new name reaches the run state; textEdited
        // would stay silent here.
        setText(QString::fromStdString(cp1251ToUtf8(bytes)));
        end(false);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Clicking into the box switches the keyboard layout before the click is handled, so the
        // first letter typed is already Ukrainian.
        m_keyboard.activate(KeyboardLayouts::kUkrainian);
        QLineEdit::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The middle button's paste would pass the rules by.
        if (event->button() == Qt::MiddleButton) return;
        QLineEdit::mouseReleaseEvent(event);
    }

  private:
    KeyboardLayouts& m_keyboard;
};

// Gives a control the colour of the box painted under it, so that the two look like one piece.
// setColor without a group covers the disabled state too, which keeps the fixed class of a class
// list in the same navy as an open one.
void colourControl(QWidget& w, Rgb background) {
    QPalette palette = w.palette();
    const QColor c = toQColor(background);
    palette.setColor(QPalette::Base, c);
    palette.setColor(QPalette::Button, c);
    palette.setColor(QPalette::Window, c);
    palette.setColor(QPalette::Text, toQColor(kCardInk));
    palette.setColor(QPalette::ButtonText, toQColor(kCardInk));
    w.setPalette(palette);
}

} // namespace

CardFrame cardFrameOf(ColourScheme scheme) {
    switch (scheme) {
    case ColourScheme::Fir:
    case ColourScheme::Pumpkin:
        return CardFrame::Timber;
    case ColourScheme::Rain:
    case ColourScheme::Sea:
        return CardFrame::Water;
    default:
        return CardFrame::Plain;
    }
}

// Sizes are multiples of scale3, the design unit in three-times pixels. A change of any offset,
// pen width or corner here has to be repeated in cardFrameMarks, which works out the same shapes
// as a region.
void drawCardFrame(Painter& p, CardFrame frame, const QRect& panel, Rgb colour, int scale3) {
    p.setNoBrush();
    switch (frame) {
    case CardFrame::Timber: {
        // A double frame: a heavy line round the card and a thin one round the panel.
        p.setPen(colour, 2 * scale3);
        // Moving each side out by 4 makes the rectangle 8 wider and higher, and the corner grows
        // by the same 8, from 18 to 26 units.
        p.drawRoundRect(panel.adjusted(-4 * scale3, -4 * scale3, 4 * scale3, 4 * scale3),
                        (kCardPanelCorner + 8) * scale3, (kCardPanelCorner + 8) * scale3);
        p.setPen(colour, scale3);
        p.drawRoundRect(panel, kCardPanelCorner * scale3, kCardPanelCorner * scale3);
        break;
    }
    case CardFrame::Water: {
        // A single rounded frame over a soft shadow.
        p.setPen(kCardShadow, 2 * scale3);
        p.drawRoundRect(panel.translated(2 * scale3, 2 * scale3), kCardPanelCorner * scale3,
                        kCardPanelCorner * scale3);
        p.setPen(colour, 2 * scale3);
        p.drawRoundRect(panel, kCardPanelCorner * scale3, kCardPanelCorner * scale3);
        break;
    }
    case CardFrame::Plain: {
        // A plain frame with a small square at every corner.
        p.setPen(colour, scale3);
        p.drawRectangle(panel);
        p.setBrush(colour);
        // Five units, centred on the corner pixel: with scale3 at 3 the side is 15, and s / 2 = 7
        // leaves 7 pixels on either side of it.
        const int s = 5 * scale3;
        for (const QPoint c : {panel.topLeft(), panel.topRight(), panel.bottomLeft(), panel.bottomRight()})
            p.drawRectangle(QRect(c.x() - s / 2, c.y() - s / 2, s, s));
        break;
    }
    }
}

QRegion cardFrameMarks(CardFrame frame, const QRect& panel, int scale3) {
    switch (frame) {
    case CardFrame::Timber:
        return roundRectOutline(panel.adjusted(-4 * scale3, -4 * scale3, 4 * scale3, 4 * scale3),
                                (kCardPanelCorner + 8) * scale3, (kCardPanelCorner + 8) * scale3,
                                2 * scale3) +
               roundRectOutline(panel, kCardPanelCorner * scale3, kCardPanelCorner * scale3, scale3);
    case CardFrame::Water:
        return roundRectOutline(panel.translated(2 * scale3, 2 * scale3), kCardPanelCorner * scale3,
                                kCardPanelCorner * scale3, 2 * scale3) +
               roundRectOutline(panel, kCardPanelCorner * scale3, kCardPanelCorner * scale3, 2 * scale3);
    case CardFrame::Plain: {
        QRegion r = roundRectOutline(panel, 0, 0, scale3);
        const int s = 5 * scale3;
        // The squares are outlined with a pen of scale3, so the region is one pen width larger on
        // every side: a square of 15 at scale3 = 3 is covered by 21.
        for (const QPoint c : {panel.topLeft(), panel.topRight(), panel.bottomLeft(), panel.bottomRight()})
            r += QRect(c.x() - s / 2 - scale3, c.y() - s / 2 - scale3, s + 2 * scale3, s + 2 * scale3);
        return r;
    }
    }
    return {};
}

// The inset is scaled separately across and down, so under unequal scales the texture border
// differs in width. At scale 1 a card of 400 x 300 has a panel of 382 x 282 at (9, 9).
QRect cardPanelRect(const ScaleFactors& s, int width, int height) {
    return QRect(s.sx(kCardPanelInset), s.sy(kCardPanelInset), width - 2 * s.sx(kCardPanelInset),
                 height - 2 * s.sy(kCardPanelInset));
}

int cardFrameScale(const ScaleFactors& s) {
    // The floor of 1 keeps the frame visible when the scale rounds a unit down to 0: sm(1) = 0 or
    // 1 gives 3, and 2 gives 6.
    return kThreeTimes * std::max(1, s.sm(1));
}

// Both the font size and the position are enlarged here, so callers pass ordinary card pixels and
// must not multiply beforehand. The text is copied, so the line may outlive the view it came from.
CardLine cardLineAt(int points, const ScaleFactors& scale, QPoint at, std::string_view text) {
    CardLine line;
    line.font.family = "Courier New";
    line.font.bold = true;
    line.font.size = scale.sm(points) * kThreeTimes;
    line.font.colour = kCardInk;
    line.at = at * kThreeTimes;
    line.text = std::string(text);
    return line;
}

CardLine centredCardLine(int points, const ScaleFactors& scale, int cardWidth, int top,
                         std::string_view text) {
    CardLine line = cardLineAt(points, scale, QPoint(0, top), text);
    // Centred in three-times pixels, where the enlarged font is measured: a card 400 wide gives
    // 1200, and a text of 900 starts at (1200 - 900) / 2 = 150. A text wider than the card gets a
    // negative start and sticks out equally on both sides.
    line.at.setX((cardWidth * kThreeTimes - fonts::textExtent(line.font, text).width()) / 2);
    return line;
}

void drawCardLine(Painter& p, const CardLine& line, QPoint offset) {
    if (line.text.empty()) return;
    FontSpec light = line.font;
    light.colour = kCardLightCopy;
    p.setFont(light);
    // The shift of kThreeTimes is one pixel of the reduced card. The light copy has to come first,
    // or it would cover the navy letters.
    p.drawText(line.at + offset - QPoint(kThreeTimes, kThreeTimes), line.text);
    p.setFont(line.font);
    p.drawText(line.at + offset, line.text);
}

std::vector<TextPicture> cardLinePictures(const CardLine& line) {
    std::vector<TextPicture> pictures;
    if (line.text.empty()) return pictures;
    const QString text = fonts::displayText(line.font.family, line.text);
    FontSpec light = line.font;
    light.colour = kCardLightCopy;
    // The loop takes each picture by value because the elements of a braced list are const; the
    // move then empties only the local copy.
    for (TextPicture p : {textPicture(light, line.at - QPoint(kThreeTimes, kThreeTimes), text),
                          textPicture(line.font, line.at, text)})
        if (!p.picture.isNull()) pictures.push_back(std::move(p));
    return pictures;
}

// Covers the line as drawn with no offset: the union of both copies' bounds, measured on the same
// display text that cardLinePictures uses.
QRegion cardLineMarks(const CardLine& line) {
    if (line.text.empty()) return {};
    const QString text = fonts::displayText(line.font.family, line.text);
    return QRegion(fonts::textBounds(line.font, line.at - QPoint(kThreeTimes, kThreeTimes), text)) +
           fonts::textBounds(line.font, line.at, text);
}

// Heights down the card are shares of its height, while box sizes come from the scale alone. A
// very small answer area can give a card of zero or negative size, which PaintRegistrationCard
// answers with an empty picture.
CardLayout registrationCardLayout(const ScaleFactors& s, int areaWidth, int areaHeight) {
    CardLayout l;
    const int w = areaWidth - s.sx(kCardWidthLess);
    const int h = areaHeight - s.sy(kCardHeightLess);
    l.card = QRect(s.sx(kCardLeft), s.sy(kCardTop), w, h);
    // Cuts down to whole pixels: for h = 410 the header starts at 12 (12.3) with a step of 16
    // (16.4), so the tenth line lies at 12 + 9 * 16 = 156, above the name caption at 188.
    const auto at = [h](double share) { return static_cast<int>(h * share); };
    l.headerTop = at(0.03);
    l.headerStep = at(0.04);
    l.nameCaptionTop = at(0.46);
    l.nameBox = QRect(s.sx(20), at(0.53), w - s.sx(40), s.sy(30));
    l.classCaptionTop = at(0.72);
    // The boxes start a little above the caption's top, so that the caption stands level with the
    // text inside them.
    const int classTop = l.classCaptionTop - s.sy(6);
    l.classNumberBox = QRect(s.sx(95), classTop, s.sx(64), s.sy(28));
    // QRect::right() is the last pixel inside, hence the + 1 to make the parts touch: at scale 1
    // the number box covers 95 to 158, the dash 159 to 172, and the letter box starts at 173.
    l.dash = QRect(l.classNumberBox.right() + 1, classTop, s.sx(14), s.sy(28));
    l.classLetterBox = QRect(l.dash.right() + 1, classTop, s.sx(64), s.sy(28));
    l.dateTop = at(0.87);
    return l;
}

std::string cardDateLine(const LocalTime& date) {
    // A month outside 1 to 12 is shown as January, which keeps the index into the month names
    // within the array. Month 3 reads entry 2, "березня".
    const int month = date.month >= 1 && date.month <= 12 ? date.month : 1;
    return utf8ToCp1251(std::to_string(date.day) + " " + kMonthsGenitive[month - 1] + " " +
                        std::to_string(date.year) + " р.");
}

// Paints from the bottom up: texture, whitened panel, frame, boxes, texts. Each step covers what
// lies under it, so the order matters. Everything up to the last line is in three-times
// coordinates.
Image24 PaintRegistrationCard(const CardPaintInput& in, const CardLayout& l) {
    const int w = l.card.width(), h = l.card.height();
    if (w <= 0 || h <= 0) return {};
    const ScaleFactors& s = in.scale;
    Image24 big(w * kThreeTimes, h * kThreeTimes, in.windowColour);
    Painter p(big);
    // The texture tiled over the card, the window's background on the panel inside it.
    if (in.texture && !in.texture->isNull()) {
        // The loops step by the texture's own size, which is why a null texture is ruled out
        // first. Tiles running over the right and bottom edges are cut by the picture.
        for (int y = 0; y < big.height(); y += in.texture->height())
            for (int x = 0; x < big.width(); x += in.texture->width())
                p.drawImage(QPoint(x, y), *in.texture);
    }
    const QRect panel = times3(cardPanelRect(s, w, h));
    if (in.piece && !in.piece->isNull()) {
        Image24 inner(panel.size());
        {
            Painter ip(inner);
            // The background piece has the card's own size, so the panel is divided back by three
            // to find its part there, which is then stretched over the enlarged panel.
            ip.copyRect(inner.rect(), *in.piece,
                        QRect(panel.x() / kThreeTimes, panel.y() / kThreeTimes, panel.width() / kThreeTimes,
                              panel.height() / kThreeTimes));
            // White at 0.6 leaves 0.4 of the background: a channel of 100 becomes 0.4 * 100 + 0.6
            // * 255 = 193.
            ip.setOpacity(kCardPanelWhitening);
            ip.fillRect(inner.rect(), kWhite);
        }
        p.setNoPen();
        p.drawImage(panel.topLeft(), inner);
    } else {
        p.fillRect(panel, kWhite);
    }
    drawCardFrame(p, in.frame, panel, in.frameColour, cardFrameScale(s));

    // The boxes under the controls.
    p.setPen(in.frameColour, kThreeTimes);
    // The same window colour that place gives the controls, so their edges do not show inside the
    // boxes.
    p.setBrush(in.windowColour);
    for (const QRect& b : {l.nameBox, l.classNumberBox, l.classLetterBox})
        p.drawRoundRect(times3(b), s.sm(kBoxCorner) * kThreeTimes, s.sm(kBoxCorner) * kThreeTimes);

    // The texts.
    for (std::size_t i = 0; i < in.headerLines.size(); ++i)
        drawCardLine(p, centredCardLine(kCardHeaderFont, s, w,
                                        l.headerTop + static_cast<int>(i) * l.headerStep, in.headerLines[i]));
    drawCardLine(p, cardLineAt(kCaptionFont, s, QPoint(l.nameBox.x(), l.nameCaptionTop),
                               utf8ToCp1251("Прізвище, ім`я")));
    drawCardLine(p,
                 cardLineAt(kCaptionFont, s, QPoint(l.nameBox.x(), l.classCaptionTop), utf8ToCp1251("Клас")));
    drawCardLine(p, centredCardLine(kCardDateFont, s, w, l.dateTop, in.dateLine));
    return reduce3x3(big);
}

// The controls belong to `parent`, which deletes them. The connections last as long as the
// controls and call into this object, so the card must still exist whenever one of them sends a
// signal.
RegistrationCard::RegistrationCard(MainModel& model, QWidget* parent) : m_model(model) {
    m_name = new NameField(*model.keyboard, parent);
    m_pupils = new QComboBox(parent);
    m_number = new QComboBox(parent);
    m_letter = new QComboBox(parent);
    m_dash = new QLabel(QStringLiteral("-"), parent);
    m_dash->setAlignment(Qt::AlignCenter);
    for (int n = kClassNumberRange.low; n <= kClassNumberRange.high; ++n)
        m_number->addItem(QString::number(n));
    for (const char* letter : kClassLetters)
        m_letter->addItem(QString::fromUtf8(letter));
    // textChanged also comes from setText and clear in code. NameField relies on that for each
    // typed letter, and Show has to block it while emptying the box.
    QObject::connect(m_name, &QLineEdit::textChanged, m_name, [this](const QString& text) {
        SetTypedName(m_model.session.run, utf8ToCp1251(text.toStdString()));
        if (nameChanged) nameChanged();
    });
    // activated comes only from the user's choice, so filling or clearing the list in Show does
    // not touch the name in the run state.
    QObject::connect(m_pupils, &QComboBox::activated, m_pupils, [this](int) {
        const std::string entry = utf8ToCp1251(m_pupils->currentText().toStdString());
        AbbreviateName(m_model.session.run, entry);
        fitPupilFont();
        if (nameChanged) nameChanged();
    });
    // Needs all five controls to exist. They stay out of sight until Show is called.
    hide();
}

RegistrationCard::~RegistrationCard() = default;

// Sets the fields first, then paints the answer area, and lays the controls over it last. The
// session's name is not reset here, and nameChanged is not called.
void RegistrationCard::Show(const LocalTime& today) {
    MainModel& m = m_model;
    const MainLayout& ml = m.layout;
    const CardLayout l = registrationCardLayout(m.scale(), ml.answerArea.width, ml.answerArea.height);

    {
        // Clearing the fields is not a change of the name.
        const QSignalBlocker quiet(m_name);
        m_name->clear();
    }
    // Index -1 means nothing chosen; classNumber and classLetter then return an empty string.
    m_number->setCurrentIndex(-1);
    m_letter->setCurrentIndex(-1);
    // "За списком": the names of the chosen list, its class shown and fixed.
    const ClassList* list = m.shell.classListOption ? chosenClassList(m) : nullptr;
    m_byList = list != nullptr;
    m_pupils->clear();
    if (list) {
        // Empty names are skipped, so a row of the drop-down need not match the index in the list;
        // the activated handler therefore goes by the text.
        for (const std::string& name : list->names)
            if (!name.empty()) m_pupils->addItem(QString::fromStdString(cp1251ToUtf8(name)));
        m_pupils->setCurrentIndex(-1);
        // The rows start at the lowest class: with low = 1, class 5 is row 4.
        m_number->setCurrentIndex(list->classNumber - kClassNumberRange.low);
        const int letter = m_letter->findText(QString::fromStdString(cp1251ToUtf8(list->letter)));
        m_letter->setCurrentIndex(letter >= 0 ? letter : m_letter->count() - 1); // " " when none
    }
    m_number->setEnabled(!m_byList);
    m_letter->setEnabled(!m_byList);

    const Image24& areaPiece = m.appearance.pieces.answerArea;
    // Works on a copy, so that painting the card leaves the shared background piece as it was for
    // the next drawing.
    Image24 area = areaPiece.isNull() ? Image24(ml.answerArea.width, ml.answerArea.height)
                                      : areaPiece.copy(areaPiece.rect());
    CardPaintInput in;
    // Cut out before the card is painted into `area`. It is a local that `in` only points to, so
    // the picture has to be made before this method returns.
    const Image24 piece = area.copy(l.card);
    in.piece = &piece;
    in.texture = &m.startCard.schemeTexture(m.pictures);
    in.frame = cardFrameOf(m.appearance.scheme);
    in.frameColour = m.appearance.frameColour;
    in.windowColour = m.appearance.windowColour;
    in.headerLines = m.session.install.cardLines;
    in.dateLine = cardDateLine(today);
    in.scale = m.scale();
    const Image24 card = PaintRegistrationCard(in, l);
    {
        Painter p(area);
        p.drawImage(l.card.topLeft(), card);
    }
    ShowOnControl(m, WindowControl::AnswerArea, area);
    place(l);
    m_shown = true;
    m.shell.pupilListShown = m_byList;
    if (m_byList)
        m_pupils->setFocus();
    else
        m_name->setFocus();
}

// Works from the control's present width and text, so the geometry must be set before the call. No
// chosen name measures 0 and keeps the starting size.
void RegistrationCard::fitPupilFont() {
    // A long entry is one size smaller, and smaller still while it does not fit the panel.
    const ScaleFactors& s = m_model.scale();
    const QString name = m_pupils->currentText();
    // At scale 1 a name of 27 characters starts at 12 and one of 28 at 11; the loop below then
    // takes off one point at a time, down to 8 at the least.
    int points = s.sm(kListFont) - (name.size() > kLongNameLength ? 1 : 0);
    const int room = m_pupils->width() - s.sm(kListArrowRoom);
    QFont font = fonts::toQFont("Arial", points);
    while (points > s.sm(kSmallestListFont) && QFontMetrics(font).horizontalAdvance(name) > room)
        font = fonts::toQFont("Arial", --points);
    m_pupils->setFont(font);
}

void RegistrationCard::place(const CardLayout& l) {
    const MainLayout& ml = m_model.layout;
    const QPoint origin(ml.answerArea.left + l.card.x(), ml.answerArea.top + l.card.y());
    const QFont font = fonts::toQFont("Arial", m_model.scale().sm(kControlFont));
    const int margin = std::max(2, m_model.scale().sm(4));
    // Fits a control into its box, drawn in by the margin at the sides and half of it above and
    // below, so that the box's rounded border stays visible. At scale 1 a box 30 high holds a
    // control 26 high.
    auto put = [&](QWidget* w, const QRect& box) {
        w->setFont(font);
        colourControl(*w, m_model.appearance.windowColour);
        w->setGeometry(box.translated(origin).adjusted(margin, margin / 2, -margin, -margin / 2));
        w->show();
        w->raise();
    };
    // The two name controls share one box. The other one is hidden each time, since an earlier
    // Show may have used it.
    put(m_byList ? static_cast<QWidget*>(m_pupils) : m_name, l.nameBox);
    (m_byList ? static_cast<QWidget*>(m_name) : m_pupils)->hide();
    if (m_byList) {
        // Has to follow put, which sets both the width measured here and the ordinary font that
        // this replaces.
        fitPupilFont();
        // The opened list keeps the full size even when the closed box shows a long name smaller.
        m_pupils->view()->setFont(fonts::toQFont("Arial", m_model.scale().sm(kListFont)));
    }
    put(m_number, l.classNumberBox);
    put(m_letter, l.classLetterBox);
    m_dash->setFont(font);
    m_dash->setGeometry(l.dash.translated(origin));
    m_dash->show();
    m_dash->raise();
}

// Leaves the chosen texts and m_byList as they are, so the class can still be read while the card
// is hidden.
void RegistrationCard::hide() {
    m_name->hide();
    m_pupils->hide();
    m_model.shell.pupilListShown = false;
    m_number->hide();
    m_letter->hide();
    m_dash->hide();
    m_shown = false;
}

// Tells "nothing chosen" from a chosen entry by the index and not by the text.
std::string RegistrationCard::classNumber() const {
    return m_number->currentIndex() < 0 ? std::string() : utf8ToCp1251(m_number->currentText().toStdString());
}

std::string RegistrationCard::classLetter() const {
    return m_letter->currentIndex() < 0 ? std::string() : utf8ToCp1251(m_letter->currentText().toStdString());
}

} // namespace znannia
