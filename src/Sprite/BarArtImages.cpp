#include "Sprite/BarArtImages.h"

#include "KivoCore/DogRenderer.h"

namespace kivo::BarArt {

namespace {
const QSizeF kBarSize(SpriteCanvas::width, SpriteCanvas::height);
}

Picture image(const std::vector<uint8_t>& rgba, int width, int height)
{
    std::vector<QImage> reps;
    const QImage art = DogRenderer::cgImage(rgba, width, height, false);
    if (!art.isNull()) {
        const double f = double(width) / SpriteCanvas::width;
        std::vector<int> scales;
        if (f <= 1)
            scales.push_back(1);
        if (f <= 2)
            scales.push_back(2);
        if (f <= 8)
            scales.push_back(8);
        for (int s : scales) {
            // Only sizes a bitmap can be made for; the art is never smoothed here.
            if (!DogRenderer::context(SpriteCanvas::width * s, SpriteCanvas::height * s))
                continue;
            QImage rep = Picture::resampled(art, QSize(SpriteCanvas::width * s, SpriteCanvas::height * s), false);
            if (!rep.isNull())
                reps.push_back(rep);
        }
    }
    return Picture(kBarSize, std::move(reps), false);
}

Picture smooth(const QImage& art)
{
    std::vector<QImage> reps;
    if (!art.isNull()) {
        for (int target : {SpriteCanvas::width, SpriteCanvas::width * 2}) {
            if (art.width() <= target)
                continue;
            const int h = int(qint64(target) * art.height() / art.width());
            if (auto reduced = downsample(art, target, h))
                reps.push_back(*reduced);
        }
        reps.push_back(art);
    }
    return Picture(kBarSize, std::move(reps), true);
}

Picture adaptive(const std::vector<uint8_t>& rgba, PixelColor outline, int width, int height)
{
    return Picture::adaptive(image(rgba, width, height),
                             image(darkBarVariant(rgba, outline, width, height), width, height));
}

} // namespace kivo::BarArt
