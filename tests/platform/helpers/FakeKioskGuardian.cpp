// The kiosk guardian over a fake desktop: the real guardian's life (platform/KioskGuardian.h),
// but restoring the screen saver writes what it would restore, and in which session it runs, into
// the file named by FAKE_DESKTOP_RECORD (the test's environment, which the program passes on).
#include "platform/KioskGuardian.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class RecordingDesktop final : public znannia::DesktopLayer {
  public:
    explicit RecordingDesktop(std::string file) : m_file(std::move(file)) {}
    bool restoreScreenSaver(const znannia::ScreenSaverSettings& s) override {
        std::ofstream(m_file, std::ios::app)
            << "restored " << s.timeout << ' ' << s.interval << ' ' << s.blanking << ' ' << s.exposures
            << (::getsid(0) == ::getpid() ? " own-session" : "") << '\n';
        return true;
    }

  private:
    std::string m_file;
};

} // namespace

int main(int argc, char** argv) {
    const auto saved = znannia::parseGuardianArguments(argc, argv);
    const char* record = std::getenv("FAKE_DESKTOP_RECORD");
    if (!saved || !record) return 2;
    RecordingDesktop desktop(record);
    return znannia::runKioskGuardian(STDIN_FILENO, *saved, desktop);
}
