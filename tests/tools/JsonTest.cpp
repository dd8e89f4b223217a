// The JSON writer: valid JSON whatever the texts hold, members in the order they were set.
#include "ToolTestSupport.h"

#include "tools/Json.h"

#include <QJsonArray>

using namespace znannia::tool;
using namespace znannia::tool::testing;

TEST(Json, TextsWithAnyBytesStayValidJson) {
    const std::string nasty = std::string("quote \" backslash \\ tab \t nl \n cr \r nul ", 41) + '\0' +
                              " esc \x1B del \x7F bad \xC3 lone \xED\xA0\x80 Київ";
    Json o = Json::object();
    o.set("text", nasty);
    o.set("n", -7);
    o.set("null", nullptr);
    o.set("list", Json(Json::Array{1, "два", true}));
    o.set("nested", Json(Json::Array{Json(Json::Array{}), Json::object()}));
    const std::string text = o.dump();
    const QJsonObject parsed = parseJsonObject(text);
    EXPECT_EQ(parsed.keys().size(), 5);
    const QString back = parsed["text"].toString();
    EXPECT_TRUE(back.startsWith(QStringLiteral("quote \" backslash \\ tab \t nl \n cr \r nul ")));
    EXPECT_TRUE(back.endsWith(QStringLiteral(" Київ")));
    EXPECT_EQ(parsed["n"].toInt(), -7);
    EXPECT_TRUE(parsed["null"].isNull());
    EXPECT_EQ(parsed["list"].toArray(), QJsonArray({1, QStringLiteral("два"), true}));
    // Members keep the order they were set in, and arrays of plain values stay on one line.
    EXPECT_LT(text.find("\"text\""), text.find("\"n\""));
    EXPECT_NE(text.find("\"list\": [1, \"два\", true]"), std::string::npos);
}
