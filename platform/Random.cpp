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

std::uint64_t Random::next() {
    // splitmix64: small, fast and the same on every platform and compiler.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::uniform(int lo, int hi) {
    if (hi <= lo) return lo;
    const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % range));
}

} // namespace znannia
