#pragma once
// The backdrop window: borderless, never takes input, lies behind the main window and fills or
// frames the rest of the screen — the wallpaper with two lines beside a proportional window, a
// grey rounded frame around a window of design size, or, once the design dialog has locked the
// desktop, the wallpaper with an orange frame.
#include "shell/BackdropGeometry.h"

#include <QWidget>

namespace znannia {

struct MainModel;

class BackdropWindow : public QWidget {
    Q_OBJECT

  public:
    explicit BackdropWindow(const MainModel& model);

    /// Takes the form the model's settings ask for and shows it (or hides it) behind `main`.
    void showBehind(QWidget& main);
    const BackdropGeometry& geometryInUse() const { return m_geometry; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const MainModel& m_model;
    BackdropGeometry m_geometry;
};

} // namespace znannia
