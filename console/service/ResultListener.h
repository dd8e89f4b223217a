#pragma once
// The console's TCP side: listens where the pupils' machines send their results, takes a
// connection only from an allowed address, reads the messages off it (one or several, each up to
// 64 KiB) and hands every complete one on. Whatever else arrives — a message that does not fit,
// too much, too slow, too many connections at once, a refused address — is refused with its
// reason and the connection is dropped; the listener goes on.
#include "console/AddressFilter.h"
#include "console/ResultMessage.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <chrono>
#include <functional>
#include <map>
#include <vector>

class QTcpSocket;

namespace znannia::console {

class ResultListener : public QObject {
    Q_OBJECT

  public:
    struct Options {
        /// How long a connection may stay silent before it is dropped.
        int silenceLimitMs = 30'000;
        /// Connections at a time, in all and from one machine.
        int maxConnections = 64;
        int maxPerSender = 8;
        /// The networks this machine is on (for "local"); the interfaces' own when empty.
        std::function<std::vector<Ipv4Network>()> localNetworks;
    };

    explicit ResultListener(QObject* parent = nullptr);
    ResultListener(Options options, QObject* parent);
    ~ResultListener() override;

    /// Starts listening; false with the reason (UTF-8, with what to do about a port that needs
    /// privileges) when the port cannot be had.
    bool listen(const QHostAddress& address, quint16 port, const AllowList& allow, QString* error);
    void close();
    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    void setAllowList(const AllowList& allow) { m_allow = allow; }

    /// The networks of this machine's IPv4 interfaces.
    static std::vector<Ipv4Network> interfaceNetworks();

  Q_SIGNALS:
    void received(const znannia::console::ResultMessage& message, const QString& sender);
    void refused(const QString& sender, const QString& reason, qint64 bytes);

  private:
    struct Connection {
        std::string bytes;
        qint64 total = 0;
        QString sender;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void onDisconnected(QTcpSocket* socket);
    void drop(QTcpSocket* socket, const QString& reason);
    bool senderAllowed(std::uint32_t address);

    Options m_options;
    QTcpServer m_server;
    AllowList m_allow;
    std::vector<Ipv4Network> m_localNetworks;
    std::map<QTcpSocket*, Connection> m_connections;
    std::map<QString, std::chrono::steady_clock::time_point> m_lastRefusedAddress;
};

} // namespace znannia::console
