#pragma once
// Which machines the console takes results from: a list of IPv4 networks the teacher allows,
// written as "local" (the networks this machine is on, and loopback), single addresses
// ("192.168.1.23") and networks ("192.168.1.0/24"), separated by commas or blanks. A message from
// any other address is refused before a byte of it is read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace znannia::console {

/// An IPv4 network: the address's top `prefix` bits.
struct Ipv4Network {
    std::uint32_t address = 0;
    int prefix = 32;
    bool contains(std::uint32_t other) const;
    bool operator==(const Ipv4Network&) const = default;
};

/// The allowed addresses as the teacher wrote them.
struct AllowList {
    bool local = false; // the machine's own networks
    std::vector<Ipv4Network> networks;
};

/// Parses the setting; nullopt with the reason (UTF-8) in `error` when an item is not understood.
std::optional<AllowList> parseAllowList(std::string_view text, std::string* error = nullptr);

/// The setting's text for a list (the form parseAllowList reads back).
std::string allowListText(const AllowList& list);

/// Whether `address` may send: in one of the networks, or, with `local`, in one of the machine's
/// own networks or on loopback.
bool allows(const AllowList& list, const std::vector<Ipv4Network>& localNetworks, std::uint32_t address);

/// "192.168.1.23" for an address.
std::string ipv4Text(std::uint32_t address);

} // namespace znannia::console
