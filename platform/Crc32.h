#pragma once
// CRC-32 (the IEEE 802.3 polynomial, reflected, as zlib and PNG compute it) of a byte string:
// what tells a whole record from one cut short or damaged on the disk.
#include <cstdint>
#include <string_view>

namespace znannia {

/// The CRC-32 of `bytes`; `crc32("123456789")` is 0xCBF43926.
std::uint32_t crc32(std::string_view bytes);

} // namespace znannia
