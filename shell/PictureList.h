#pragma once
// PictureList: the program's built-in pictures — seven pictures of 320 x 160 pixels in a fixed
// order, filled at start-up by the picture library (PictureLibrary.h). Every button face, tile,
// scheme texture, logo letter and panel is cut out of them.
//
// A picture may be added as the procedure that draws it: it is then drawn the first time it is
// asked for, so start-up draws only the pictures its first frame shows; `drawNext` draws the
// others one at a time while the program has nothing else to do.
#include "platform/gui/Image24.h"

#include <functional>
#include <vector>

namespace znannia {

class PictureList {
  public:
    static constexpr int kPictureWidth = 320;
    static constexpr int kPictureHeight = 160;
    static constexpr int kPictureCount = 7;

    using Drawing = std::function<Image24()>;

    int count() const { return int(m_pictures.size()); }
    /// Picture `index`, drawn now if it was not yet; a null picture when the list does not hold it.
    const Image24& picture(int index) const;
    void add(Image24 picture) { m_pictures.push_back({std::move(picture), {}}); }
    /// Adds a picture drawn by `drawing` when first asked for.
    void add(Drawing drawing) { m_pictures.push_back({Image24(), std::move(drawing)}); }
    /// Draws the first picture not drawn yet; false when every picture is drawn.
    bool drawNext() const;
    void clear() { m_pictures.clear(); }

  private:
    struct Entry {
        mutable Image24 picture;
        mutable Drawing drawing;
    };
    std::vector<Entry> m_pictures;
    Image24 m_none;
};

} // namespace znannia
