// kiosk-check as the built tool: whatever machine it runs on, its JSON carries the facts it read and
// findings that each say what to change, and the exit status tells whether a way out stays open.
#include "ToolTestSupport.h"

#include <QJsonArray>

using namespace znannia::tool::testing;

TEST(KioskCheckCommand, PrintsItsFactsAndFindingsAndTellsByItsStatus) {
    ScratchFolder scratch;
    const ToolRun run = runTool(scratch, {"kiosk-check", "--json"});
    ASSERT_TRUE(run.status == 0 || run.status == 1) << run.err;
    const QJsonObject report = parseJsonObject(run.out);
    EXPECT_TRUE(report.contains("session"));
    EXPECT_TRUE(report.contains("vtSwitch"));
    bool open = false;
    for (const QJsonValue& v : report["findings"].toArray()) {
        const QJsonObject finding = v.toObject();
        open = open || finding["level"].toString() == "open";
        EXPECT_FALSE(finding["what"].toString().isEmpty());
        EXPECT_FALSE(finding["change"].toString().isEmpty());
    }
    EXPECT_EQ(report["locked"].toBool(), !open);
    EXPECT_EQ(run.status, open ? 1 : 0);

    EXPECT_EQ(runTool(scratch, {"kiosk-check", "--verbose"}).status, 1); // an unknown option is refused
}
