/*
 * Converts the three PhotoLook settings to and from their stored texts and a JSON object. Reading
 * is all or nothing: byRaw matches a text against each case's rawValue, and member reads one key
 * through it. fromJson succeeds only if all three keys hold known texts, and fromJsonText puts a
 * parse step in front.
 */
#include "KivoCore/PhotoLook.h"

#include "KivoCore/Localization.h"

namespace kivo {

namespace {

// Shared by the three fromRaw functions. It fits any type with allCases and rawValue, and the
// comparison is case-sensitive.
template <class E> std::optional<E> byRaw(const QString& raw)
{
    for (E e : E::allCases())
        if (e.rawValue() == raw)
            return e;
    return std::nullopt;
}

template <class E> std::optional<E> member(const Json::Value& object, const char* key)
{
    // Anything Json::string gives no text for yields no value here.
    const auto text = Json::string(object, key);
    if (!text)
        return std::nullopt;
    return E::fromRaw(QString::fromStdString(*text));
}

} // namespace

std::optional<PhotoLook::Style> PhotoLook::Style::fromRaw(const QString& raw) { return byRaw<Style>(raw); }
std::optional<PhotoLook::Size> PhotoLook::Size::fromRaw(const QString& raw) { return byRaw<Size>(raw); }
std::optional<PhotoLook::Outline> PhotoLook::Outline::fromRaw(const QString& raw) { return byRaw<Outline>(raw); }

QString PhotoLook::Style::rawValue() const
{
    switch (v_) {
    case real: return QStringLiteral("real");
    case pixel: return QStringLiteral("pixel");
    }
    return {};
}

QString PhotoLook::Style::label() const
{
    switch (v_) {
    case real: return L(QStringLiteral("실사"));
    case pixel: return L(QStringLiteral("도트"));
    }
    return {};
}

QString PhotoLook::Size::rawValue() const
{
    switch (v_) {
    case small: return QStringLiteral("small");
    case medium: return QStringLiteral("medium");
    case large: return QStringLiteral("large");
    }
    return {};
}

QString PhotoLook::Size::label() const
{
    switch (v_) {
    case small: return L(QStringLiteral("작게"));
    case medium: return L(QStringLiteral("보통"));
    case large: return L(QStringLiteral("크게"));
    }
    return {};
}

QString PhotoLook::Outline::rawValue() const
{
    switch (v_) {
    case none: return QStringLiteral("none");
    case thin: return QStringLiteral("thin");
    case bold: return QStringLiteral("bold");
    }
    return {};
}

QString PhotoLook::Outline::label() const
{
    switch (v_) {
    case none: return L(QStringLiteral("없음"));
    case thin: return L(QStringLiteral("얇게"));
    case bold: return L(QStringLiteral("진하게"));
    }
    return {};
}

Json::Value PhotoLook::toJson() const
{
    // The keys written are exactly the ones fromJson reads, so a written look reads back equal.
    Json::Value v = Json::Value::object();
    v["style"] = style.rawValue().toStdString();
    v["size"] = size.rawValue().toStdString();
    v["outline"] = outline.rawValue().toStdString();
    return v;
}

std::optional<PhotoLook> PhotoLook::fromJson(const Json::Value& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto style = member<Style>(value, "style");
    const auto size = member<Size>(value, "size");
    const auto outline = member<Outline>(value, "outline");
    // One bad key rejects the whole look instead of falling back to that setting's default. Keys
    // other than these three are ignored.
    if (!style || !size || !outline)
        return std::nullopt;
    return PhotoLook{*style, *size, *outline};
}

std::optional<PhotoLook> PhotoLook::fromJsonText(std::string_view text)
{
    const auto doc = Json::parse(text);
    // Text that does not parse gives no look, just as a wrong shape does.
    if (!doc)
        return std::nullopt;
    return fromJson(*doc);
}

} // namespace kivo
