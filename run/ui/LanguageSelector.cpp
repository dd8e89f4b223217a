/*
 * Keeps a drop-down list and the panel in front of it in step, so that a language is picked with
 * the mouse and its keyboard layout switched on. A click on the panel runs open(), a picked entry
 * runs choose(), and the list hides itself again when its popup closes. One index serves
 * kLanguages, the list's entries and m_current, so these must keep the same order. Construction
 * selects entry 0 but activates no layout; that waits for applyLayout() or choose().
 */
#include "LanguageSelector.h"

#include "platform/gui/Fonts.h"

#include <QAbstractItemView>

#include <array>

namespace znannia {
namespace {

struct Language {
    const char* code;
    std::string_view layout;
};
constexpr std::array<Language, 3> kLanguages{{
    {"UK", KeyboardLayouts::kUkrainian},
    {"EN", KeyboardLayouts::kEnglish},
    {"RU", KeyboardLayouts::kRussian},
}};

QString panelTextOf(int index) {
    return QStringLiteral(" ") + QString::fromLatin1(kLanguages[static_cast<std::size_t>(index)].code);
}

} // namespace

LanguageSelector::LanguageSelector(KeyboardLayouts& layouts, QWidget* parent)
    : m_layouts(layouts), m_list(new LetterDropDown(parent)), m_panel(new LetterPanel(parent)) {
    for (const Language& l : kLanguages)
        m_list->addItem(QString::fromLatin1(l.code));
    m_list->setCurrentIndex(0);
    m_list->hide();
    m_panel->setLetter(panelTextOf(0));
    m_panel->hide();
    QObject::connect(m_panel, &LetterPanel::arrowClicked, m_panel, [this] { open(); });
    // activated fires for the user's picks and not for setCurrentIndex, so choose() can set the
    // index without calling itself again.
    QObject::connect(m_list, &QComboBox::activated, m_list, [this](int index) { choose(index); });
    QObject::connect(m_list, &LetterDropDown::popupClosed, m_list, [this] { m_list->hide(); });
}

void LanguageSelector::place(const QRect& box, int fontSize, Rgb colour) {
    const QFont font = fonts::toQFont("Arial", fontSize, true);
    m_list->setFont(font);
    m_list->view()->setFont(font);
    // The list and the panel share one rectangle, made taller when the list's font needs it: a box
    // 20 high with a size hint of 28 becomes 28.
    const QRect bounds(box.topLeft(),
                       QSize(box.width(), std::max(box.height(), m_list->sizeHint().height())));
    m_list->setGeometry(bounds);
    m_list->view()->setMinimumWidth(bounds.width());
    m_panel->setGeometry(bounds);
    m_panel->setLetterFont(font);
    m_panel->setBackground(colour);
}

std::string_view LanguageSelector::currentLayout() const {
    return kLanguages[static_cast<std::size_t>(m_current)].layout;
}

void LanguageSelector::applyLayout() {
    m_layouts.activate(currentLayout());
}

void LanguageSelector::showPanel(bool shown) {
    m_panel->setVisible(shown);
    if (shown) m_panel->raise();
    if (!shown) m_list->hide();
}

void LanguageSelector::choose(int index) {
    if (index < 0 || index >= static_cast<int>(kLanguages.size())) return;
    m_current = index;
    m_list->setCurrentIndex(index);
    m_panel->setLetter(panelTextOf(index));
    applyLayout();
}

void LanguageSelector::open() {
    m_list->show();
    m_list->raise();
    m_list->showPopup();
}

} // namespace znannia
