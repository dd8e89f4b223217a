#include "console/ResultMessage.h"

#include "platform/Cp1251.h"
#include "platform/DataFile.h"

#include <array>
#include <optional>

namespace znannia::console {
namespace {

constexpr int kHeaderLines = 14;
constexpr int kMaxMode = 9; // 0..4 are written; a higher code is Monitoring
constexpr std::int32_t kMaxElapsedSeconds = 7 * 24 * 3600;
constexpr std::int32_t kFigureLimit = 1'000'000;

/// The longest a line may be, by what it holds (cp1251 bytes).
constexpr std::size_t kNumberBytes = 12;
constexpr std::size_t kFileNameBytes = 16;
constexpr std::size_t kInstitutionBytes = 64;
constexpr std::size_t kStampBytes = 16; // time, date
constexpr std::size_t kPupilBytes = 128;
constexpr std::size_t kClassBytes = 32;
constexpr std::size_t kTestNameBytes = 255;
constexpr std::size_t kAnswerBytes = 1024;

// The message stays empty and consumed stays 0, so a refusal offers no position from which to read
// on.
MessageRead refused(std::string why) {
    MessageRead read;
    read.status = MessageRead::Status::Refused;
    read.error = std::move(why);
    return read;
}

/// A text line: no control bytes but the tab.
bool plainText(std::string_view line) {
    // The bytes are taken as unsigned because Cyrillic letters in cp1251 lie above 0x7F; as a
    // signed char they would be negative and count as control bytes.
    for (unsigned char c : line)
        if (c < 0x20 && c != '\t') return false;
    return true;
}

std::string trimmedCopy(std::string_view text) {
    // Only spaces are trimmed. A text of nothing but spaces gives an empty string, which is how a
    // required field counts as blank.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

/// The checks of one message, line by line; the first failure is kept.
class Lines {
  public:
    // The views point into the caller's buffer, so this object must not outlive it.
    explicit Lines(std::vector<std::string_view> lines) : m_lines(std::move(lines)) {}

    const std::string& error() const { return m_error; }

    // Returns UTF-8, but the limit is on the cp1251 bytes as received. Once any line has failed,
    // this and number() return an empty value without checking further, so the caller can read all
    // the fields in a row and look at error() once.
    std::string text(int n, const char* what, std::size_t maxBytes, bool required = false) {
        const std::string_view line = at(n);
        if (!m_error.empty()) return {};
        if (line.size() > maxBytes)
            fail(n, std::string(what) + " довший за " + std::to_string(maxBytes) + " байтів");
        else if (!plainText(line))
            fail(n, std::string(what) + " містить керівні символи");
        else if (required && trimmedCopy(line).empty())
            fail(n, std::string(what) + " порожній");
        return m_error.empty() ? cp1251ToUtf8(line) : std::string();
    }

    std::int32_t number(int n, const char* what, std::int32_t low, std::int32_t high) {
        const std::string_view line = at(n);
        if (!m_error.empty()) return 0;
        // The length is checked before parsing; an overlong line is reported as not a number. A
        // number outside the range is still returned, so the result may be used only while error()
        // is empty.
        const std::optional<int> value = line.size() <= kNumberBytes ? parseWholeInt(line) : std::nullopt;
        if (!value)
            fail(n, std::string(what) + " не число");
        else if (*value < low || *value > high)
            fail(n, std::string(what) + " поза межами " + std::to_string(low) + "…" + std::to_string(high));
        return value.value_or(0);
    }

    bool flag(int n, const char* what) { return number(n, what, 0, 1) == 1; }

    // Lines are numbered from 1 as in the message layout. There is no bounds check: the caller
    // must have collected the line already.
    std::string_view at(int n) const { return m_lines[static_cast<std::size_t>(n - 1)]; }

  private:
    void fail(int n, const std::string& why) {
        if (m_error.empty()) m_error = "рядок " + std::to_string(n) + ": " + why;
    }

    std::vector<std::string_view> m_lines;
    std::string m_error;
};

/// Institution and, in a Monitoring run, the password after the last "-".
void splitInstitution(std::string_view line, bool monitoring, ResultMessage& m) {
    // The last dash splits the line, and only in a Monitoring run with nothing but digits after
    // it. In mode 4 "AB-12-345" gives the institution "AB-12" and drops "345", while "AB-12x"
    // stays whole, as does any line in modes 0 to 3.
    const std::size_t dash = line.rfind('-');
    const bool coded = monitoring && dash != std::string_view::npos && dash + 1 < line.size() &&
                       line.find_first_not_of("0123456789", dash + 1) == std::string_view::npos;
    m.monitoringCode = coded;
    m.institution = cp1251ToUtf8(coded ? line.substr(0, dash) : line);
}

} // namespace

MessageRead readResultMessage(std::string_view bytes) {
    // The lines, as far as they are complete.
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    int wanted = kHeaderLines;
    while (static_cast<int>(lines.size()) < wanted) {
        const std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) {
            // An unfinished line normally means waiting for more bytes. The size and zero byte
            // checks come first, so that a stream which can never become a message is refused now
            // and the buffer does not grow without end.
            if (bytes.size() > kMaxMessageBytes) return refused("повідомлення більше за 64 КіБ");
            if (bytes.find('\0') != std::string_view::npos)
                return refused("повідомлення містить нульовий байт");
            return MessageRead{};
        }
        // The line feed counts towards the size, so a message of exactly 64 KiB is still accepted.
        if (end + 1 > kMaxMessageBytes) return refused("повідомлення більше за 64 КіБ");
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        pos = end + 1;
        if (static_cast<int>(lines.size()) == kHeaderLines) {
            // The count has to be checked here, before it sets how many lines to wait for; a bad
            // one is refused at once.
            const std::optional<int> n = parseWholeInt(line);
            if (!n || *n < 1 || *n > kMaxTasks)
                return refused("рядок 14: кількість завдань має бути від 1 до " + std::to_string(kMaxTasks));
            wanted = kHeaderLines + 2 * *n;
        }
    }
    // Only this message's bytes are searched: a zero byte in a following message must not spoil a
    // complete one.
    const std::string_view whole = bytes.substr(0, pos);
    if (whole.find('\0') != std::string_view::npos) return refused("повідомлення містить нульовий байт");

    Lines l(lines);
    ResultMessage m;
    m.fileName = l.text(1, "ім'я файла результатів", kFileNameBytes, true);
    // The raw line is set aside because splitting it depends on the mode, which is read three
    // lines later. The text() call after it is made only for its checks.
    const std::string institutionLine = std::string(l.at(2));
    l.text(2, "код закладу", kInstitutionBytes);
    m.elapsedSeconds = l.number(3, "час виконання", 0, kMaxElapsedSeconds);
    m.time = l.text(4, "час запису", kStampBytes);
    m.mode = l.number(5, "режим", 0, kMaxMode);
    m.shuffled = l.flag(6, "ознака перемішування");
    m.endOfRun = l.flag(7, "ознака кінця тесту");
    m.pupil = l.text(8, "ім'я учня", kPupilBytes, true);
    m.pupilClass = l.text(9, "клас", kClassBytes);
    m.date = l.text(10, "дата запису", kStampBytes);
    m.testName = l.text(11, "назва тесту", kTestNameBytes);
    m.percentCorrect = l.number(12, "відсоток", -kFigureLimit, kFigureLimit);
    m.score120 = l.number(13, "бал", -kFigureLimit, kFigureLimit);
    const int n = l.number(14, "кількість завдань", 1, kMaxTasks);
    for (int t = 1; t <= n && l.error().empty(); ++t)
        m.taskPercents.push_back(
            l.number(kHeaderLines + t, "відсоток завдання", -kFigureLimit, kFigureLimit));
    for (int t = 1; t <= n && l.error().empty(); ++t)
        m.answers.push_back(l.text(kHeaderLines + n + t, "відповідь", kAnswerBytes));
    if (!l.error().empty()) return refused(l.error());
    splitInstitution(institutionLine, m.mode >= 4, m);

    MessageRead read;
    read.status = MessageRead::Status::Complete;
    read.message = std::move(m);
    // The position just past the last line feed, so bytes of a following message are left for the
    // next call.
    read.consumed = pos;
    return read;
}

std::string runKey(const ResultMessage& m) {
    // Unit separators keep the fields apart: none of them can hold a control byte.
    const std::array<std::string, 9> parts{m.institution,
                                           m.testName,
                                           m.fileName,
                                           m.pupil,
                                           m.pupilClass,
                                           m.date,
                                           m.time,
                                           std::to_string(m.mode),
                                           std::to_string(m.elapsedSeconds)};
    // No separator is added while the key is still empty, so a blank institution leaves no leading
    // one. Changing the fields or their order changes every key, and keys made earlier would no
    // longer match.
    std::string key;
    for (const std::string& p : parts)
        key += (key.empty() ? "" : "\x1f") + p;
    return key;
}

std::string modeName(std::int32_t mode) {
    switch (mode) {
    case 0:
        return "Підказка";
    case 1:
        return "Тренінг";
    case 2:
        return "Контрольна робота";
    case 3:
        return "Залік";
    default:
        return "Моніторинг";
    }
}

} // namespace znannia::console
