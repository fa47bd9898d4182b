/*
 * Implements the shared, immutable picture handle. Each Picture points at one Data that holds its
 * point size, its bitmaps, a smoothness flag, an optional draw handler and optional dark Data.
 * draw works out the device pixels the target covers and asks bitmap for an image of exactly that
 * size. bitmap sends the dark appearance to the dark Data and hands out a stored bitmap that
 * already has that size. Otherwise it renders the handler or resamples the best representation,
 * and keeps the result in a small cache per Data. That cache is the only state that changes after
 * construction, and the Data's mutex guards it.
 */
#include "Sprite/Picture.h"

#include <QColorSpace>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace kivo {

namespace {

// Every stored and made bitmap uses this one format, so resampling can copy a pixel as a single
// 32-bit word.
constexpr QImage::Format kFormat = QImage::Format_RGBA8888_Premultiplied;

// Resampled bitmaps kept per picture; a few cover the sizes one picture is
// shown at (menu bar, screens of two scales) without growing while a view is
// resized.
constexpr size_t kKeptBitmaps = 6;

// A null image or one already in kFormat is returned as it is, without conversion.
QImage inFormat(const QImage& image)
{
    if (image.isNull() || image.format() == kFormat)
        return image;
    return image.convertToFormat(kFormat);
}

} // namespace

// Shared by every copy of a handle and reached only through a pointer to const; only the cache
// below is written later.
struct Picture::Data {
    QSizeF size;
    std::vector<QImage> reps;
    bool smooth = false;
    Handler handler;
    // The dark variant's own Data, shared with the picture it came from; when it is set, dark
    // requests go there, along with their cached bitmaps.
    std::shared_ptr<const Data> dark;

    struct Kept {
        QSize pixels;
        Appearance appearance;
        Sampling sampling;
        QImage image;
    };
    // Both are mutable so that bitmap(), a const method, can fill the cache that every copy of the
    // handle shares.
    mutable std::mutex mutex;
    mutable std::vector<Kept> kept;
};

Picture::Picture() = default;

// Null bitmaps are dropped, and the rest are converted to kFormat in the order given.
Picture::Picture(QSizeF size, std::vector<QImage> representations, bool smooth)
{
    auto d = std::make_shared<Data>();
    d->size = size;
    d->smooth = smooth;
    for (QImage& image : representations)
        if (!image.isNull())
            d->reps.push_back(inFormat(image));
    d_ = std::move(d);
}

// A drawn picture has no bitmaps; bitmap() and draw() call the handler instead.
Picture Picture::drawn(QSizeF size, bool smooth, Handler handler)
{
    auto d = std::make_shared<Data>();
    d->size = size;
    d->smooth = smooth;
    d->handler = std::move(handler);
    return Picture(std::shared_ptr<const Data>(std::move(d)));
}

// A null light picture gives the dark one unchanged. Otherwise the light Data's fields are copied
// into a new Data, so the result starts with an empty cache of its own.
Picture Picture::adaptive(const Picture& light, const Picture& dark)
{
    if (light.isNull())
        return dark;
    auto d = std::make_shared<Data>();
    d->size = light.d_->size;
    d->reps = light.d_->reps;
    d->smooth = light.d_->smooth;
    d->handler = light.d_->handler;
    // If dark is null this stays null, and the result then draws exactly like light.
    d->dark = dark.d_;
    return Picture(std::shared_ptr<const Data>(std::move(d)));
}

QSizeF Picture::size() const
{
    return d_ ? d_->size : QSizeF();
}

bool Picture::smooth() const
{
    return d_ && d_->smooth;
}

const std::vector<QImage>& Picture::representations() const
{
    static const std::vector<QImage> none;
    return d_ ? d_->reps : none;
}

bool Picture::isDrawn() const
{
    return d_ && d_->handler;
}

bool Picture::hasDarkVariant() const
{
    return d_ && d_->dark;
}

Picture Picture::darkVariant() const
{
    return d_ ? Picture(d_->dark) : Picture();
}

// Example with bitmaps 34, 68 and 136 wide and a target 100 wide: smooth art takes 136 and pixel
// art takes 68. At a target 20 wide, both take 34, pixel art through its fallback to the
// narrowest. Only widths are compared.
QImage Picture::bestRepresentation(QSize pixels) const
{
    if (!d_ || d_->reps.empty())
        return {};
    const int w = pixels.width();
    const QImage* best = nullptr;
    if (d_->smooth) {
        for (const QImage& r : d_->reps)
            if (r.width() >= w && (!best || r.width() < best->width()))
                best = &r;
        if (!best)
            for (const QImage& r : d_->reps)
                if (!best || r.width() > best->width())
                    best = &r;
    } else {
        for (const QImage& r : d_->reps)
            if (r.width() <= w && (!best || r.width() > best->width()))
                best = &r;
        if (!best)
            for (const QImage& r : d_->reps)
                if (!best || r.width() < best->width())
                    best = &r;
    }
    return *best;
}

QImage Picture::resampled(const QImage& source, QSize size, bool smooth)
{
    // An empty target or a null source gives a null image rather than a 0-by-0 bitmap.
    if (source.isNull() || size.isEmpty())
        return {};
    const QImage src = inFormat(source);
    // The same size needs no resampling; the converted source is returned as it is.
    if (src.size() == size)
        return src;
    if (smooth) {
        QImage out = src.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Converted again so the result keeps kFormat whichever format smooth scaling returns.
        out = inFormat(out);
        out.setColorSpace(QColorSpace::SRgb);
        return out;
    }
    // Nearest-neighbour by hand: every target pixel copies whole the source pixel
    // under its centre, so pixel art keeps its exact colours at any ratio.
    QImage out(size, kFormat);
    if (out.isNull())
        return {};
    out.setColorSpace(QColorSpace::SRgb);
    const int sw = src.width(), sh = src.height();
    const int tw = size.width(), th = size.height();
    // Example: 34×20 to 68×40 gives kx = ky = 2. Each source pixel fills two words of the first
    // target row of its block, and that row is then copied to the second row.
    if (tw % sw == 0 && th % sh == 0) {
        // A whole factor: the pixel under each target centre is the one whose
        // block the target lies in, so each source row is spread once and the
        // block's other rows are copies of it.
        const int kx = tw / sw, ky = th / sh;
        const size_t rowBytes = size_t(tw) * 4;
        for (int y = 0; y < sh; ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
            auto* first = reinterpret_cast<uint32_t*>(out.scanLine(y * ky));
            for (int x = 0; x < sw; ++x)
                std::fill_n(first + size_t(x) * size_t(kx), kx, in[x]);
            for (int j = 1; j < ky; ++j)
                std::memcpy(out.scanLine(y * ky + j), first, rowBytes);
        }
        return out;
    }
    // The source column under a target column's centre is floor((2x+1)·sw / (2·tw)). For sw = 34
    // and tw = 51, x = 0, 1, 2 map to columns 0, 1, 1. The 64-bit product cannot overflow for
    // large sizes.
    std::vector<int> columns(static_cast<size_t>(tw));
    for (int x = 0; x < tw; ++x)
        columns[size_t(x)] = int((int64_t(2 * x + 1) * sw) / (int64_t(2) * tw));
    for (int y = 0; y < th; ++y) {
        // The row is chosen by the same centre rule as the columns.
        const int sy = int((int64_t(2 * y + 1) * sh) / (int64_t(2) * th));
        const auto* in = reinterpret_cast<const uint32_t*>(src.constScanLine(sy));
        auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < tw; ++x)
            row[x] = in[columns[size_t(x)]];
    }
    return out;
}

QImage Picture::bitmap(QSize pixels, Appearance appearance, Sampling sampling) const
{
    if (!d_ || pixels.isEmpty())
        return {};
    // The request is handed to a temporary handle on the dark Data, so the dark bitmaps are cached
    // there and not here.
    if (appearance == Appearance::dark && d_->dark)
        return Picture(d_->dark).bitmap(pixels, appearance, sampling);

    if (!d_->handler) {
        if (d_->reps.empty())
            return {};
        // A bitmap of the exact size is handed out without copying or caching. A drawn picture
        // skips this step because it has no bitmaps.
        for (const QImage& r : d_->reps)
            if (r.size() == pixels)
                return r;
    }

    {
        // The lock is held only for the lookup and the insert. Making the bitmap runs unlocked, so
        // a slow resample does not block other readers.
        std::lock_guard lock(d_->mutex);
        for (const auto& k : d_->kept)
            if (k.pixels == pixels && k.appearance == appearance && k.sampling == sampling)
                return k.image;
    }

    QImage made;
    if (d_->handler) {
        made = QImage(pixels, kFormat);
        if (made.isNull())
            return {};
        made.fill(Qt::transparent);
        made.setColorSpace(QColorSpace::SRgb);
        // A zero point size leaves the bitmap transparent. Otherwise points are scaled to pixels:
        // a size of 34×20 points drawn at 68×40 pixels gives a scale of 2.
        if (d_->size.width() > 0 && d_->size.height() > 0) {
            QPainter painter(&made);
            painter.scale(pixels.width() / d_->size.width(), pixels.height() / d_->size.height());
            d_->handler(painter, QRectF(QPointF(0, 0), d_->size), appearance);
        }
    } else {
        const QImage source = bestRepresentation(pixels);
        bool smooth = false;
        switch (sampling) {
        case Sampling::nearest: smooth = false; break;
        case Sampling::smooth: smooth = true; break;
        // Reductions are smooth even for pixel art. A 34-wide pixel-art bitmap asked for at 17
        // pixels is smoothed, while at 68 it is enlarged by nearest-neighbour.
        case Sampling::automatic: smooth = d_->smooth || source.width() > pixels.width(); break;
        }
        made = resampled(source, pixels, smooth);
        if (made.isNull())
            return {};
    }

    std::lock_guard lock(d_->mutex);
    // When full, the entry made earliest is dropped first; a lookup hit does not move an entry.
    if (d_->kept.size() >= kKeptBitmaps)
        d_->kept.erase(d_->kept.begin());
    d_->kept.push_back({pixels, appearance, sampling, made});
    return made;
}

void Picture::draw(QPainter& painter, const QRectF& target, Appearance appearance, Sampling sampling) const
{
    if (!d_ || target.isEmpty())
        return;
    // The dark Data is drawn through its own draw, so its handler or bitmaps are used whole.
    if (appearance == Appearance::dark && d_->dark) {
        Picture(d_->dark).draw(painter, target, appearance, sampling);
        return;
    }
    // The handler draws straight into the painter at the target's own resolution. save and restore
    // keep the handler's changes to the painter's state from leaking to the caller.
    if (d_->handler) {
        painter.save();
        d_->handler(painter, target, appearance);
        painter.restore();
        return;
    }
    if (d_->reps.empty())
        return;

    // Device pixels the target covers: the painter's transform times the
    // device's own pixel ratio (a 2x screen or bitmap).
    const QTransform t = painter.deviceTransform();
    // The length of each axis's matrix row gives the scale along that axis even under rotation. A
    // 34×20 target on a device scaled by 2 covers 68×40 pixels.
    const double sx = std::hypot(t.m11(), t.m12());
    const double sy = std::hypot(t.m21(), t.m22());
    const QSize pixels(qRound(target.width() * sx), qRound(target.height() * sy));
    if (pixels.isEmpty())
        return;
    const QImage image = bitmap(pixels, appearance, sampling);
    if (image.isNull())
        return;
    painter.save();
    // The bitmap already has the covered pixel size, so pixel art is drawn without a smoothing
    // hint and stays crisp.
    const bool smooth = sampling == Sampling::smooth || (sampling == Sampling::automatic && d_->smooth);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawImage(target, image);
    painter.restore();
}

} // namespace kivo
