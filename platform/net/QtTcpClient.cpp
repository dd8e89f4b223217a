#include "QtTcpClient.h"

#include <QHostAddress>
#include <QMetaObject>

namespace znannia {

namespace {

// The journal program has nothing to say back. What a peer sends anyway is read and dropped up to
// a small amount; after that it is left unread, the socket's own buffer holds at most a few
// kilobytes, and the system's flow control stops the peer: the link never grows the memory.
constexpr qint64 kReadBufferBytes = 4096;
constexpr qint64 kMaxDiscardedBytes = 64 * 1024;

} // namespace

QtTcpClient::QtTcpClient(QObject* parent) : QObject(parent) {
    m_socket.setReadBufferSize(kReadBufferBytes);
    connect(&m_socket, &QIODevice::readyRead, this, &QtTcpClient::discardIncoming);
    // Queued, so the error event never arrives inside open, send or close.
    connect(&m_socket, &QAbstractSocket::errorOccurred, this, &QtTcpClient::onSocketError,
            Qt::QueuedConnection);
}

void QtTcpClient::discardIncoming() {
    while (m_discarded < kMaxDiscardedBytes) {
        const qint64 skipped = m_socket.skip(kMaxDiscardedBytes - m_discarded);
        if (skipped <= 0) return;
        m_discarded += skipped;
    }
}

void QtTcpClient::open() {
    if (m_socket.state() != QAbstractSocket::UnconnectedState) return;
    m_discarded = 0;
    const auto octets = parseIpv4(m_host);
    if (!octets) {
        failLater("not an IPv4 address: " + m_host);
        return;
    }
    const quint32 address = (quint32{(*octets)[0]} << 24) | (quint32{(*octets)[1]} << 16) |
                            (quint32{(*octets)[2]} << 8) | quint32{(*octets)[3]};
    m_socket.connectToHost(QHostAddress(address), m_port);
}

void QtTcpClient::send(std::string_view bytes) {
    if (m_socket.state() != QAbstractSocket::ConnectedState) return;
    // The socket buffers everything and writes it out from the event loop.
    m_socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void QtTcpClient::close() {
    switch (m_socket.state()) {
    case QAbstractSocket::UnconnectedState:
    case QAbstractSocket::ClosingState: // closing already: the buffered text still goes out
        return;
    case QAbstractSocket::ConnectedState:
        m_socket.disconnectFromHost(); // waits until the buffered text is written
        return;
    default:
        m_socket.abort(); // still connecting: nothing was sent
    }
}

bool QtTcpClient::connected() const {
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

void QtTcpClient::onSocketError(QAbstractSocket::SocketError error) {
    // The journal program closing the connection after reading is no failure, unless our text
    // was still on its way.
    if (error == QAbstractSocket::RemoteHostClosedError && m_socket.bytesToWrite() == 0) return;
    reportError(m_socket.errorString().toStdString());
}

void QtTcpClient::failLater(const std::string& reason) {
    QMetaObject::invokeMethod(
        this, [this, reason] { reportError(reason); }, Qt::QueuedConnection);
}

} // namespace znannia
