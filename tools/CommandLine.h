#pragma once
// The arguments of one tool command: positional arguments and "--name VALUE" options.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace znannia::tool {

struct CommandLine {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options; // "--seed" → "7"
    std::string error;                          // set when the arguments cannot be used

    /// The value of --seed as a generator seed; nullopt when not given. Sets `error` when the
    /// value is not a whole number.
    std::optional<std::uint64_t> seed();
};

/// Splits the arguments; `valued` lists the options that take a value. An unknown option, a
/// missing value or a positional count other than `positionalCount` sets `error`.
CommandLine parseCommandLine(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                             std::size_t positionalCount);

} // namespace znannia::tool
