#pragma once
// The drop-down window of the main menu: a borderless window that shows the labels of the model's
// drop-down over the scheme's menu background, lights the entry under the pointer and reports a
// click on an entry. It is not modal: the main window stays live while it shows.
#include "platform/gui/Image24.h"

#include <QWidget>

namespace znannia {

struct MainModel;

class MenuWindow : public QWidget {
    Q_OBJECT

  public:
    MenuWindow(MainModel& model, QWidget* parent);

    /// Shows the drop-down as the model holds it now (hides it when it is not shown), with a newly
    /// built background.
    void showMenu();

  Q_SIGNALS:
    void entryClicked(int label);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    MainModel& m_model;
    Image24 m_background;
};

} // namespace znannia
