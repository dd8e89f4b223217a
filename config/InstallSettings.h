#pragma once
// Constants of one installation, read once at start-up from Decor/install.ini (never written by
// the program): they let an installation match the authoring tool and the journal program it
// works with. A missing file or key gives the default; a value that would break its file falls
// back to the default.
#include <array>
#include <string>

namespace znannia {

struct InstallSettings {
    int factoryPassword = 47213;
    std::string institution;      // cp1251, at most 10 bytes are stored
    int checkAddend = 173;        // the task file's check suffix
    int checkDigitFrom = 4;
    int checkDigitTo = 9;
    int passwordShift = 24;       // S of the config.ini password scrambling
    int passwordSubstitute = 1;   // T: written for the digit whose shifted code would be 26
    int resultShift = 7;          // k of the shifted texts of the general result file
    std::string serverAddress = "192.168.1.1";
    std::array<std::string, 10> cardLines; // the registration card's header, cp1251

    InstallSettings();
};

} // namespace znannia
