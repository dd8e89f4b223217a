#pragma once
// The registration card in the answer area: the pupil types surname and name and picks the class
// before the first task. The card picture (drawn at three times its size and reduced) carries the
// installation's ten header lines, the date, the captions "Прізвище, ім`я" and "Клас" and the
// boxes under the controls; the name box and the class drop-downs are real controls laid over the
// boxes. The name follows the rules of run/PupilName.h: every change withdraws the registration
// request and allows the start once the name has four characters.
#include "platform/Clock.h"
#include "platform/Scaling.h"
#include "platform/gui/FontSpec.h"
#include "platform/gui/Image24.h"
#include "platform/gui/Painter.h"
#include "shell/ColourScheme.h"

#include <QRect>
#include <QRegion>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace znannia {

struct MainModel;

/// The three frame styles of the card, by colour scheme: "Ялиця" and "Гарбуз", "Дощ" and
/// "Морська", and the rest.
enum class CardFrame { Timber, Water, Plain };
CardFrame cardFrameOf(ColourScheme scheme);

/// The card's inner panel: the texture shows as a border this wide (design units) round it, and
/// the panel shows the answer background lightened by this share of white.
inline constexpr int kCardPanelInset = 9;
inline constexpr double kCardPanelWhitening = 0.6;
/// The corner size of the card's inner panel (design units).
inline constexpr int kCardPanelCorner = 18;
/// The panel of a card `width` x `height` (card pixels).
QRect cardPanelRect(const ScaleFactors& scale, int width, int height);
/// The design unit of the frame drawn at three times the card's size: three times ScaleMin, at
/// least 3.
int cardFrameScale(const ScaleFactors& scale);
/// Draws the frame of a style around the card's panel (three-times coordinates).
void drawCardFrame(Painter& painter, CardFrame frame, const QRect& panel, Rgb colour, int scale3);
/// The part of the three-times card that drawCardFrame marks.
QRegion cardFrameMarks(CardFrame frame, const QRect& panel, int scale3);

/// The font sizes of the card's header lines and date line (points, by ScaleMin).
inline constexpr int kCardHeaderFont = 9;
inline constexpr int kCardDateFont = 10;

/// A line of the card's lettering, bold "Courier New" in navy over a light copy one unit up and
/// to the left, at three times the card's size.
struct CardLine {
    FontSpec font;
    QPoint at;        // top-left of the navy line's cell
    std::string text; // cp1251
};
/// A line at `at` (card pixels), and one centred across a card `cardWidth` wide at `top`.
CardLine cardLineAt(int points, const ScaleFactors& scale, QPoint at, std::string_view text);
CardLine centredCardLine(int points, const ScaleFactors& scale, int cardWidth, int top,
                         std::string_view text);
/// Draws the line (both copies) with every coordinate moved by `offset`.
void drawCardLine(Painter& painter, const CardLine& line, QPoint offset = QPoint());
/// The part of the three-times card the line marks.
QRegion cardLineMarks(const CardLine& line);
/// The line's two copies as pictures, the light one first: drawn in that order they show the
/// line as drawCardLine writes it. None for an empty line.
std::vector<TextPicture> cardLinePictures(const CardLine& line);

/// Where the card's parts lie, in pixels of the card picture.
struct CardLayout {
    QRect card;    // the card in the answer area
    QRect nameBox; // the boxes the controls sit on
    QRect classNumberBox;
    QRect classLetterBox;
    QRect dash;
    int headerTop = 0; // first header line, and the step between lines
    int headerStep = 0;
    int nameCaptionTop = 0;
    int classCaptionTop = 0;
    int dateTop = 0;
};

/// The card's place for the scale: at (25, 100) in the answer area, 50 narrower and 220 lower
/// than the answer area (design base).
CardLayout registrationCardLayout(const ScaleFactors& scale, int answerAreaWidth, int answerAreaHeight);

/// The date line: day, month in the genitive, year and " р." ("21 грудня 2026 р."), cp1251.
std::string cardDateLine(const LocalTime& date);

/// What the card picture is made of.
struct CardPaintInput {
    const Image24* piece = nullptr;   // the answer area's background under the card (card size)
    const Image24* texture = nullptr; // the scheme texture at three times its sprite
    CardFrame frame = CardFrame::Plain;
    Rgb frameColour = kFrameColour;
    Rgb windowColour{200, 192, 176};         // the boxes under the controls
    std::array<std::string, 10> headerLines; // cp1251
    std::string dateLine;                    // cp1251
    ScaleFactors scale;
};

/// The card picture at the card's size (see the header comment).
Image24 PaintRegistrationCard(const CardPaintInput& input, const CardLayout& layout);

class RegistrationCard {
  public:
    /// The controls are children of `parent` (the main window), placed over the answer area.
    RegistrationCard(MainModel& model, QWidget* parent);
    ~RegistrationCard();

    /// ShowRegistrationCard: clears the fields, draws the card in the answer area (dated
    /// `today`) and places the controls over its boxes, the name box focused. With the
    /// class-list option on, the name is chosen from the names of the chosen class list
    /// (AbbreviateName) and the class drop-downs show that list's class, fixed.
    void Show(const LocalTime& today);
    /// Hides the controls (the card picture stays until the answer area is redrawn).
    void hide();
    bool shown() const { return m_shown; }

    /// The class shown on the card (cp1251): the number "1".."12" or empty, the letter or " ".
    std::string classNumber() const;
    std::string classLetter() const;

    /// The name box, the list of names ("За списком") and the class drop-downs, for tests.
    QLineEdit& nameBox() { return *m_name; }
    QComboBox& pupilList() { return *m_pupils; }
    /// The card offers the names of a class list (set by Show).
    bool byList() const { return m_byList; }
    QComboBox& classNumberList() { return *m_number; }
    QComboBox& classLetterList() { return *m_letter; }

    /// Called after every change of the name (the run state is already updated).
    std::function<void()> nameChanged;

  private:
    void place(const CardLayout& layout);
    void fitPupilFont();

    MainModel& m_model;
    QLineEdit* m_name = nullptr;
    QComboBox* m_pupils = nullptr;
    QComboBox* m_number = nullptr;
    QComboBox* m_letter = nullptr;
    QLabel* m_dash = nullptr;
    bool m_shown = false;
    bool m_byList = false;
};

} // namespace znannia
