#pragma once
// The result message a pupil's machine sends to the teacher's machine at the end of a run (or as
// a re-send from a replay), as the console reads it off a TCP connection. The message is 14 + 2N
// cp1251 lines, each ending with CR LF (a lone LF is taken too):
//
//   1 file name          2 institution code (Monitoring runs: code "-" settings password)
//   3 elapsed seconds    4 time of writing hh:mm:ss        5 work mode 0..4
//   6 shuffled 0/1       7 1 at the end of a run, 0 when re-sent from a replay
//   8 pupil              9 class (" -" when none)          10 date of writing dd.mm.yy
//  11 test name         12 percent correct                 13 score on the 120-point scale
//  14 N                 15..14+N task percents             15+N..14+2N answer records
//
// The reader is strict about the shape (line count, numbers, sizes) and takes the texts as they
// come: a message that does not fit is refused whole, with the reason, never half-read. A sender
// may put several messages on one connection, one after the other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace znannia::console {

/// No message of the program comes near it: 50 tasks of short lines.
inline constexpr std::size_t kMaxMessageBytes = 64 * 1024;
inline constexpr int kMaxTasks = 60;

/// One result as the message carries it. Texts are UTF-8 (converted from cp1251). The settings
/// password of a Monitoring run is not kept: it is a secret of the test, not a part of the result.
struct ResultMessage {
    std::string fileName;
    std::string institution;
    bool monitoringCode = false; // line 2 carried the test's password (dropped)
    std::int32_t elapsedSeconds = 0;
    std::string time; // hh:mm:ss on the pupil's machine
    std::int32_t mode = 0;
    bool shuffled = false;
    bool endOfRun = true;
    std::string pupil;
    std::string pupilClass;
    std::string date; // dd.mm.yy
    std::string testName;
    std::int32_t percentCorrect = 0;
    std::int32_t score120 = 0;
    std::vector<std::int32_t> taskPercents;
    std::vector<std::string> answers;
};

/// What reading the start of a connection's bytes gave.
struct MessageRead {
    enum class Status {
        NeedMore, // a message has begun and is not complete yet
        Complete, // `message` is read; `consumed` bytes belong to it
        Refused,  // the bytes are no result message; `error` says why (UTF-8)
    };
    Status status = Status::NeedMore;
    ResultMessage message;
    std::size_t consumed = 0;
    std::string error;
};

/// Reads the first message of `bytes`.
MessageRead readResultMessage(std::string_view bytes);

/// What makes two messages the same run: everything the pupil's machine fixed when it wrote the
/// results (not the re-send flag, and not the figures a replay grades again).
std::string runKey(const ResultMessage& message);

/// The name of a work mode code: "Підказка", "Тренінг", "Контрольна робота", "Залік",
/// "Моніторинг" (codes above 4 count as Monitoring).
std::string modeName(std::int32_t mode);

} // namespace znannia::console
