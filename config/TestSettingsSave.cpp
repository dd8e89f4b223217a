/*
 * Builds the new bytes of a test's config.ini, appends whatever followed the password line in the
 * previous file, and replaces the file only if the result differs. The previous bytes are read
 * once and serve both as the source of that tail and as the comparison.
 */
#include "TestSettingsSave.h"

#include "platform/FileLookup.h"

#include <system_error>

namespace znannia {
namespace {

constexpr int kLinesBeforeIntervals = 13; // the mode line to the interval count
constexpr int kLinesAfterIntervals = 2;   // the links and the password

} // namespace

std::string linesAfterPassword(std::string_view bytes, int taskCount, const InstallSettings& install) {
    // Finding the tail depends on the line count, so a file that did not parse to its end yields
    // no tail. It also means the interval count read below is within 1..6.
    if (parseTestSettings(bytes, taskCount, install).stoppedAtLine != 0) return {};
    LineReader reader{std::string(bytes)};
    std::optional<std::string> line;
    for (int i = 0; i < kLinesBeforeIntervals; ++i)
        line = reader.readLine();
    const auto count = line ? parseWholeInt(*line) : std::nullopt;
    if (!count) return {};
    // Every line of the file, the password line included, ends with LF (after an optional CR).
    const int lines = kLinesBeforeIntervals + 2 * *count + kLinesAfterIntervals;
    // One interval gives 13 + 2 * 1 + 2 = 17 lines, so the tail starts just after the 17th LF. A
    // password line without an LF has nothing after it.
    std::size_t at = 0;
    for (int i = 0; i < lines; ++i) {
        at = bytes.find('\n', at);
        if (at == std::string_view::npos) return {};
        ++at;
    }
    return std::string(bytes.substr(at));
}

std::string composeOverPrevious(std::optional<std::string_view> previous, const TestSettings& settings,
                                int taskCount, const InstallSettings& install,
                                std::optional<int> newPassword) {
    std::string bytes = composeTestSettings(settings, taskCount, install, newPassword);
    if (previous) bytes += linesAfterPassword(*previous, taskCount, install);
    return bytes;
}

SettingsSaved SaveTestSettings(const std::filesystem::path& testFolder, const TestSettings& settings,
                               int taskCount, const InstallSettings& install,
                               std::optional<int> newPassword) {
    const std::filesystem::path file = resolvePath(testFolder / "Config.ini");
    std::error_code ec;
    const std::optional<std::string> previous =
        std::filesystem::is_regular_file(file, ec) ? readFileBytes(file, nullptr, kMaxTestSettingsBytes)
                                                   : std::nullopt;
    const std::string bytes = composeOverPrevious(previous, settings, taskCount, install, newPassword);
    if (previous && *previous == bytes) return {};
    return {replaceFileAtomically(file, bytes), true};
}

} // namespace znannia
