#pragma once
// LetterDropDown: the list of display letters a Matching item takes its letter from. Letters are
// chosen with the mouse only: keys and the wheel are refused. It lies hidden under the item's
// letter panel and shows only while its list is open.
#include <QComboBox>

namespace znannia {

class LetterDropDown : public QComboBox {
    Q_OBJECT

  public:
    explicit LetterDropDown(QWidget* parent);

    void hidePopup() override;

  Q_SIGNALS:
    void popupClosed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace znannia
