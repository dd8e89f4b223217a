#pragma once
// The program's one pseudo-random generator. The state owner holds the only instance and hands it
// to every operation that shuffles or draws. It is seeded from the clock at start-up (and again
// where an operation asks for it); a pinned generator ignores those clock seedings, so a test or
// the `--seed` option of the tool reproduces the same draws every time.
#include <cstdint>

namespace znannia {

class Random {
  public:
    Random();

    /// Seeds from the clock, unless the generator is pinned.
    void seedFromClock();
    /// Seeds with a fixed value (the next clock seeding replaces it).
    void seed(std::uint64_t value);
    /// Seeds with a fixed value and ignores every later clock seeding.
    void pin(std::uint64_t value);
    bool pinned() const { return m_pinned; }

    /// The generator's whole state, and the same state taken back (a resumed run goes on with the
    /// draws it would have made; pinning is not changed).
    std::uint64_t state() const { return m_state; }
    void restoreState(std::uint64_t state) { m_state = state; }

    /// A number drawn uniformly from lo..hi inclusive (lo when hi < lo).
    int uniform(int lo, int hi);

  private:
    std::uint64_t next();

    std::uint64_t m_state = 0;
    bool m_pinned = false;
};

} // namespace znannia
