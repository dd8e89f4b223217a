#pragma once
// The asynchronous TCP client the result link talks through: open starts connecting and returns
// at once; send transmits the whole text once the connection is up and silently does nothing
// before; close ends the connection (closing a closed client does nothing); a failed connect or
// transfer raises the error event, always later from the event loop, never inside a call. The
// host is a dotted IPv4 address: the client never looks names up, and any other text is a
// failed connect.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace znannia {

class TcpClient {
  public:
    using ErrorHandler = std::function<void(const std::string& reason)>;

    virtual ~TcpClient() = default;

    /// Both take effect at the next open.
    virtual void setHost(const std::string& host) = 0;
    virtual void setPort(std::uint16_t port) = 0;
    /// Starts connecting unless a connection is up or under way.
    virtual void open() = 0;
    virtual void send(std::string_view bytes) = 0;
    virtual void close() = 0;
    virtual bool connected() const = 0;

    /// Called with a reason (UTF-8) for every failed connect or transfer.
    void setErrorHandler(ErrorHandler handler) { m_onError = std::move(handler); }

  protected:
    void reportError(const std::string& reason) const {
        if (m_onError) m_onError(reason);
    }

  private:
    ErrorHandler m_onError;
};

/// The four bytes of a dotted IPv4 address ("192.168.1.1": four decimal fields of one to three
/// digits, each at most 255); nullopt for anything else.
std::optional<std::array<std::uint8_t, 4>> parseIpv4(std::string_view text);

} // namespace znannia
