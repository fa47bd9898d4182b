#include "Assistant/Redact.h"

#include "KivoCore/Text.h"

#include <vector>

namespace kivo::Redact {

namespace {
// Compiled once; a compiled pattern is only read afterwards, so any thread may use it.
const std::vector<Text::Regex>& compiled()
{
    static const std::vector<Text::Regex> list = [] {
        std::vector<Text::Regex> out;
        out.reserve(patterns.size());
        for (const QString& p : patterns)
            out.emplace_back(p);
        return out;
    }();
    return list;
}
} // namespace

QString masked(const QString& text)
{
    QString out = text;
    for (const Text::Regex& re : compiled())
        out = re.replaceAll(out, mask);
    return out;
}

} // namespace kivo::Redact
