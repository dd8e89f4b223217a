/*
 * Turns a stream of TCP bytes into the signals received and refused. onNewConnection checks each
 * pending socket against the allowed addresses and the two connection limits, and gives an
 * accepted one an entry in m_connections and a silence timer. onReadyRead gathers bytes in that
 * entry and cuts complete messages off its front, until a timeout, a bad message, a disconnect or
 * close() ends it. An entry leaves the map before its socket is aborted, so a late signal finds
 * nothing and returns.
 */
#include "console/service/ResultListener.h"

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>

namespace znannia::console {
namespace {

constexpr int kListenBacklog = 128;
constexpr quint16 kFirstUnprivilegedPort = 1024;
// A machine that keeps knocking from a refused address is noted once a minute, not every time.
constexpr auto kRefusedAddressQuiet = std::chrono::minutes(1);
// Past this many remembered addresses, those whose quiet minute is over are swept out; fresher
// ones stay, as they still hold back repeats.
constexpr std::size_t kRefusedAddressesKept = 1024;

// True for an empty buffer too. onDisconnected relies on this so that a stray line end after the
// last message is not reported as a broken one.
bool blank(const std::string& bytes) {
    return bytes.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

ResultListener::ResultListener(QObject* parent) : ResultListener(Options(), parent) {}

ResultListener::ResultListener(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    // Takes effect only if set before listen().
    m_server.setListenBacklogSize(kListenBacklog);
    connect(&m_server, &QTcpServer::newConnection, this, &ResultListener::onNewConnection);
}

// Must run while the members still exist: m_connections is destroyed before m_server, which owns
// the sockets, and a socket disconnecting then would reach handlers that search a destroyed map.
ResultListener::~ResultListener() {
    close();
}

std::vector<Ipv4Network> ResultListener::interfaceNetworks() {
    std::vector<Ipv4Network> networks;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!i.flags().testFlag(QNetworkInterface::IsUp)) continue;
        for (const QNetworkAddressEntry& entry : i.addressEntries()) {
            // A negative prefix length means Qt knows no netmask for the entry, so no network can
            // be made of it.
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.prefixLength() < 0) continue;
            networks.push_back({entry.ip().toIPv4Address(), entry.prefixLength()});
        }
    }
    return networks;
}

// Listening anew drops every current connection, because close() runs first; QTcpServer would
// refuse a second listen() otherwise. The allow list and the networks are in place before the port
// opens, so the first peer is already judged by them.
bool ResultListener::listen(const QHostAddress& address, quint16 port, const AllowList& allow,
                            QString* error) {
    close();
    m_allow = allow;
    m_localNetworks = m_options.localNetworks ? m_options.localNetworks() : interfaceNetworks();
    if (m_server.listen(address, port)) return true;
    if (error) {
        const QString where = QStringLiteral("%1:%2").arg(address.toString()).arg(port);
        switch (m_server.serverError()) {
        case QAbstractSocket::SocketAccessError:
            *error =
                port < kFirstUnprivilegedPort
                    ? QStringLiteral("Порт %1 привілейований (менший за 1024), і консоль не має права його "
                                     "відкрити. Дайте їй це право (sudo setcap cap_net_bind_service=+ep %2) "
                                     "або перенаправте порт %1 на вільний порт вище 1024 і слухайте його "
                                     "(docs/console.md, «Порт 62»).")
                          .arg(port)
                          .arg(QCoreApplication::applicationFilePath())
                    : QStringLiteral("Немає доступу до %1: %2").arg(where, m_server.errorString());
            break;
        case QAbstractSocket::AddressInUseError:
            *error =
                QStringLiteral("Порт %1 уже зайнятий іншою програмою (можливо, ще одна консоль).").arg(port);
            break;
        default:
            *error = QStringLiteral("Не вдалося слухати %1: %2").arg(where, m_server.errorString());
        }
    }
    return false;
}

void ResultListener::close() {
    m_server.close();
    // Moved out first: abort() emits disconnected at once, and onDisconnected would otherwise
    // erase from the very map this loop walks.
    auto connections = std::move(m_connections);
    m_connections.clear();
    for (auto& [socket, connection] : connections) {
        socket->abort();
        socket->deleteLater();
    }
}

// Tries the cached networks first and reads the interfaces again only after a miss, so an accepted
// sender costs no scan.
bool ResultListener::senderAllowed(std::uint32_t address) {
    if (allows(m_allow, m_localNetworks, address)) return true;
    if (!m_allow.local) return false;
    // The machine may have joined another network since (a new lease): look again.
    m_localNetworks = m_options.localNetworks ? m_options.localNetworks() : interfaceNetworks();
    return allows(m_allow, m_localNetworks, address);
}

// Empties the whole queue of pending sockets. An accepted one leaves through continue; the others
// reach the abort at the end, where an empty refusal means an address still in its quiet minute,
// closed without a signal.
void ResultListener::onNewConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        bool isIpv4 = false;
        const std::uint32_t peer = socket->peerAddress().toIPv4Address(&isIpv4);
        const QString sender =
            isIpv4 ? QString::fromStdString(ipv4Text(peer)) : socket->peerAddress().toString();
        QString refusal;
        if (!isIpv4 || !senderAllowed(peer)) {
            const auto now = std::chrono::steady_clock::now();
            if (m_lastRefusedAddress.size() > kRefusedAddressesKept)
                std::erase_if(m_lastRefusedAddress,
                              [&](const auto& entry) { return now - entry.second >= kRefusedAddressQuiet; });
            // A new entry holds the zero time point, which marks an address not noted before. The
            // time moves only when a refusal is reported: knocks at 0, 30 and 61 seconds give
            // reports at 0 and 61.
            auto& last = m_lastRefusedAddress[sender];
            if (last == std::chrono::steady_clock::time_point() || now - last >= kRefusedAddressQuiet) {
                last = now;
                refusal = QStringLiteral("адресу не дозволено в налаштуваннях консолі");
            }
        } else if (static_cast<int>(m_connections.size()) >= m_options.maxConnections) {
            refusal = QStringLiteral("забагато з'єднань одночасно");
        } else {
            // With maxPerSender at 8, the ninth simultaneous connection from one address is
            // refused.
            int fromSender = 0;
            for (const auto& [other, connection] : m_connections)
                fromSender += connection.sender == sender ? 1 : 0;
            if (fromSender >= m_options.maxPerSender)
                refusal = QStringLiteral("забагато з'єднань з одного комп'ютера");
            else {
                m_connections[socket].sender = sender;
                socket->setReadBufferSize(static_cast<qint64>(kMaxMessageBytes));
                // A child of the socket, so it is deleted with it; onReadyRead finds it again by
                // its object name.
                auto* silence = new QTimer(socket);
                silence->setSingleShot(true);
                silence->setObjectName(QStringLiteral("silence"));
                connect(silence, &QTimer::timeout, this, [this, socket] {
                    const auto found = m_connections.find(socket);
                    if (found == m_connections.end()) return;
                    // The buffer is also empty once complete messages have been cut off, so a
                    // sender that merely keeps the line open afterwards is closed without a
                    // refusal too.
                    if (found->second.bytes.empty()) {
                        // An open connection that never sent anything is nobody's result.
                        m_connections.erase(found);
                        socket->abort();
                        socket->deleteLater();
                        return;
                    }
                    drop(socket, QStringLiteral("повідомлення не надійшло повністю за %1 с")
                                     .arg(m_options.silenceLimitMs / 1000));
                });
                silence->start(m_options.silenceLimitMs);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
                // Bytes that came before readyRead was connected have signalled to nobody, so they
                // are read here.
                if (socket->bytesAvailable() > 0) onReadyRead(socket);
                continue;
            }
        }
        const bool quiet = refusal.isEmpty();
        socket->abort();
        socket->deleteLater();
        if (!quiet) Q_EMIT refused(sender, refusal, 0);
    }
}

void ResultListener::onReadyRead(QTcpSocket* socket) {
    const auto found = m_connections.find(socket);
    if (found == m_connections.end()) return;
    Connection& c = found->second;
    const QByteArray data = socket->readAll();
    // The total covers the whole life of the connection and is what refused reports, while the
    // buffer shrinks with each message taken.
    c.total += data.size();
    c.bytes.append(data.constData(), static_cast<std::size_t>(data.size()));
    // Restarts with the same interval, so the limit runs from the latest bytes, not from the
    // opening.
    if (auto* silence = socket->findChild<QTimer*>(QStringLiteral("silence"))) silence->start();
    // One read can bring several messages, or the end of one and the start of the next.
    for (;;) {
        MessageRead read = readResultMessage(c.bytes);
        if (read.status == MessageRead::Status::NeedMore) return;
        if (read.status == MessageRead::Status::Refused) {
            drop(socket, QString::fromStdString(read.error));
            return;
        }
        c.bytes.erase(0, read.consumed);
        // A copy, because a slot may call close() during the signal and so destroy c; the lookup
        // after the signal is there for the same reason.
        const QString sender = c.sender;
        Q_EMIT received(read.message, sender);
        if (m_connections.find(socket) == m_connections.end()) return; // closed meanwhile
    }
}

void ResultListener::onDisconnected(QTcpSocket* socket) {
    const auto found = m_connections.find(socket);
    if (found == m_connections.end()) return;
    onReadyRead(socket); // whatever came with the close
    // Looked up again, since onReadyRead may have dropped the connection and left the first
    // iterator dangling.
    const auto left = m_connections.find(socket);
    if (left == m_connections.end()) return;
    const Connection c = std::move(left->second);
    m_connections.erase(left);
    socket->deleteLater();
    if (!blank(c.bytes))
        Q_EMIT refused(c.sender,
                       QStringLiteral("повідомлення обірвано: надійшло %1 байтів").arg(c.bytes.size()),
                       c.total);
}

// Erasing before abort() keeps the disconnected signal from reporting the same connection twice.
// The refusal goes out last, so a slot that calls close() finds nothing left of this one.
void ResultListener::drop(QTcpSocket* socket, const QString& reason) {
    const auto found = m_connections.find(socket);
    if (found == m_connections.end()) return;
    const Connection c = std::move(found->second);
    m_connections.erase(found);
    socket->abort();
    socket->deleteLater();
    Q_EMIT refused(c.sender, reason, c.total);
}

} // namespace znannia::console
