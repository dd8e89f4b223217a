#pragma once
// A rectangle in window pixels: left, top, width x height. The right and bottom edges are
// exclusive (left + width, top + height), as in the design tables.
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

} // namespace znannia
