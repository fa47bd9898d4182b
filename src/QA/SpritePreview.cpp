/*
 * Renders preview pictures of the sprite art and writes them as PNG files: per-preset pose sheets,
 * menu bar strips, a customization matrix, two icons, a style reference, and sheets of a character
 * pack or of every render style. Frames are flat RGBA byte vectors on a 34 x 20 canvas, grouped
 * per pose by the pose's raw value; each picture is drawn on a Board and taken out through ctx().
 * renderAll makes the folder, sends each picture through write, which names the file on a
 * FileError, and through writePNG, then prints the art check's problems to standard error.
 */
#include "QA/SpritePreview.h"

#include "KivoCore/DogPose.h"
#include "KivoCore/DogPreset.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRenderer.h"
#include "KivoCore/Localization.h"
#include "Models/AppDefaults.h"
#include "Models/AppSettings.h"
#include "Models/DefaultsStore.h"
#include "QA/Board.h"
#include "QA/CommandLine.h"
#include "QA/FileError.h"
#include "Sprite/CatCatalog.h"
#include "Sprite/CharacterPack.h"
#include "Sprite/DogSpriteCache.h"
#include "Sprite/OriginalCharacterSet2.h"
#include "Sprite/Picture.h"
#include "Sprite/RenderStyle.h"
#include "Sprite/SpriteCharacterDirectory.h"
#include "Sprite/Wardrobe.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kivo::SpritePreview {

namespace {

// Every frame shares this canvas; a pixel's alpha byte sits at (y * 34 + x) * 4 + 3, the offset
// opaqueBounds and largestPart read.
constexpr int artWidth = 34;
constexpr int artHeight = 20;
constexpr size_t smallFrameBytes = size_t(artWidth) * artHeight * 4; // 2,720
constexpr size_t largeFrameBytes = smallFrameBytes * 4;              // 10,880, a 68 x 40 frame

// Sheet geometry: 272 x 160 cells (a 34 x 20 frame at 8 times) with 12-pixel gaps.
constexpr int cellWidth = 272;
constexpr int cellHeight = 160;
constexpr int gap = 12;

PixelColor colour(const char* hex) { return PixelColor::fromHex(QString::fromLatin1(hex)); }

const QString tanCatID = QStringLiteral("original-tan-cat");

// The first frame of a pose, or nothing when the pose has none.
const Frame* firstFrame(const Frames& frames, DogPose pose)
{
    // The pose's raw value indexes the outer list; a pose past its end or with no frames gives
    // nullptr, and each caller then skips the drawing or falls back to another frame.
    const size_t i = size_t(pose.rawValue());
    if (i >= frames.size() || frames[i].empty())
        return nullptr;
    return &frames[i].front();
}

// The pose frames of the built-in tan cat; none when the catalogue lacks it.
const Frames* tanCatFrames()
{
    const auto cat = OriginalCharacterSet2::named(tanCatID);
    return cat ? &cat->poseRGBA() : nullptr;
}

const DogPreset* presetNamed(const QString& id)
{
    for (const DogPreset& preset : DogProfile::presets())
        if (preset.id == id)
            return &preset;
    return nullptr;
}

// Fills a cell and stretches the frame over it: 8 times a 34 x 20 frame,
// 4 times a 68 x 40 one.
void drawCell(Board& board, const QRect& cell, const Frame& frame)
{
    board.fill(cell, colour("#E6E6E6"));
    // The size is matched exactly: 10,880 bytes draws as 68 x 40 (4 times to fill 272 x 160), and
    // any other size is read as 34 x 20.
    const bool large = frame.size() == largeFrameBytes;
    const QImage image = DogRenderer::cgImage(frame, large ? artWidth * 2 : artWidth,
                                              large ? artHeight * 2 : artHeight, false);
    board.draw(image, cell, image.width() > cellWidth);
}

// ---- the icon

// One character standing on the icon.
struct Actor {
    Frame rgba;   // a 34 x 20 frame
    int scale = 1;
    int centerX = 0; // pixels from the left
    int groundY = 0; // pixels from the top
};

// Gaussian blur of one plane in place, separably; values outside count as 0.
void blur(std::vector<float>& plane, int width, int height, double sigma)
{
    // The kernel reaches three standard deviations each side and is normalised to sum 1; the
    // icon's blur radius 24 gives sigma 12, radius 36 and 73 taps. Because taps outside the plane
    // are dropped, not renormalised, values fade near the edges.
    const int radius = int(std::ceil(sigma * 3));
    std::vector<float> kernel(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double v = std::exp(-(double(i) * i) / (2 * sigma * sigma));
        kernel[size_t(i + radius)] = float(v);
        sum += v;
    }
    for (float& v : kernel)
        v = float(v / sum);

    // Rows are blurred into a scratch plane first, then columns back into the plane, so the second
    // pass must read from pass, not from plane.
    std::vector<float> pass(plane.size(), 0.f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float acc = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int sx = x + k;
                if (sx >= 0 && sx < width)
                    acc += plane[size_t(y) * width + sx] * kernel[size_t(k + radius)];
            }
            pass[size_t(y) * width + x] = acc;
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float acc = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int sy = y + k;
                if (sy >= 0 && sy < height)
                    acc += pass[size_t(sy) * width + x] * kernel[size_t(k + radius)];
            }
            plane[size_t(y) * width + x] = acc;
        }
}

// The soft shadow a filled shape casts: black at `opacity`, blurred, moved down.
QImage dropShadow(const QPainterPath& shape, QSize size, double opacity, double blurRadius, int offsetDown)
{
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape, Qt::black);
    }
    const int w = size.width(), h = size.height();
    std::vector<float> plane(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < w; ++x)
            plane[size_t(y) * w + x] = row[x] / 255.f;
    }
    // A shadow's blur radius spans about two standard deviations.
    blur(plane, w, h, blurRadius / 2);

    QImage shadow(size, QImage::Format_RGBA8888_Premultiplied);
    shadow.fill(Qt::transparent);
    for (int y = 0; y < h; ++y) {
        // Row y takes the blurred coverage from offsetDown rows above, which moves the shadow
        // down; the top offsetDown rows stay transparent. With the icon's values, full coverage
        // times 0.28 gives alpha 71.
        const int sy = y - offsetDown;
        if (sy < 0 || sy >= h)
            continue;
        uchar* out = shadow.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const double a = std::clamp(plane[size_t(sy) * w + x] * opacity, 0.0, 1.0);
            out[4 * x + 3] = uchar(std::lround(a * 255)); // black: colour channels stay 0
        }
    }
    return shadow;
}

QColor rgbaF(double r, double g, double b, double a) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

QColor opaque(PixelColor c) { return QColor(c.r, c.g, c.b); }

void place(Board& board, const Actor& actor)
{
    const auto bounds = opaqueBounds(actor.rgba);
    // A frame that is too short or fully transparent places nothing, not even the ground shadow;
    // the icon's empty fallback frame relies on this.
    if (!bounds)
        return;
    // Width of the opaque part in board pixels; the ground ellipse spans 0.84 of it and reaches 22
    // pixels below the ground line.
    const int w = (bounds->maxX - bounds->minX + 1) * actor.scale;
    {
        QPainter painter(&board.canvas());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(rgbaF(0.45, 0.30, 0.20, 0.16));
        painter.drawEllipse(QRectF(actor.centerX - 0.42 * w, actor.groundY - 18, 0.84 * w, 40));
    }
    // The opaque part is centred on the centre line and its lowest row ends on the ground.
    const int left = actor.centerX - (actor.scale * bounds->minX + w / 2);
    const int top = actor.groundY - actor.scale * (bounds->maxY + 1);
    board.draw(actor.rgba, artWidth, artHeight,
               QRect(left, top, artWidth * actor.scale, artHeight * actor.scale));
}

// Writes one picture; a picture that could not be made names its file.
void write(const QString& folder, const QString& name, const std::function<QImage()>& make)
{
    const QString path = QDir(folder).filePath(name);
    QImage image;
    try {
        // Only a FileError gets the file's path; withPath leaves one that already names a file as
        // it is, and any other exception passes through unchanged. An image made without error
        // still goes through writePNG, which names the path itself.
        image = make();
    } catch (const FileError& error) {
        throw error.withPath(path);
    }
    writePNG(image, path);
}

} // namespace

// ---------------------------------------------------------------- sheets

QImage sheet(const Frames& frames)
{
    // Rows are poses and columns are frames, sized by the longest pose. Example: 3 poses with at
    // most 4 frames give 4 x 284 + 12 = 1148 by 3 x 172 + 12 = 528. An empty list still gets one
    // column: a 296 x 12 board.
    const int rows = int(frames.size());
    int columns = rows == 0 ? 1 : 0;
    for (const auto& row : frames)
        columns = std::max(columns, int(row.size()));
    Board board(columns * (cellWidth + gap) + gap, rows * (cellHeight + gap) + gap, colour("#CFCFCF"));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < int(frames[size_t(i)].size()); ++j)
            drawCell(board,
                     QRect(gap + (cellWidth + gap) * j, gap + (cellHeight + gap) * i, cellWidth, cellHeight),
                     frames[size_t(i)][size_t(j)]);
    return board.ctx();
}

QImage menubar(PixelColor background)
{
    const auto& presets = DogProfile::presets();
    const int n = int(presets.size());
    // Six presets per row, each in a 160-pixel slot with its walk frame at 16 and its sprint frame
    // at 88, both at twice size. Example: 14 presets give 3 rows and a 192-pixel-high board.
    const int rows = (n + 5) / 6;
    Board board(972, rows * 56 + 24, background);
    for (int k = 0; k < n; ++k) {
        const Frames frames = DogRenderer::frames(presets[size_t(k)].profile);
        const int column = k % 6, row = k / 6;
        const int top = 20 + 56 * row;
        if (const Frame* walk = firstFrame(frames, DogPose::walk))
            board.draw(*walk, artWidth, artHeight, QRect(16 + 160 * column, top, artWidth * 2, artHeight * 2));
        if (const Frame* sprint = firstFrame(frames, DogPose::sprint))
            board.draw(*sprint, artWidth, artHeight, QRect(88 + 160 * column, top, artWidth * 2, artHeight * 2));
    }
    return board.ctx();
}

QImage customizationMatrix()
{
    const DogProfile& base = DogProfile::defaultDog();
    // Each row varies one trait of the default dog and keeps the rest: ears, tail, snout, build,
    // coat pattern, fluffiness. The board is always six rows high, 1044 pixels, and as wide as the
    // longest row.
    std::vector<std::vector<DogProfile>> rows(6);
    for (EarStyle ears : EarStyle::allCases()) {
        DogProfile p = base;
        p.ears = ears;
        rows[0].push_back(p);
    }
    for (TailStyle tail : TailStyle::allCases()) {
        DogProfile p = base;
        p.tail = tail;
        rows[1].push_back(p);
    }
    for (SnoutStyle snout : SnoutStyle::allCases()) {
        DogProfile p = base;
        p.snout = snout;
        rows[2].push_back(p);
    }
    for (BodyBuild build : BodyBuild::allCases()) {
        DogProfile p = base;
        p.build = build;
        rows[3].push_back(p);
    }
    for (CoatPattern pattern : CoatPattern::allCases()) {
        DogProfile p = base;
        p.pattern = pattern;
        // A colour apart from the coat, so every pattern shows.
        p.secondaryColor = RGBColor::fromHex(QStringLiteral("#5A3B29"));
        rows[4].push_back(p);
    }
    for (bool fluffy : {false, true}) {
        DogProfile p = base;
        p.fluffy = fluffy;
        rows[5].push_back(p);
    }

    size_t columns = 0;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    Board board(int(columns) * (cellWidth + gap) + gap, 6 * (cellHeight + gap) + gap, colour("#CFCFCF"));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j) {
            const QRect cell(gap + (cellWidth + gap) * int(j), gap + (cellHeight + gap) * int(i), cellWidth,
                             cellHeight);
            board.fill(cell, colour("#E6E6E6"));
            const Frames frames = DogRenderer::frames(rows[i][j]);
            // Only the walk pose's first frame is shown, at 8 times from the cell's corner, so a
            // 34 x 20 frame fills the 272 x 160 cell exactly; a profile with no walk frame leaves
            // the cell grey.
            if (const Frame* walk = firstFrame(frames, DogPose::walk))
                board.draw(*walk, artWidth, artHeight,
                           QRect(cell.topLeft(), QSize(artWidth * 8, artHeight * 8)));
        }
    return board.ctx();
}

QImage icon(bool small)
{
    Board board(1024, 1024);
    QPainterPath square;
    square.addRoundedRect(QRectF(100, 100, 824, 824), 186, 186);
    square.setFillRule(Qt::WindingFill);
    {
        // The shadow is painted first and the square over it, so only its blurred rim and the
        // 10-pixel shift below show; blur radius 24 becomes sigma 12 inside dropShadow.
        const QImage shadow = dropShadow(square, board.canvas().size(), 0.28, 24, 10);
        QPainter painter(&board.canvas());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(0, 0, shadow);
        painter.fillPath(square, opaque(colour("#FBE6D2")));
        // Warm at the bottom edge, lighter at the top edge.
        QLinearGradient gradient(QPointF(0, 924), QPointF(0, 100));
        gradient.setColorAt(0, opaque(colour("#FBE6D2")));
        gradient.setColorAt(1, opaque(colour("#FFF8F0")));
        painter.fillPath(square, gradient);
    }

    const DogProfile& dog = DogProfile::defaultDog();
    const Frames dogFrames = DogRenderer::frames(dog);
    const Frame* dogRun = firstFrame(dogFrames, DogPose::run);
    // An empty frame: place finds no opaque bounds in it and draws nothing, which is what a
    // missing run or husky walk frame falls back to.
    const Frame noFrame;
    const Frame& run = dogRun ? *dogRun : noFrame;

    std::vector<Actor> actors;
    if (small) {
        actors.push_back({run, 19, 512, 680});
    } else {
        const Frames* cat = tanCatFrames();
        const Frame* catWalk = cat ? firstFrame(*cat, DogPose::walk) : nullptr;
        // When the catalogue lacks the tan cat or its walk frame, the default dog's run frame
        // takes its place.
        actors.push_back({catWalk ? *catWalk : run, 13, 320, 450});

        const DogPreset* husky = presetNamed(QStringLiteral("husky"));
        // A missing husky preset falls back to the default dog's profile rather than to nothing.
        const Frames huskyFrames = DogRenderer::frames(husky ? husky->profile : dog);
        const Frame* huskyWalk = firstFrame(huskyFrames, DogPose::walk);
        actors.push_back({huskyWalk ? *huskyWalk : noFrame, 13, 724, 450});

        actors.push_back({run, 18, 512, 790});
    }
    // Actors are drawn in list order, so later ones paint over earlier ones: in the large icon the
    // default dog, at scale 18 on ground 790, stands in front of the cat and the husky.
    for (const Actor& actor : actors)
        place(board, actor);
    return board.ctx();
}

QImage styleReference()
{
    std::vector<Frames> found;
    // Presets that are missing are skipped, so the indices below shift: without bramble, index 0
    // is toy-poodle. add ignores indices past the end and poses with no frames.
    for (const char* id : {"bramble", "toy-poodle", "shiba"})
        if (const DogPreset* preset = presetNamed(QString::fromLatin1(id)))
            found.push_back(DogRenderer::frames(preset->profile));

    std::vector<Frame> sprites;
    auto add = [&](size_t n, DogPose pose) {
        if (n < found.size())
            if (const Frame* frame = firstFrame(found[n], pose))
                sprites.push_back(*frame);
    };
    add(0, DogPose::walk);
    add(0, DogPose::lying);
    add(1, DogPose::walk);
    add(1, DogPose::lying);
    add(2, DogPose::walk);
    if (const Frames* cat = tanCatFrames())
        if (const Frame* walk = firstFrame(*cat, DogPose::walk))
            sprites.push_back(*walk);

    // Only what stands on its own: stray pixels apart from the body are cleared,
    // and a sprite with nothing left is left out.
    struct Cut {
        Frame rgba;
        ArtBounds bounds;
    };
    std::vector<Cut> cuts;
    for (const Frame& sprite : sprites) {
        // largestPart keeps one 8-connected part; a sprite with no opaque pixel has no bounds and
        // drops out.
        Frame cleaned = largestPart(sprite);
        if (const auto bounds = opaqueBounds(cleaned))
            cuts.push_back({std::move(cleaned), *bounds});
    }

    // Each cut takes 8 times its opaque width plus a 16-pixel gap, after a 16-pixel margin.
    // Example: widths 20 and 10 give 16 + 176 + 96 = 288 pixels. The height leaves room for the
    // tallest cut at 8 times and 16 pixels above and below.
    int width = 16, tallest = 0;
    for (const Cut& cut : cuts) {
        width += 8 * (cut.bounds.maxX - cut.bounds.minX + 1) + 16;
        tallest = std::max(tallest, cut.bounds.maxY - cut.bounds.minY + 1);
    }
    Board board(width, 8 * tallest + 32, colour("#FFFFFF"));
    int x = 16;
    for (const Cut& cut : cuts) {
        const int w = cut.bounds.maxX - cut.bounds.minX + 1;
        const int h = cut.bounds.maxY - cut.bounds.minY + 1;
        const QImage whole = DogRenderer::cgImage(cut.rgba, artWidth, artHeight, false);
        const QImage cropped = whole.copy(cut.bounds.minX, cut.bounds.minY, w, h);
        board.draw(cropped, QRect(x, board.height() - 16 - 8 * h, 8 * w, 8 * h));
        x += 8 * w + 16;
    }
    return board.ctx();
}

// ---------------------------------------------------------------- the art check

QStringList problems(const QString& presetId, const std::vector<std::vector<ArtGrid>>& grids)
{
    QStringList lines;
    // The span's two ends are inclusive columns; a width over 34, for example 2 to 37 giving 36,
    // is reported as art cut off by the canvas. Nothing is reported when union_ gives no span.
    if (const auto columns = DogRenderer::union_(grids)) {
        const int width = columns->second - columns->first + 1;
        if (width > artWidth)
            lines << L(QStringLiteral("%1 폭 %2px, 캔버스 34px를 넘어 잘림")).arg(presetId, QString::number(width));
    }
    if (!grids.empty()) {
        // Only the grids of the first list are checked for the sleeping z. A grid is flagged when
        // any z cell has a left, right, upper or lower neighbour whose part is neither none nor
        // fx; each flagged grid adds one line, so a preset can be reported more than once.
        for (const ArtGrid& grid : grids.front()) {
            bool touches = false;
            for (int y = 0; y < grid.height && !touches; ++y)
                for (int x = 0; x < grid.width && !touches; ++x) {
                    if (grid.at(x, y).ink != ArtInk::zz)
                        continue;
                    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
                        const ArtPart part = grid.at(x + dx, y + dy).part;
                        if (part != ArtPart::none && part != ArtPart::fx)
                            touches = true;
                    }
                }
            if (touches)
                lines << L(QStringLiteral("%1 잠자는 z가 강아지에 닿음")).arg(presetId);
        }
    }
    return lines;
}

QStringList problems()
{
    QStringList lines;
    for (const DogPreset& preset : DogProfile::presets())
        lines << problems(preset.id, DogRenderer::grids(preset.profile));
    return lines;
}

// ---------------------------------------------------------------- frame helpers

std::optional<ArtBounds> opaqueBounds(const Frame& frame)
{
    // Frames shorter than one 34 x 20 canvas give nullopt, as does a frame with no pixel of
    // non-zero alpha.
    if (frame.size() < smallFrameBytes)
        return std::nullopt;
    std::optional<ArtBounds> out;
    for (int y = 0; y < artHeight; ++y)
        for (int x = 0; x < artWidth; ++x) {
            if (frame[size_t(y * artWidth + x) * 4 + 3] == 0)
                continue;
            if (!out)
                out = ArtBounds{x, x, y, y};
            else
                out = ArtBounds{std::min(out->minX, x), std::max(out->maxX, x), std::min(out->minY, y),
                                std::max(out->maxY, y)};
        }
    return out;
}

Frame largestPart(const Frame& frame)
{
    constexpr int cells = artWidth * artHeight;
    if (frame.size() < smallFrameBytes)
        return frame;
    // Parts are found by flood fill over the eight neighbours, diagonals included, with an
    // explicit stack. A cell is labelled when pushed, not when popped, so no cell enters the stack
    // twice and size counts each cell once.
    auto opaque = [&](int i) { return frame[size_t(i) * 4 + 3] != 0; };

    std::vector<int> label(cells, 0); // 0: not visited; parts count from 1
    int parts = 0, best = 0, bestSize = 0;
    std::vector<int> stack;
    for (int start = 0; start < cells; ++start) {
        if (!opaque(start) || label[size_t(start)] != 0)
            continue;
        const int part = ++parts;
        label[size_t(start)] = part;
        stack.assign(1, start);
        int size = 0;
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            ++size;
            const int cx = cell % artWidth, cy = cell / artWidth;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = cx + dx, ny = cy + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= artWidth || ny >= artHeight)
                        continue;
                    const int n = ny * artWidth + nx;
                    if (opaque(n) && label[size_t(n)] == 0) {
                        label[size_t(n)] = part;
                        stack.push_back(n);
                    }
                }
        }
        // Strictly larger: on a tie the part found first stays.
        if (size > bestSize) {
            best = part;
            bestSize = size;
        }
    }
    if (parts == 0)
        return frame;
    Frame out = frame;
    // Every pixel outside the best part has all four bytes zeroed, colour included, so transparent
    // pixels also come out as zero.
    for (int i = 0; i < cells; ++i)
        if (label[size_t(i)] != best)
            std::fill_n(out.begin() + i * 4, 4, uint8_t(0));
    return out;
}

// ---------------------------------------------------------------- files

void writePNG(const QImage& image, const QString& path)
{
    // A null image is writeUnknown with the path; nothing touches the disk.
    if (image.isNull())
        throw FileError(FileError::Code::writeUnknown, path);
    // Straight alpha, as PNG stores it; opaque pixels keep their exact bytes.
    const QImage straight = image.convertToFormat(QImage::Format_RGBA8888);
    // The PNG is encoded in memory first, so an encoding failure never touches the file.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (straight.isNull() || !writer.write(straight))
            throw FileError(FileError::Code::writeUnknown, path);
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves any earlier file as it was; both failures carry the system's error text.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(FileError::Code::writeFailed, path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(FileError::Code::writeFailed, path, file.errorString());
}

// ---------------------------------------------------------------- pack and style sheets

void renderPack(const QString& packFolder, const QString& outputFile)
{
    const auto pack = CharacterPack::fromFolder(packFolder);

    // Rows are the pack's pose images followed by its extra motions in ExtraMotion order; a motion
    // the pack lacks adds no row.
    std::vector<std::vector<Picture>> rows = pack->poseImages();
    const auto& extras = pack->extraImages();
    for (ExtraMotion motion : ExtraMotion::allCases())
        if (const auto found = extras.find(motion); found != extras.end())
            rows.push_back(found->second);

    const bool smooth = pack->art().smooth;
    // Smooth art at its small sizes and its full size; pixel art as blocks.
    const std::vector<int> scales = smooth ? std::vector<int>{1, 2, pack->art().density} : std::vector<int>{8};
    size_t columns = 0;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    int cw = 0;
    for (int s : scales)
        cw += artWidth * s + 8;
    const int rh = *std::max_element(scales.begin(), scales.end()) * artHeight + 8;
    const int panelWidth = int(columns) * cw;

    // The light panel fills the left half and the dark panel the right, each columns times the
    // cell width wide.
    Board board(2 * panelWidth, int(rows.size()) * rh);
    QPainter painter(&board.canvas());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    const Sampling sampling = smooth ? Sampling::smooth : Sampling::nearest;
    const std::pair<Appearance, const char*> panels[] = {{Appearance::light, "#ECECEC"},
                                                         {Appearance::dark, "#2A2A2A"}};
    for (int p = 0; p < 2; ++p) {
        const auto [appearance, background] = panels[p];
        painter.fillRect(QRect(p * panelWidth, 0, panelWidth, board.height()), opaque(colour(background)));
        for (size_t i = 0; i < rows.size(); ++i)
            for (size_t j = 0; j < rows[i].size(); ++j) {
                // In the dark panel p is 1, so each frame moves right by a whole panel of columns
                // cells.
                int x = 4 + cw * (p * int(columns) + int(j));
                // All sizes of a frame stand on one line 4 pixels above the row's bottom.
                const int bottom = rh * int(i + 1) - 4;
                for (int s : scales) {
                    rows[i][j].draw(painter, QRectF(x, bottom - artHeight * s, artWidth * s, artHeight * s),
                                    appearance, sampling);
                    x += artWidth * s + 8;
                }
            }
    }
    // The painter is ended before the board's image is read and written.
    painter.end();
    writePNG(board.ctx(), outputFile);
}

namespace {

// The settings store in force, read as it stands: every write is dropped.
// Loading the settings stores a default or two when keys are missing, and a
// render never changes what the user keeps.
class ReadOnlyDefaults final : public DefaultsStore {
public:
    explicit ReadOnlyDefaults(const QString& domain) : DefaultsStore(domain) {}

    void setObject(const QString&, const std::optional<QVariant>&) override {}
    void setInteger(const QString&, qint64) override {}
    void setFloat(const QString&, float) override {}
    void setDouble(const QString&, double) override {}
    void setBool(const QString&, bool) override {}
    void setURL(const QString&, const std::optional<QUrl>&) override {}
    void removeObject(const QString&) override {}
};

} // namespace

void renderStyles(const QString& outputFile)
{
    // The catalogue characters wear what the wardrobe keeps for them in the
    // current settings, resolved through the catalogues as the app resolves them.
    AppSettings settings(std::make_shared<ReadOnlyDefaults>(AppDefaults::store().domain()));
    SpriteCharacterDirectory::install(settings);

    std::vector<AnimatedCharacterPtr> characters;
    for (const auto& cat : CatCatalog::all())
        characters.push_back(cat);
    for (const auto& original : OriginalCharacterSet2::all())
        characters.push_back(original);

    // Pixel size 4: a 34 x 20 frame fills the 136 x 80-point box.
    constexpr double pixelSize = 4;
    std::vector<std::vector<DogSpriteCache>> rows;
    for (RenderStyle style : RenderStyle::allCases()) {
        std::vector<DogSpriteCache> row;
        // The plain default dog: no custom frames, no outfit.
        row.emplace_back(DogProfile::defaultDog(), std::nullopt, pixelSize, style, std::nullopt);
        for (const auto& character : characters)
            row.emplace_back(character, pixelSize, style,
                             character ? Wardrobe::outfit(character->id(), settings) : std::nullopt);
        rows.push_back(std::move(row));
    }

    const int columns = int(rows.front().size());
    const int rowCount = int(rows.size());
    // Each cell is 148 x 92 points at two pixels each. Example: 10 columns and 3 styles give a
    // 2960 x 552 board.
    Board board(columns * 148 * 2, rowCount * 92 * 2, colour("#ECECEC"));
    QPainter painter(&board.canvas());
    // Laid out in points, two pixels each.
    painter.scale(2, 2);
    for (int i = 0; i < rowCount; ++i)
        for (int k = 0; k < columns; ++k) {
            const DogSpriteCache& cache = rows[size_t(i)][size_t(k)];
            const std::vector<Picture>& walk = cache.frames(DogPose::walk);
            // A character with no walk frame, or a null first frame, leaves its cell the
            // background grey.
            if (walk.empty() || walk.front().isNull())
                continue;
            // Set per cell, since smooth and pixel characters share one painter.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, cache.smooth());
            // A 136 x 80 box with a 6-point margin in every 148 x 92 cell.
            walk.front().draw(painter, QRectF(148 * k + 6, 92 * i + 6, 136, 80), Appearance::light,
                              cache.smooth() ? Sampling::smooth : Sampling::nearest);
        }
    painter.end();
    writePNG(board.ctx(), outputFile);
}

// ---------------------------------------------------------------- the mode

void renderAll(const QString& folder)
{
    // The folder may already exist; only a failed creation throws, as writeUnknown naming the
    // folder.
    if (!QDir().mkpath(folder))
        throw FileError(FileError::Code::writeUnknown, folder);
    // Pictures are written in this order and the first FileError stops the rest, so the art check
    // below runs only after every picture is written.
    for (const DogPreset& preset : DogProfile::presets())
        write(folder, QStringLiteral("sheet-") + preset.id + QStringLiteral(".png"),
              [&] { return sheet(DogRenderer::frames(preset.profile)); });
    write(folder, QStringLiteral("menubar-light.png"), [] { return menubar(colour("#ECECEC")); });
    write(folder, QStringLiteral("menubar-dark.png"), [] { return menubar(colour("#2A2A2A")); });
    write(folder, QStringLiteral("customization-matrix.png"), [] { return customizationMatrix(); });
    write(folder, QStringLiteral("icon-1024.png"), [] { return icon(false); });
    write(folder, QStringLiteral("icon-small-1024.png"), [] { return icon(true); });
    write(folder, QStringLiteral("style-ref.png"), [] { return styleReference(); });
    // Reported for review; they never fail the render.
    for (const QString& line : problems())
        CommandLine::writeErr(QStringLiteral("스프라이트 점검: ") + line);
}

} // namespace kivo::SpritePreview
