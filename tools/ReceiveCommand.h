#pragma once
// znannia-tool receive --port P [--listen ADDR] [--once] [--out FILE]: listens for the result
// messages the program sends to the journal program, on loopback unless --listen names another
// IPv4 address of this machine, and writes each message as one JSON line
// {"from": ADDR, "lines": [...], "complete": bool} with its lines decoded from cp1251 to UTF-8
// (to FILE, appended durably, or to the standard output). One message is one connection: the
// text up to the sender's close, at most 64 KiB, waiting at most 10 s for more.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace znannia::tool {

struct ReceiveOptions {
    std::uint16_t port = 0; // 0: any free port (announced on stderr)
    std::string listen = "127.0.0.1";
    bool once = false;
    std::filesystem::path out; // empty: standard output
};

/// The JSON line of one message (without the line end).
std::string messageJsonLine(const std::string& from, std::string_view bytes, bool complete);

/// Listens and writes messages until an error, or after the first with `once`. `onListening` is
/// told the port once the socket listens. Returns 0, or 1 with the reason in `error` (UTF-8).
int runReceiver(const ReceiveOptions& options, const std::function<void(std::uint16_t)>& onListening,
                std::string& error);

int receiveCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
