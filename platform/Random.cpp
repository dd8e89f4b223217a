/*
 * Sets the generator's state from two clock counts XORed together or from a value the caller
 * gives; once pinned, clock seeding leaves it alone.
 */
#include "Random.h"

#include <chrono>

namespace znannia {

Random::Random() {
    seedFromClock();
}

void Random::seedFromClock() {
    if (m_pinned) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
                     std::chrono::system_clock::now().time_since_epoch().count();
    m_state = static_cast<std::uint64_t>(now);
}

void Random::seed(std::uint64_t value) {
    m_state = value;
}

void Random::pin(std::uint64_t value) {
    m_pinned = true;
    m_state = value;
}

} // namespace znannia
