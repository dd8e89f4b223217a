/*
 * Packs integers, bytes and fixed-width text into a byte string and unpacks them again. Writer
 * calls append in order, and the reader moves one shared position, so both sides must go through
 * the same fields in the same order.
 */
#include "RecordFields.h"

#include <algorithm>

namespace znannia {

void RecordWriter::int32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        m_out += static_cast<char>((u >> shift) & 0xFF);
}

void RecordWriter::byte(std::uint8_t value) {
    m_out += static_cast<char>(value);
}

void RecordWriter::text(std::string_view value, std::size_t capacity) {
    // The length has to fit in one byte. "abc" at capacity 5 becomes 3, the three letters and two
    // zeros: six bytes.
    const std::size_t length = std::min({value.size(), capacity, std::size_t{255}});
    m_out += static_cast<char>(length);
    m_out.append(value.substr(0, length));
    m_out.append(capacity - length, '\0');
}

void RecordWriter::zeros(std::size_t count) {
    m_out.append(count, '\0');
}

std::optional<std::int32_t> RecordReader::int32() {
    // A failed read leaves the position where it was.
    if (remaining() < 4) return std::nullopt;
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_data[m_pos + i])) << (8 * i);
    m_pos += 4;
    return static_cast<std::int32_t>(u);
}

std::optional<std::uint8_t> RecordReader::byte() {
    if (remaining() < 1) return std::nullopt;
    return static_cast<std::uint8_t>(m_data[m_pos++]);
}

std::optional<std::string> RecordReader::text(std::size_t capacity) {
    if (remaining() < capacity + 1) return std::nullopt;
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(m_data[m_pos]), capacity);
    std::string value(m_data.substr(m_pos + 1, length));
    // Steps over the padding too, whatever length was stored.
    m_pos += capacity + 1;
    return value;
}

bool RecordReader::skip(std::size_t count) {
    if (remaining() < count) return false;
    m_pos += count;
    return true;
}

} // namespace znannia
