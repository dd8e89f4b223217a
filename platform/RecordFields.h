#pragma once
// Fields of the fixed-size record files (general result file, monitoring file, class lists):
// 32-bit little-endian integers and text fields of capacity n, stored as n + 1 bytes — a length
// byte and the text, cut to n bytes, the rest zero.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace znannia {

/// Appends record fields to a byte string.
class RecordWriter {
  public:
    explicit RecordWriter(std::string& out) : m_out(out) {}
    void int32(std::int32_t value);
    void byte(std::uint8_t value);
    /// A text field of the given capacity: n + 1 bytes.
    void text(std::string_view value, std::size_t capacity);
    void zeros(std::size_t count);

  private:
    std::string& m_out;
};

/// Reads record fields; every read checks that the bytes are there and returns nullopt when not.
class RecordReader {
  public:
    explicit RecordReader(std::string_view data) : m_data(data) {}
    std::optional<std::int32_t> int32();
    std::optional<std::uint8_t> byte();
    /// A text field of the given capacity; a stored length above the capacity is cut to it.
    std::optional<std::string> text(std::size_t capacity);
    bool skip(std::size_t count);
    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_data.size() - m_pos; }
    void seek(std::size_t pos) { m_pos = pos < m_data.size() ? pos : m_data.size(); }

  private:
    std::string_view m_data;
    std::size_t m_pos = 0;
};

} // namespace znannia
