#include "Sprite/BarArtImages.h"

#include "KivoCore/DogRenderer.h"

#include <QPainter>
#include <cstring>
#include <optional>

namespace kivo::BarArt {

namespace {
const QSizeF kBarSize(SpriteCanvas::width, SpriteCanvas::height);

constexpr QImage::Format kFormat = QImage::Format_RGBA8888_Premultiplied;

// Every 2 x 2 block of premultiplied pixels averaged per channel, rounded
// down: the pixels Qt's area-averaging smooth scaling gives for an exact
// halving, made several times faster. Channels are summed in the 16-bit lanes
// of a word (four bytes sum to at most 1020, never carrying into the next
// lane): a 64-bit word holds a block's two pixels of one row, so one add sums
// the block's columns and adding the word's halves finishes the block.
void halve(const QImage& source, QImage& target)
{
    constexpr uint64_t kEven = 0x00FF00FF00FF00FFull;
    constexpr uint32_t kEven32 = 0x00FF00FF;
    const int width = target.width();
    const int height = target.height();
    for (int y = 0; y < height; ++y) {
        const uchar* upper = source.constScanLine(2 * y);
        const uchar* lower = source.constScanLine(2 * y + 1);
        auto* out = reinterpret_cast<uint32_t*>(target.scanLine(y));
        for (int x = 0; x < width; ++x) {
            uint64_t top, bottom;
            std::memcpy(&top, upper + size_t(x) * 8, 8);
            std::memcpy(&bottom, lower + size_t(x) * 8, 8);
            const uint64_t even = (top & kEven) + (bottom & kEven);
            const uint64_t odd = ((top >> 8) & kEven) + ((bottom >> 8) & kEven);
            const uint32_t evenSum = uint32_t(even) + uint32_t(even >> 32);
            const uint32_t oddSum = uint32_t(odd) + uint32_t(odd >> 32);
            out[x] = ((evenSum >> 2) & kEven32) | (((oddSum >> 2) & kEven32) << 8);
        }
    }
}

// One step of downsample(): the image reduced smoothly to width x height and
// landed in the renderer's pixel format.
std::optional<QImage> reductionStep(const QImage& current, int width, int height)
{
    auto step = DogRenderer::context(width, height);
    if (!step)
        return std::nullopt;
    if (current.format() == kFormat && width * 2 == current.width() && height * 2 == current.height()) {
        halve(current, *step);
        return step;
    }
    const QImage reduced = current.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (reduced.isNull())
        return std::nullopt;
    {
        QPainter painter(&*step);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, reduced);
    }
    return step;
}

// The reductions of one piece of art, exactly as downsample() makes them. The
// reductions to several widths pass through the same halvings, so each halving
// is made once and shared.
class Reductions {
public:
    explicit Reductions(const QImage& art) : halvings_{art} {}

    std::optional<QImage> to(int width, int height)
    {
        for (size_t k = 0;; ++k) {
            const QImage& current = halvings_[k];
            const bool last = width * 2 >= current.width();
            const int stepWidth = last ? width : current.width() / 2;
            const int stepHeight = last ? height : current.height() / 2;
            if (stepWidth <= 0 || stepHeight <= 0)
                return std::nullopt;
            // A last step that halves is the next halving itself.
            const bool halving = stepWidth == current.width() / 2 && stepHeight == current.height() / 2;
            if (last && !halving)
                return reductionStep(current, stepWidth, stepHeight);
            if (k + 1 == halvings_.size()) {
                auto next = reductionStep(current, stepWidth, stepHeight);
                if (!next)
                    return std::nullopt;
                halvings_.push_back(std::move(*next));
            }
            if (last)
                return halvings_[k + 1];
        }
    }

private:
    // Entry k: the art after k halvings.
    std::vector<QImage> halvings_;
};

} // namespace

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
            // The art is never smoothed here; a bitmap that cannot be made is
            // left out.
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
        Reductions reductions(art);
        for (int target : {SpriteCanvas::width, SpriteCanvas::width * 2}) {
            if (art.width() <= target)
                continue;
            const int h = int(qint64(target) * art.height() / art.width());
            if (auto reduced = reductions.to(target, h))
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
