#pragma once
// The link to the teacher's journal program: one text message per finished run to port 62 of the
// host set in the design dialog, sent in three situations (when results are written, after the
// grade animation, and as a re-send from a replay with the END key). Any error of the link ends
// the program through the handler the shell installs; the result files are written and flushed
// before any message is sent, and the error event never arrives inside a call of this class.
#include "config/DecorSettings.h"
#include "platform/TcpClient.h"
#include "results/ResultState.h"
#include "run/Session.h"

#include <array>
#include <functional>
#include <string>

namespace znannia {

inline constexpr std::uint16_t kResultServerPort = 62;

/// The host: the four address fields joined with "." (as entered).
std::string serverHost(const std::array<std::string, kServerAddressFields>& fields);

/// The message of the run on display: 14 + 2N cp1251 lines, each ending with CR LF. An empty
/// class is sent (and becomes) " -"; a re-sent stored run loses one trailing blank of the name.
std::string buildResultMessage(Session& session, const ResultState& result, bool endOfRun);

class ResultServerLink {
  public:
    /// The port is the journal program's 62 in the program; tests listen elsewhere.
    explicit ResultServerLink(TcpClient& client, std::uint16_t port = kResultServerPort);

    /// Called on a failed connect or transfer; the shell ends the program there (ExitProgram).
    void setErrorHandler(std::function<void(const std::string& reason)> onLinkError);

    /// SendResult(endOfRun): sets port 62 and the host, opens, builds the message and sends it
    /// (which transmits only when the connection is already up).
    void SendResult(Session& session, const ResultState& result, const DecorSettings& decor, bool endOfRun);

    /// Situation 1, when results are written: opens the connection for every run that is sent at
    /// the end of the grade animation (not Credit, a pupil's name, sending on), so that it has the
    /// animation's time to come up. Deliberately sends nothing: a send here as well would give the
    /// journal two copies of one run whenever the link comes up quickly.
    void openWhenWritten(Session& session, const DecorSettings& decor);
    /// Situation 2, at the end of the grade animation: every mode but Credit, with a pupil's name
    /// and sending on: SendResult(1), then close.
    void sendAfterGradeAnimation(Session& session, const ResultState& result, const DecorSettings& decor);
    /// Situation 3, END in a replay: for a stored Training, Control work or Monitoring run with a
    /// pupil's name and sending on, opens the link and returns true; the shell then lets 20 ticks
    /// of 50 ms pass and calls finishResend. The window conditions (no task presented, clock
    /// stopped) are the shell's.
    bool beginResend(Session& session, const ResultState& result, const DecorSettings& decor);
    void finishResend(Session& session, const ResultState& result, const DecorSettings& decor);

    void close();

  private:
    void openTo(const DecorSettings& decor);

    TcpClient& m_client;
    std::uint16_t m_port;
};

} // namespace znannia
