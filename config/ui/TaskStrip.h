#pragma once
// TaskStrip: the strip of the settings dialog's sorting page that shows eight tasks at a time as
// numbered boxes: linked tasks green with a connector to the next task of their group, the start
// of a link being made red, a line after the last task of every interval. A click on a box is
// reported by its index in the view.
#include "config/SettingsForm.h"
#include "platform/gui/Image24.h"

#include <QWidget>

#include <vector>

namespace znannia {

inline constexpr Rgb kStripFree{255, 255, 200};
inline constexpr Rgb kStripLinked{128, 255, 128};
inline constexpr Rgb kStripLinkStart{255, 128, 128};

class TaskStrip : public QWidget {
    Q_OBJECT

  public:
    /// The strip's boxes are drawn at the design size times `scale`.
    explicit TaskStrip(double scale = 1.0, QWidget* parent = nullptr);

    /// Draws the view's boxes on the strip.
    void showBoxes(const std::vector<StripBox>& boxes);
    /// The strip as drawn.
    const Image24& picture() const { return m_picture; }
    /// The view's box under a point of the strip, -1 when none.
    int boxAt(QPoint at) const;

  Q_SIGNALS:
    void boxClicked(int box);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void draw();
    int px(int base) const;

    double m_scale = 1.0;
    std::vector<StripBox> m_boxes;
    Image24 m_picture;
};

} // namespace znannia
