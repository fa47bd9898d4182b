// Time to build one sprite cache, which every component that shows a
// character pays once per look and pixel size: per kind of character, render
// style and pixel size 1 to 4. The characters' own lazily drawn pictures are
// made before timing, as a running app has them after the first cache.
#include "KivoCore/DogPreset.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRenderer.h"
#include "Sprite/CatCatalog.h"
#include "Sprite/CharacterPack.h"
#include "Sprite/DogSpriteCache.h"
#include "Sprite/OriginalCatalog.h"
#include "Sprite/PlaceholderCharacter.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

using namespace kivo;

enum Kind { dog, cat, original, pixelPack, smoothPack, custom, placeholder, kindCount };
const char* const kKindNames[] = {"dog", "cat", "original", "pixel-pack", "smooth-pack", "custom", "placeholder"};

// Each pixel of 34 x 20 art as a d x d block.
std::vector<uint8_t> blownUp(const std::vector<uint8_t>& frame, int d)
{
    const int w = 34 * d;
    std::vector<uint8_t> out(size_t(w) * size_t(20 * d) * 4);
    for (int y = 0; y < 20 * d; ++y)
        for (int x = 0; x < w; ++x)
            std::copy_n(frame.begin() + (size_t(y / d) * 34 + size_t(x / d)) * 4, 4,
                        out.begin() + (size_t(y) * size_t(w) + size_t(x)) * 4);
    return out;
}

// A pack of the default dog's frames at the given density.
AnimatedCharacterPtr pack(bool smooth, int density)
{
    PackArt art;
    art.id = smooth ? QStringLiteral("pack-bench-smooth") : QStringLiteral("pack-bench");
    art.displayName = art.id;
    art.smooth = smooth;
    art.density = density;
    for (const auto& pose : DogRenderer::frames(DogProfile::defaultDog())) {
        std::vector<PackArt::Frame> frames;
        for (const auto& f : pose)
            frames.push_back(blownUp(f, density));
        art.poseRGBA.push_back(std::move(frames));
    }
    art.extraRGBA[ExtraMotion::eat] = art.poseRGBA[DogPose::walk];
    return std::make_shared<const CharacterPack>(std::move(art));
}

struct Sources {
    AnimatedCharacterPtr cat = CatCatalog::all().front();
    AnimatedCharacterPtr original = OriginalCatalog::all().front();
    AnimatedCharacterPtr pixelPack = pack(false, 2);
    AnimatedCharacterPtr smoothPack = pack(true, 4);
    AnimatedCharacterPtr placeholder = CatCatalog::placeholders().front();
    DogSpriteCache::PoseFrames custom;

    Sources()
    {
        for (const auto& pose : DogRenderer::frames(DogProfile::presets()[1].profile)) {
            std::vector<std::vector<uint8_t>> frames;
            for (const auto& f : pose)
                frames.push_back(blownUp(f, 2));
            custom.push_back(std::move(frames));
        }
        // Draw every character's own pictures once.
        for (const auto& c : {cat, original, pixelPack, smoothPack})
            benchmark::DoNotOptimize(DogSpriteCache(c, 1, RenderStyle::auto_, std::nullopt));
    }
};

const Sources& sources()
{
    static const Sources s;
    return s;
}

void buildCache(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const RenderStyle style = RenderStyle::allCases()[size_t(state.range(1))];
    const double pixelSize = double(state.range(2));
    const Sources& s = sources();
    Outfit outfit;
    outfit.head = QStringLiteral("beret");
    outfit.shirt = QStringLiteral("#5AAEF5");

    // A component keeps its cache until the next one is made, so the memory
    // of the one before is what the new one reuses.
    std::unique_ptr<DogSpriteCache> held;
    for (auto _ : state) {
        switch (kind) {
        case dog:
            held = std::make_unique<DogSpriteCache>(DogProfile::defaultDog(), std::nullopt, pixelSize, style, outfit);
            break;
        case custom:
            held = std::make_unique<DogSpriteCache>(DogProfile::defaultDog(), s.custom, pixelSize, style, outfit);
            break;
        default: {
            const AnimatedCharacterPtr& ch = kind == cat           ? s.cat
                                             : kind == original    ? s.original
                                             : kind == pixelPack   ? s.pixelPack
                                             : kind == smoothPack  ? s.smoothPack
                                                                   : s.placeholder;
            held = std::make_unique<DogSpriteCache>(ch, pixelSize, style, outfit);
            break;
        }
        }
        benchmark::DoNotOptimize(held.get());
    }
    state.SetLabel(QStringLiteral("%1 %2 x%3")
                       .arg(QString::fromLatin1(kKindNames[kind]), style.rawValue())
                       .arg(state.range(2))
                       .toStdString());
}

} // namespace

BENCHMARK(buildCache)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kindCount - 1, 1), {0, 1, 2}, {1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Fixed allocator thresholds: glibc's adaptive ones move with the sizes
    // freed before, so a case could otherwise cost up to ten times more
    // depending on the cases run ahead of it (heap trimming and regrowth).
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
