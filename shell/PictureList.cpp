#include "shell/PictureList.h"

namespace znannia {

const Image24& PictureList::picture(int index) const {
    if (index < 0 || index >= count()) return m_none;
    return m_pictures[std::size_t(index)];
}

} // namespace znannia
