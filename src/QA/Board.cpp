#include "QA/Board.h"

#include "KivoCore/DogRenderer.h"
#include "QA/FileError.h"
#include "Sprite/Picture.h"

#include <QPainter>

namespace kivo {

Board::Board(int width, int height, std::optional<PixelColor> background)
{
    auto context = DogRenderer::context(width, height);
    if (!context)
        throw FileError(FileError::Code::writeUnknown);
    ctx_ = std::move(*context);
    if (background)
        ctx_.fill(QColor(background->r, background->g, background->b));
}

void Board::fill(const QRect& rect, PixelColor color)
{
    QPainter painter(&ctx_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, QColor(color.r, color.g, color.b));
}

void Board::draw(const QImage& image, const QRect& target, bool smooth)
{
    if (image.isNull() || target.isEmpty())
        return;
    // Scaled here rather than by the painter, so the enlargement is exactly the
    // block pattern of the art whatever the painter's sampling would do.
    const QImage scaled = Picture::resampled(image, target.size(), smooth);
    if (scaled.isNull())
        return;
    QPainter painter(&ctx_);
    painter.drawImage(target.topLeft(), scaled);
}

void Board::draw(const std::vector<uint8_t>& rgba, int width, int height, const QRect& target)
{
    draw(DogRenderer::cgImage(rgba, width, height, false), target);
}

} // namespace kivo
