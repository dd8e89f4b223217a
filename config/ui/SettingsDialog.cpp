/*
 * Builds the modal dialog for one test's settings and keeps it in step with a SettingsForm, which
 * holds the edited values and decides what is enabled, shown or marked wrong. A control's signal,
 * or a key caught by eventFilter(), hands the edit to the form, and showForm() then redraws the
 * controls from it. load() replaces the form, so it has to run before any handler does; the
 * constructor ensures this by loading an empty input after build(). OK passes the form's result to
 * SaveTestSettings() and closes the dialog only when the write succeeds.
 */
#include "SettingsDialog.h"

#include "config/SettingsHelpText.h"
#include "config/TestSettingsSave.h"
#include "config/ui/TaskStrip.h"
#include "platform/Rounding.h"
#include "platform/gui/Fonts.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace znannia {
namespace {

// Places and sizes on the dialog's client area. The pages' controls are placed on the tab strip
// (at (3, 3)); the time group and the password panel on the dialog itself.
constexpr QPoint kTabOrigin{3, 3};
// Sizes are in design units and go through px() before use. Unlike the group rectangles that pass
// through onTab(), this one already includes the origin (3, 3).
constexpr QRect kTabStrip{3, 3, 340, 255};
constexpr QRect kModeGroup{14, 40, 166, 150};
constexpr QRect kControlGroup{186, 40, 142, 150};
constexpr QRect kTimeGroup{16, 194, 166, 56};
constexpr QRect kOkButton{220, 205, 79, 30};
constexpr QRect kGradingGroup{14, 26, 312, 184};
constexpr QRect kPasswordPanel{10, 212, 320, 42};
constexpr QRect kSortingPanel{14, 33, 312, 207};
constexpr QRect kHelpText{8, 32, 321, 208};

// Steps between rows inside a group. The fifth mode button starts at 22 + 24 × 4 = 118 and ends at
// 138, and the sixth switch at 20 + 20 × 5 = 120 also ends at 138, so both columns fit the groups'
// height of 150.
constexpr int kModeStep = 24;
constexpr int kSwitchStep = 20;
// The two columns take 30 + 40 = 70 of the grid's 92 units; the rest is left for the frame and the
// scroll bar, which is always on.
constexpr int kWeightNumberColumn = 30;
constexpr int kWeightPointsColumn = 40;
constexpr int kWeightRowHeight = 16;
constexpr int kIntervalColumn = 30;
constexpr int kIntervalRowHeight = 20;
constexpr int kTimePageStep = 4;
constexpr int kTimeTicks = 3;
constexpr int kTimeLabelTop = 14;
constexpr int kDialogPoints = 8;
constexpr int kHelpPoints = 9;
constexpr int kIndicatorSize = 13;
constexpr int kIconSize = 16;

// Grey marks the weights and their sum while they are not being edited; black replaces it in edit
// mode.
constexpr Rgb kGreyText{128, 128, 128};
constexpr Rgb kLime{0, 255, 0};
constexpr Rgb kSilver{192, 192, 192};
constexpr Rgb kErrorText{255, 0, 0};
constexpr Rgb kDownButton{176, 196, 232};
// The form's key methods receive characters, so Backspace is passed to them as this code.
constexpr char32_t kBackspace = 8;

// The position in this list is cast to WorkMode when a button is clicked and compared with the
// form's mode in showForm(), so the order must follow the enum.
const char* const kModeNames[kModeButtons] = {"Підказка", "Тренінг", "Контрольна робота", "Залік",
                                              "Моніторинг"};

// Ties a check box to the form's switch it shows. A null hint means the box gets no tooltip.
struct SwitchControl {
    SettingsSwitch which;
    const char* text;
    const char* hint;
};
// A row's index is also the index in m_switches. The switch itself is found through `which`, so
// reordering rows moves the boxes without changing what they control. Sorting is a switch too, but
// its box stands on the sorting panel and is wired separately.
constexpr SwitchControl kSwitchControls[6] = {
    {SettingsSwitch::Grade, "Оцінка", nullptr},
    {SettingsSwitch::Percent, "Результати  %", nullptr},
    {SettingsSwitch::Personification, "Персоніфікація", nullptr},
    {SettingsSwitch::Delay, "Затримка", nullptr},
    {SettingsSwitch::NoNavigation, "Заборона  ПТЗ", "перегляд завдань"},
    {SettingsSwitch::ComposedOrder, "Перегляд за УТ", "за укладеним"},
};

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Moves a place given relative to the tab strip onto the dialog, which is the real parent of these
// controls. It works in design units, so it comes before px(): (14, 40) becomes (17, 43), and at
// scale 2 the group stands at (34, 86).
QRect onTab(const QRect& r) {
    return r.translated(kTabOrigin);
}

// Starts from the widget's current palette, so roles not listed keep their colours. All three
// groups are set, otherwise the colour would change when the widget is disabled or its window
// loses focus.
void setColours(QWidget& w, std::initializer_list<QPalette::ColorRole> roles, Rgb colour) {
    QPalette palette = w.palette();
    for (QPalette::ColorRole role : roles)
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, role, toQColor(colour));
    w.setPalette(palette);
}

/// A button that stays down shows it in a colour of its own: the style alone barely tells.
void showDown(QPushButton& b, bool down) {
    // A click has already toggled the checkable button by itself; this puts it back to what the
    // form decided. setChecked() does not emit clicked, so the handler is not entered again.
    b.setChecked(down);
    if (down)
        setColours(b, {QPalette::Button}, kDownButton);
    else
        b.setPalette(QPalette());
}

// Used as the background of fields that should blend into the dialog while they are not in use.
Rgb windowColour(const QWidget& w) {
    const QColor c = w.palette().color(QPalette::Window);
    return Rgb(c.red(), c.green(), c.blue());
}

/// The character a key press types (backspace as 8), 0 for keys that type nothing.
char32_t typedCharacter(const QKeyEvent& key) {
    // Tested before the text, because the character Backspace produces is a control character and
    // would be rejected by isPrint() below.
    if (key.key() == Qt::Key_Backspace) return kBackspace;
    const QString t = key.text();
    // Arrows and other navigation keys have no text, while Enter, Escape and Tab give control
    // characters; both kinds end up as 0.
    if (t.isEmpty() || !t.at(0).isPrint()) return 0;
    return t.toUcs4().value(0);
}

// Qt reports the main Return key and the keypad's Enter as two different keys.
bool isEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// `place` must already be scaled, since this function has no access to the dialog's scale. The
// parent owns the label.
QLabel* label(const char* utf8, QWidget* parent, const QRect& place) {
    auto* l = new QLabel(QString::fromUtf8(utf8), parent);
    l->setGeometry(place);
    return l;
}

// The table opens no editor of its own: typed characters reach the form through the event filter,
// and the cells only show the form's text. With Tab navigation off, Tab moves to the next control
// instead of the next cell.
QTableWidget* grid(QWidget* parent, const char* name) {
    auto* g = new QTableWidget(parent);
    g->setObjectName(QString::fromUtf8(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->horizontalHeader()->setHighlightSections(false);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setTabKeyNavigation(false);
    return g;
}

// A table cell has no item until one is set, so the item is created on first use and then belongs
// to the table. Rows removed by setRowCount() lose their items, and this makes them anew when the
// rows return.
QTableWidgetItem* cell(QTableWidget& g, int row, int column) {
    QTableWidgetItem* item = g.item(row, column);
    if (!item) {
        item = new QTableWidgetItem();
        item->setTextAlignment(Qt::AlignCenter);
        g.setItem(row, column, item);
    }
    return item;
}

} // namespace

// m_scale is set in the initialiser list because px() and font() need it from the first line of
// the body. build() comes before load(), which fills the controls that build() creates.
SettingsDialog::SettingsDialog(QWidget* parent, double scale, std::function<void(const QString&)> showMessage)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_scale(scale),
      m_showMessage(std::move(showMessage)) {
    setModal(true);
    setFixedSize(px(kSettingsClientWidth), px(kSettingsClientHeight));
    setFont(font("Tahoma", kDialogPoints));
    build();
    load(SettingsDialogInput{});
}

SettingsDialog::~SettingsDialog() = default;

int SettingsDialog::px(int base) const {
    return nearest(base * m_scale);
}

// Width and height are rounded on their own, not taken from rounded edges, so controls designed
// with equal sizes stay equal wherever they stand.
QRect SettingsDialog::px(const QRect& base) const {
    return QRect(px(base.x()), px(base.y()), px(base.width()), px(base.height()));
}

// The scale is applied to the pixel size, so fonts::toQFont() has to return a font sized in
// pixels; for one sized in points pixelSize() would be -1.
QFont SettingsDialog::font(const char* family, int points, bool bold) const {
    QFont f = fonts::toQFont(family, points, bold);
    f.setPixelSize(px(f.pixelSize()));
    return f;
}

// The tab pages stay empty. The groups are children of the dialog, created after the tab widget so
// that they lie above it, and showTabGroups() shows those of the current tab.
void SettingsDialog::build() {
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("tabs");
    m_tabs->setGeometry(px(kTabStrip));
    for (const char* name : {"Установки", "Оцінювання", "Сортування", "Довідка"})
        m_tabs->addTab(new QWidget(), QString::fromUtf8(name));
    // A wider font than the program's own (where it is missing) still shows every tab whole.
    QTabBar* bar = m_tabs->tabBar();
    // Shrinks the tab font one pixel at a time until the bar fits the strip. The lower bound of
    // one pixel ends the loop even if the bar still does not fit.
    for (QFont f = bar->font(); bar->sizeHint().width() > m_tabs->width() && f.pixelSize() > 1;) {
        f.setPixelSize(f.pixelSize() - 1);
        bar->setFont(f);
    }
    buildSettingsTab();
    buildGradingTab();
    buildPasswordPanel();
    buildSortingTab();
    m_help = new QTextEdit(this);
    m_help->setObjectName("help");
    m_help->setGeometry(px(onTab(kHelpText)));
    m_help->setReadOnly(true);
    // The style draws its marks at one size: they grow with the text.
    const QString indicator =
        QStringLiteral("::indicator { width: %1px; height: %1px; }").arg(px(kIndicatorSize));
    // Runs after the tabs are built, because it reaches only check boxes and radio buttons that
    // exist by now.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) b->setStyleSheet(indicator);
    // Connected last: setting a range during building may change a value and emit valueChanged,
    // and the handlers use m_form, which does not exist until load().
    connectControls();
}

// Positions of the buttons, boxes and slider are relative to their group, so only the group itself
// is shifted by onTab(). The time group is placed on the dialog directly.
void SettingsDialog::buildSettingsTab() {
    m_modeGroup = new QGroupBox(QStringLiteral("Режим роботи"), this);
    m_modeGroup->setGeometry(px(onTab(kModeGroup)));
    for (int i = 0; i < kModeButtons; ++i) {
        m_modes[static_cast<std::size_t>(i)] =
            new QRadioButton(QString::fromUtf8(kModeNames[i]), m_modeGroup);
        m_modes[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("mode%1").arg(i));
        m_modes[static_cast<std::size_t>(i)]->setGeometry(px({12, 22 + kModeStep * i, 150, 20}));
    }

    m_controlGroup = new QGroupBox(QStringLiteral("Контроль"), this);
    m_controlGroup->setGeometry(px(onTab(kControlGroup)));
    for (int i = 0; i < 6; ++i) {
        const SwitchControl& c = kSwitchControls[i];
        QCheckBox* box = new QCheckBox(QString::fromUtf8(c.text), m_controlGroup);
        box->setObjectName(QStringLiteral("switch%1").arg(i));
        box->setGeometry(px({10, 20 + kSwitchStep * i, 128, 18}));
        if (c.hint) box->setToolTip(QString::fromUtf8(c.hint));
        m_switches[static_cast<std::size_t>(i)] = box;
    }

    m_timeGroup = new QGroupBox(QStringLiteral("Час"), this);
    m_timeGroup->setGeometry(px(kTimeGroup));
    m_time = new QSlider(Qt::Horizontal, m_timeGroup);
    m_time->setObjectName("time");
    m_time->setGeometry(px({14, 30, 150, 22}));
    m_time->setRange(kTimeLimitRange.low, kTimeLimitRange.high);
    m_time->setPageStep(kTimePageStep);
    m_time->setTickInterval(kTimeTicks);
    m_time->setTickPosition(QSlider::TicksBelow);
    // Typed characters are caught for the form's timeKey(); arrows and paging stay with the
    // slider.
    m_time->installEventFilter(this);
    // Has no geometry here, because showForm() sizes and moves it with the time limit.
    m_timeLabel = new QLabel(m_timeGroup);
    m_timeLabel->setObjectName("timeLabel");

    m_ok = new QPushButton(QStringLiteral("Ок"), this);
    m_ok->setObjectName("ok");
    m_ok->setGeometry(px(onTab(kOkButton)));
    // Push buttons in a QDialog are auto-default, so without this Enter in another control could
    // press OK. The other buttons switch it off for the same reason.
    m_ok->setAutoDefault(false);
}

void SettingsDialog::buildGradingTab() {
    m_gradingGroup = new QGroupBox(this);
    m_gradingGroup->setGeometry(px(onTab(kGradingGroup)));

    m_weightButton = new QPushButton(QStringLiteral("Вага ТЗ"), m_gradingGroup);
    m_weightButton->setObjectName("weightButton");
    m_weightButton->setCheckable(true);
    m_weightButton->setAutoDefault(false);
    m_weightButton->setGeometry(px({10, 10, 92, 24}));

    m_weights = grid(m_gradingGroup, "weights");
    m_weights->setGeometry(px({10, 38, 92, 118}));
    m_weights->setColumnCount(2);
    m_weights->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Бал")});
    m_weights->setColumnWidth(0, px(kWeightNumberColumn));
    m_weights->setColumnWidth(1, px(kWeightPointsColumn));
    m_weights->verticalHeader()->setDefaultSectionSize(px(kWeightRowHeight));
    // The minimum is lowered together with the default size, so that the style's own minimum does
    // not make the rows taller than designed.
    m_weights->verticalHeader()->setMinimumSectionSize(px(kWeightRowHeight));
    m_weights->horizontalHeader()->setFixedHeight(px(kWeightRowHeight + 2));
    m_weights->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_weights->installEventFilter(this);

    m_sumCaption = label("Сума балів  =", m_gradingGroup, px(QRect{10, 160, 84, 16}));
    m_sum = label("", m_gradingGroup, px(QRect{94, 160, 30, 16}));
    m_sum->setObjectName("sum");

    label("Ймовірність вгадування", m_gradingGroup, px(QRect{118, 12, 186, 16}));
    m_guess = new QComboBox(m_gradingGroup);
    m_guess->setObjectName("guess");
    m_guess->setGeometry(px({118, 30, 150, 22}));
    // Items are added in the form's numbering, since the list index is passed to chooseGuessItem()
    // and set from guessItem() unchanged.
    for (int item = 0; item < kGuessItems; ++item)
        m_guess->addItem(text(std::string(guessItemName(item))));
    m_guess->installEventFilter(this);

    label("Система\nоцінювання", m_gradingGroup, px(QRect{118, 68, 100, 30}));
    m_gradingScale = new QLineEdit(m_gradingGroup);
    m_gradingScale->setObjectName("scale");
    m_gradingScale->setGeometry(px({224, 72, 40, 22}));
    m_gradingScale->setMaxLength(kGradingScaleChars);
    // Only digits can be typed, but the range is not enforced here: a value on the way to a valid
    // one must be accepted. showForm() colours it red while it is out of range.
    m_gradingScale->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_gradingScale));
    m_gradingScale->setToolTip(QStringLiteral("найвища оцінка: від 5 до 120"));

    label("Автонастройка", m_gradingGroup, px(QRect{118, 118, 100, 16}));
    m_autoSetup = new QPushButton(m_gradingGroup);
    m_autoSetup->setObjectName("autoSetup");
    m_autoSetup->setGeometry(px({224, 112, 40, 28}));
    m_autoSetup->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_autoSetup->setIconSize(QSize(px(kIconSize), px(kIconSize)));
    m_autoSetup->setToolTip(QStringLiteral("Оцінювання комп'ютером"));
    m_autoSetup->setAutoDefault(false);
}

void SettingsDialog::buildPasswordPanel() {
    m_passwordPanel = new QFrame(this);
    m_passwordPanel->setGeometry(px(kPasswordPanel));
    m_passwordPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QLabel* caption = label("Пароль:", m_passwordPanel, px(QRect{6, 13, 54, 16}));
    caption->setFont(font("Arial", kDialogPoints, true));
    label("поточний", m_passwordPanel, px(QRect{60, 13, 60, 16}));
    m_currentPassword = new QLineEdit(m_passwordPanel);
    m_currentPassword->setObjectName("currentPassword");
    m_currentPassword->setGeometry(px({120, 10, 66, 22}));
    m_currentPassword->setMaxLength(kCurrentPasswordChars);
    m_currentPassword->setEchoMode(QLineEdit::Password);
    m_currentPassword->setToolTip(QStringLiteral("поточний пароль"));
    label("новий", m_passwordPanel, px(QRect{190, 13, 42, 16}));
    m_newPassword = new QLineEdit(m_passwordPanel);
    m_newPassword->setObjectName("newPassword");
    m_newPassword->setGeometry(px({232, 10, 80, 22}));
    m_newPassword->setEchoMode(QLineEdit::Password);
    m_newPassword->setToolTip(QStringLiteral("новий пароль"));
    // Pasting from the menu and text committed by an input method would change the field without a
    // key press, and so without the form knowing. Both are turned off because the form collects
    // this password key by key in eventFilter().
    m_newPassword->setContextMenuPolicy(Qt::NoContextMenu);
    m_newPassword->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_newPassword->installEventFilter(this);
}

void SettingsDialog::buildSortingTab() {
    m_sortingPanel = new QFrame(this);
    m_sortingPanel->setGeometry(px(onTab(kSortingPanel)));
    m_sortingPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    m_sorting = new QCheckBox(QStringLiteral("Сортування"), m_sortingPanel);
    m_sorting->setObjectName("sorting");
    m_sorting->setGeometry(px({10, 6, 130, 20}));
    m_intervalButton = new QPushButton(QStringLiteral("вказати проміжки"), m_sortingPanel);
    m_intervalButton->setObjectName("intervalButton");
    m_intervalButton->setGeometry(px({10, 30, 130, 24}));
    m_intervalCount = new QSpinBox(m_sortingPanel);
    m_intervalCount->setObjectName("intervalCount");
    m_intervalCount->setGeometry(px({10, 60, 44, 22}));
    m_intervalCount->setRange(kIntervalCountRange.low, kIntervalCountRange.high);
    m_intervalCountCaption = label("проміжків", m_sortingPanel, px(QRect{60, 63, 80, 16}));
    m_linkButton = new QPushButton(QStringLiteral("зв`язати завдання"), m_sortingPanel);
    m_linkButton->setObjectName("linkButton");
    m_linkButton->setGeometry(px({10, 90, 130, 24}));
    m_clearLinks = new QPushButton(QStringLiteral("скасувати зв`язки"), m_sortingPanel);
    m_clearLinks->setObjectName("clearLinks");
    m_clearLinks->setGeometry(px({10, 120, 130, 24}));
    // These two switch a mode on and off and so can stay down; the button that clears the links
    // acts at once and is not checkable.
    for (QPushButton* b : {m_intervalButton, m_linkButton})
        b->setCheckable(true);
    for (QPushButton* b : {m_intervalButton, m_linkButton, m_clearLinks})
        b->setAutoDefault(false);

    m_intervals = grid(m_sortingPanel, "intervals");
    // Tall enough for the header and the largest allowed number of intervals, which is why the
    // vertical scroll bar can be off. The extra 4 units leave room for the frame.
    m_intervals->setGeometry(px(QRect(150, 6, kIntervalColumns * kIntervalColumn + 4,
                                      (kIntervalCountRange.high + 1) * kIntervalRowHeight + 4)));
    m_intervals->setColumnCount(kIntervalColumns);
    m_intervals->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("з"), QStringLiteral("по")});
    for (int c = 0; c < kIntervalColumns; ++c)
        m_intervals->setColumnWidth(c, px(kIntervalColumn));
    m_intervals->verticalHeader()->setDefaultSectionSize(px(kIntervalRowHeight));
    m_intervals->verticalHeader()->setMinimumSectionSize(px(kIntervalRowHeight));
    m_intervals->horizontalHeader()->setFixedHeight(px(kIntervalRowHeight));
    m_intervals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_intervals->setToolTip(QStringLiteral("перше і останнє завдання кожного проміжку"));
    m_intervals->installEventFilter(this);

    m_error = new QLabel(QStringLiteral("Помилка!"), m_sortingPanel);
    m_error->setObjectName("error");
    m_error->setGeometry(px({248, 8, 62, 18}));
    QFont italic = font("Arial", kDialogPoints, true);
    italic.setItalic(true);
    m_error->setFont(italic);
    setColours(*m_error, {QPalette::WindowText}, kErrorText);

    m_strip = new TaskStrip(m_scale, m_sortingPanel);
    m_strip->setObjectName("strip");
    m_strip->setGeometry(px({18, 155, 275, 29}));
    m_stripScroll = new QScrollBar(Qt::Horizontal, m_sortingPanel);
    m_stripScroll->setObjectName("stripScroll");
    m_stripScroll->setGeometry(px({18, 186, 275, 16}));
}

// Called on each load, because the help text depends on the factory password. The old text is
// cleared first, then the lines are inserted with one format each.
void SettingsDialog::buildHelpTab(int factoryPassword) {
    m_help->clear();
    const QFont body = font("Arial", kHelpPoints);
    m_help->document()->setDefaultFont(body);
    const std::vector<std::string> lines = settingsHelpLines(factoryPassword);
    const std::vector<HelpHeading>& headings = settingsHelpHeadings();
    QTextCursor cursor(m_help->document());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The heading and subheading tables count lines from 1, the vector from 0.
        const int line = static_cast<int>(i) + 1;
        QTextCharFormat format;
        format.setFont(body);
        const std::vector<int>& sub = settingsHelpSubheadings();
        if (std::find(sub.begin(), sub.end(), line) != sub.end()) format.setFontWeight(QFont::Bold);
        for (const HelpHeading& h : headings) {
            if (h.line != line) continue;
            // Replaces the whole font, including the bold weight a subheading may have set, so a
            // line listed in both tables looks like a heading.
            format.setFont(font("Arial", kHelpHeadingPoints, true));
            format.setForeground(toQColor(h.colour));
            format.setFontUnderline(h.underlined);
        }
        // An empty document already has one block, which takes the first line; adding a block for
        // it too would leave a blank line at the top.
        if (i > 0) cursor.insertBlock();
        // Gives the block itself the format, so that an empty line also gets the height of its
        // font.
        cursor.setBlockCharFormat(format);
        cursor.insertText(text(lines[i]), format);
    }
    m_help->moveCursor(QTextCursor::Start);
}

// Each handler changes the form first and then redraws. clicked, activated and textEdited fire
// only on the user's actions, while valueChanged and textChanged also fire when code sets the
// control, so those controls need a QSignalBlocker wherever the dialog sets them.
void SettingsDialog::connectControls() {
    for (int i = 0; i < kModeButtons; ++i)
        connect(m_modes[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            m_form->chooseMode(static_cast<WorkMode>(i));
            showForm();
        });
    for (int i = 0; i < 6; ++i)
        connect(m_switches[static_cast<std::size_t>(i)], &QCheckBox::clicked, this, [this, i](bool on) {
            m_form->setSwitch(kSwitchControls[i].which, on);
            showForm();
        });
    connect(m_sorting, &QCheckBox::clicked, this, [this](bool on) {
        m_form->setSwitch(SettingsSwitch::Sorting, on);
        showForm();
    });
    connect(m_time, &QSlider::valueChanged, this, [this](int minutes) {
        m_form->setTimeLimit(minutes);
        showForm();
    });
    connect(m_weightButton, &QPushButton::clicked, this, [this] {
        m_form->pressWeightButton();
        showForm();
        // Focus goes to the grid so that points can be typed right away. If no cell is current
        // yet, the points column of the first task is chosen, since gridKey() drops characters
        // without a current row.
        m_weights->setFocus();
        if (m_weights->rowCount() > 0 && !m_weights->currentItem()) m_weights->setCurrentCell(0, 1);
    });
    connect(m_guess, &QComboBox::activated, this, [this](int item) {
        m_form->chooseGuessItem(item);
        showForm();
    });
    connect(m_gradingScale, &QLineEdit::textEdited, this, [this](const QString& typed) {
        m_form->setGradingScaleText(typed.toStdString());
        showForm();
    });
    connect(m_autoSetup, &QPushButton::clicked, this, [this] {
        m_form->autoSetup();
        showForm();
        m_guess->setFocus();
    });
    // The form checks the text after every change, so no confirming key is needed.
    connect(m_currentPassword, &QLineEdit::textChanged, this, [this](const QString& typed) {
        m_form->setCurrentPasswordText(typed.toStdString());
        showForm();
        // Must follow showForm(), which enables the field: a disabled widget cannot take the
        // focus.
        if (m_form->newPasswordEnabled()) m_newPassword->setFocus();
    });
    connect(m_intervalButton, &QPushButton::clicked, this, [this] {
        m_form->pressIntervalButton();
        showForm();
    });
    connect(m_linkButton, &QPushButton::clicked, this, [this] {
        m_form->pressLinkButton();
        showForm();
    });
    connect(m_intervalCount, &QSpinBox::valueChanged, this, [this](int count) {
        m_form->setIntervalCount(count);
        showForm();
    });
    connect(m_clearLinks, &QPushButton::clicked, this, [this] {
        m_form->clearLinks();
        showForm();
    });
    connect(m_strip, &TaskStrip::boxClicked, this, [this](int box) {
        // Redraws only when the form reports that the click had an effect.
        if (m_form->clickStripBox(box)) showForm();
    });
    // The scroll bar's value is the number of the first task box shown, counted from 1.
    connect(m_stripScroll, &QScrollBar::valueChanged, this, [this](int first) {
        m_form->scrollStrip(first);
        showForm();
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, &SettingsDialog::tabChanged);
    connect(m_ok, &QPushButton::clicked, this, &SettingsDialog::okPressed);
}

void SettingsDialog::load(const SettingsDialogInput& input) {
    // Kept because okPressed() needs the test folder and the installation data later.
    m_input = input;
    m_form = std::make_unique<SettingsForm>(input.settings, input.taskCount, input.defaultPoints,
                                            input.install.factoryPassword);
    m_written = false;
    setWindowTitle(text(input.testName));
    buildHelpTab(input.install.factoryPassword);
    {
        // Without the blocker, going back to the first tab would reach the new form as a tab
        // change made by the user.
        const QSignalBlocker blockTabs(m_tabs);
        m_tabs->setCurrentIndex(static_cast<int>(SettingsTab::Settings));
    }
    {
        // Clearing the field emits textChanged, which would pass an empty password to the new form
        // and redraw the dialog before the grid has its rows.
        const QSignalBlocker blockCurrent(m_currentPassword);
        m_currentPassword->clear();
    }
    m_newPassword->clear();
    m_weights->setRowCount(m_form->taskCount());
    // Task numbers are written once here, as they do not change until the next load;
    // showWeightGrid() refreshes only the points and colours. The number cells are enabled but not
    // selectable.
    for (int row = 0; row < m_form->taskCount(); ++row) {
        QTableWidgetItem* number = cell(*m_weights, row, 0);
        number->setText(QString::number(row + 1));
        number->setFlags(Qt::ItemIsEnabled);
    }
    showForm();
}

// The offsets from the main window use its own scales, while the dialog's width uses m_scale. With
// the main window at (100, 50), both scales 1, an answer area 600 wide and a dialog 350 wide, left
// is 100 + 45 + 300 - 175 = 270 and top is 50 + 120 = 170.
void SettingsDialog::placeOver(QPoint mainTopLeft, double scaleX, double scaleY, int answerAreaWidth) {
    const int left =
        mainTopLeft.x() + nearest(45 * scaleX) + answerAreaWidth / 2 - px(kSettingsDialogWidth) / 2;
    const int top = mainTopLeft.y() + nearest(120 * scaleY);
    move(left, top);
}

// Redraws everything from the form rather than only what changed, so a handler need not know which
// other controls its edit affects. Controls whose change signal is connected are set under a
// blocker; otherwise setting them would call their handler and come back here.
void SettingsDialog::showForm() {
    const SettingsForm& f = *m_form;
    for (int i = 0; i < kModeButtons; ++i) {
        QRadioButton* b = m_modes[static_cast<std::size_t>(i)];
        const QSignalBlocker block(b);
        // The buttons exclude one another: the checked one ignores setChecked(false) and is
        // released when the button matching the form's mode is checked, so the order of the loop
        // does not matter.
        b->setChecked(static_cast<int>(f.mode()) == i);
    }
    for (int i = 0; i < 6; ++i) {
        QCheckBox* b = m_switches[static_cast<std::size_t>(i)];
        const QSignalBlocker block(b);
        b->setChecked(f.switchOn(kSwitchControls[i].which));
    }
    {
        const QSignalBlocker block(m_time);
        m_time->setValue(f.timeLimit());
    }
    m_timeLabel->setText(text(timeLabelText(f.timeLimit())));
    // The label is resized to its new text before it is moved along the slider; timeLabelLeft()
    // gives design units, hence px().
    m_timeLabel->adjustSize();
    m_timeLabel->move(px(timeLabelLeft(f.timeLimit())), px(kTimeLabelTop));
    m_ok->setEnabled(f.okEnabled());

    m_weightButton->setEnabled(f.weightButtonEnabled());
    showDown(*m_weightButton, f.weightEditing());
    showWeightGrid();
    const Rgb sumColour = f.weightEditing() ? kBlack : kGreyText;
    setColours(*m_sumCaption, {QPalette::WindowText}, sumColour);
    setColours(*m_sum, {QPalette::WindowText}, sumColour);
    m_sum->setText(QString::number(f.sum()));
    m_sum->setVisible(f.sumShown());
    // Needs no blocker, because setCurrentIndex() does not emit activated.
    m_guess->setCurrentIndex(f.guessItem());
    setColours(*m_guess, {QPalette::Base, QPalette::Button},
               f.guessListWhite() ? kWhite : windowColour(*this));
    // Replaced only when it differs: setText() moves the cursor to the end, which would disturb
    // someone editing in the middle of the number.
    if (m_gradingScale->text().toStdString() != f.gradingScaleText())
        m_gradingScale->setText(text(f.gradingScaleText()));
    setColours(*m_gradingScale, {QPalette::Text}, f.gradingScaleInRange() ? kBlack : kErrorText);

    m_currentPassword->setEnabled(!f.currentPasswordLocked());
    setColours(*m_currentPassword, {QPalette::Base}, f.currentPasswordLocked() ? kSilver : kWhite);
    m_newPassword->setEnabled(f.newPasswordEnabled());
    setColours(*m_newPassword, {QPalette::Base}, f.newPasswordEnabled() ? kLime : windowColour(*this));
    // The field holds only as many zeros as the form asks for, not the typed characters. The
    // password itself stays in the form, and okPressed() takes it from there.
    m_newPassword->setText(QString(f.newPasswordGlyphs(), QLatin1Char('0')));

    {
        const QSignalBlocker block(m_sorting);
        m_sorting->setChecked(f.switchOn(SettingsSwitch::Sorting));
    }
    showDown(*m_intervalButton, f.intervalMode());
    showDown(*m_linkButton, f.linkMode());
    m_intervalCount->setEnabled(f.intervalsEditable());
    m_intervalCountCaption->setEnabled(f.intervalsEditable());
    {
        const QSignalBlocker block(m_intervalCount);
        m_intervalCount->setValue(f.intervalCount());
    }
    showIntervalGrid();
    m_clearLinks->setEnabled(f.clearLinksEnabled());
    m_error->setVisible(f.errorShown());
    m_error->setToolTip(
        QStringLiteral("Проміжки мають іти один за одним від 1 до %1, кожен щонайменше з двох завдань")
            .arg(f.taskCount()));
    {
        const QSignalBlocker block(m_stripScroll);
        // The range is set before the value, which would otherwise be clamped to the old range.
        // The blocker covers both, since a new range can move the value too. A page step moves by
        // a full strip of boxes.
        m_stripScroll->setRange(1, f.stripLastFirst());
        m_stripScroll->setPageStep(kStripBoxes);
        m_stripScroll->setValue(f.stripFirst());
    }
    m_strip->showBoxes(f.stripBoxes());
    // Comes last, because which groups are visible depends on the form's current tab.
    showTabGroups();
}

void SettingsDialog::showWeightGrid() {
    const SettingsForm& f = *m_form;
    const QColor colour = toQColor(f.weightEditing() ? kBlack : kGreyText);
    for (int row = 0; row < f.taskCount(); ++row) {
        QTableWidgetItem* points = cell(*m_weights, row, 1);
        // The form numbers tasks from 1, the table's rows from 0.
        points->setText(text(f.weightCell(row + 1)));
        points->setForeground(colour);
        cell(*m_weights, row, 0)->setForeground(colour);
    }
}

void SettingsDialog::showIntervalGrid() {
    const SettingsForm& f = *m_form;
    // Fewer intervals delete the surplus rows with their items, and more leave empty cells that
    // cell() fills. That is why the flags of the number column are set on every redraw.
    m_intervals->setRowCount(f.intervalCount());
    m_intervals->setEnabled(f.intervalsEditable());
    for (int row = 0; row < f.intervalCount(); ++row)
        for (int column = 0; column < kIntervalColumns; ++column) {
            QTableWidgetItem* item = cell(*m_intervals, row, column);
            item->setText(text(f.intervalCell(row, column)));
            if (column == 0) item->setFlags(Qt::ItemIsEnabled);
        }
}

// Does by hand what the tab widget would do for its pages, as the groups are not inside them. A
// new control placed directly on the dialog for one tab must be added here, or it shows on every
// tab.
void SettingsDialog::showTabGroups() {
    const SettingsTab tab = m_form->tab();
    const bool settings = tab == SettingsTab::Settings;
    const bool grading = tab == SettingsTab::Grading;
    for (QWidget* w : std::initializer_list<QWidget*>{m_modeGroup, m_controlGroup, m_timeGroup, m_ok})
        w->setVisible(settings);
    m_gradingGroup->setVisible(grading);
    m_passwordPanel->setVisible(grading);
    m_sortingPanel->setVisible(tab == SettingsTab::Sorting);
    // The bar is hidden when the strip can start only at the first box, that is when everything
    // fits. As a child of the sorting panel it also disappears with it.
    m_stripScroll->setVisible(m_form->stripScrollShown() && m_form->stripLastFirst() > 1);
    m_help->setVisible(tab == SettingsTab::Help);
}

void SettingsDialog::tabChanged(int index) {
    // The index is cast straight to SettingsTab, so the tabs must be added in build() in the
    // enum's order.
    m_form->changeTab(static_cast<SettingsTab>(index));
    showForm();
}

void SettingsDialog::okPressed() {
    // The button is disabled in this state, but the check also covers a call that does not come
    // from a click.
    if (!m_form->okEnabled()) return;
    const SettingsSaved saved = SaveTestSettings(m_input.testFolder, m_form->result(), m_form->taskCount(),
                                                 m_input.install, m_form->newPassword());
    if (!saved.outcome.ok) {
        const QString message = QString::fromUtf8(kSettingsWriteFailed);
        if (m_showMessage)
            m_showMessage(message);
        else
            QMessageBox::warning(this, windowTitle(), message);
        // The dialog stays open with the edits in the form, so the user can try again or close it.
        return;
    }
    // Set before accept(), which ends the dialog and emits its signals, so whoever reacts to them
    // already sees the result.
    m_written = saved.written;
    accept();
}

// Handles a key press in either grid; true means the key is used up and the table does not get it.
bool SettingsDialog::gridKey(QTableWidget& g, QKeyEvent& key) {
    const int row = g.currentRow();
    const int column = g.currentColumn();
    if (isEnter(key)) {
        // Enter goes one row down in the same column. In the last row it stays there, but is still
        // used up, so it does not reach the dialog.
        if (row + 1 < g.rowCount()) g.setCurrentCell(row + 1, column);
        return true;
    }
    const char32_t typed = typedCharacter(key);
    if (typed == 0) return false; // navigation keys move in the grid
    if (row < 0) return true;
    // Weights are addressed by task number from 1, intervals by row and column from 0, the same as
    // weightCell() and intervalCell().
    const bool changed =
        &g == m_weights ? m_form->weightKey(row + 1, typed) : m_form->intervalKey(row, column, typed);
    if (changed) showForm();
    // Used up even when the form refuses the character, because the table would otherwise take it
    // as a search and jump to another cell.
    return true;
}

// Sees the keys of the controls that installed it before they do. Returning true stops the event
// there, false lets the control handle it as usual.
bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto& key = static_cast<QKeyEvent&>(*event);
        if (watched == m_weights || watched == m_intervals)
            return gridKey(static_cast<QTableWidget&>(*watched), key);
        if (watched == m_time) {
            const char32_t typed = typedCharacter(key);
            // Backspace is left to the slider here, unlike in the grids and the new password
            // field.
            if (typed == 0 || typed == kBackspace) return false;
            if (m_form->timeKey(typed)) showForm();
            return true;
        }
        // Typed characters are dropped, because a combo box would use them to search its list and
        // change the choice.
        if (watched == m_guess) return typedCharacter(key) != 0;
        if (watched == m_newPassword) {
            // Tab and Shift+Tab pass through so that the focus can leave the field. Other keys
            // stop here, even arrows, Enter and Escape, so the field does not edit its own zeros.
            if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) return false;
            if (const char32_t typed = typedCharacter(key); typed != 0 && m_form->newPasswordKey(typed))
                showForm();
            return true;
        }
    }
    // The form is told of the click, but the event goes on to the field, which still takes the
    // focus as usual.
    if (watched == m_newPassword && event->type() == QEvent::MouseButtonPress) {
        m_form->clickNewPassword();
        showForm();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace znannia
