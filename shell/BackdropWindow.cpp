/*
 * Fills the screen area around the main window with a separate window that takes neither focus nor
 * input. showBehind computes the geometry, stores it and sets position, mask and stacking;
 * paintEvent draws from that stored geometry. A change of form or place therefore takes effect at
 * the next showBehind, while the wallpaper and frame colour are read from the model at each paint.
 */
#include "BackdropWindow.h"

#include "platform/gui/Painter.h"
#include "shell/MainModel.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace znannia {

namespace {

constexpr Rgb kLockedColour{225, 160, 100};
constexpr int kLineWidth = 2;

} // namespace

// Keeps a reference, so the model must outlive this window.
BackdropWindow::BackdropWindow(const MainModel& model)
    : QWidget(nullptr,
              Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput),
      m_model(model) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt does not clear the background with this attribute, so paintEvent has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackdropWindow::showBehind(QWidget& main) {
    const ShellState& sh = m_model.shell;
    m_geometry = ComputeBackdropGeometry(sh.screenWidth, sh.screenHeight, m_model.geometry.window,
                                         m_model.geometry.proportional, sh.desktopLocked);
    if (m_geometry.form == BackdropForm::Hidden) {
        hide();
        return;
    }
    // In kiosk mode the main window stays on top of the desktop's panels; so does its backdrop,
    // just under it. A locked desktop is covered the same way.
    if (m_model.geometry.fullScreen || sh.desktopLocked) setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const Box& w = m_geometry.window;
    setGeometry(w.left, w.top, w.width, w.height);
    if (m_geometry.form == BackdropForm::RoundedFrame) {
        // The mask is in the window's own coordinates, hence the 0, 0 origin. addRoundedRect takes
        // radii, so the corner diameter of 40 is halved to 20.
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, w.width, w.height), kBackdropFrameCorner / 2.0,
                            kBackdropFrameCorner / 2.0);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else {
        // The whole window: a cleared mask can leave the earlier frame's shape on the screen.
        setMask(QRegion(0, 0, w.width, w.height));
    }
    // Changing a window flag hides the widget, so show has to come after it.
    show();
    lower();
    main.raise();
}

void BackdropWindow::paintEvent(QPaintEvent* event) {
    // The rounded frame needs nothing more than this fill; the other forms draw the wallpaper over
    // it.
    Image24 picture(width(), height(), m_model.appearance.frameColour);
    if (m_geometry.form != BackdropForm::RoundedFrame)
        m_model.shell.wallpaper.drawInto(picture, QPoint(-m_geometry.window.left, -m_geometry.window.top));
    {
        // The inner scope ends this painter before the finished picture is drawn on the widget.
        Painter p(picture);
        if (m_geometry.form == BackdropForm::Wallpaper) {
            // Each x is the middle of a 2-pixel line: a main window starting at 100 gives 99 and
            // fills columns 98 and 99, right up to its edge.
            for (int x : {m_geometry.leftLineX, m_geometry.rightLineX})
                p.fillRect(QRect(x - kLineWidth / 2, 0, kLineWidth, height()),
                           m_model.appearance.frameColour);
        } else if (m_geometry.form == BackdropForm::LockedDesktop) {
            const Box& f = m_geometry.frame;
            p.setNoPen();
            p.setBrush(kLockedColour);
            p.drawRoundRect(toQRect(f), kLockedFrameCorner, kLockedFrameCorner);
        }
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture.qimage());
}

} // namespace znannia
