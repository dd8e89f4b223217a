#pragma once
// Constants of one installation, read once at start-up from Decor/install.ini (never written by
// the program): they let an installation match the authoring tool and the journal program it
// works with. A missing file or key gives the default; a value that would break its file falls
// back to the default.
//
// install.ini, section [install]:
//   factoryPassword     47213        no password is asked while a test's password equals it
//   institution         (empty)      institution code of the result outputs, cut to 10 bytes
//   checkAddend         173          addend of the task file's check suffix (0 or more)
//   checkDigitFrom/To   4, 9         the check suffix writes every digit From as To (0..9)
//   passwordShift       24           S of the config.ini password scrambling
//   passwordSubstitute  1            T, written for the digit whose shifted code would be 26
//   resultShift         7            k of the shifted texts of the general result file (0..255)
//   serverAddress       192.168.1.1  default of the four server-address fields
//   cardLine1..10       the ten header lines of the registration card
//   kioskWarning        1            1: before the first run in full-screen mode the teacher is
//                                    told what keeps this machine from being locked; 0: never
//   resumeClockRuns     0            1: a run resumed after a crash counts the time the program
//                                    was down as used; 0: its clock stood still meanwhile
//   pupilDiscardsRun    0            1: an interrupted run is discarded without the teacher's
//                                    password; 0: only with it
#include "config/SettingsRanges.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

inline constexpr int kDefaultFactoryPassword = 47213;
inline constexpr int kMaxPassword = kPasswordRange.high; // five digits
inline constexpr std::size_t kInstitutionBytes = 10;
inline constexpr int kCardLines = 10;

struct InstallSettings {
    int factoryPassword = kDefaultFactoryPassword;
    std::string institution; // cp1251, at most 10 bytes
    int checkAddend = 173;   // the task file's check suffix
    int checkDigitFrom = 4;
    int checkDigitTo = 9;
    int passwordShift = 24;     // S of the config.ini password scrambling
    int passwordSubstitute = 1; // T: written for the digit whose shifted code would be 26
    int resultShift = 7;        // k of the shifted texts of the general result file
    std::string serverAddress = "192.168.1.1";
    std::array<std::string, kCardLines> cardLines; // the registration card's header, cp1251
    bool kioskWarning = true; // warn the teacher when full-screen mode cannot lock the machine
    bool resumeClockRuns = false;  // a resumed run counts the time the program was down
    bool pupilDiscardsRun = false; // an interrupted run is discarded without the password

    InstallSettings();
};

/// Reads the settings from the bytes of an install.ini. Every key that is present but cannot be
/// used keeps its default and is named in `rejected` (UTF-8 text, one entry per key).
InstallSettings parseInstallSettings(std::string_view bytes, std::vector<std::string>* rejected = nullptr);

/// Reads <programFolder>/Decor/install.ini (names matched ignoring case). A missing or
/// unreadable file gives the defaults; an unreadable one is named in `rejected`.
InstallSettings ReadInstallSettings(const std::filesystem::path& programFolder,
                                    std::vector<std::string>* rejected = nullptr);

/// Whether the shift S keeps every scrambled password digit a byte that is neither CR nor LF
/// (26 is allowed: that digit is written as T).
bool isUsablePasswordShift(int shift);

/// Whether T can stand for the digit whose shifted code is 26 under the shift S: a byte other
/// than 26, CR, LF and the shifted code of any digit.
bool isUsablePasswordSubstitute(int substitute, int shift);

} // namespace znannia
