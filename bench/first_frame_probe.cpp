// znannia-first-frame-probe: starts a program on the X display and reports, as the user meets
// them, how long it takes until the program's first frame is on the screen and how much memory it
// holds once it has started.
//
//   znannia-first-frame-probe [--settle MS] [--timeout MS] -- PROGRAM [ARGS...]
//
// The screen is sampled along a few rows through the X server; the first frame is there when most
// of the sampled pixels have changed from what the screen showed before the program was started
// (start the display with a plain root window, Xvfb -br). The time runs from just before the
// program is started, so it covers loading and linking too. After the first frame the probe waits
// `settle` milliseconds (1000 unless told), reads the program's peak resident memory (VmHWM) and
// its resident memory then (VmRSS), ends it with SIGTERM and prints one line:
//
//   first_frame_ms=<ms> peak_rss_kb=<kB> rss_kb=<kB>
//
// It exits with 1 (and a message) when the display cannot be opened, the program cannot be
// started, or no frame shows within `timeout` milliseconds (10000 unless told).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSampleRows = 5;
constexpr int kSampleStep = 4; // every 4th pixel of a sampled row
constexpr double kChangedShare = 0.6;

// The pixels of the sampled rows, one value per sampled pixel.
std::vector<unsigned long> sampleScreen(Display* display, Window root, int width, int height) {
    std::vector<unsigned long> pixels;
    pixels.reserve(std::size_t(kSampleRows * (width / kSampleStep + 1)));
    for (int r = 1; r <= kSampleRows; ++r) {
        const int y = height * r / (kSampleRows + 1);
        XImage* row = XGetImage(display, root, 0, y, unsigned(width), 1, AllPlanes, ZPixmap);
        if (!row) continue;
        for (int x = 0; x < width; x += kSampleStep)
            pixels.push_back(XGetPixel(row, x, 0));
        XDestroyImage(row);
    }
    return pixels;
}

long statusField(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
    return -1;
}

int usage() {
    std::fputs("usage: znannia-first-frame-probe [--settle MS] [--timeout MS] -- PROGRAM [ARGS...]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int settleMs = 1000, timeoutMs = 10000;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if ((arg == "--settle" || arg == "--timeout") && first + 1 < argc) {
            (arg == "--settle" ? settleMs : timeoutMs) = std::atoi(argv[++first]);
            continue;
        }
        return usage();
    }
    if (first >= argc) return usage();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("znannia-first-frame-probe: cannot open the display\n", stderr);
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const std::vector<unsigned long> before = sampleScreen(display, root, width, height);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("znannia-first-frame-probe: fork");
        return 1;
    }
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::perror("znannia-first-frame-probe: exec");
        _exit(127);
    }

    double firstFrameMs = -1;
    while (firstFrameMs < 0) {
        const std::vector<unsigned long> now = sampleScreen(display, root, width, height);
        const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::size_t changed = 0;
        for (std::size_t i = 0; i < now.size() && i < before.size(); ++i)
            changed += now[i] != before[i];
        if (!before.empty() && changed >= kChangedShare * double(before.size())) {
            firstFrameMs = elapsed;
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fputs("znannia-first-frame-probe: the program ended before its first frame\n", stderr);
            return 1;
        }
        if (elapsed > timeoutMs) {
            std::fputs("znannia-first-frame-probe: no frame within the time allowed\n", stderr);
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long peak = statusField(child, "VmHWM");
    const long rss = statusField(child, "VmRSS");
    kill(child, SIGTERM);
    // A program that does not end on SIGTERM within two seconds is killed.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (i == 199) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    XCloseDisplay(display);
    std::printf("first_frame_ms=%.1f peak_rss_kb=%ld rss_kb=%ld\n", firstFrameMs, peak, rss);
    return 0;
}
