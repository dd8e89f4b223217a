/*
 * Draws pictures on demand: a non-empty drawing function marks an entry as pending, and picture()
 * empties it after storing the result, so drawNext() moves on.
 */
#include "shell/PictureList.h"

namespace znannia {

const Image24& PictureList::picture(int index) const {
    if (index < 0 || index >= count()) return m_none;
    const Entry& e = m_pictures[std::size_t(index)];
    if (e.drawing) {
        e.picture = e.drawing();
        e.drawing = nullptr;
    }
    return e.picture;
}

bool PictureList::drawNext() const {
    for (int i = 0; i < count(); ++i) {
        if (m_pictures[std::size_t(i)].drawing) {
            picture(i);
            return true;
        }
    }
    return false;
}

} // namespace znannia
