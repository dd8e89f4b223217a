/*
 * Sends each problem straight to std::cerr, with the text unchanged.
 */
#include "ProblemLog.h"

#include <iostream>

namespace znannia {

void logProblem(std::string_view what) {
    std::cerr << "znannia: " << what << '\n';
}

} // namespace znannia
