#include "Sprite/CatRendererImages.h"

namespace kivo::CatRenderer {

Picture image(const Frame& rgba, double pixelSize)
{
    const QImage bitmap = DogRenderer::cgImage(rgba, frameWidth, SpriteCanvas::height, false);
    const QSizeF size(frameWidth, SpriteCanvas::height);
    // The bitmap wrapped once; drawing it with nearest sampling resamples it
    // exactly to the device pixels the target covers, reductions included.
    const Picture art = bitmap.isNull() ? Picture() : Picture(size, {bitmap}, false);
    return Picture::drawn(size * pixelSize, false, [art](QPainter& painter, const QRectF& target, Appearance appearance) {
        if (!art.isNull())
            art.draw(painter, target, appearance, Sampling::nearest);
    });
}

} // namespace kivo::CatRenderer
