/*
 * Turns the bytes of config.ini into TestSettings and back. Reading starts from the defaults and
 * replaces them line by line, so wherever it stops, the fields not reached keep their default
 * values and the stopping line is reported. Lines are known only by position: mode, ten single
 * values, weights, interval count and bounds, links, password. The reader and composeTestSettings
 * must therefore keep the same order. The composer also replaces values the reader would refuse.
 */
#include "TestSettingsFile.h"

#include "platform/FileLookup.h"

#include <algorithm>

namespace znannia {
namespace {

constexpr int kWeightOffset = 27; // a weight byte is the weight plus 27; 27 itself means 0
// A weight above this would not fit in its byte: 228 is stored as 255.
constexpr int kMaxWeight = 255 - kWeightOffset;
constexpr int kModeLineBytes = 3;
constexpr char kModeLineMiddle = 1;
// A password digit that shifts to this byte is stored as the installation's substitute instead.
constexpr int kEndOfFile = 26;
constexpr int kMaxStoredLink = 9; // one decimal digit per task
constexpr int kMaxGuessCode = 9;  // the codes of the list lie in 0..9; the others read as shown

// Keeps task numbers inside the 61-element arrays: 75 tasks are read and written as 60, a negative
// count as 0.
int clampedTaskCount(int taskCount) {
    return std::clamp(taskCount, 0, kWeightSlots);
}

bool isUsablePassword(int password) {
    return password >= 1 && password <= kMaxPassword;
}

bool isFlagOn(const std::string& line) {
    return line == "1";
}

// A line that gives no number becomes 0, which as a grading scale ends up as 12 and as a guess
// code means Optimal.
int numberOrZero(const std::string& line) {
    return parseLeadingInt(line).value_or(0);
}

/// Intervals that the serving order can use: bounds within 1..N, each first task no later than
/// its last, each interval after the one before.
bool intervalsFit(const std::vector<std::pair<int, int>>& intervals, int taskCount) {
    // Starting at 0 makes the first interval begin at 1 or later. Gaps pass: (1, 5), (8, 10) fits
    // 10 tasks, but (1, 5), (5, 10) does not.
    int previousLast = 0;
    for (const auto& [first, last] : intervals) {
        if (first <= previousLast || first > last || last > taskCount) return false;
        previousLast = last;
    }
    return true;
}

/// Walks the lines of a config.ini in order, remembering which line is next.
class SettingsLines {
  public:
    explicit SettingsLines(std::string_view bytes) : m_reader(std::string(bytes)) {}

    std::optional<std::string> next() {
        // Counted before the read, so after a failed read line() names the line that was missing.
        ++m_line;
        return m_reader.readLine();
    }
    int line() const { return m_line; }

  private:
    LineReader m_reader;
    int m_line = 0;
};

/// Applies the lines after the first to `r`; returns the line at which reading stopped, 0 when
/// every line applied.
int readBody(SettingsLines& lines, int n, const InstallSettings& install, TestSettingsRead& r) {
    TestSettings& s = r.settings;

    // Lines 2 to 11, applied as they come: a file cut short keeps what it holds.
    const auto number = [&lines](std::int32_t& field) {
        const auto line = lines.next();
        if (line) field = numberOrZero(*line);
        return line.has_value();
    };
    const auto flag = [&lines](bool& field) {
        const auto line = lines.next();
        if (line) field = isFlagOn(*line);
        return line.has_value();
    };
    // The && chain reads in file order and stops at the first missing line: without a fifth line,
    // noFreeNavigation and the fields after it keep their defaults and 5 is returned.
    const bool linesThere = number(s.timeLimit) && flag(s.personification) && flag(s.sorting) &&
                            flag(s.delayAfterTask) && flag(s.noFreeNavigation) &&
                            flag(s.reviewInComposedOrder) && flag(s.showGrade) && number(s.gradingScale) &&
                            flag(s.showPercent) && number(s.guessProbability);
    // The grading numbers into the ranges the writer keeps them in, so that grading never meets a
    // value no settings dialog could make (a scale of two thousand million overflowed it). The
    // time limit is used as read: the run counts its seconds in 64 bits.
    if (s.gradingScale < kMinGradingScale || s.gradingScale > kMaxGradingScale)
        s.gradingScale = kDefaultGradingScale;
    // Code 7 has no list item but lies within 0..9, so it is kept; 12 becomes Optimal.
    if (s.guessProbability < 0 || s.guessProbability > kMaxGuessCode)
        s.guessProbability = static_cast<std::int32_t>(GuessProbability::Optimal);
    // Checked only after the range corrections, so they also cover a file that was cut short.
    if (!linesThere) return lines.line();

    const auto weightLine = lines.next();
    if (!weightLine || static_cast<int>(weightLine->size()) < n) return lines.line();
    // Filled apart from s.weights, so a bad byte halfway leaves the settings without weights
    // rather than with some of them.
    std::array<int, kWeightSlots + 1> weights{};
    bool weightsSet = false;
    for (int i = 1; i <= n; ++i) {
        // The cast matters where char is signed: weight 110 is stored as byte 137, which would
        // otherwise read as -119 and be refused.
        const int byte = static_cast<std::uint8_t>((*weightLine)[static_cast<std::size_t>(i - 1)]);
        // Below 27 would be a negative weight, which no writer produces and grading cannot use.
        if (byte < kWeightOffset) return lines.line();
        weights[static_cast<std::size_t>(i)] = byte - kWeightOffset;
        weightsSet = weightsSet || byte != kWeightOffset;
    }
    s.weights = weights;
    r.weightsSet = weightsSet;

    const auto countLine = lines.next();
    const auto count = countLine ? parseWholeInt(*countLine) : std::nullopt;
    if (!count || *count < 1 || *count > kMaxIntervals) return lines.line();
    std::vector<std::pair<int, int>> intervals;
    for (int k = 0; k < *count; ++k) {
        std::optional<int> bounds[2];
        for (auto& bound : bounds) {
            const auto line = lines.next();
            bound = line ? parseWholeInt(*line) : std::nullopt;
            if (!bound) return lines.line();
        }
        intervals.emplace_back(*bounds[0], *bounds[1]);
    }
    // The bound lines are all consumed by now, so intervals that do not fit cost only themselves;
    // links and password are still read from their own lines.
    if (intervalsFit(intervals, n)) {
        s.intervals = std::move(intervals);
    } else {
        // Settings written for another version of the test: serve it as one interval.
        r.intervalsReset = true;
    }

    const auto linkLine = lines.next();
    if (!linkLine || static_cast<int>(linkLine->size()) < n) return lines.line();
    for (int i = 1; i <= n; ++i) {
        const char c = (*linkLine)[static_cast<std::size_t>(i - 1)];
        // A character other than a digit leaves the task free instead of stopping the read.
        s.links[static_cast<std::size_t>(i)] = c >= '0' && c <= '9' ? c - '0' : 0;
    }

    const auto passwordLine = lines.next();
    if (!passwordLine) return lines.line();
    const auto password = unscramblePassword(*passwordLine, install);
    // A password that cannot be decoded or used gives the factory one, and the file still counts
    // as read to the end.
    s.password = password && isUsablePassword(*password) ? *password : install.factoryPassword;
    return 0;
}

} // namespace

// Subtracts the installation's shift from each digit's character code. With a shift of 22, '0'
// (48) would become 26, so the substitute is stored in its place.
std::string scramblePassword(int password, const InstallSettings& install) {
    std::string line = std::to_string(password);
    for (char& c : line) {
        const int code = c - install.passwordShift;
        c = static_cast<char>(code == kEndOfFile ? install.passwordSubstitute : code);
    }
    return line;
}

std::optional<int> unscramblePassword(std::string_view line, const InstallSettings& install) {
    if (line.empty()) return std::nullopt;
    std::string digits;
    for (char c : line) {
        const int byte = static_cast<std::uint8_t>(c);
        // The substitute is recognised before shifting back: with a shift of 22 it gives 26 + 22 =
        // 48, the digit '0'.
        const int code = byte == install.passwordSubstitute ? kEndOfFile + install.passwordShift
                                                            : byte + install.passwordShift;
        if (code < '0' || code > '9') return std::nullopt;
        digits += static_cast<char>(code);
    }
    return parseWholeInt(digits);
}

TestSettingsRead parseTestSettings(std::string_view bytes, int taskCount, const InstallSettings& install) {
    const int n = clampedTaskCount(taskCount);
    TestSettingsRead r;
    r.settings = defaultTestSettings(n, install);
    r.fileRead = true;

    SettingsLines lines(bytes);
    const auto modeLine = lines.next();
    // The mode is a raw byte value, not a digit character: a line starting with the text "1" (code
    // 49) is refused. Refusing this line leaves every setting at its default.
    if (!modeLine || modeLine->size() < kModeLineBytes || static_cast<std::uint8_t>((*modeLine)[0]) > 9) {
        r.stoppedAtLine = 1;
        return r;
    }
    // Codes 5 to 9 are kept as read; mode() treats them as Monitoring and the composer writes them
    // as 4.
    r.settings.workMode = static_cast<std::uint8_t>((*modeLine)[0]);
    r.stoppedAtLine = readBody(lines, n, install, r);
    return r;
}

TestSettingsRead ReadTestSettings(const std::filesystem::path& testFolder, int taskCount,
                                  const InstallSettings& install) {
    const std::filesystem::path file = resolvePath(testFolder / "config.ini");
    const auto bytes = readFileBytes(file, nullptr, kMaxTestSettingsBytes);
    // Here fileRead keeps its initial value, whereas a file that was read but is malformed sets it
    // and reports a stopping line.
    if (!bytes) {
        TestSettingsRead r;
        r.settings = defaultTestSettings(clampedTaskCount(taskCount), install);
        return r;
    }
    return parseTestSettings(*bytes, taskCount, install);
}

std::string composeTestSettings(const TestSettings& settings, int taskCount, const InstallSettings& install,
                                std::optional<int> newPassword) {
    const int n = clampedTaskCount(taskCount);
    LineWriter out;
    auto flag = [&out](bool on) { out.line(on ? "1" : "0"); };
    auto number = [&out](int value) { out.line(std::to_string(value)); };

    // Credit is written as the bytes 3, 1, 3; the reader uses the first and requires at least
    // three.
    const char mode = static_cast<char>(effectiveMode(settings.workMode));
    out.line(std::string{mode, kModeLineMiddle, mode});
    number(std::clamp(settings.timeLimit, kMinTimeLimit, kMaxTimeLimit));
    flag(settings.personification);
    flag(settings.sorting);
    flag(settings.delayAfterTask);
    flag(settings.noFreeNavigation);
    flag(settings.reviewInComposedOrder);
    flag(settings.showGrade);
    const int scale = settings.gradingScale;
    number(scale >= kMinGradingScale && scale <= kMaxGradingScale ? scale : kDefaultGradingScale);
    flag(settings.showPercent);
    // Going through the list and back turns a code without an item into Optimal: 9 stays 9, 7
    // becomes 0.
    number(static_cast<int>(guessProbabilityOfItem(guessItemOfCode(settings.guessProbability))));

    // Weights are all or nothing: a single task outside 1..228 makes every byte 27, which reads
    // back as no weights set.
    bool allWeighted = n > 0;
    for (int i = 1; i <= n; ++i) {
        const int w = settings.weights[static_cast<std::size_t>(i)];
        allWeighted = allWeighted && w >= 1 && w <= kMaxWeight;
    }
    std::string weights;
    for (int i = 1; i <= n; ++i)
        weights += static_cast<char>(kWeightOffset +
                                     (allWeighted ? settings.weights[static_cast<std::size_t>(i)] : 0));
    out.line(weights);

    std::vector<std::pair<int, int>> intervals = settings.intervals;
    // The reader refuses a count outside 1..6, so such a list is replaced by one interval over all
    // tasks.
    if (intervals.empty() || static_cast<int>(intervals.size()) > kMaxIntervals) intervals = {{1, n}};
    number(static_cast<int>(intervals.size()));
    for (const auto& [first, last] : intervals) {
        number(first);
        number(last);
    }

    std::string links;
    for (int i = 1; i <= n; ++i) {
        const int link = settings.links[static_cast<std::size_t>(i)];
        // Each task must take exactly one character, so a link outside 0..9 is written as 0.
        links += static_cast<char>('0' + (link >= 0 && link <= kMaxStoredLink ? link : 0));
    }
    out.line(links);

    const int password = newPassword.value_or(settings.password);
    // The check follows the choice: an unusable new password gives the factory password, not the
    // one stored before.
    out.line(scramblePassword(isUsablePassword(password) ? password : install.factoryPassword, install));
    return out.take();
}

FileOutcome WriteTestSettings(const std::filesystem::path& testFolder, const TestSettings& settings,
                              int taskCount, const InstallSettings& install, std::optional<int> newPassword) {
    return replaceFileAtomically(resolvePath(testFolder / "Config.ini"),
                                 composeTestSettings(settings, taskCount, install, newPassword));
}

} // namespace znannia
