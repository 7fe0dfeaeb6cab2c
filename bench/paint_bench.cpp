// The charts we paint by hand, painted as a key repaints them: into an
// image the size of the chart in a window of 1200 x 680, for a season of a
// few months and of most of a year (gain slowing after the first half,
// prices following a seasonal index), and the Feedyard tab's two paths.
#include "feedyardchart.h"
#include "qtbenchmain.h"
#include "season.h"
#include "seasonchart.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace herdcalc;

namespace {

QImage canvas() {
    QImage image(700, 330, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

static void BM_SeasonChart(benchmark::State& state) {
    SeasonSettings settings;
    settings.periodsFrom = PeriodsFrom::DecliningGain;
    settings.start = {2026, 4, 1};
    settings.index = {1.10, 1.08, 1.05, 1.00, 0.97, 0.92, 0.88, 0.90, 0.94, 0.98, 1.02, 1.06};
    TInputSet inputs = defaultScreen();
    inputs.NoDays = static_cast<int32_t>(state.range(0));
    const Season season = seasonOf(settings, inputs, PriceSlide{0}, Ranges::Designed);
    SeasonChart chart;
    chart.resize(700, 330);
    chart.setFigures(season.figures, settings.start, TRegionalSettings::usEnglish());
    QImage image = canvas();
    for (auto _ : state)
        chart.render(&image);
}
BENCHMARK(BM_SeasonChart)->Arg(120)->Arg(300)->Unit(benchmark::kMicrosecond);

static void BM_FeedyardChart(benchmark::State& state) {
    FeedyardChart chart;
    chart.resize(700, 330);
    chart.setLines(FeedyardLines{40, 120, 57.10, -80, 180, 70, 66.67, "live"},
                   TRegionalSettings::usEnglish());
    QImage image = canvas();
    for (auto _ : state)
        chart.render(&image);
}
BENCHMARK(BM_FeedyardChart)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return runWindowBenchmarks(argc, argv);
}
