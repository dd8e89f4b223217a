#pragma once
// Splitting one fuzz input into the parts a target needs: a few leading bytes that choose the
// test's shape, then length-prefixed pieces (two bytes, little endian, cut to what is left), and
// the rest as the file under test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace znannia::fuzz {

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_rest(reinterpret_cast<const char*>(data), size) {}

    /// The next byte, 0 when none is left.
    std::uint8_t byte() {
        if (m_rest.empty()) return 0;
        const auto b = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return b;
    }

    /// A piece of at most 65535 bytes, its length in the two bytes before it.
    std::string_view piece() {
        std::size_t length = byte();
        length |= static_cast<std::size_t>(byte()) << 8;
        if (length > m_rest.size()) length = m_rest.size();
        const std::string_view out = m_rest.substr(0, length);
        m_rest.remove_prefix(length);
        return out;
    }

    std::string_view rest() const { return m_rest; }

  private:
    std::string_view m_rest;
};

/// Stops the fuzzer with a crash report, naming the line of the invariant that does not hold.
inline void require(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (condition) return;
    std::fprintf(stderr, "%s:%d: invariant does not hold\n", file, line);
    std::abort();
}

/// The bytes the stretches cover, each checked to lie inside a file of `size` bytes.
template <class Stretches> std::size_t stretchBytes(const Stretches& stretches, std::size_t size) {
    std::size_t covered = 0;
    for (const auto& d : stretches) {
        require(d.length > 0 && d.offset + d.length <= size);
        covered += d.length;
    }
    return covered;
}

} // namespace znannia::fuzz
