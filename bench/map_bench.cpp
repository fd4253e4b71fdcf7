// The cost of murvatel-sim --map, the rules run along every edge and on
// every corner, with "corners" and without, then the summary, the verdict
// and the SVG: on a large desk of four 4K monitors, and on one monitor as
// wide as the coordinate range; by the Windows rule and by KWin's.
#include <benchmark/benchmark.h>

#include <climits>

#include "sim/map/map.h"

namespace murvatel::sim {
namespace {

// Side by side, each 200 rows lower than the one before, so that every edge
// between two of them has a stuck part and a crossed part.
const std::vector<MonitorRect> FourUhd = {
    {0, 0, 3840, 2160}, {3840, 200, 7680, 2360}, {7680, 400, 11520, 2560}, {11520, 600, 15360, 2760}};

const std::vector<MonitorRect> AcrossTheRange = {{INT32_MIN, 0, INT32_MAX, 1080}};

void Map(benchmark::State& state, const std::vector<MonitorRect>& layout) {
    for (auto _ : state) {
        const auto map = MapLayout(layout, false);
        const auto verdict = Verdict(map, MapLayout(layout, true), false);
        benchmark::DoNotOptimize(Summary(map));
        benchmark::DoNotOptimize(MapSvg(map, false, verdict));
    }
}
BENCHMARK_CAPTURE(Map, FourUhd, FourUhd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Map, AcrossTheRange, AcrossTheRange)->Unit(benchmark::kMillisecond);

// The same by KWin's rule, as --map does it: the map with the barriers as
// set and with both off, then the summary, the verdict and the SVG.
void MapByKwin(benchmark::State& state, const std::vector<MonitorRect>& layout) {
    const DesktopRule rule{DesktopKind::Kwin};
    for (auto _ : state) {
        const auto map = MapLayout(layout, false, rule);
        const auto verdict = CompositorVerdict(map, rule, MapLayout(layout, false, {DesktopKind::Kwin, 0, false}));
        benchmark::DoNotOptimize(Summary(map, rule));
        benchmark::DoNotOptimize(MapSvg(map, false, verdict, rule));
    }
}
BENCHMARK_CAPTURE(MapByKwin, FourUhd, FourUhd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MapByKwin, AcrossTheRange, AcrossTheRange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murvatel::sim

BENCHMARK_MAIN();
