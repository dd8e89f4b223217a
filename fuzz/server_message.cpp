// A result message as the journal side receives it (the receive command): whatever bytes a
// sender puts on the connection, the JSON line made of them is valid JSON whose lines are the
// message's lines, decoded from cp1251.
#include "FuzzInput.h"

#include "tools/ReceiveCommand.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

using namespace znannia;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string line = tool::messageJsonLine("127.0.0.1", bytes, size % 2 == 0);
    require(line.find('\n') == std::string::npos);
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    require(error.error == QJsonParseError::NoError && json.isObject());
    std::size_t lines = 0;
    for (std::size_t at = 0; at < bytes.size(); ++lines) {
        const std::size_t end = bytes.find('\n', at);
        at = end == std::string_view::npos ? bytes.size() : end + 1;
    }
    require(static_cast<std::size_t>(json.object()["lines"].toArray().size()) == lines);
    return 0;
}
