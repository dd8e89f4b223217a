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
        // The domain, plain C++ over the platform's core, each part over the ones before it.
        {"config", {"platform"}, PlainCpp},
        {"content", {"platform", "config"}, PlainCpp},
        {"run", {"platform", "config", "content"}, PlainCpp},
        {"results", {"platform", "config", "content", "run"}, PlainCpp},
        // The parts that draw: each over its own domain and the drawing layer.
        {"content/typeset", {"platform", "platform/gui", "config", "content"}, Qt},
        {"content/ui", {"platform", "platform/gui", "config", "content", "content/typeset"}, Qt},
        {"run/ui", {"platform", "platform/gui", "config", "content", "content/typeset", "run"}, Qt},
        {"results/ui",
         {"platform", "platform/gui", "platform/chart", "config", "content", "run", "results"},
         Qt},
        // The main window, where everything is joined.
        {"shell",
         {"platform", "platform/audio", "platform/gui", "platform/net", "platform/chart", "config", "content",
          "content/typeset", "content/ui", "run", "run/ui", "results", "results/ui"},
         Qt},
        // The programs: the tool works without a window, over the domain and the sound files.
        {"tools", {"platform", "platform/audio", "config", "content", "run", "results"}, PlainCpp},
        {"app",
         {"platform", "platform/audio", "platform/gui", "platform/net", "platform/chart", "config", "content",
          "content/typeset", "content/ui", "run", "run/ui", "results", "results/ui", "shell"},
         Qt},
        {"review",
         {"platform", "platform/audio", "platform/gui", "platform/net", "platform/chart", "config", "content",
          "content/typeset", "content/ui", "run", "run/ui", "results", "results/ui", "shell"},
         Qt},
        // Tests, benchmarks and fuzz targets reach whatever they exercise.
        {"tests", {}, Anything},
        {"bench", {}, Anything},
        {"fuzz", {}, Anything},
    };
    return table;
}

} // namespace znannia::layers
