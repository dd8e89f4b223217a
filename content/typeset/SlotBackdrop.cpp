#include "SlotBackdrop.h"

#include "platform/Rounding.h"

#include <algorithm>
#include <array>

namespace znannia {
namespace {

struct RowPitch {
    int pitch;  // c: from the top of one row to the next
    int offset; // d: top of the first row on the window
};

// By the number of rows 1..7, on the design base.
constexpr std::array<RowPitch, 8> kRowPitch = {{
    {0, 0},
    {230, 120},
    {230, 90},
    {175, 55},
    {130, 55},
    {101, 55},
    {85, 50},
    {73, 50},
}};
constexpr int kCompletionRowOffset = 60;
constexpr int kRowLeft = 45;

constexpr Rgb kTitleFace{255, 255, 128};
constexpr Rgb kTitleFaceCool{240, 240, 240};

} // namespace

QPoint seeThroughRowOrigin(int rowCount, int row, bool completion, double scaleX, double scaleY) {
    const RowPitch& p = kRowPitch[static_cast<std::size_t>(std::clamp(rowCount, 1, 7))];
    const int offset = rowCount == 1 && completion ? kCompletionRowOffset : p.offset;
    return {nearest(kRowLeft * scaleX), nearest((row - 1) * p.pitch * scaleY) + nearest(offset * scaleY)};
}

Rgb titleFaceColour(ColourScheme colourScheme) {
    const bool cool = colourScheme == ColourScheme::Sea || colourScheme == ColourScheme::Slate ||
                      colourScheme == ColourScheme::Rain;
    return cool ? kTitleFaceCool : kTitleFace;
}

} // namespace znannia
