/*
 * Builds the list of built-in originals once, on first call, as a function-local static; the tan
 * cat is the only entry, with its texts passed through L.
 */
#include "KivoCore/OriginalInfo.h"

#include "KivoCore/Localization.h"
#include "KivoCore/OriginalArt.h"

namespace kivo {

const std::vector<OriginalInfo>& OriginalInfo::all()
{
    static const std::vector<OriginalInfo> originals = {
        OriginalInfo{
            QStringLiteral("original-tan-cat"),
            L(QStringLiteral("태닝 고양이")),
            L(QStringLiteral("킥플립")),
            L(QStringLiteral("햇볕에 그을린 스케이터 고양이. 킥플립 한 방에 윙크까지 해요.")),
            OriginalArt::tanCat,
        },
    };
    return originals;
}

} // namespace kivo
