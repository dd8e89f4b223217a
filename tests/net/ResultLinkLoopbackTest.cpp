// The result link over a real socket: the Qt client sends to the receive command listening on
// 127.0.0.1, as a classroom's journal program would receive it.
#include "results/ResultTestSupport.h"

#include "platform/Cp1251.h"
#include "platform/DataFile.h"
#include "platform/net/QtTcpClient.h"
#include "results/ResultServerLink.h"
#include "support/EventPump.h"
#include "tools/ReceiveCommand.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace znannia;
using znannia::testsupport::pumpUntil;
using znannia::testsupport::storedState;
using znannia::testsupport::twoTaskRun;
namespace fs = std::filesystem;

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "test_net";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

/// The receive command on a free loopback port, taking one message into a file.
class Receiver {
  public:
    Receiver()
        : m_out(fs::temp_directory_path() /
                ("znannia-net-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count) + ".jsonl")) {
        fs::remove(m_out);
        tool::ReceiveOptions options;
        options.once = true;
        options.out = m_out;
        std::promise<std::uint16_t> bound;
        auto port = bound.get_future();
        m_thread = std::thread([this, options, &bound] {
            std::string error;
            bool told = false;
            m_status = tool::runReceiver(
                options,
                [&](std::uint16_t p) {
                    told = true;
                    bound.set_value(p);
                },
                error);
            if (!told) bound.set_value(0); // it could not listen: the test fails on port 0
            m_finished = true;
        });
        m_port = port.get();
        EXPECT_NE(m_port, 0);
    }
    ~Receiver() {
        if (m_thread.joinable()) m_thread.join();
        fs::remove(m_out);
    }
    std::uint16_t port() const { return m_port; }
    bool finished() const { return m_finished; }
    int status() const { return m_status; }

    /// The one message as the JSON line describes it.
    QJsonObject message() const {
        const std::string line = readFileBytes(m_out).value_or("");
        return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
    }
    static QStringList lines(const QJsonObject& message) {
        QStringList out;
        for (const QJsonValue& v : message["lines"].toArray())
            out << v.toString();
        return out;
    }

  private:
    static inline std::atomic<int> s_count{0};
    fs::path m_out;
    std::thread m_thread;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_finished{false};
    std::atomic<int> m_status{-1};
};

DecorSettings sendingTo(const char* a, const char* b, const char* c, const char* d) {
    DecorSettings decor;
    decor.sendToServer = true;
    decor.serverAddress = {a, b, c, d};
    return decor;
}

} // namespace

TEST(ResultLinkLoopback, AResendFromAReplayArrivesWithLineSevenZero) {
    application();
    Receiver receiver;
    QtTcpClient client;
    ResultServerLink link(client, receiver.port());
    std::vector<std::string> errors;
    link.setErrorHandler([&](const std::string& why) { errors.push_back(why); });
    auto s = twoTaskRun(WorkMode::ControlWork);
    const ResultState result = storedState();
    const DecorSettings decor = sendingTo("127", "0", "0", "1");

    ASSERT_TRUE(link.beginResend(*s, result, decor));
    ASSERT_TRUE(pumpUntil([&] { return client.connected(); })); // the 20 ticks of the END key
    link.finishResend(*s, result, decor);
    ASSERT_TRUE(pumpUntil([&] { return receiver.finished(); }));
    EXPECT_EQ(receiver.status(), 0);
    EXPECT_TRUE(errors.empty()) << errors[0];

    const QJsonObject message = receiver.message();
    EXPECT_EQ(message["from"].toString(), "127.0.0.1");
    EXPECT_TRUE(message["complete"].toBool());
    const QStringList lines = Receiver::lines(message);
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[0], "k507");
    EXPECT_EQ(lines[1], "ЗОШ12");
    EXPECT_EQ(lines[6], "0");
    EXPECT_EQ(lines[7], "Іван"); // the stored name loses its trailing blank
    EXPECT_EQ(lines[8], " -");
    EXPECT_EQ(lines[10], "Алгебра");
    EXPECT_EQ(lines[16], "13");
    EXPECT_EQ(lines[17], "так");
}

TEST(ResultLinkLoopback, AtTheEndOfARunTheFirstSendOnlyOpensAndTheSecondDelivers) {
    application();
    Receiver receiver;
    QtTcpClient client;
    ResultServerLink link(client, receiver.port());
    auto s = twoTaskRun(WorkMode::Monitoring);
    ResultState result = storedState();
    result.storedRunShown = false;
    const DecorSettings decor = sendingTo("127", "0", "0", "1");

    link.openWhenWritten(*s, decor); // opens only: the message goes once, below
    ASSERT_TRUE(pumpUntil([&] { return client.connected(); }));
    link.sendAfterGradeAnimation(*s, result, decor);
    ASSERT_TRUE(pumpUntil([&] { return receiver.finished(); }));
    const QStringList lines = Receiver::lines(receiver.message());
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[1], "ЗОШ12-12345");
    EXPECT_EQ(lines[4], "4");
    EXPECT_EQ(lines[6], "1");
}

TEST(ResultLinkLoopback, AFailedConnectRaisesTheErrorEventLater) {
    application();
    std::uint16_t closedPort = 0;
    {
        Receiver receiver; // a port that was free a moment ago; nobody listens once it is done
        closedPort = receiver.port();
        QtTcpClient poke;
        poke.setHost("127.0.0.1");
        poke.setPort(closedPort);
        poke.open();
        ASSERT_TRUE(pumpUntil([&] { return poke.connected(); }));
        poke.close();
        ASSERT_TRUE(pumpUntil([&] { return receiver.finished(); }));
    }
    struct Case {
        const char* what;
        DecorSettings decor;
    };
    const Case cases[] = {
        {"nobody listens", sendingTo("127", "0", "0", "1")},
        {"not an IPv4 address", sendingTo("300", "1", "1", "1")},
        {"a name", sendingTo("localhost", "", "", "")},
    };
    for (const Case& c : cases) {
        QtTcpClient client;
        ResultServerLink link(client, closedPort);
        int errors = 0;
        link.setErrorHandler([&](const std::string&) { ++errors; });
        auto s = twoTaskRun(WorkMode::ControlWork);
        link.openWhenWritten(*s, c.decor);
        EXPECT_EQ(errors, 0) << c.what; // never inside the call
        EXPECT_TRUE(pumpUntil([&] { return errors > 0; })) << c.what;
        link.close();
    }
}

TEST(ResultLinkLoopback, TheRunsMessageArrivesThoughTheLinkIsClosedAgainAfterTheSend) {
    // The end of the grade animation sends and closes, and the window closes the link once more:
    // the second close must not throw away the text still on its way.
    application();
    Receiver receiver;
    QtTcpClient client;
    ResultServerLink link(client, receiver.port());
    std::vector<std::string> errors;
    link.setErrorHandler([&](const std::string& why) { errors.push_back(why); });
    auto s = twoTaskRun(WorkMode::ControlWork);
    const ResultState result = storedState();
    const DecorSettings decor = sendingTo("127", "0", "0", "1");

    link.openWhenWritten(*s, decor);
    ASSERT_TRUE(pumpUntil([&] { return client.connected(); })); // the grade animation's time
    link.sendAfterGradeAnimation(*s, result, decor);
    link.close();
    ASSERT_TRUE(pumpUntil([&] { return receiver.finished(); }));
    EXPECT_TRUE(errors.empty()) << errors[0];
    const QStringList lines = Receiver::lines(receiver.message());
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[6], "1");
}

// A peer that sends data back as fast as it can: the link reads at most a little of it, so the
// program's memory does not grow and the peer is held up by the system's flow control. (It used
// to buffer everything: hundreds of megabytes within a second.)
TEST(ResultLinkLoopback, APeerThatFloodsTheLinkCannotGrowItsMemory) {
    application();
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    constexpr auto kFlood = std::chrono::milliseconds(1500);
    std::atomic<long long> pushed{0};
    std::atomic<bool> flooding{true};
    std::thread peer([&] {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) return;
        std::vector<char> chunk(64 * 1024, 'x');
        const auto end = std::chrono::steady_clock::now() + kFlood;
        while (std::chrono::steady_clock::now() < end) {
            pollfd out{connection, POLLOUT, 0};
            if (::poll(&out, 1, 10) <= 0) continue;
            const ssize_t n = ::send(connection, chunk.data(), chunk.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) pushed += n;
        }
        flooding = false;
        ::close(connection);
    });

    QtTcpClient client;
    std::vector<std::string> errors;
    client.setErrorHandler([&](const std::string& why) { errors.push_back(why); });
    client.setHost("127.0.0.1");
    client.setPort(ntohs(address.sin_port));
    client.open();
    ASSERT_TRUE(pumpUntil([&] { return client.connected(); }));
    EXPECT_TRUE(pumpUntil([&] { return !flooding.load(); }));
    peer.join();
    ::close(listener);
    // What the system's buffers on both ends hold is all the peer could push: a few megabytes.
    EXPECT_LT(pushed.load(), 32LL << 20) << pushed.load() << " bytes accepted from the peer";
    EXPECT_TRUE(errors.empty()) << errors[0];
}
