// Decor/install.ini. Besides the sanitizers' checks: whatever the file holds, every setting taken
// from it is one the task file, config.ini and the result files can use.
#include "FuzzInput.h"

#include "config/InstallSettings.h"
#include "platform/TcpClient.h"

#include <string>
#include <vector>

using namespace znannia;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> rejected;
    const InstallSettings s = parseInstallSettings(bytes, &rejected);
    require(s.factoryPassword >= 1 && s.factoryPassword <= kMaxPassword);
    require(s.institution.size() <= kInstitutionBytes);
    require(s.checkAddend >= 0 && s.checkDigitFrom >= 0 && s.checkDigitFrom <= 9 && s.checkDigitTo >= 0 &&
            s.checkDigitTo <= 9);
    require(isUsablePasswordShift(s.passwordShift));
    require(isUsablePasswordSubstitute(s.passwordSubstitute, s.passwordShift));
    require(s.resultShift >= 0 && s.resultShift <= 255);
    require(parseIpv4(s.serverAddress).has_value());
    for (const std::string& why : rejected)
        require(!why.empty());
    return 0;
}
