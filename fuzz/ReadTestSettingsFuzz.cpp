// Feeds arbitrary bytes to the config.ini reader. The first byte chooses the task count (0..60)
// and whether the installation uses another password shift. Beyond "no crash, no read outside a
// line", the settings read must write and read back to themselves: what the writer makes of them
// is read without stopping, and writing that again gives the same bytes.
#include "config/TestSettingsFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace znannia;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int taskCount = data[0] % (kWeightSlots + 1);
    InstallSettings install;
    if (data[0] & 0x80) {
        install.passwordShift = 30; // the digit 8 meets 26
        install.passwordSubstitute = 200;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const TestSettingsRead first = parseTestSettings(bytes, taskCount, install);
    if (first.settings.intervals.empty() || first.settings.intervals.size() > kMaxIntervals) std::abort();

    const std::string written = composeTestSettings(first.settings, taskCount, install);
    if (written.find('\x1A') != std::string::npos) std::abort();
    const TestSettingsRead second = parseTestSettings(written, taskCount, install);
    if (second.stoppedAtLine != 0) std::abort();
    if (composeTestSettings(second.settings, taskCount, install) != written) std::abort();
    return 0;
}
