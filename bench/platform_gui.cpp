// The pixel loops of the drawing layer at the sizes the program meets: the diagram canvas at
// scale 1 (800 x 600) and at full HD (1920 x 1080: scales 2.4 and 1.8), and a whole full-HD frame.
#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"

#include <benchmark/benchmark.h>

using namespace znannia;

namespace {

constexpr Rgb kOutline{64, 64, 128};

// The diagram box is 227 x 165 on the design base, drawn at three times its size.
QSize diagramCanvas(double scaleX, double scaleY) {
    return QSize(3 * int(std::lround(227 * scaleX)), 3 * int(std::lround(165 * scaleY)));
}

QSize sizeFor(const benchmark::State& state) {
    switch (state.range(0)) {
    case 0:
        return diagramCanvas(1.0, 1.0); // 681 x 495
    case 1:
        return diagramCanvas(2.4, 1.8); // 1635 x 891
    default:
        return QSize(5760, 3240); // reduces to a 1920 x 1080 frame
    }
}

void sizeArguments(benchmark::internal::Benchmark* b) {
    b->ArgName("size")->Arg(0)->Arg(1)->Arg(2);
}

void BM_Reduce3x3(benchmark::State& state) {
    const QSize size = sizeFor(state);
    Image24 canvas(size, kWhite);
    {
        Painter p(canvas);
        p.setPen(kOutline, 4);
        p.setBrush(Rgb(255, 255, 128));
        p.drawEllipse(canvas.rect().adjusted(20, 20, -20, -20));
    }
    Image24 out;
    for (auto _ : state) {
        reduce3x3(canvas, out);
        benchmark::DoNotOptimize(out.scanline(0));
    }
    state.SetLabel(std::to_string(size.width()) + "x" + std::to_string(size.height()) + " -> " +
                   std::to_string(out.width()) + "x" + std::to_string(out.height()));
    state.SetItemsProcessed(state.iterations() * size.width() * size.height());
}
BENCHMARK(BM_Reduce3x3)->Apply(sizeArguments)->Unit(benchmark::kMillisecond);

// A petal-like region: the disc inside a ring of the outline colour, filled from its centre.
void BM_FloodFill(benchmark::State& state) {
    const QSize size = state.range(0) == 2 ? QSize(1920, 1080) : sizeFor(state);
    Image24 canvas(size, kWhite);
    {
        Painter p(canvas);
        p.setPen(kOutline, 4);
        p.setNoBrush();
        p.drawEllipse(canvas.rect().adjusted(8, 8, -8, -8));
    }
    const QPoint centre = canvas.rect().center();
    bool odd = false;
    for (auto _ : state) {
        Painter p(canvas);
        p.floodFill(centre, kOutline, (odd = !odd) ? Rgb(255, 255, 128) : Rgb(176, 176, 255));
    }
    state.SetLabel(std::to_string(size.width()) + "x" + std::to_string(size.height()));
}
BENCHMARK(BM_FloodFill)->Apply(sizeArguments)->Unit(benchmark::kMillisecond);

// One petal-sized region (about 60 x 60) on the full-HD diagram canvas, as the diagram fills them.
void BM_FloodFillPetal(benchmark::State& state) {
    Image24 canvas(diagramCanvas(2.4, 1.8), kWhite);
    {
        Painter p(canvas);
        p.setPen(kOutline, 4);
        p.setNoBrush();
        p.drawEllipse(QRect(700, 400, 64, 64));
    }
    bool odd = false;
    for (auto _ : state) {
        Painter p(canvas);
        p.floodFill(QPoint(732, 432), kOutline, (odd = !odd) ? Rgb(255, 255, 128) : Rgb(176, 176, 255));
    }
}
BENCHMARK(BM_FloodFillPetal)->Unit(benchmark::kMicrosecond);

// Tinting an answer window: a rounded rectangle in the tint colour ANDed over the window.
void BM_AndTint(benchmark::State& state) {
    const QSize size = state.range(0) == 0   ? QSize(385, 100)
                       : state.range(0) == 1 ? QSize(924, 180)
                                             : QSize(1920, 1080);
    Image24 window(size, kWhite);
    for (auto _ : state) {
        Image24 tint(size, kWhite);
        {
            Painter p(tint);
            p.setPen(Rgb(96, 96, 96));
            p.setBrush(kYellow);
            p.drawRoundRect(tint.rect(), 30, 30);
        }
        Painter(window).andImage(QPoint(0, 0), tint);
        benchmark::DoNotOptimize(window.scanline(0));
    }
    state.SetLabel(std::to_string(size.width()) + "x" + std::to_string(size.height()));
}
BENCHMARK(BM_AndTint)->Apply(sizeArguments)->Unit(benchmark::kMillisecond);

// The bare AND combine, without building the tint picture.
void BM_AndCombine(benchmark::State& state) {
    const QSize size(1920, 1080);
    Image24 window(size, kWhite), tint(size, kYellow);
    for (auto _ : state) {
        Painter(window).andImage(QPoint(0, 0), tint);
        benchmark::DoNotOptimize(window.scanline(0));
    }
}
BENCHMARK(BM_AndCombine)->Unit(benchmark::kMillisecond);

// One frame of the 99-frame cross-fade of the question window (352 x 192 at scale 1, 845 x 346 at
// full HD).
void BM_CrossFade(benchmark::State& state) {
    const QSize size = state.range(0) == 0 ? QSize(352, 192) : QSize(845, 346);
    const Image24 from(size, Rgb(10, 200, 30)), to(size, Rgb(250, 20, 130));
    Image24 out;
    int i = 0;
    for (auto _ : state) {
        crossFade(from, to, 1 + (i++ % 99), out);
        benchmark::DoNotOptimize(out.scanline(0));
    }
    state.SetLabel(std::to_string(size.width()) + "x" + std::to_string(size.height()));
}
BENCHMARK(BM_CrossFade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
