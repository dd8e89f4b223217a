// Drawing the seven built-in pictures, done once at start-up.
#include "shell/PictureLibrary.h"

#include "platform/gui/Fonts.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace znannia;

namespace {

void BM_GetPicturesList(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "bench_picture_library";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv); // kept to the end of the process
    benchmark::DoNotOptimize(app);
    fonts::registerApplicationFonts();
    for (auto _ : state) {
        PictureList list;
        GetPicturesList(list);
        benchmark::DoNotOptimize(list.picture(6).scanline(0));
    }
}
BENCHMARK(BM_GetPicturesList)->Unit(benchmark::kMillisecond);

} // namespace
