#include "KivoCore/AsciiArt.h"

#include "KivoCore/Text.h"

namespace kivo::AsciiArt {

std::vector<uint8_t> rgba(const QString& art, const Palette& palette)
{
    constexpr int W = 34, H = 20;
    std::vector<uint8_t> out(W * H * 4, 0);
    int row = 0;
    for (const QString& line : art.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (row >= H)
            break;
        // Columns are user-perceived characters, so a combined character takes one pixel.
        const QStringList chars = Text::graphemes(line);
        for (int col = 0; col < W && col < chars.size(); ++col) {
            auto it = palette.find(chars[col]);
            if (it == palette.end())
                continue;
            uint8_t* p = &out[size_t(row * W + col) * 4];
            p[0] = it->second.r;
            p[1] = it->second.g;
            p[2] = it->second.b;
            p[3] = 255;
        }
        ++row;
    }
    return out;
}

} // namespace kivo::AsciiArt
