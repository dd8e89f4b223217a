/*
 * Accepts TCP connections one at a time, reads each to its end and writes it as one JSON line to a
 * file or the standard output. receiveCommand checks the arguments and calls runReceiver, whose
 * loop passes each connection through readMessage, messageJsonLine and writeLine before it accepts
 * the next. Broken-off messages are written too, marked as not complete. Errors travel back as
 * text in `error` and are printed once, by receiveCommand.
 */
#include "ReceiveCommand.h"

#include "CommandLine.h"
#include "Json.h"
#include "ResultToolSupport.h"

#include "platform/Cp1251.h"
#include "platform/DurableAppend.h"
#include "platform/TcpClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace znannia::tool {
namespace {

constexpr const char* kUsage = "receive --port P [--listen ADDR] [--once] [--out FILE]";
constexpr std::size_t kMaxMessage = 64 * 1024;
constexpr int kReadTimeoutSeconds = 10;
constexpr int kBacklog = 8;

/// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    // Takes ownership of fd. A negative one is accepted and not closed, so the result of socket()
    // can be wrapped before it is checked.
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would close the same descriptor twice, perhaps after its number was given to another
    // connection.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

  private:
    int m_fd;
};

// Reads errno, so call it straight after the failed call, before another one can change it.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

/// Reads one message: everything up to the sender's close. False in `complete` when the sender
/// went silent or sent too much.
std::string readMessage(int fd, bool& complete) {
    // The limit holds for each recv and not for the whole message: every chunk that arrives starts
    // a new wait of 10 seconds.
    timeval timeout{kReadTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string bytes;
    char buffer[4096];
    complete = true;
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0) return bytes;
        // A signal only interrupts the wait, so the read is repeated. Other errors, the timeout
        // among them, end the message but keep the bytes received so far.
        if (n < 0) {
            if (errno == EINTR) continue;
            complete = false;
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        // Exactly 65536 bytes still pass as complete; from 65537 on the text is cut back to 65536
        // and marked incomplete.
        if (bytes.size() > kMaxMessage) {
            bytes.resize(kMaxMessage);
            complete = false;
            return bytes;
        }
    }
}

bool writeLine(const ReceiveOptions& options, const std::string& line, std::string& error) {
    if (options.out.empty()) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        // Flushed per message, so a program reading through a pipe gets each line at once.
        std::fflush(stdout);
        return true;
    }
    const FileOutcome appended = appendFileDurably(options.out, line);
    if (!appended) error = appended.error;
    return appended.ok;
}

} // namespace

std::string messageJsonLine(const std::string& from, std::string_view bytes, bool complete) {
    std::string lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        // "A\r\nB" gives "A" and "B": the first line ends at the line feed and loses its carriage
        // return, the last runs to the end unchanged. A line feed at the very end adds no empty
        // line, while one between two others does.
        if (!last && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The comma test works for an empty first line too, since its quotes already make `lines`
        // non-empty.
        lines += (lines.empty() ? "" : ",") + jsonQuote(cp1251ToUtf8(line));
        start = end + 1;
    }
    return "{\"from\":" + jsonQuote(from) + ",\"lines\":[" + lines +
           "],\"complete\":" + (complete ? "true" : "false") + "}";
}

int runReceiver(const ReceiveOptions& options, const std::function<void(std::uint16_t)>& onListening,
                std::string& error) {
    const auto octets = parseIpv4(options.listen);
    if (!octets) {
        error = "--listen очікує адресу IPv4, а не «" + options.listen + "»";
        return 1;
    }
    Descriptor server(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (server.get() < 0) {
        error = systemError("socket");
        return 1;
    }
    // Lets a restarted receiver bind its port while connections of the previous run are still in
    // TIME_WAIT.
    const int yes = 1;
    ::setsockopt(server.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(options.port);
    std::memcpy(&address.sin_addr, octets->data(), octets->size());
    if (::bind(server.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(server.get(), kBacklog) != 0) {
        error = systemError(options.listen + ":" + std::to_string(options.port));
        return 1;
    }
    // With port 0 the system picks the port at bind, so the address is read back to announce the
    // real one.
    socklen_t length = sizeof address;
    ::getsockname(server.get(), reinterpret_cast<sockaddr*>(&address), &length);
    if (onListening) onListening(ntohs(address.sin_port));

    for (;;) {
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        const int fd = ::accept4(server.get(), reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
        if (fd < 0) {
            // A client that gave up before it was accepted does not harm the listening socket, so
            // waiting goes on.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            error = systemError("accept");
            return 1;
        }
        Descriptor connection(fd);
        char from[INET_ADDRSTRLEN] = "";
        ::inet_ntop(AF_INET, &peer.sin_addr, from, sizeof from);
        bool complete = true;
        const std::string bytes = readMessage(connection.get(), complete);
        // A message that cannot be written ends the receiver, even without `once`. An incomplete
        // one counts as the first message for `once`.
        if (!writeLine(options, messageJsonLine(from, bytes, complete) + "\n", error)) return 1;
        if (options.once) return 0;
    }
}

int receiveCommand(const std::vector<std::string>& args) {
    std::vector<std::string> rest = args;
    ReceiveOptions options;
    options.once = takeFlag(rest, "--once");
    CommandLine cl = parseCommandLine(rest, {"--port", "--listen", "--out"}, 0);
    if (cl.error.empty() && !cl.options.count("--port")) cl.error = "--port потрібен";
    if (!cl.error.empty()) return refuse("receive", cl.error, kUsage);
    const std::string& port = cl.options["--port"];
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole text must be a number: "80a" stops early at the letter, "70000" parses but is too
    // large, and a value beyond unsigned sets ec.
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value > 65535)
        return refuse("receive", "--port очікує число від 0 до 65535, а не «" + port + "»", kUsage);
    options.port = static_cast<std::uint16_t>(value);
    if (cl.options.count("--listen")) options.listen = cl.options["--listen"];
    if (cl.options.count("--out")) options.out = std::filesystem::u8path(cl.options["--out"]);
    std::string error;
    const int status = runReceiver(
        options,
        [&](std::uint16_t bound) {
            // Goes to stderr, so the standard output carries nothing but the JSON lines.
            std::fprintf(stderr, "listening on %s:%u\n", options.listen.c_str(),
                         static_cast<unsigned>(bound));
        },
        error);
    if (status != 0) std::fprintf(stderr, "znannia-tool receive: %s\n", error.c_str());
    return status;
}

} // namespace znannia::tool
