/*
 * Builds the text message of a run and drives the TCP client through open, send and close. A
 * connection needs time to come up, so both routes open it early and send later: a live run opens
 * when its results are written and sends after the grade animation, a re-send opens in beginResend
 * and sends in finishResend. One shared condition on mode, settings and pupil's name guards the
 * openings of both routes.
 */
#include "ResultServerLink.h"

#include "platform/DataFile.h"
#include "results/InteractiveResultFile.h"
#include "results/RunSummary.h"
#include "run/ModeRules.h"

namespace znannia {

namespace {

/// The mode sends its results, sending is on and the pupil is named.
bool sendingWanted(const Session& session, const DecorSettings& decor) {
    return resultRules(session.run.workMode()).sendsToServer && decor.sendToServer &&
           !session.run.pupilName.empty();
}

} // namespace

std::string serverHost(const std::array<std::string, kServerAddressFields>& fields) {
    std::string host;
    // The dot goes before each field except the first, so fields a, b and c give "a.b.c". Empty
    // fields keep their dots.
    for (std::size_t i = 0; i < fields.size(); ++i)
        host += (i ? "." : "") + fields[i];
    return host;
}

std::string buildResultMessage(Session& session, const ResultState& result, bool endOfRun) {
    // Changes the session's run, not just the message, and must come before the summary is taken
    // from that run.
    markMissingClass(session.run);
    GeneralResultRun summary = summarizeRun(session, result);
    // After writing the name has already lost its trailing blank; a stored file keeps it.
    if (!endOfRun && !summary.pupilName.empty() && summary.pupilName.back() == ' ')
        summary.pupilName.pop_back();

    LineWriter w;
    w.line(summary.fileName);
    // The password shares the institution's line, so the number of lines is the same with and
    // without one.
    w.line(summary.password.empty() ? summary.institution : summary.institution + "-" + summary.password);
    w.line(std::to_string(summary.elapsedSeconds));
    w.line(summary.time);
    w.line(std::to_string(summary.mode));
    w.line(summary.shuffled ? "1" : "0");
    w.line(endOfRun ? "1" : "0");
    w.line(summary.pupilName);
    w.line(summary.pupilClass);
    w.line(summary.date);
    w.line(summary.testName);
    w.line(std::to_string(summary.percentCorrect));
    w.line(std::to_string(summary.score));
    // The task count closes the 14 fixed lines and tells the reader how many percent lines follow.
    // With three tasks and three answers the message has 14 + 3 + 3 = 20 lines.
    w.line(std::to_string(summary.taskPercents.size()));
    for (std::int32_t percent : summary.taskPercents)
        w.line(std::to_string(percent));
    for (const std::string& answer : summary.answers)
        w.line(answer);
    return w.take();
}

ResultServerLink::ResultServerLink(TcpClient& client, std::uint16_t port) : m_client(client), m_port(port) {}

void ResultServerLink::setErrorHandler(std::function<void(const std::string&)> onLinkError) {
    m_client.setErrorHandler(std::move(onLinkError));
}

void ResultServerLink::openTo(const DecorSettings& decor) {
    // Port and host are set at each opening, before open, so an address changed in the settings
    // applies to the next connection.
    m_client.setPort(m_port);
    m_client.setHost(serverHost(decor.serverAddress));
    m_client.open();
}

void ResultServerLink::SendResult(Session& session, const ResultState& result, const DecorSettings& decor,
                                  bool endOfRun) {
    openTo(decor);
    m_client.send(buildResultMessage(session, result, endOfRun));
}

void ResultServerLink::openWhenWritten(Session& session, const DecorSettings& decor) {
    // Only the connection: the one message of the run goes at the end of the grade animation.
    // Opening it here for Hint and Training too gives their message a connection that is up.
    if (!sendingWanted(session, decor)) return;
    openTo(decor);
}

void ResultServerLink::sendAfterGradeAnimation(Session& session, const ResultState& result,
                                               const DecorSettings& decor) {
    // The condition is tested again because the animation has run since the link was opened.
    if (!sendingWanted(session, decor)) return;
    SendResult(session, result, decor, true);
    close();
}

// On false nothing was opened, and the caller must not go on to finishResend, which does not
// repeat these tests.
bool ResultServerLink::beginResend(Session& session, const ResultState& result, const DecorSettings& decor) {
    if (!result.storedRunShown || !resultRules(session.run.workMode()).storesTaskRecords ||
        !sendingWanted(session, decor))
        return false;
    openTo(decor);
    return true;
}

// Passes false for endOfRun, which marks the message as a re-send and trims the stored name's
// blank.
void ResultServerLink::finishResend(Session& session, const ResultState& result, const DecorSettings& decor) {
    SendResult(session, result, decor, false);
    close();
}

void ResultServerLink::close() {
    m_client.close();
}

} // namespace znannia
