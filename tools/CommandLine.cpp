/*
 * Splits a command's arguments into positional ones and option values, and reports trouble through
 * the error field instead of throwing. seed() converts its value only when asked and can set error
 * itself, so a caller has to check error after calling it.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>

namespace znannia::tool {

std::optional<std::uint64_t> CommandLine::seed() {
    const auto it = options.find("--seed");
    if (it == options.end()) return std::nullopt;
    std::uint64_t value = 0;
    const std::string& s = it->second;
    // The end pointer must reach the end of the string, which refuses "12x"; a minus sign or a
    // value beyond 64 bits is refused too.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        error = "--seed очікує ціле невід'ємне число, а не «" + s + "»";
        return std::nullopt;
    }
    return value;
}

CommandLine parseCommandLine(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                             std::size_t positionalCount) {
    CommandLine out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A bare "--" is too short to be an option and counts as positional.
        if (a.size() > 2 && a.rfind("--", 0) == 0) {
            if (std::find(valued.begin(), valued.end(), a) == valued.end()) {
                out.error = "невідомий параметр " + a;
                return out;
            }
            if (i + 1 == args.size()) {
                out.error = a + " потребує значення";
                return out;
            }
            // The next argument is taken as the value whatever it looks like; a repeated option
            // keeps its last value.
            out.options[a] = args[++i];
        } else {
            out.positional.push_back(a);
        }
    }
    if (out.positional.size() != positionalCount) out.error = "неправильна кількість аргументів";
    return out;
}

} // namespace znannia::tool
