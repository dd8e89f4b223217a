#pragma once
// The layers of Znannia's source tree: the one table of which folder may include which. It says
// in includes what the libraries' links say in CMake; docs/coding-notes.md says it in words.
#include "IncludeLayers.h"

namespace znannia::layers {

inline const std::vector<Layer>& sourceLayers() {
    using enum Reach;
    static const std::vector<Layer> table = {
        // The narrow interfaces to the outside world: plain C++ below and in audio/ (the MIDI
        // synthesiser and the sound files), Qt in gui/ and net/.
        {"platform", {}, PlainCpp},
        {"platform/audio", {"platform"}, PlainCpp},
        {"platform/gui", {"platform", "platform/audio"}, Qt},
        {"platform/net", {"platform"}, Qt},
        {"platform/chart", {"platform", "platform/gui"}, Qt},
        // Whether full-screen mode can lock the machine: plain C++ over Xlib.
        {"platform/kiosk", {"platform"}, PlainCpp},
        // The domain, plain C++ over the platform's core, each part over the ones before it.
        {"config", {"platform"}, PlainCpp},
        {"content", {"platform", "config"}, PlainCpp},
        {"run", {"platform", "config", "content"}, PlainCpp},
        {"results", {"platform", "config", "content", "run"}, PlainCpp},
        // The parts that draw: each over its own domain and the drawing layer.
        {"content/typeset", {"platform", "platform/gui", "config", "content"}, Qt},
        {"config/ui", {"platform", "platform/gui", "config"}, Qt},
        {"content/ui", {"platform", "platform/gui", "config", "content", "content/typeset"}, Qt},
        {"run/ui", {"platform", "platform/gui", "config", "content", "content/typeset", "run"}, Qt},
        {"results/ui",
         {"platform", "platform/gui", "platform/chart", "config", "content", "run", "results"},
         Qt},
        // The main window, where everything is joined.
        {"shell",
         {"platform", "platform/audio", "platform/gui", "platform/net", "platform/chart", "platform/kiosk",
          "config", "config/ui", "content", "content/typeset", "content/ui", "run", "run/ui", "results",
          "results/ui"},
         Qt},
        // The programs: the tool works without a window, over the domain and the sound files.
        {"tools",
         {"platform", "platform/audio", "platform/kiosk", "config", "content", "run", "results"},
         PlainCpp},
        // The teacher's console, a program of its own over the results domain: the message reader
        // and the class table plain, the listener and the database on Qt, then its window.
        {"console", {"platform", "config", "content", "run", "results"}, PlainCpp},
        {"console/service", {"platform", "config", "content", "run", "results", "console"}, Qt},
        {"console/ui",
         {"platform", "platform/gui", "config", "content", "run", "results", "console", "console/service"},
         Qt},
        {"console/app",
         {"platform", "platform/gui", "config", "content", "run", "results", "console", "console/service",
          "console/ui"},
         Qt},
        {"app",
         {"platform", "platform/audio", "platform/gui", "platform/net", "platform/chart", "config", "content",
          "config/ui", "content/typeset", "content/ui", "run", "run/ui", "results", "results/ui", "shell"},
         Qt},
        {"review",
         {"platform", "platform/audio", "platform/gui", "platform/net", "platform/chart", "config", "content",
          "config/ui", "content/typeset", "content/ui", "run", "run/ui", "results", "results/ui", "shell",
          "console", "console/service", "console/ui"},
         Qt},
        // Tests, benchmarks and fuzz targets reach whatever they exercise.
        {"tests", {}, Anything},
        {"bench", {}, Anything},
        {"fuzz", {}, Anything},
    };
    return table;
}

} // namespace znannia::layers
