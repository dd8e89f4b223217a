#pragma once
// Problems the program gets over by itself and does not show on the screen (a background picture
// that cannot be read, an installation value out of range, a title that does not typeset): each
// goes to the standard error stream as one line, so that nothing is passed over silently.
#include <string_view>

namespace znannia {

/// Writes "znannia: <what>" as one line to the standard error stream.
void logProblem(std::string_view what);

} // namespace znannia
