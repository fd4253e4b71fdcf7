// The cost of one tick of the watch on three paths. The desktop here answers
// from two fixed rectangles and logs nothing, so the figures are the core's
// own cost plus a few nanoseconds of virtual calls.
#include <benchmark/benchmark.h>

#include "desktop/desktop.h"
#include "unstick/cursor_watch.h"

namespace murvatel {
namespace {

class BareDesktop final : public Desktop {
public:
    ScreenPoint cursor;

    std::optional<ScreenPoint> GetCursorPos() override { return cursor; }
    MonitorHandle MonitorFromPoint(ScreenPoint p) override {
        for (std::uintptr_t i = 0; i < 2; ++i) {
            if (Holds(monitors_[i], p)) return MonitorHandle{i + 1};
        }
        return MonitorHandle::None;
    }
    std::optional<MonitorRect> GetMonitorInfoW(MonitorHandle m) override {
        return monitors_[static_cast<std::uintptr_t>(m) - 1];
    }
    void SetCursorPos(ScreenPoint p) override { cursor = p; }
    std::u16string GetCommandLineW() override { return {}; }
    double Now() override { return 46372.5; }

private:
    MonitorRect monitors_[2] = {{0, 0, 1920, 1080}, {1920, 1080, 3840, 2160}};
};

void TickAtRest(benchmark::State& state) {
    BareDesktop desktop;
    desktop.cursor = {1000, 500};
    WatchState watch{.LastPos = {1000, 500}};
    const Settings settings;
    for (auto _ : state) benchmark::DoNotOptimize(CheckCursor(desktop, settings, watch));
}
BENCHMARK(TickAtRest);

void TickInteriorPoint(benchmark::State& state) {
    // The cursor moves slowly inside the monitor: a projection that stays on
    // it, one rectangle query, no class.
    BareDesktop desktop;
    WatchState watch;
    const Settings settings;
    std::int32_t x = 1000;
    for (auto _ : state) {
        x = x == 1000 ? 1010 : 1000;
        desktop.cursor = {x, 500};
        benchmark::DoNotOptimize(CheckCursor(desktop, settings, watch));
    }
}
BENCHMARK(TickInteriorPoint);

void TickCornerThreeProbes(benchmark::State& state) {
    // The top-left corner with nothing beyond: a rectangle query and three probes that miss.
    BareDesktop desktop;
    desktop.cursor = {0, 0};
    WatchState watch;
    const Settings settings;
    for (auto _ : state) {
        watch.LastPos = {40, 40};
        benchmark::DoNotOptimize(CheckCursor(desktop, settings, watch));
    }
}
BENCHMARK(TickCornerThreeProbes);

}  // namespace
}  // namespace murvatel

BENCHMARK_MAIN();
