// Time to paint and render every frame of one dog look, as a sprite cache build does.
#include "KivoCore/DogExtras.h"
#include "KivoCore/DogPreset.h"
#include "KivoCore/DogRenderer.h"

#include <benchmark/benchmark.h>

using namespace kivo;

namespace {

const DogProfile& profileAt(int64_t index)
{
    return DogProfile::presets()[size_t(index) % DogProfile::presets().size()].profile;
}

// The 31 pose frames: paint 31 work grids, crop and colour them.
void BM_PoseFrames(benchmark::State& state)
{
    const DogProfile& profile = profileAt(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(DogRenderer::frames(profile));
}
BENCHMARK(BM_PoseFrames)->Arg(0)->Arg(1)->Arg(9)->Unit(benchmark::kMicrosecond);

// The eight extra-motion frames, including the window they share with the poses.
void BM_ExtraFrames(benchmark::State& state)
{
    const DogProfile& profile = profileAt(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(DogExtras::byMotion(profile));
}
BENCHMARK(BM_ExtraFrames)->Arg(0)->Arg(1)->Arg(9)->Unit(benchmark::kMicrosecond);

// Everything one dog look needs: all poses and both extra motions.
void BM_AllFramesOfOneDog(benchmark::State& state)
{
    const DogProfile& profile = DogProfile::defaultDog();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DogRenderer::frames(profile));
        benchmark::DoNotOptimize(DogExtras::byMotion(profile));
    }
}
BENCHMARK(BM_AllFramesOfOneDog)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
