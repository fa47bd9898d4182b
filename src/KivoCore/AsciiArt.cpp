#include "KivoCore/AsciiArt.h"

#include "KivoCore/Text.h"

namespace kivo::AsciiArt {

std::vector<uint8_t> rgba(const QString& art, const Palette& palette)
{
    constexpr int W = 34, H = 20;
    std::vector<uint8_t> out(W * H * 4, 0);
    // Split on line-feed characters; a carriage return joined to its line feed
    // forms one character and does not end a line.
    std::vector<QStringList> lines(1);
    for (const QString& ch : Text::graphemes(art)) {
        if (ch == QLatin1String("\n"))
            lines.emplace_back();
        else
            lines.back().push_back(ch);
    }
    int row = 0;
    for (const QStringList& line : lines) {
        if (line.isEmpty())
            continue;
        if (row >= H)
            break;
        for (int col = 0; col < W && col < line.size(); ++col) {
            auto it = palette.find(line[col]);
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
