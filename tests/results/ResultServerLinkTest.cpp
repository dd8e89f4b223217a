/*
 * Checks the result message meant for the server, the occasions on which it goes out, and how the
 * server address is joined and parsed. The message tests compare text built from a two-task run
 * and the stored figures. The link tests put a recording client under the link and count what
 * reaches it as a run passes through openWhenWritten, sendAfterGradeAnimation, then beginResend
 * and, where that returns true, finishResend.
 */
#include "ResultTestSupport.h"

#include "results/ResultServerLink.h"

#include <gtest/gtest.h>

using namespace znannia;
using namespace znannia::testsupport;

TEST(ResultMessage, LinesInTheJournalProgramsOrder) {
    auto s = twoTaskRun(WorkMode::ControlWork);
    s->run.pupilName = cp("Іван");
    // The 67 is the whole run in percent: 3 points attempted less 1 lost leaves 2 of 3, rounded to
    // the nearest. The 50 and 100 are the tasks' own shares: task 1 keeps 1 of its 2 points, task
    // 2 its single point. The two answers close the message.
    const std::string expected = "k507\r\n" + cp("ЗОШ12") + "\r\n95\r\n08:03:01\r\n2\r\n1\r\n1\r\n" +
                                 cp("Іван") + "\r\n -\r\n05.09.24\r\n" + cp("Алгебра") +
                                 "\r\n67\r\n80\r\n2\r\n50\r\n100\r\n13\r\n" + cp("так") + "\r\n";
    EXPECT_EQ(buildResultMessage(*s, storedState(), true), expected);
    // Checked after the build, because buildResultMessage writes the replacement into the run
    // itself.
    EXPECT_EQ(s->run.pupilClass, " -"); // the empty class becomes " -"
}

TEST(ResultMessage, MonitoringCarriesThePasswordAndAResendDropsTheBlank) {
    auto s = twoTaskRun(WorkMode::Monitoring);
    s->run.pupilClass = "9-Б";
    const std::string message = buildResultMessage(*s, storedState(), false);
    LineReader lines(message);
    std::vector<std::string> all;
    while (auto line = lines.readLine())
        all.push_back(*line);
    // Fourteen lines, then a percentage and an answer for each of the two tasks, make 18. The
    // assert ends the test before an index could run past a shorter message.
    ASSERT_EQ(all.size(), 18u);
    // The ControlWork run above has the same password set and a bare institution line, so the
    // suffix depends on the mode.
    EXPECT_EQ(all[1], cp("ЗОШ12") + "-12345");
    EXPECT_EQ(all[4], "4");
    // Follows the last argument: true gave 1 in the test above, false gives 0.
    EXPECT_EQ(all[6], "0");
    EXPECT_EQ(all[7], cp("Іван"));
    EXPECT_EQ(all[8], "9-Б");
}

TEST(ResultServerLink, SendsOncePerRunAndResendsOnlyWhereTheModeAllows) {
    struct Case {
        WorkMode mode;
        bool afterAnimation, resend;
    };
    const Case cases[] = {
        {WorkMode::Hint, true, false},       {WorkMode::Training, true, true},
        {WorkMode::ControlWork, true, true}, {WorkMode::Credit, false, false},
        {WorkMode::Monitoring, true, true},
    };
    DecorSettings decor;
    decor.sendToServer = true;
    decor.serverAddress = {"10", "0", "0", "5"};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RecordingClient client;
        ResultServerLink link(client);
        auto s = twoTaskRun(c.mode);
        const ResultState result = storedState();
        // Writing opens the connection of every run that is sent, and sends nothing (the link is
        // up here, so a send would arrive).
        link.openWhenWritten(*s, decor);
        EXPECT_EQ(client.opens, c.afterAnimation ? 1 : 0);
        EXPECT_TRUE(client.sent.empty());
        link.sendAfterGradeAnimation(*s, result, decor);
        EXPECT_EQ(client.sent.size(), c.afterAnimation ? 1u : 0u);
        EXPECT_EQ(client.closes, c.afterAnimation ? 1 : 0);
        // Emptied so that the count below covers the resend alone.
        client.sent.clear();
        ASSERT_EQ(link.beginResend(*s, result, decor), c.resend);
        if (c.resend) {
            link.finishResend(*s, result, decor);
            ASSERT_EQ(client.sent.size(), 1u);
            // A resend carries the 0 on a line of its own; the line breaks in the pattern keep 80,
            // 50 and 100 from matching.
            EXPECT_NE(client.sent[0].find("\r\n0\r\n"), std::string::npos);
        }
        // A Credit run is neither sent nor resent, so its client may have no host to compare.
        if (!client.host.empty()) {
            EXPECT_EQ(client.host, "10.0.0.5");
            EXPECT_EQ(client.port, 62);
        }
    }
}

TEST(ResultServerLink, NothingIsSentWithoutANameOrWithSendingOff) {
    RecordingClient client;
    ResultServerLink link(client);
    DecorSettings decor;
    auto s = twoTaskRun(WorkMode::ControlWork);
    link.sendAfterGradeAnimation(*s, storedState(), decor); // sending off
    decor.sendToServer = true;
    s->run.pupilName.clear();
    link.sendAfterGradeAnimation(*s, storedState(), decor);
    EXPECT_FALSE(link.beginResend(*s, storedState(), decor));
    EXPECT_EQ(client.opens, 0);
    // With a name again and sending on, the refusal below comes from storedRunShown.
    s->run.pupilName = "x";
    ResultState live = storedState();
    live.storedRunShown = false; // END does nothing without a stored run on display
    EXPECT_FALSE(link.beginResend(*s, live, decor));
}

TEST(ResultServerLink, AMessageBeforeTheConnectionIsUpIsDroppedAndErrorsReachTheHandler) {
    RecordingClient client;
    client.up = false;
    ResultServerLink link(client);
    std::vector<std::string> errors;
    link.setErrorHandler([&](const std::string& why) { errors.push_back(why); });
    DecorSettings decor;
    decor.sendToServer = true;
    auto s = twoTaskRun(WorkMode::ControlWork);
    link.openWhenWritten(*s, decor);
    EXPECT_EQ(client.opens, 1);
    EXPECT_TRUE(client.sent.empty());
    client.fail("refused");
    EXPECT_EQ(errors, std::vector<std::string>{"refused"});
}

TEST(ServerAddress, FieldsJoinAndOnlyDottedQuadsAreAddresses) {
    EXPECT_EQ(serverHost({"192", "168", "1", "1"}), "192.168.1.1");
    struct Case {
        const char* text;
        bool valid;
    };
    // Leading zeros pass, while a part above 255, an empty part or a trailing blank fails.
    const Case cases[] = {
        {"192.168.1.1", true}, {"0.0.0.0", true},   {"255.255.255.255", true}, {"010.1.1.1", true},
        {"256.1.1.1", false},  {"1.1.1", false},    {"1.1.1.1.1", false},      {"1..1.1", false},
        {"a.b.c.d", false},    {"1.1.1.1 ", false}, {"1234.1.1.1", false},     {"example.org", false},
        {"", false},           {"1.1.1.-1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseIpv4(c.text).has_value(), c.valid) << c.text;
    EXPECT_EQ(parseIpv4("10.20.30.40"), (std::array<std::uint8_t, 4>{10, 20, 30, 40}));
}
