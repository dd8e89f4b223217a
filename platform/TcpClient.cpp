/*
 * Parses a dotted IPv4 address in one pass from left to right, giving up at the first character
 * that does not fit.
 */
#include "TcpClient.h"

namespace znannia {

std::optional<std::array<std::uint8_t, 4>> parseIpv4(std::string_view text) {
    constexpr int kMaxOctet = 255;
    constexpr std::size_t kMaxDigits = 3;
    std::array<std::uint8_t, 4> octets{};
    std::size_t pos = 0;
    for (std::size_t field = 0; field < octets.size(); ++field) {
        if (field > 0) {
            if (pos >= text.size() || text[pos] != '.') return std::nullopt;
            ++pos;
        }
        int value = 0;
        std::size_t digits = 0;
        // The digit cap keeps the value within 999. In "1234.1.1.1" the 4 is left over and fails
        // the dot test.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < kMaxDigits) {
            value = value * 10 + (text[pos++] - '0');
            ++digits;
        }
        if (digits == 0 || value > kMaxOctet) return std::nullopt;
        octets[field] = static_cast<std::uint8_t>(value);
    }
    // Rejects trailing text, such as a fifth field.
    if (pos != text.size()) return std::nullopt;
    return octets;
}

} // namespace znannia
