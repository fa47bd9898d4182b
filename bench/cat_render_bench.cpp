// Time to paint and crop every frame of one procedural cat (seven poses plus
// hungry and eat, 39 frames), which a cat character pays once per look.
#include "KivoCore/CatRenderer.h"

#include <benchmark/benchmark.h>

namespace {

void renderPreset(benchmark::State& state)
{
    const kivo::CatPreset& preset = kivo::CatProfile::presets()[size_t(state.range(0))];
    for (auto _ : state) {
        auto result = kivo::CatRenderer::render(preset.profile);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(preset.id.toStdString());
}

} // namespace

// The default tabby, the large fluffy flat-faced persian, and the large lynx-tufted forest cat.
BENCHMARK(renderPreset)->Arg(0)->Arg(5)->Arg(9)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
