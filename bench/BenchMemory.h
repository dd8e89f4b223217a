#pragma once
// The resident memory of the benchmark process, for benchmarks that report peak memory.
#include <fstream>
#include <string>

namespace znannia::bench {

/// Resident memory of this process in kB: now ("VmRSS") or at its peak since the last reset ("VmHWM").
inline long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size() + 1));
    return 0;
}

/// Starts the peak ("VmHWM") afresh from the memory held now.
inline void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace znannia::bench
