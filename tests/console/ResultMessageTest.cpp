// The console's reader of the result message, fed by the program's own message builder: what it
// reads, where it waits for more, and every shape of message it refuses.
#include "ConsoleTestSupport.h"

#include "console/ResultMessage.h"

#include <gtest/gtest.h>

using namespace znannia;
using namespace znannia::console;
using namespace znannia::console::testing;

namespace {

/// The program's message with line `n` (1-based) replaced.
std::string withLine(const std::string& message, int n, const std::string& replacement) {
    // Skips n − 1 line ends, so for n = 3 `start` moves twice and lands just after the second
    // CRLF. The old line's own CRLF is kept, which leaves every other line where it was. The
    // message must have at least n lines ended by CRLF, because a failed find is not checked.
    std::size_t start = 0;
    for (int i = 1; i < n; ++i)
        start = message.find("\r\n", start) + 2;
    const std::size_t end = message.find("\r\n", start);
    return message.substr(0, start) + replacement + message.substr(end);
}

} // namespace

TEST(ResultMessage, TheProgramsOwnMessageReadsBackFieldByField) {
    // pupilRun sets only the pupil, class, score, errors, shown name and time. The other values
    // expected below, such as the date and the answers, come from the shared fixtures twoTaskRun
    // and storedState, so a change there breaks this test.
    PupilRun run = pupilRun("Петренко Олена", "10-Б");
    const std::string bytes = messageOf(run);
    const MessageRead read = readResultMessage(bytes);
    ASSERT_EQ(read.status, MessageRead::Status::Complete) << read.error;
    EXPECT_EQ(read.consumed, bytes.size());
    const ResultMessage& m = read.message;
    EXPECT_EQ(m.fileName, "k507");
    EXPECT_EQ(m.institution, "ЗОШ12");
    EXPECT_FALSE(m.monitoringCode);
    EXPECT_EQ(m.elapsedSeconds, 95);
    EXPECT_EQ(m.time, "08:03:01");
    EXPECT_EQ(m.mode, 2);
    EXPECT_TRUE(m.shuffled);
    EXPECT_TRUE(m.endOfRun);
    EXPECT_EQ(m.pupil, "Петренко Олена");
    EXPECT_EQ(m.pupilClass, "10-Б");
    EXPECT_EQ(m.date, "05.09.24");
    EXPECT_EQ(m.testName, "Алгебра");
    EXPECT_EQ(m.percentCorrect, 67); // 100 − 1·100 div 3
    EXPECT_EQ(m.score120, 80);
    EXPECT_EQ(m.taskPercents, (std::vector<std::int32_t>{50, 100}));
    EXPECT_EQ(m.answers, (std::vector<std::string>{"13", "так"}));
}

// The institution's own code holds a dash and digits on purpose: only the last "-12345" may be cut
// off, and "-12" has to stay.
TEST(ResultMessage, AMonitoringRunsPasswordIsDroppedAndAnEmptyClassIsADash) {
    PupilRun run = pupilRun("Іван", "", WorkMode::Monitoring);
    run.session->install.institution = utf8ToCp1251("ЗОШ-12");
    const std::string bytes = messageOf(run);
    // Without this check the test would also pass if the builder had never put the password into
    // the message.
    ASSERT_NE(bytes.find("-12345\r\n"), std::string::npos); // what the pupil's machine sends
    const MessageRead read = readResultMessage(bytes);
    ASSERT_EQ(read.status, MessageRead::Status::Complete) << read.error;
    EXPECT_EQ(read.message.institution, "ЗОШ-12");
    EXPECT_TRUE(read.message.monitoringCode);
    EXPECT_EQ(read.message.pupilClass, " -");
    EXPECT_EQ(runKey(read.message).find("12345"), std::string::npos);

    // Outside Monitoring a dash and digits belong to the institution's code.
    PupilRun control = pupilRun("Іван");
    control.session->install.institution = utf8ToCp1251("ЗОШ-12");
    EXPECT_EQ(readResultMessage(messageOf(control)).message.institution, "ЗОШ-12");
}

TEST(ResultMessage, EveryCutOfAMessageWaitsForTheRest) {
    PupilRun run = pupilRun("Петренко Олена");
    const std::string bytes = messageOf(run);
    // Takes every proper prefix, from the empty one to the message without its last byte. Data
    // arrives from a socket in arbitrary pieces, so a cut, even between CR and LF, must give
    // NeedMore and not Refused.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const MessageRead read = readResultMessage(std::string_view(bytes).substr(0, n));
        ASSERT_EQ(read.status, MessageRead::Status::NeedMore) << n << ": " << read.error;
    }
}

TEST(ResultMessage, MessagesOneAfterAnotherAndLoneLineFeedsAreRead) {
    PupilRun first = pupilRun("Петренко Олена");
    PupilRun second = pupilRun("Коваль Іван", "9-А", WorkMode::Training, 120, 0, "Y123");
    const std::string one = messageOf(first), two = messageOf(second, false);
    const std::string both = one + two;
    const MessageRead a = readResultMessage(both);
    ASSERT_EQ(a.status, MessageRead::Status::Complete);
    // `consumed` ends exactly where the second message begins, which is what lets a caller go on
    // reading from the same buffer.
    EXPECT_EQ(a.consumed, one.size());
    const MessageRead b = readResultMessage(std::string_view(both).substr(a.consumed));
    ASSERT_EQ(b.status, MessageRead::Status::Complete);
    EXPECT_EQ(b.message.pupil, "Коваль Іван");
    EXPECT_FALSE(b.message.endOfRun);

    std::string lf = one;
    // Erases only the CR of the first CRLF found and searches again until no pair is left, so each
    // line keeps its LF.
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;)
        lf.erase(at, 1);
    const MessageRead l = readResultMessage(lf);
    ASSERT_EQ(l.status, MessageRead::Status::Complete) << l.error;
    EXPECT_EQ(runKey(l.message), runKey(a.message));
}

TEST(ResultMessage, MessagesThatDoNotFitAreRefusedWithTheirReason) {
    PupilRun run = pupilRun("Петренко Олена");
    const std::string good = messageOf(run);
    struct Case {
        const char* name;
        // A std::string, since two cases carry a null byte and pass their length explicitly. The
        // literal "1\0" "3" is split because \03 would be read as a single octal escape.
        std::string bytes;
        const char* reason; // a piece of the error
    };
    const Case cases[] = {
        {"no tasks", withLine(good, 14, "0"), "рядок 14"},
        {"too many tasks", withLine(good, 14, "61"), "рядок 14"},
        {"a task count that is no number", withLine(good, 14, "два"), "рядок 14"},
        {"elapsed time that is no number", withLine(good, 3, "95s"), "рядок 3: час виконання не число"},
        {"a mode out of range", withLine(good, 5, "12"), "рядок 5: режим поза межами"},
        {"a flag that is neither 0 nor 1", withLine(good, 6, "2"), "рядок 6"},
        {"no pupil", withLine(good, 8, "   "), "рядок 8: ім'я учня порожній"},
        {"an over-long name", withLine(good, 8, std::string(200, 'a')), "рядок 8: ім'я учня довший"},
        {"a control byte in the class", withLine(good, 9, "10\x1b[2J"), "рядок 9: клас містить керівні"},
        {"a task percent that is no number", withLine(good, 15, "50%"), "рядок 15"},
        {"a null byte in an answer",
         withLine(good, 17,
                  std::string("1\0"
                              "3",
                              3)),
         "нульовий байт"},
        {"a null byte before the end", std::string("k507\0", 5), "нульовий байт"},
        {"a flood without a line end", std::string(70'000, 'x'), "64 КіБ"},
        {"one over-long line", std::string(70'000, 'x') + "\r\n", "64 КіБ"},
        {"a number too big for 32 bits", withLine(good, 13, "99999999999"), "рядок 13"},
        {"empty lines", std::string(20, '\n'), "рядок 14"},
        {"a web request", "GET / HTTP/1.1\r\nHost: teacher\r\n\r\n" + std::string(12, '\n'), "рядок 14"},
    };
    for (const Case& c : cases) {
        const MessageRead read = readResultMessage(c.bytes);
        // An ASSERT ends the test at the first case that is not refused, while a wrong reason
        // below is reported and the loop goes on.
        ASSERT_EQ(read.status, MessageRead::Status::Refused) << c.name;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
    }
}

TEST(ResultMessage, ARunsKeyIgnoresTheResendFlagAndTheRegradedFigures) {
    // The key has to be equal for a run and its re-send, or the console would take the re-send for
    // a new run. Score and end-of-run flag differ between the two messages here and must not
    // count.
    PupilRun run = pupilRun("Петренко Олена");
    const ResultMessage sent = readResultMessage(messageOf(run)).message;
    run.session->run.score120 = 95; // the replay grades again, with the test's current settings
    const ResultMessage resent = readResultMessage(messageOf(run, false)).message;
    EXPECT_EQ(runKey(sent), runKey(resent));
    // Differs from the first run only by one second in its time, which is enough to make it
    // another run.
    PupilRun other = pupilRun("Петренко Олена", "", WorkMode::ControlWork, 80, 1, "k507", "08:03:02");
    EXPECT_NE(runKey(readResultMessage(messageOf(other)).message), runKey(sent));
    EXPECT_EQ(modeName(0), "Підказка");
    EXPECT_EQ(modeName(4), "Моніторинг");
    // A number above the last mode gets the last mode's name.
    EXPECT_EQ(modeName(7), "Моніторинг");
}
