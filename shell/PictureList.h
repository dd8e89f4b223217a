#pragma once
// PictureList: the program's built-in pictures — seven pictures of 320 x 160 pixels in a fixed
// order, filled once at start-up by the picture library (PictureLibrary.h). Every button face,
// tile, scheme texture, logo letter and panel is cut out of them.
#include "platform/gui/Image24.h"

#include <vector>

namespace znannia {

class PictureList {
  public:
    static constexpr int kPictureWidth = 320;
    static constexpr int kPictureHeight = 160;
    static constexpr int kPictureCount = 7;

    int count() const { return int(m_pictures.size()); }
    /// Picture `index`; a null picture when the list does not hold it.
    const Image24& picture(int index) const;
    void add(Image24 picture) { m_pictures.push_back(std::move(picture)); }
    void clear() { m_pictures.clear(); }

  private:
    std::vector<Image24> m_pictures;
    Image24 m_none;
};

} // namespace znannia
