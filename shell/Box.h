#pragma once
// A rectangle in window pixels: left, top, width x height. The right and bottom edges are
// exclusive (left + width, top + height), as in the design tables.
#include <QRect>

namespace znannia {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    friend bool operator==(const Box&, const Box&) = default;
};

/// The same rectangle for Qt's widgets and painters.
constexpr QRect toQRect(const Box& b) {
    return QRect(b.left, b.top, b.width, b.height);
}

} // namespace znannia
