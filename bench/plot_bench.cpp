// Speed of the plots: drawing a plot onto its recording, and painting the recording at the size
// of a maximised Plot window (what a resize repeats), of the picture files and of a print page;
// the same for the Smith chart of a sweep.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "analysis/classic_pattern.h"
#include "analysis/pattern_plots.h"
#include "analysis/smith_chart.h"
#include "classic/classic_solver.h"
#include "commands/plot_commands.h"
#include "commands/sweep_calculation.h"
#include "render/canvas_renderer.h"
#include "render/picture_files.h"
#include "session/session.h"
#include "support/scripted_ui.h"

namespace {

using namespace quelmar;

// A 12-element 144 MHz Yagi's Classic pattern in both planes, as Calculate > Pattern leaves it.
struct PatternSession : testing::TestSession {
    explicit PatternSession(int16_t graphStyle) {
        DesignRecord& d = session.design;
        d.frequencyMHz = 144;
        d.elementCount = 12;
        d.title = "12 EL 2M";
        for (int i = 1; i <= 12; ++i) {
            d.elementSpacing[i] = 0.2f * static_cast<float>(i - 1);
            d.elementLength[i] = i == 1 ? 1.04f : i == 2 ? 0.99f : 0.955f - 0.004f * (i - 3);
            d.elementDiameter[i] = 0.006f;
        }
        const ClassicSolution solution = solveClassic(d, Precision::Single);
        const auto pattern = classicPatternOf(d, solution);
        if (!pattern) return;
        session.patterns.of(ModelKind::Classic).e = pattern->e;
        session.patterns.of(ModelKind::Classic).h = pattern->h;
        session.options.patternPlanes = 2;
        session.options.graphStyle = graphStyle;
    }
    PlotPicture picture() const {
        return session.options.graphStyle == 2 ? linearPlotPicture(session)
                                               : polarPlotPicture(session);
    }
};

void drawRecording(benchmark::State& state) {
    PatternSession s(static_cast<int16_t>(state.range(0)));
    for (auto _ : state) {
        PlotPicture plot = s.picture();
        benchmark::DoNotOptimize(plot);
    }
}
BENCHMARK(drawRecording)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// Painting the recording into a window-sized image: range(1) is the width in pixels.
void paintRecording(benchmark::State& state) {
    render::OffscreenGui gui;
    PatternSession s(static_cast<int16_t>(state.range(0)));
    const PlotPicture plot = s.picture();
    const int width = static_cast<int>(state.range(1));
    QImage image(width, width * 409 / 609, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        render::paintCanvas(painter, plot.canvas, QRectF(image.rect()));
    }
    state.counters["operations"] = static_cast<double>(plot.canvas.operations().size());
}
BENCHMARK(paintRecording)
    ->Args({0, 792})
    ->Args({0, 1920})
    ->Args({2, 792})
    ->Args({2, 1920})
    ->Unit(benchmark::kMillisecond);

void pictureFiles(benchmark::State& state) {
    render::OffscreenGui gui;
    PatternSession s(0);
    const PlotPicture plot = s.picture();
    for (auto _ : state) {
        QByteArray bytes = state.range(0) == 0 ? render::svgBytes(plot.canvas, "Pattern Plot")
                                               : render::pngBytes(plot.canvas, 2);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(pictureFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The Smith chart of the 12-element design's Classic sweep over 144 to 148 MHz: drawing its
// recording (range 0: 0) or painting it into a 1920-pixel-wide image (range 0: 1).
void smithChart(benchmark::State& state) {
    render::OffscreenGui gui;
    PatternSession s(0);
    s.session.sweep.sweepFromMHz = 144;
    s.session.sweep.sweepToMHz = 148;
    if (!sweepWith(s.session, ModelKind::Classic, false)) {
        state.SkipWithError("the sweep failed");
        return;
    }
    const PlotPicture plot = smithChartPicture(s.session);
    QImage image(1920, 1920 * 409 / 609, QImage::Format_RGB32);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            PlotPicture drawn = smithChartPicture(s.session);
            benchmark::DoNotOptimize(drawn);
        } else {
            QPainter painter(&image);
            render::paintCanvas(painter, plot.canvas, QRectF(image.rect()));
        }
    }
    state.counters["operations"] = static_cast<double>(plot.canvas.operations().size());
}
BENCHMARK(smithChart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
