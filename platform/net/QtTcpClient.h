#pragma once
// TcpClient on a QTcpSocket. It must live on a thread with a running Qt event loop: connecting,
// writing and the error event all happen there. The link only sends: whatever the peer sends back
// is dropped, and past a small amount left unread, so a peer that floods the link cannot make the
// program buffer it.
#include "platform/TcpClient.h"

#include <QObject>
#include <QTcpSocket>

namespace znannia {

class QtTcpClient final : public QObject, public TcpClient {
    Q_OBJECT
  public:
    explicit QtTcpClient(QObject* parent = nullptr);

    void setHost(const std::string& host) override { m_host = host; }
    void setPort(std::uint16_t port) override { m_port = port; }
    void open() override;
    void send(std::string_view bytes) override;
    void close() override;
    bool connected() const override;

  private:
    void onSocketError(QAbstractSocket::SocketError error);
    void discardIncoming();
    void failLater(const std::string& reason);

    QTcpSocket m_socket;
    std::string m_host;
    std::uint16_t m_port = 0;
    qint64 m_discarded = 0; // bytes the peer sent on this connection and the client dropped
};

} // namespace znannia
