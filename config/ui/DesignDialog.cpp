/*
 * Shows and edits the program's appearance, test conditions and class lists on three tabs. The
 * state lives in a DesignForm: a control's signal changes the form, and showForm then writes the
 * whole form back into the controls, with m_showing set so that those writes do not count as
 * edits. Strings are cp1251 in the form and Unicode in the widgets, and are converted at that
 * border. OK writes the decor file before it accepts, while class lists and the result file are
 * changed on disk at once by their own buttons. The controls must be built before load fills them.
 */
#include "DesignDialog.h"

#include "config/ResultFileName.h"
#include "platform/Cp1251.h"
#include "platform/Rounding.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/KeyboardLayouts.h"
#include "platform/gui/Rgb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>

namespace znannia {
namespace {

// Places and sizes on the dialog's client area and on the tab pages (design base).
constexpr QRect kTabStrip{3, 3, 289, 312};
constexpr int kLabelLeft = 8;
constexpr int kRowHeight = 22;
constexpr QRect kOkButton{228, 254, 50, 26};
constexpr int kDialogPoints = 8;
constexpr int kBoldPoints = 10;
constexpr int kCaptionTickMs = 200;
constexpr int kLighterLists = 55;    // percent of white mixed into the lists' colour
constexpr int kLighterTabs = 35;     // ... into the tab strip's
constexpr int kLighterGradient = 75; // ... at the top of a page's gradient
// The result file and test set boxes keep these colours under every scheme, because recolour
// passes them by.
constexpr Rgb kResultFileColour{250, 175, 150};
constexpr Rgb kTestSetColour{250, 250, 175};
constexpr Rgb kClearDialogColour{236, 233, 216};
constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kDisabledInk{96, 88, 80};
// Backspace travels as this character, so the form's address rule receives it the same way as a
// typed digit.
constexpr char32_t kBackspace = 8;
constexpr const char* kDesktopHint =
    "Зніміть позначку, щоб до кінця роботи програми закрити доступ до робочого столу";
constexpr const char* kDesktopClosedHint = "Доступ до робочого столу вже закрито";

struct SchemeColour {
    ColourScheme scheme;
    Rgb form;
};
// Searched by scheme, so the order of rows is free. A scheme with no row gets kClearDialogColour
// from designFormColour.
constexpr SchemeColour kSchemeColours[] = {
    {ColourScheme::Spring, {240, 240, 185}}, {ColourScheme::Rain, {192, 188, 164}},
    {ColourScheme::Slate, {32, 255, 255}},   {ColourScheme::Pink, {255, 155, 255}},
    {ColourScheme::Sea, {16, 192, 255}},     {ColourScheme::Fir, {116, 255, 184}},
    {ColourScheme::Pumpkin, {255, 144, 0}},
};

// The position of a name is its row in the scheme box, and showForm selects the row by the number
// of the ColourScheme value, so this order must follow the enumeration. The spelling matters too:
// a chosen name goes through colourSchemeNamed, and one it does not know becomes Clear.
const char* const kSchemeOrder[kColourSchemes] = {"Ялиця", "Гарбуз",  "Морська", "Рожева",
                                                  "Дощ",   "Сланець", "Весна",   "Прозорий"};

// Moves each channel the given share of its way to 255, in whole numbers rounded down. For {240,
// 240, 185} and 75 percent, 240 gains 15 * 75 / 100 = 11 and 185 gains 70 * 75 / 100 = 52, which
// gives {251, 251, 237}.
Rgb lighter(Rgb c, int whitePercent) {
    const auto mix = [whitePercent](int v) { return v + (255 - v) * whitePercent / 100; };
    return Rgb(mix(c.r), mix(c.g), mix(c.b));
}

QString text(const std::string& cp1251) {
    return QString::fromStdString(cp1251ToUtf8(cp1251));
}

std::string bytes(const QString& s) {
    return utf8ToCp1251(s.toStdString());
}

// The Disabled group is left alone on purpose: recolour gives it an ink of its own, and writing it
// here would hide which controls cannot be used.
void setColours(QWidget& w, std::initializer_list<QPalette::ColorRole> roles, Rgb colour) {
    QPalette palette = w.palette();
    for (QPalette::ColorRole role : roles)
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, role, toQColor(colour));
    w.setPalette(palette);
}

/// The character a key press types (backspace as 8), 0 for keys that type nothing.
char32_t typedCharacter(const QKeyEvent& key) {
    // Backspace is tested first because its text is a control character, which the printable test
    // below would turn into 0. Ctrl combinations end as 0 for that same reason, so callers can
    // leave them to the field.
    if (key.key() == Qt::Key_Backspace) return kBackspace;
    const QString t = key.text();
    if (t.isEmpty() || !t.at(0).isPrint()) return 0;
    return t.toUcs4().value(0);
}

/// The application's style with check boxes and slider handles that grow with the dialog.
class ScaledMarks final : public QProxyStyle {
  public:
    explicit ScaledMarks(double scale) : m_scale(scale) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // Just the sizes of marks and slider parts are multiplied; other metrics pass through,
        // since the dialog's geometry is already scaled by px. With a scale of 2 an indicator of
        // 13 pixels becomes 26.
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_SliderLength:
        case PM_SliderThickness:
        case PM_SliderControlThickness:
            return nearest(base * m_scale);
        default:
            return base;
        }
    }

  private:
    double m_scale;
};

/// A page of the tab strip, painted as a gradient of the scheme: lighter at the top.
class GradientPage final : public QWidget {
  public:
    explicit GradientPage(QWidget* parent = nullptr) : QWidget(parent) {}
    void setColour(Rgb colour) {
        m_colour = colour;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The gradient spans the present height, so it is made anew at each paint and fits any
        // scale.
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, toQColor(lighter(m_colour, kLighterGradient)));
        g.setColorAt(1, toQColor(m_colour));
        p.fillRect(rect(), g);
    }

  private:
    Rgb m_colour = kClearDialogColour;
};

// Class 5, letter А, subgroup 2 with 12 names reads "5-А, підгрупа 2  (12)". A letter or subgroup
// that sameClassMark takes for an empty one is left out together with its separator. The parts are
// joined as UTF-8 and converted to a QString once, at the end.
QString savedListText(const ClassList& l) {
    std::string s = std::to_string(l.classNumber);
    if (!sameClassMark(l.letter, "")) s += "-" + cp1251ToUtf8(l.letter);
    if (!sameClassMark(l.subgroup, "")) s += ", підгрупа " + cp1251ToUtf8(l.subgroup);
    s += "  (" + std::to_string(l.names.size()) + ")";
    return QString::fromStdString(s);
}

} // namespace

Rgb designFormColour(ColourScheme scheme) {
    for (const SchemeColour& c : kSchemeColours)
        if (c.scheme == scheme) return c.form;
    return kClearDialogColour;
}

// m_scale is set before the body runs because px and font need it. The empty load at the end gives
// m_form an object, so the slots connected in build have a form to work on even before the caller
// loads real input.
DesignDialog::DesignDialog(QWidget* parent, double scale, std::function<void(const QString&)> showMessage,
                           KeyboardLayouts* keyboard)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_scale(scale),
      m_showMessage(std::move(showMessage)), m_keyboard(keyboard) {
    setModal(true);
    setFixedSize(px(kDesignClientWidth), px(kDesignClientHeight));
    setFont(font(kDialogPoints));
    m_caption.setInterval(kCaptionTickMs);
    connect(&m_caption, &QTimer::timeout, this, &DesignDialog::turnCaption);
    build();
    load(DesignDialogInput{});
}

DesignDialog::~DesignDialog() = default;

int DesignDialog::px(int base) const {
    return nearest(base * m_scale);
}

// Position and size are rounded separately, so a scaled right or bottom edge can lie a pixel away
// from the scaled sum.
QRect DesignDialog::px(const QRect& base) const {
    return QRect(px(base.x()), px(base.y()), px(base.width()), px(base.height()));
}

QFont DesignDialog::font(int points, bool bold) const {
    QFont f = fonts::toQFont("Tahoma", points, bold);
    // Scales the pixel size that toQFont has set. QFont reports -1 for a font sized in points, so
    // this works only while toQFont returns fonts sized in pixels.
    f.setPixelSize(px(f.pixelSize()));
    return f;
}

// The page becomes the parent and owns the control, so the member pointers that keep these results
// are never deleted by hand. The same holds for checkBox and caption.
QComboBox* DesignDialog::comboBox(QWidget* page, const char* name, const QRect& place) {
    auto* c = new QComboBox(page);
    c->setObjectName(QString::fromUtf8(name));
    c->setGeometry(px(place));
    return c;
}

QCheckBox* DesignDialog::checkBox(QWidget* page, const char* name, const char* label, const QRect& place) {
    auto* c = new QCheckBox(QString::fromUtf8(label), page);
    c->setObjectName(QString::fromUtf8(name));
    c->setGeometry(px(place));
    return c;
}

QLabel* DesignDialog::caption(QWidget* page, const char* label, const QRect& place) {
    auto* l = new QLabel(QString::fromUtf8(label), page);
    l->setGeometry(px(place));
    return l;
}

void DesignDialog::build() {
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("tabs");
    m_tabs->setGeometry(px(kTabStrip));
    std::array<QWidget*, kDesignTabs> pages{};
    // The order must follow DesignTab, because load and okPressed turn a DesignTab value straight
    // into a tab index.
    const char* names[kDesignTabs] = {"Оформлення", "Налаштування", "Списки"};
    for (int i = 0; i < kDesignTabs; ++i) {
        // Made without a parent: addTab hands the page to the tab widget, which then owns it.
        // recolour casts each tab's widget to GradientPage, so a page of another type must not be
        // added here.
        pages[static_cast<std::size_t>(i)] = new GradientPage();
        m_tabs->addTab(pages[static_cast<std::size_t>(i)], QString::fromUtf8(names[i]));
        auto* ok = new QPushButton(QStringLiteral("OK"), pages[static_cast<std::size_t>(i)]);
        ok->setObjectName(QStringLiteral("ok%1").arg(i));
        ok->setGeometry(px(kOkButton));
        m_ok[static_cast<std::size_t>(i)] = ok;
    }
    buildAppearanceTab(pages[0]);
    buildConditionsTab(pages[1]);
    buildListsTab(pages[2]);
    // The style draws its check marks at one size: they grow with the text.
    m_style = std::make_unique<ScaledMarks>(m_scale);
    // setStyle does not take ownership, so m_style has to stay alive as long as these controls use
    // it. The search finds only check boxes that already exist, which is why it follows the three
    // tab builders.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        c->setStyle(m_style.get());
    m_pointerSpeed->setStyle(m_style.get());
    connectControls();
}

void DesignDialog::buildAppearanceTab(QWidget* page) {
    const int field = 122, fieldWidth = 156, step = 30;
    int y = 10;
    // Each call places one row and moves y down by 30, so the order of the calls is the order on
    // the page. Seven rows take y from 10 to 220; the clock check boxes then cover 224 to 246 and
    // end above the OK button at 254.
    const auto row = [&](const char* label, const char* name) {
        caption(page, label, QRect(kLabelLeft, y, field - kLabelLeft, kRowHeight));
        QComboBox* c = comboBox(page, name, QRect(field, y, fieldWidth, kRowHeight));
        y += step;
        return c;
    };
    // Fits three controls into the width of an ordinary row: the swatches take 94, the code 22
    // from offset 96, and the bold button 34 from offset 122, which ends at 156 like the other
    // boxes.
    const auto colourRow = [&](int i, const char* label, const char* name) {
        caption(page, label, QRect(kLabelLeft, y, field - kLabelLeft, kRowHeight));
        QComboBox* c = comboBox(page, name, QRect(field, y, 94, kRowHeight));
        c->setIconSize(QSize(px(66), px(14)));
        // The item's position is the swatch row that chooseSwatch receives and swatchRow returns,
        // so items must be added in the order of kSwatchCodes.
        for (const int code : kSwatchCodes) {
            QPixmap swatch(px(66), px(14));
            swatch.fill(toQColor(textColourOfCode(code)));
            // drawRect with a one-pixel pen reaches one pixel beyond the given size, hence the
            // minus 1: a 66 by 14 swatch gets an outline of 65 by 13 that stays inside the
            // picture.
            QPainter(&swatch).drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
            c->addItem(QIcon(swatch), QString());
        }
        m_colours[static_cast<std::size_t>(i)] = c;
        auto* code = new QLabel(page);
        code->setObjectName(QString::fromUtf8(name) + QStringLiteral("Code"));
        code->setAlignment(Qt::AlignCenter);
        code->setGeometry(px(QRect(field + 96, y, 22, kRowHeight)));
        m_colourCodes[static_cast<std::size_t>(i)] = code;
        auto* bold = new QPushButton(page);
        bold->setObjectName(QString::fromUtf8(name) + QStringLiteral("Bold"));
        bold->setFont(font(kBoldPoints, true));
        bold->setCheckable(true);
        bold->setToolTip(QString::fromUtf8("Жирний шрифт"));
        bold->setGeometry(px(QRect(field + 122, y, 34, kRowHeight)));
        m_bold[static_cast<std::size_t>(i)] = bold;
        y += step;
    };
    m_programBackground = row("Фон програми", "programBackground");
    m_questionBackground = row("Фон питання", "questionBackground");
    colourRow(0, "Колір питання", "questionColour");
    m_answerBackground = row("Фон вiдповідей", "answerBackground");
    colourRow(1, "Колір вiдповідей", "answerColour");
    m_effect = row("Ефект переходу", "effect");
    m_scheme = row("Фон діаграми", "scheme");
    m_clockBackground =
        checkBox(page, "clockBackground", "Фон годинника", QRect(kLabelLeft, y + 4, 130, kRowHeight));
    m_clockColour = checkBox(page, "clockColour", "Колір годинника", QRect(142, y + 4, 136, kRowHeight));
    for (const char* name : kSchemeOrder)
        m_scheme->addItem(QString::fromUtf8(name));
    // Added in the order of the enumeration, since the row is cast to TransitionEffect when chosen
    // and the value is cast back to a row when shown.
    for (int e = 0; e < kTransitionEffects; ++e)
        m_effect->addItem(text(decorName(static_cast<TransitionEffect>(e))));
}

void DesignDialog::buildConditionsTab(QWidget* page) {
    caption(page, "Набір тестів", QRect(kLabelLeft, 8, 110, kRowHeight));
    m_testSet = comboBox(page, "testSet", QRect(120, 8, 158, kRowHeight));
    setColours(*m_testSet, {QPalette::Base, QPalette::Button}, kTestSetColour);
    caption(page, "Файл результатів", QRect(kLabelLeft, 38, 110, kRowHeight));
    m_resultFile = comboBox(page, "resultFile", QRect(120, 38, 94, kRowHeight));
    // Must come before the calls below, because lineEdit() is null until the box is editable.
    // NoInsert keeps Enter from adding the typed name to the list of existing files.
    m_resultFile->setEditable(true);
    m_resultFile->setInsertPolicy(QComboBox::NoInsert);
    m_resultFile->lineEdit()->setObjectName("resultFileEdit");
    m_resultFile->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    m_resultFile->lineEdit()->installEventFilter(this);
    setColours(*m_resultFile, {QPalette::Base, QPalette::Button}, kResultFileColour);
    m_clearResult = new QPushButton(QString::fromUtf8("Очистити"), page);
    m_clearResult->setObjectName("clearResult");
    m_clearResult->setToolTip(QString::fromUtf8("Видалити файл результатів"));
    m_clearResult->setGeometry(px(QRect(218, 38, 60, kRowHeight)));

    caption(page, "Сервер", QRect(kLabelLeft, 70, 50, kRowHeight));
    for (int i = 0; i < kServerAddressFields; ++i) {
        auto* octet = new QLineEdit(page);
        octet->setObjectName(QStringLiteral("octet%1").arg(i + 1));
        octet->setAlignment(Qt::AlignCenter);
        octet->setContextMenuPolicy(Qt::NoContextMenu);
        // Fields are 38 apart and 32 wide, which leaves 6 for the dot: the first ends at 58 + 32 =
        // 90, the dot takes 90 to 96, and the second starts at 96.
        octet->setGeometry(px(QRect(58 + 38 * i, 70, 32, kRowHeight)));
        // Typed characters go to addressKey through the filter, so the form decides what each
        // field holds and where the focus goes.
        octet->installEventFilter(this);
        m_octets[static_cast<std::size_t>(i)] = octet;
        if (i > 0)
            caption(page, ".", QRect(58 + 38 * i - 6, 70, 6, kRowHeight))->setAlignment(Qt::AlignCenter);
    }
    m_server = checkBox(page, "server", "сервер", QRect(212, 70, 70, kRowHeight));

    m_sound = checkBox(page, "sound", "Звук", QRect(kLabelLeft, 100, 80, kRowHeight));
    m_keyboardOption = checkBox(page, "keyboard", "Клавіатура", QRect(90, 100, 96, kRowHeight));
    m_byList = checkBox(page, "byList", "За списком", QRect(188, 100, 94, kRowHeight));

    m_extra = new QGroupBox(QString::fromUtf8("Додаткові параметри"), page);
    m_extra->setObjectName("extra");
    // The controls inside are children of the group box, so their places count from its corner and
    // not from the page's.
    m_extra->setGeometry(px(QRect(kLabelLeft, 128, 270, 50)));
    m_extra->setFlat(true);
    auto* minus = new QLabel(QStringLiteral("-"), m_extra);
    minus->setAlignment(Qt::AlignCenter);
    minus->setGeometry(px(QRect(6, 20, 14, kRowHeight)));
    m_pointerSpeed = new QSlider(Qt::Horizontal, m_extra);
    m_pointerSpeed->setObjectName("pointerSpeed");
    // The slider cannot show a value outside this range: setValue takes such a speed to the
    // nearest end.
    m_pointerSpeed->setRange(0, kMaxPointerSpeed);
    m_pointerSpeed->setPageStep(1);
    m_pointerSpeed->setTickPosition(QSlider::TicksBelow);
    m_pointerSpeed->setToolTip(QString::fromUtf8("Швидкість вказівника"));
    m_pointerSpeed->setGeometry(px(QRect(22, 20, 226, kRowHeight)));
    auto* plus = new QLabel(QStringLiteral("+"), m_extra);
    plus->setAlignment(Qt::AlignCenter);
    plus->setGeometry(px(QRect(250, 20, 14, kRowHeight)));

    m_desktop = checkBox(page, "desktop", "Робочій стіл", QRect(kLabelLeft, 186, 130, kRowHeight));
    m_fullScreen = checkBox(page, "fullScreen", "На весь екран", QRect(kLabelLeft, 208, 130, kRowHeight));
    m_proportional = checkBox(page, "proportional", "Пропорційно", QRect(kLabelLeft, 230, 130, kRowHeight));
    auto* note =
        caption(page, "Розмір вікна зміниться після перезапуску програми.", QRect(142, 208, 136, 40));
    note->setObjectName("screenNote");
    note->setWordWrap(true);
}

void DesignDialog::buildListsTab(QWidget* page) {
    caption(page, "Клас", QRect(kLabelLeft, 8, 34, kRowHeight));
    m_classNumber = comboBox(page, "classNumber", QRect(44, 8, 50, kRowHeight));
    // The blank row 0 stands for no class number. Rows are used as class numbers in both
    // directions, by chooseClass and by showListsPage, which is right as long as the range starts
    // at 1.
    m_classNumber->addItem(QStringLiteral(" "));
    for (int n = kClassNumberRange.low; n <= kClassNumberRange.high; ++n)
        m_classNumber->addItem(QString::number(n));
    caption(page, "-", QRect(95, 8, 12, kRowHeight))->setAlignment(Qt::AlignCenter);
    m_classLetter = comboBox(page, "classLetter", QRect(108, 8, 46, kRowHeight));
    // The blank goes in first, so that row 0 can stand for a missing letter, and the blank in
    // kClassLetters is skipped below to keep it from appearing twice.
    m_classLetter->addItem(QStringLiteral(" "));
    for (const char* letter : kClassLetters)
        if (std::string_view(letter) != " ") m_classLetter->addItem(QString::fromUtf8(letter));
    caption(page, "підгрупа", QRect(160, 8, 58, kRowHeight));
    m_subgroup = comboBox(page, "subgroup", QRect(220, 8, 58, kRowHeight));
    m_subgroup->setEditable(true);
    m_subgroup->setInsertPolicy(QComboBox::NoInsert);
    m_subgroup->lineEdit()->setMaxLength(1);
    for (const char* s : {"", "1", "2", "3"})
        m_subgroup->addItem(QString::fromUtf8(s));
    m_savedLists = comboBox(page, "savedLists", QRect(kLabelLeft, 38, 270, kRowHeight));
    m_savedLists->setPlaceholderText(QString::fromUtf8("Збережені списки"));
    caption(page, "Прізвище, ім`я — по одному в рядку", QRect(kLabelLeft, 66, 270, 16));
    m_names = new QPlainTextEdit(page);
    m_names->setObjectName("names");
    m_names->setGeometry(px(QRect(kLabelLeft, 84, 270, 164)));
    // One line is one name, so a long name scrolls sideways and does not look like two.
    m_names->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_names->installEventFilter(this);
    m_saveList = new QPushButton(QString::fromUtf8("Зберегти список"), page);
    m_saveList->setObjectName("saveList");
    m_saveList->setGeometry(px(QRect(kLabelLeft, 254, 106, 26)));
    m_deleteList = new QPushButton(QString::fromUtf8("Вилучити список"), page);
    m_deleteList->setObjectName("deleteList");
    m_deleteList->setGeometry(px(QRect(118, 254, 106, 26)));
}

// Joins each control to the form. The buttons that clear, save, delete or confirm are connected
// directly, because they may ask, fail or stop halfway and call showForm themselves where it is
// needed.
void DesignDialog::connectControls() {
    // Wraps a change so that it runs only for the user's edits and is followed by showForm, which
    // brings along whatever else the form altered, such as controls that became enabled. Without
    // the m_showing test, showForm's own writes would come back as edits and call showForm again.
    const auto edit = [this](auto&& change) {
        return [this, change](auto&&... args) {
            if (m_showing) return;
            change(args...);
            showForm();
        };
    };
    using CI = void (QComboBox::*)(int);
    // activated is sent only when the user picks a row, even the current one, and not when code
    // selects it.
    connect(m_programBackground, static_cast<CI>(&QComboBox::activated), this,
            edit([this](int) { m_form->setProgramBackground(bytes(m_programBackground->currentText())); }));
    connect(m_questionBackground, static_cast<CI>(&QComboBox::activated), this,
            edit([this](int) { m_form->setQuestionBackground(bytes(m_questionBackground->currentText())); }));
    connect(m_answerBackground, static_cast<CI>(&QComboBox::activated), this,
            edit([this](int) { m_form->setAnswerBackground(bytes(m_answerBackground->currentText())); }));
    connect(m_scheme, static_cast<CI>(&QComboBox::activated), this, edit([this](int i) {
                m_form->setScheme(
                    colourSchemeNamed(utf8ToCp1251(kSchemeOrder[i])).value_or(ColourScheme::Clear));
            }));
    connect(m_effect, static_cast<CI>(&QComboBox::activated), this,
            edit([this](int i) { m_form->setEffect(static_cast<TransitionEffect>(i)); }));
    // Index 0 is the question's colour and weight, index 1 the answer's; the form's methods take
    // this as a flag that is true for the question.
    for (int i = 0; i < 2; ++i) {
        connect(m_colours[static_cast<std::size_t>(i)], static_cast<CI>(&QComboBox::activated), this,
                edit([this, i](int row) { m_form->chooseSwatch(i == 0, row); }));
        // The click has already flipped the checkable button by itself. showForm then sets it
        // again from the form, which remains the one that decides.
        connect(m_bold[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                edit([this, i](bool) { m_form->toggleBold(i == 0); }));
    }
    // toggled is also sent when code calls setChecked, so for check boxes the m_showing test in
    // edit is what separates the user from showForm.
    connect(m_clockBackground, &QCheckBox::toggled, this,
            edit([this](bool on) { m_form->setClockBackground(on); }));
    connect(m_clockColour, &QCheckBox::toggled, this, edit([this](bool on) { m_form->setClockColour(on); }));

    connect(m_testSet, static_cast<CI>(&QComboBox::activated), this,
            edit([this](int) { m_form->chooseTestSet(bytes(m_testSet->currentText())); }));
    // A picked name and a typed one both pass heldResultFileName, so the form receives names that
    // went through one rule.
    connect(m_resultFile, static_cast<CI>(&QComboBox::activated), this, edit([this](int) {
                m_form->setResultFile(heldResultFileName(bytes(m_resultFile->currentText())));
            }));
    connect(m_resultFile->lineEdit(), &QLineEdit::textEdited, this,
            edit([this](const QString& t) { m_form->setResultFile(heldResultFileName(bytes(t))); }));
    connect(m_clearResult, &QPushButton::clicked, this, &DesignDialog::clearResultFile);
    for (int i = 0; i < kServerAddressFields; ++i)
        connect(m_octets[static_cast<std::size_t>(i)], &QLineEdit::textEdited, this,
                edit([this, i](const QString& t) { m_form->setOctet(i, bytes(t)); }));
    connect(m_server, &QCheckBox::toggled, this, edit([this](bool on) { m_form->setSendToServer(on); }));
    connect(m_sound, &QCheckBox::toggled, this, edit([this](bool on) { m_form->setSound(on); }));
    connect(m_keyboardOption, &QCheckBox::toggled, this, edit([this](bool on) { m_form->setKeyboard(on); }));
    connect(m_byList, &QCheckBox::toggled, this,
            edit([this](bool on) { m_form->setRegistrationByList(on); }));
    connect(m_pointerSpeed, &QSlider::valueChanged, this,
            edit([this](int v) { m_form->setPointerSpeed(v); }));
    connect(m_desktop, &QCheckBox::toggled, this, edit([this](bool on) { m_form->setDesktopFree(on); }));
    connect(m_fullScreen, &QCheckBox::toggled, this, edit([this](bool on) { m_form->setFullScreen(on); }));
    connect(m_proportional, &QCheckBox::toggled, this,
            edit([this](bool on) { m_form->setProportional(on); }));

    // Shared by the number and letter boxes: whichever changed, both values are passed, since
    // together they name the class. The page is changed first and the form is told afterwards.
    const auto classChosen = edit([this](int) {
        m_form->lists().chooseClass(m_classNumber->currentIndex(), bytes(m_classLetter->currentText()));
        m_form->pageClassChanged();
    });
    connect(m_classNumber, static_cast<CI>(&QComboBox::activated), this, classChosen);
    connect(m_classLetter, static_cast<CI>(&QComboBox::activated), this, classChosen);
    // Covers both a picked row and typed text. It is sent for setEditText as well, so it too
    // relies on the m_showing test.
    connect(m_subgroup, &QComboBox::currentTextChanged, this, edit([this](const QString& t) {
                m_form->lists().setSubgroup(bytes(t));
                m_form->pageClassChanged();
            }));
    connect(m_savedLists, static_cast<CI>(&QComboBox::activated), this, edit([this](int i) {
                m_form->lists().chooseList(i);
                m_form->pageClassChanged();
            }));
    connect(m_names, &QPlainTextEdit::textChanged, this,
            edit([this] { m_form->lists().editNames(bytes(m_names->toPlainText())); }));
    connect(m_saveList, &QPushButton::clicked, this, &DesignDialog::saveList);
    connect(m_deleteList, &QPushButton::clicked, this, &DesignDialog::deleteList);

    for (QPushButton* ok : m_ok)
        connect(ok, &QPushButton::clicked, this, &DesignDialog::okPressed);
    connect(m_tabs, &QTabWidget::currentChanged, this, &DesignDialog::tabChanged);
}

// Starts a fresh session and may be called again on the same dialog: the form is rebuilt from the
// input, and the results of the last session are cleared. The choices are filled before showForm,
// which looks the form's names up in them.
void DesignDialog::load(const DesignDialogInput& input) {
    m_input = input;
    m_form = std::make_unique<DesignForm>(input.decor, input.screen, input.classLists);
    m_confirmation = DesignConfirmation{};
    m_confirmed = false;
    m_listsChanged = false;
    fillChoices();
    {
        // Going back to the first tab must not run tabChanged; the caption is set and its timer
        // started below, after the form is shown.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(static_cast<int>(DesignTab::Appearance));
    }
    for (QPushButton* ok : m_ok)
        ok->setEnabled(true);
    showForm();
    m_captionStep = 0;
    setWindowTitle(QString::fromStdString(designCaption(DesignTab::Appearance, 0)));
    m_caption.start();
}

void DesignDialog::fillChoices() {
    // Clearing and filling an editable box changes its text and sends signals, which must not
    // reach the form as edits.
    const QScopedValueRollback<bool> showing(m_showing, true);
    const DesignChoices& c = m_input.choices;
    const auto fill = [](QComboBox& box, const std::vector<std::string>& items) {
        box.clear();
        for (const std::string& item : items)
            box.addItem(text(item));
    };
    fill(*m_programBackground, c.programBackgrounds);
    fill(*m_questionBackground, c.questionBackgrounds);
    // Answers are offered the same pictures as questions.
    fill(*m_answerBackground, c.questionBackgrounds);
    fill(*m_testSet, c.testSets);
    fill(*m_resultFile, c.resultFiles);
}

void DesignDialog::showForm() {
    // The rollback restores the earlier value rather than false, so a nested call does not end the
    // protection of the outer one too soon.
    const QScopedValueRollback<bool> showing(m_showing, true);
    const DesignForm& f = *m_form;
    const DecorSettings& s = f.settings();
    // A name the list does not hold (another spelling of a picture) is shown as it stands.
    const auto choose = [](QComboBox& box, const std::string& name) {
        // MatchFixedString ignores case, so a name that differs from a list item only in case
        // selects that item and no second one is added. An empty name without a matching item
        // leaves -1, which shows nothing selected.
        int at = box.findText(text(name), Qt::MatchFixedString);
        if (at < 0 && !name.empty()) {
            box.addItem(text(name));
            at = box.count() - 1;
        }
        box.setCurrentIndex(at);
    };
    choose(*m_programBackground, s.programBackground.name());
    choose(*m_questionBackground, s.questionBackground.name());
    choose(*m_answerBackground, s.answerBackground.name());
    m_scheme->setCurrentIndex(static_cast<int>(s.diagramScheme));
    m_effect->setCurrentIndex(static_cast<int>(s.transitionEffect));
    for (int i = 0; i < 2; ++i) {
        const bool task = i == 0;
        m_colours[static_cast<std::size_t>(i)]->setCurrentIndex(f.swatchRow(task));
        m_colourCodes[static_cast<std::size_t>(i)]->setText(
            QString::number(task ? s.questionColour : s.answerColour));
        const bool bold = task ? s.questionBold : s.answerBold;
        m_bold[static_cast<std::size_t>(i)]->setChecked(bold);
        m_bold[static_cast<std::size_t>(i)]->setText(bold ? QString::fromUtf8("Ж") : QString());
    }
    m_clockBackground->setChecked(s.clockBackground);
    m_clockColour->setChecked(s.clockColour);
    m_clockColour->setEnabled(f.clockColourEnabled());

    choose(*m_testSet, s.testSet);
    // Written only when it differs: setting the text moves the cursor to the end, which would
    // disturb someone typing in the middle of the name. The address fields below are treated
    // alike.
    if (m_resultFile->currentText() != text(s.resultFile)) m_resultFile->setEditText(text(s.resultFile));
    for (int i = 0; i < kServerAddressFields; ++i) {
        QLineEdit& octet = *m_octets[static_cast<std::size_t>(i)];
        if (octet.text() != text(f.octet(i))) octet.setText(text(f.octet(i)));
    }
    m_server->setChecked(s.sendToServer);
    m_sound->setChecked(s.sound);
    m_keyboardOption->setChecked(s.onScreenKeyboard);
    m_byList->setChecked(s.registrationByList);
    m_pointerSpeed->setValue(s.pointerSpeed);
    m_desktop->setChecked(f.desktopFree());
    m_desktop->setEnabled(f.desktopEnabled());
    m_desktop->setToolTip(QString::fromUtf8(f.desktopEnabled() ? kDesktopHint : kDesktopClosedHint));
    m_fullScreen->setChecked(s.fullScreen);
    m_fullScreen->setEnabled(f.fullScreenEnabled());
    m_proportional->setChecked(s.proportional);
    m_proportional->setEnabled(f.proportionalEnabled());
    showListsPage();
    recolour(s.diagramScheme);
}

void DesignDialog::showListsPage() {
    const ClassListPage& p = m_form->lists();
    m_classNumber->setCurrentIndex(p.classNumber());
    // findText gives -1 for a letter that is not in the box, and max turns that into the blank row
    // 0.
    m_classLetter->setCurrentIndex(std::max(0, m_classLetter->findText(text(p.letter()))));
    if (m_subgroup->currentText() != text(p.subgroup())) m_subgroup->setEditText(text(p.subgroup()));
    // Rebuilt each time because saving or deleting changes the lists and their counts. Rows follow
    // p.lists(), as chooseList takes the row for the list's index; with no row selected the
    // placeholder text appears.
    m_savedLists->clear();
    for (const ClassList& l : p.lists())
        m_savedLists->addItem(savedListText(l));
    m_savedLists->setCurrentIndex(p.target());
    // Runs after each typed character. Replacing equal text would throw the cursor to the start
    // and drop the undo history, so it is skipped.
    if (m_names->toPlainText() != text(p.names())) m_names->setPlainText(text(p.names()));
    m_saveList->setEnabled(p.saveEnabled());
    m_deleteList->setEnabled(p.deleteEnabled());
}

void DesignDialog::recolour(ColourScheme scheme) {
    const Rgb form = designFormColour(scheme);
    setColours(*this, {QPalette::Window}, form);
    // What cannot be changed stays readable on the scheme's strong colours.
    QPalette palette = this->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, toQColor(kDisabledInk));
    setPalette(palette);
    setColours(*m_tabs, {QPalette::Window, QPalette::Button}, lighter(form, kLighterTabs));
    // The cast relies on build, which puts nothing but GradientPage into the tabs.
    for (int i = 0; i < m_tabs->count(); ++i)
        static_cast<GradientPage*>(m_tabs->widget(i))->setColour(form);
    for (QComboBox* box : findChildren<QComboBox*>()) {
        if (box == m_testSet || box == m_resultFile) continue;
        setColours(*box, {QPalette::Base, QPalette::Button}, lighter(form, kLighterLists));
    }
    // The text fields get 75 percent white against 55 for the lists: a channel of 185 becomes 237
    // here and 223 there.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_names, m_octets[0], m_octets[1], m_octets[2], m_octets[3]})
        setColours(*w, {QPalette::Base}, lighter(form, kLighterLists + 20));
    for (QLabel* l : findChildren<QLabel*>())
        setColours(*l, {QPalette::WindowText}, kInk);
}

// Centres the dialog over the answer area. width() leaves out the window frame while move places
// the frame's corner, so the frame's share is added. For example, with the main window at x 0,
// scaleX 1, an answer area of 600 and a dialog of 300 with its frame, left is 45 + 300 - 150 =
// 195.
void DesignDialog::placeOver(QPoint mainTopLeft, double scaleX, double scaleY, int answerAreaWidth) {
    const int frame = px(kDesignDialogWidth) - px(kDesignClientWidth);
    const int left = mainTopLeft.x() + nearest(45 * scaleX) + answerAreaWidth / 2 - (width() + frame) / 2;
    move(left, mainTopLeft.y() + nearest(75 * scaleY));
}

void DesignDialog::turnCaption() {
    ++m_captionStep;
    // currentIndex is -1 when no tab is current, and max then falls back to the first one.
    const auto tab = static_cast<DesignTab>(std::max(0, m_tabs->currentIndex()));
    // The last step shows the caption as it stands, so that it never rests turned.
    const bool last = m_captionStep >= kCaptionAnimationSteps;
    setWindowTitle(QString::fromStdString(designCaption(tab, last ? 0 : m_captionStep)));
    if (last) m_caption.stop();
}

void DesignDialog::tabChanged(int index) {
    // Starts the turning anew for the new tab's caption; start() restarts a timer that is already
    // running, so a quick change of tabs does not leave two animations.
    m_captionStep = 0;
    setWindowTitle(QString::fromStdString(designCaption(static_cast<DesignTab>(std::max(0, index)), 0)));
    m_caption.start();
}

// The handler given to the constructor takes the place of the message box, so all the dialog's
// notices pass through here.
void DesignDialog::message(const QString& t) {
    if (m_showMessage)
        m_showMessage(t);
    else
        QMessageBox::information(this, windowTitle(), t);
}

// Checks, then writes, then accepts. If the check or the write fails, the dialog stays open with
// the user's edits, and neither m_confirmed nor m_confirmation changes, so a caller sees a
// confirmation only for settings that were written.
void DesignDialog::okPressed() {
    const DesignConfirmation c = m_form->confirm();
    if (!c.ok) {
        // The tab with the refused value is opened before the message, so the user sees the field
        // behind it and a message box takes the caption of that tab.
        m_tabs->setCurrentIndex(static_cast<int>(c.tab));
        message(QString::fromStdString(c.message));
        return;
    }
    const DecorWrite write =
        WriteDecorChanges(m_input.decorFile, m_form->original(), c.settings, m_form->testSetChosen());
    if (!write.outcome) {
        message(QString::fromUtf8(kDecorWriteFailed));
        return;
    }
    m_confirmation = c;
    m_confirmed = true;
    recolour(c.settings.diagramScheme);
    accept();
}

// The step shared by saving and deleting: a proposal is either refused with its message or written
// to the file. Callers commit it to the page only after true, so a failed write leaves the page as
// it was.
bool DesignDialog::writeLists(const ClassListPage::Proposal& p) {
    if (p.refused) {
        message(QString::fromStdString(p.message));
        return false;
    }
    if (!WriteClassLists(m_input.classListFile, p.lists)) {
        message(QString::fromUtf8(kClassListWriteFailed));
        return false;
    }
    // Stays set even if the dialog is cancelled later, because the file has already changed by
    // then; only load clears it.
    m_listsChanged = true;
    return true;
}

void DesignDialog::saveList() {
    ClassListPage& page = m_form->lists();
    const ClassListPage::Proposal p = page.proposeSave();
    if (!writeLists(p)) return;
    // The commit comes before pageClassChanged and showForm, which have to work with the saved
    // state of the page.
    page.commitSave(p);
    m_form->pageClassChanged();
    showForm();
    // Said last, when the list is already saved and the names box shows what the page now holds.
    if (p.droppedAfterEmptyLine) message(QString::fromUtf8(kNamesDropped));
}

void DesignDialog::deleteList() {
    ClassListPage& page = m_form->lists();
    const ClassListPage::Proposal p = page.proposeDelete();
    if (!writeLists(p)) return;
    page.commitDelete(p);
    // Deleting tells the form through listDeleted and not through pageClassChanged as saving does;
    // keep the two apart.
    m_form->listDeleted();
    showForm();
}

void DesignDialog::clearResultFile() {
    // A copy, because the setting itself is emptied below while the name is still needed for the
    // question, the deletion and the list.
    const std::string name = m_form->settings().resultFile;
    if (name.empty()) return;
    // A whole class's results go with the file: the teacher says yes first.
    const QString question = QString::fromUtf8(kClearResultQuestion).arg(text(name));
    const bool yes =
        m_ask ? m_ask(question) : QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
    if (!yes) return;
    // Without a clearResultFile handler nothing is deleted on disk, and the name only leaves the
    // list and the form. If the handler reports failure, both keep it, as the file may still be
    // there.
    if (m_input.clearResultFile && !m_input.clearResultFile(name)) {
        message(QString::fromUtf8(kResultFileNotCleared));
        return;
    }
    const int at = m_resultFile->findText(text(name), Qt::MatchFixedString);
    if (at >= 0) m_resultFile->removeItem(at);
    m_form->setResultFile(std::string());
    showForm();
}

// True means the key is used up and the line edit never sees it. A typed character therefore
// changes the field only through the form and showForm, not by the field's own editing.
bool DesignDialog::addressKey(int field, QKeyEvent& key) {
    const char32_t c = typedCharacter(key);
    if (c == 0) return false; // navigation and the like keep their meaning
    const auto focus = m_form->addressKey(field, c);
    // No value means the form had nothing to show for this key, and the key is still used up. A
    // value names the field to continue in, which may be the same one; only a move to another
    // field shifts the focus and selects its text.
    if (focus) {
        showForm();
        if (*focus != field) {
            QLineEdit* next = m_octets[static_cast<std::size_t>(*focus)];
            next->setFocus();
            next->selectAll();
        }
    }
    return true;
}

bool DesignDialog::resultFileKey(QKeyEvent& key) {
    const char32_t c = typedCharacter(key);
    // Backspace, navigation and pasting stay with the line edit; the edits they make reach the
    // form through textEdited.
    if (c == 0 || c == kBackspace) return false;
    if (key.matches(QKeySequence::Paste)) return false;
    const int byte = unicodeToCp1251(c);
    // A character that cp1251 lacks is swallowed here, since the name is kept as cp1251 bytes.
    if (byte < 0) return true;
    QLineEdit& edit = *m_resultFile->lineEdit();
    // The rule is about the byte and the length: the key goes where the cursor is.
    QString kept = edit.text();
    // The typed character will replace the selection, so the rule must judge the name without it:
    // with "bc" selected in "abcd" it sees "ad", and a full name can still be typed over.
    if (edit.hasSelectedText()) kept.remove(edit.selectionStart(), edit.selectedText().size());
    const auto typed = resultFileNameKey(bytes(kept), static_cast<std::uint8_t>(byte));
    if (!typed) return true;
    // Inserts the byte the rule returned, which need not be the one typed. insert replaces the
    // selection and works at the cursor, so it matches the text the rule was given.
    edit.insert(text(std::string(1, static_cast<char>(*typed))));
    m_form->setResultFile(heldResultFileName(bytes(edit.text())));
    showForm();
    return true;
}

// Returning true stops the event before the watched field gets it. The key handlers give that
// answer themselves, and whatever is not decided here goes on to QDialog.
bool DesignDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto& key = *static_cast<QKeyEvent*>(event);
        for (int i = 0; i < kServerAddressFields; ++i)
            if (watched == m_octets[static_cast<std::size_t>(i)]) return addressKey(i, key);
        if (watched == m_resultFile->lineEdit()) return resultFileKey(key);
        if (watched == m_names) {
            // Names are cp1251 text: a character the code page does not hold is refused.
            const QString t = key.text();
            if (!t.isEmpty() && t.at(0).isPrint() && unicodeToCp1251(t.toUcs4().value(0)) < 0) return true;
        }
    }
    // The English layout is switched on at a click into the result file field; done goes back to
    // the Ukrainian one. m_keyboard may be null, and the layout is then left alone.
    if (event->type() == QEvent::MouseButtonPress && watched == m_resultFile->lineEdit() && m_keyboard)
        m_keyboard->activate(KeyboardLayouts::kEnglish);
    return QDialog::eventFilter(watched, event);
}

// Accepting, rejecting and closing the window all end in done, so this is the one place to stop
// the caption timer and restore the keyboard layout. Both happen before the base class hides the
// dialog and reports the result.
void DesignDialog::done(int result) {
    m_caption.stop();
    for (QPushButton* ok : m_ok)
        ok->setEnabled(true);
    if (m_keyboard) m_keyboard->activate(KeyboardLayouts::kUkrainian);
    QDialog::done(result);
}

} // namespace znannia
