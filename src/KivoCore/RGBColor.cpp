/*
 * Reads colours from "#RRGGBB" text with grey as the fallback, writes them back as upper-case hex,
 * and converts them to and from a strict {"r","g","b"} JSON object.
 */
#include "KivoCore/RGBColor.h"

#include "KivoCore/NumberFormat.h"
#include "KivoCore/Text.h"

namespace kivo {

namespace {
bool isHashOrSpace(char32_t c) { return c == U'#' || c == U' '; }
} // namespace

RGBColor RGBColor::fromHex(const QString& text)
{
    const RGBColor grey(128, 128, 128);
    // Every leading and trailing '#' and space is stripped, so "## ff8800 " reads as ff8800. What
    // is left must be six single-unit characters.
    const QString s = Text::trimmed(text, &isHashOrSpace);
    if (Text::graphemeCount(s) != 6 || s.size() != 6)
        return grey;
    // The integer parser takes one leading sign: "+12345" reads as 0x12345 and
    // "-00000" as zero, while any other negative number does not fit unsigned.
    qsizetype i = 0;
    bool negative = false;
    if (s[0] == QLatin1Char('+') || s[0] == QLatin1Char('-')) {
        negative = s[0] == QLatin1Char('-');
        i = 1;
    }
    if (i == s.size())
        return grey;
    uint32_t value = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return grey;
        // There are at most six hex digits, so value never exceeds 0xFFFFFF and each shift below
        // keeps one byte.
        value = value * 16 + uint32_t(d);
    }
    if (negative && value != 0)
        return grey;
    // Example: "+12345" gives 0x012345, that is r 1, g 0x23, b 0x45.
    return RGBColor(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
}

QString RGBColor::hex() const { return qformat("#%02X%02X%02X", int(r), int(g), int(b)); }

Json::Value RGBColor::toJson() const
{
    Json::Value v;
    v["r"] = int(r);
    v["g"] = int(g);
    v["b"] = int(b);
    return v;
}

std::optional<RGBColor> RGBColor::fromJson(const Json::Value& value)
{
    if (!value.is_object())
        return std::nullopt;
    uint8_t out[3];
    const char* keys[3] = {"r", "g", "b"};
    for (int i = 0; i < 3; ++i) {
        auto n = Json::integer(value, keys[i]);
        // A missing or out-of-range channel rejects the object instead of being clamped.
        if (!n || *n < 0 || *n > 255)
            return std::nullopt;
        out[i] = uint8_t(*n);
    }
    return RGBColor(out[0], out[1], out[2]);
}

} // namespace kivo
