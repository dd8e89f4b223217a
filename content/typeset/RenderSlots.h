#pragma once
// The render slots: the bitmaps the typesetter draws task texts into, by slot number. A slot's
// bitmap is made by the render into it and kept until the next render into the same slot.
#include "platform/gui/Image24.h"

#include <array>

namespace znannia {

/// Slot numbers the callers use.
namespace slot {
inline constexpr int kTitle = 1;       // the title panel, at three times its size
inline constexpr int kQuestion = 2;    // the question window and message texts
inline constexpr int kFirstOption = 3; // option rows 1..7 are slots 3..9
inline constexpr int kLastOption = 9;
inline constexpr int kAttachment = 10;         // the attachment window's text, normal size
inline constexpr int kAttachmentEnlarged = 11; // and enlarged
inline constexpr int kMatchingList = 16;
inline constexpr int kCount = 17; // slots 0..16
} // namespace slot

class RenderSlots {
  public:
    static bool valid(int n) { return n >= 0 && n < slot::kCount; }

    /// The bitmap of a slot; a null picture when the slot holds none (or does not exist).
    const Image24& image(int n) const;
    /// The slot's bitmap at the given size, replacing the one it held. A bitmap of the same size is
    /// reused as it is (its old pixels are still there: the caller paints all of it).
    Image24& create(int n, int width, int height);
    /// The slot's bitmap becomes `picture` (a valid slot), replacing the one it held.
    Image24& adopt(int n, Image24 picture);
    void release(int n);

  private:
    std::array<Image24, slot::kCount> m_images;
    Image24 m_none;
};

} // namespace znannia
