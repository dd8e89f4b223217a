// Drawing the seven built-in pictures, done once at start-up.
#include "BenchApp.h"

#include "shell/PictureLibrary.h"

#include <benchmark/benchmark.h>

using namespace znannia;

namespace {

void BM_GetPicturesList(benchmark::State& state) {
    bench::app();
    for (auto _ : state) {
        PictureList list;
        GetPicturesList(list);
        benchmark::DoNotOptimize(list.picture(6).scanline(0));
    }
}
BENCHMARK(BM_GetPicturesList)->Unit(benchmark::kMillisecond);

} // namespace
