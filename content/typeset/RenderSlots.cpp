/*
 * Holds one bitmap per slot in a fixed array; reading and releasing check the slot number, while
 * creating and adopting index the array directly and need a valid one.
 */
#include "RenderSlots.h"

#include <algorithm>

namespace znannia {

const Image24& RenderSlots::image(int n) const {
    return valid(n) ? m_images[static_cast<std::size_t>(n)] : m_none;
}

Image24& RenderSlots::create(int n, int width, int height) {
    Image24& slotImage = m_images[static_cast<std::size_t>(n)];
    // Sides below 1 become 1, so a request of 0 by 40 gives a bitmap of 1 by 40.
    const QSize size(std::max(width, 1), std::max(height, 1));
    if (slotImage.size() != size) slotImage = Image24(size);
    return slotImage;
}

Image24& RenderSlots::adopt(int n, Image24 picture) {
    Image24& slotImage = m_images[static_cast<std::size_t>(n)];
    slotImage = std::move(picture);
    return slotImage;
}

void RenderSlots::release(int n) {
    if (valid(n)) m_images[static_cast<std::size_t>(n)] = Image24();
}

} // namespace znannia
