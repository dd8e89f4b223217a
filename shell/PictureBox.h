#pragma once
// A picture control of the main window: shows its canvas from the model (nothing when the canvas
// is null, so the window background shows through; a transparent canvas lets it show through its
// key colour) and reports the pointer.
#include "platform/gui/Image24.h"

#include <QWidget>

namespace znannia {

class PictureBox : public QWidget {
    Q_OBJECT

  public:
    PictureBox(const Image24& canvas, QWidget* parent);

    /// The canvas covers the whole box without a key colour: nothing under the box shows.
    bool coversOpaquely() const;

  Q_SIGNALS:
    void pointerMoved(QPoint at);
    void clicked(QPoint at);
    /// The left button released over the box after it was pressed there.
    void released(QPoint at);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    const Image24& m_canvas; // owned by the model, which outlives the window's controls
};

} // namespace znannia
