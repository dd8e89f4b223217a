/*
 * Turns the setting's text into an allow list and back, and decides whether an address belongs to
 * it. Addresses are 32-bit numbers with the first octet in the top byte, and parsing, masks and
 * text output all rely on that order.
 */
#include "console/AddressFilter.h"

#include "platform/TcpClient.h"

#include <charconv>

namespace znannia::console {
namespace {

constexpr std::uint32_t kLoopbackNetwork = 0x7F000000; // 127.0.0.0/8
constexpr int kLoopbackPrefix = 8;

std::uint32_t maskOf(int prefix) {
    // For prefix 24, 1 << 8 is 256, less one is 0xFF, inverted is 0xFFFFFF00. Prefix 0 is handled
    // apart because shifting a 32-bit value by 32 is undefined.
    return prefix <= 0 ? 0 : prefix >= 32 ? 0xFFFFFFFFu : ~((1u << (32 - prefix)) - 1);
}

std::optional<Ipv4Network> parseNetwork(std::string_view item) {
    const std::size_t slash = item.find('/');
    // Without a slash the count is npos, so the whole item is taken as the address and the prefix
    // stays 32.
    const auto octets = parseIpv4(item.substr(0, slash));
    if (!octets) return std::nullopt;
    int prefix = 32;
    if (slash != std::string_view::npos) {
        const std::string_view digits = item.substr(slash + 1);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), prefix);
        // from_chars stops at the first non-digit, so the end check is what rejects "24x"; it also
        // accepts a minus sign, hence the test for negatives.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || prefix < 0 ||
            prefix > 32)
            return std::nullopt;
    }
    const std::uint32_t address = (std::uint32_t{(*octets)[0]} << 24) | (std::uint32_t{(*octets)[1]} << 16) |
                                  (std::uint32_t{(*octets)[2]} << 8) | std::uint32_t{(*octets)[3]};
    return Ipv4Network{address & maskOf(prefix), prefix};
}

} // namespace

bool Ipv4Network::contains(std::uint32_t other) const {
    return (other & maskOf(prefix)) == (address & maskOf(prefix));
}

// Runs of separators count as one, and blank text gives an empty list, which allows nobody. One
// bad item rejects the whole text; on success `error` is left untouched.
std::optional<AllowList> parseAllowList(std::string_view text, std::string* error) {
    AllowList list;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(", \t;", pos);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find_first_of(", \t;", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view item = text.substr(start, end - start);
        pos = end;
        if (item == "local") {
            list.local = true;
        } else if (const auto network = parseNetwork(item)) {
            list.networks.push_back(*network);
        } else {
            if (error) *error = "«" + std::string(item) + "» — не адреса IPv4 і не мережа (192.168.1.0/24)";
            return std::nullopt;
        }
    }
    return list;
}

std::string allowListText(const AllowList& list) {
    std::string text = list.local ? "local" : "";
    // A prefix of 32 is left out because parsing assumes it for a bare address.
    for (const Ipv4Network& n : list.networks)
        text += (text.empty() ? "" : ", ") + ipv4Text(n.address) +
                (n.prefix == 32 ? "" : "/" + std::to_string(n.prefix));
    return text;
}

bool allows(const AllowList& list, const std::vector<Ipv4Network>& localNetworks, std::uint32_t address) {
    for (const Ipv4Network& n : list.networks)
        if (n.contains(address)) return true;
    if (!list.local) return false;
    if (Ipv4Network{kLoopbackNetwork, kLoopbackPrefix}.contains(address)) return true;
    for (const Ipv4Network& n : localNetworks)
        if (n.contains(address)) return true;
    return false;
}

std::string ipv4Text(std::uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xFF) + "." +
           std::to_string((a >> 8) & 0xFF) + "." + std::to_string(a & 0xFF);
}

} // namespace znannia::console
