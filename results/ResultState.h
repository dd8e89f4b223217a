#pragma once
// What the result side keeps besides the session: the figures of the run whose result is written
// or on display that the run state does not hold (the shown file name, the shuffle flag, the date
// and time of writing, the reached count of a stored run), owned by the main window's model next
// to the session.
#include <string>

namespace znannia {

struct ResultState {
    std::string shownName;       // the interactive file name of the run on display (server message)
    bool shuffled = false;       // its task order was shuffled
    std::string date;            // date of writing, dd.mm.yy
    std::string time;            // time of writing, hh:mm:ss
    int storedReached = 0;       // a stored run: tasks reached as written (the diagram's count)
    bool storedRunShown = false; // a stored run is on display (read back, not the live run)
};

} // namespace znannia
