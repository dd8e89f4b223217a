// Feeds arbitrary bytes to the INI reader as an appearance file. Whatever the file holds, the
// settings taken from it must write and read back to the same settings, and the rewritten file
// must keep every section of the original.
#include "config/DecorSettings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace znannia;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniFile ini = IniFile::fromBytes(bytes);
    DecorSettings settings;
    applyDecorSettings(ini, settings, true);

    const auto sectionsBefore = ini.sectionNames();
    storeDecorSettings(ini, settings);
    const IniFile rewritten = IniFile::fromBytes(ini.toBytes());
    DecorSettings back;
    applyDecorSettings(rewritten, back, true);
    if (!(back == settings)) std::abort();

    const auto sectionsAfter = rewritten.sectionNames();
    if (sectionsAfter.size() < sectionsBefore.size()) std::abort();
    for (std::size_t i = 0; i < sectionsBefore.size(); ++i)
        if (sectionsAfter[i] != sectionsBefore[i]) std::abort();
    return 0;
}
