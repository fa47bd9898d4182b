#pragma once
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace kivo {

// The look a picture is drawn for. Never read from the desktop here: whoever
// draws passes it, so renders and tests pick it explicitly.
enum class Appearance { light, dark };

// How a bitmap is resampled when it is drawn at another pixel size.
// `automatic` follows the art: smooth art always smooth; pixel art enlarged
// nearest-neighbour and only reductions smooth.
enum class Sampling { automatic, nearest, smooth };

// A character image: a size in points (device-independent pixels) with one
// bitmap per screen scale, an optional dark-appearance variant, or a handler
// that draws it when asked. Immutable and cheap to copy; copies share one
// object, and `isSameObject` tells whether two handles are that same object.
//
// Bitmaps are RGBA bytes, premultiplied (QImage::Format_RGBA8888_Premultiplied).
class Picture {
public:
    // Draws the picture into `target` (points) on a painter whose transform and
    // device decide the pixels; the appearance is the one asked for.
    using Handler = std::function<void(QPainter&, const QRectF&, Appearance)>;

    // The null picture: no size, draws nothing.
    Picture();

    // A picture of `size` points carrying the given bitmaps, in the given order.
    // Every bitmap stands for the whole picture, whatever its pixel size; a null
    // bitmap is left out.
    Picture(QSizeF size, std::vector<QImage> representations, bool smooth);

    // A picture drawn on demand by `handler`; the handler sees the painter, so it
    // can read the screen scale it is drawn at.
    static Picture drawn(QSizeF size, bool smooth, Handler handler);

    // A picture that draws `dark` under the dark appearance and `light` otherwise.
    // Size and smoothness are the light one's.
    static Picture adaptive(const Picture& light, const Picture& dark);

    bool isNull() const { return !d_; }
    QSizeF size() const;
    // True for smooth-drawn art, false for pixel art.
    bool smooth() const;
    const std::vector<QImage>& representations() const;
    bool isDrawn() const;
    bool hasDarkVariant() const;
    // The dark variant, or the null picture.
    Picture darkVariant() const;
    bool isSameObject(const Picture& other) const { return d_ && d_ == other.d_; }

    // The bitmap the picture is drawn from at `pixels` device pixels: for pixel
    // art the widest one not wider than the target (enlarging keeps it crisp),
    // else the narrowest; for smooth art the narrowest one at least as wide,
    // else the widest. A null image when there are none.
    QImage bestRepresentation(QSize pixels) const;

    // The picture as a bitmap of exactly `pixels`, for the appearance. A bitmap
    // of that exact size is handed out as is; others are resampled once and
    // kept. A null image for an empty size or a picture without bitmaps.
    QImage bitmap(QSize pixels, Appearance appearance, Sampling sampling = Sampling::automatic) const;

    // Draws the picture into `target` (in the painter's coordinates) for the
    // appearance. The device pixels covered are read from the painter, so the
    // same picture is sharp at every screen scale.
    void draw(QPainter& painter, const QRectF& target, Appearance appearance,
              Sampling sampling = Sampling::automatic) const;

    // Resamples a bitmap to exactly `size`: nearest-neighbour (every target
    // pixel takes the source pixel under its centre) or smooth. The result is
    // RGBA, premultiplied; null for an empty size or source.
    static QImage resampled(const QImage& source, QSize size, bool smooth);

private:
    struct Data;
    explicit Picture(std::shared_ptr<const Data> d) : d_(std::move(d)) {}
    std::shared_ptr<const Data> d_;
};

} // namespace kivo
