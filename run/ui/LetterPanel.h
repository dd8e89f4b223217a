#pragma once
// LetterPanel: the small box beside a Matching item's window that shows the letter given to the
// item, with an arrow that opens the item's letter drop-down (a click anywhere on the box does, as
// on any drop-down box). It takes the mouse only; the arrow turns blue while the pointer is over it
// and navy while the pointer is elsewhere on the panel.
#include "platform/gui/Rgb.h"

#include <QFrame>
#include <QString>

namespace znannia {

inline constexpr Rgb kArrowHoverColour{0, 0, 255};
inline constexpr Rgb kArrowColour{0, 0, 128};
inline constexpr Rgb kArrowDisabledColour{160, 160, 160};

class LetterPanel : public QFrame {
    Q_OBJECT

  public:
    explicit LetterPanel(QWidget* parent);

    /// The letter shown (empty for none); a given letter sits in a lowered border, none in a raised one.
    void setLetter(const QString& letter);
    QString letter() const { return m_letter; }
    bool lowered() const;
    void setBackground(Rgb colour);
    Rgb background() const { return m_background; }
    void setLetterFont(const QFont& font);

    /// Whether the arrow opens the drop-down.
    void setArrowEnabled(bool on);
    bool arrowEnabled() const { return m_arrowEnabled; }
    Rgb arrowColour() const;
    /// The arrow's box in the panel.
    QRect arrowRect() const;

  Q_SIGNALS:
    void arrowClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QString m_letter;
    Rgb m_background{255, 255, 255};
    bool m_arrowEnabled = true;
    bool m_overArrow = false;
};

} // namespace znannia
