/*
 * Implements the JSON writer, the parser and the typed member readers. writeValue walks a value
 * recursively and formats each kind itself, so key order, slash escapes and number forms follow
 * WriteOptions; writeString and writeNumber handle the leaves. Both write overloads share that
 * template, one for insertion-ordered values and one for plain nlohmann::json. parse turns any
 * error into nothing, and the readers give nothing whenever the member is missing or holds another
 * kind.
 */
#include "KivoCore/Json.h"

#include "KivoCore/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kivo::Json {

namespace {

void writeString(std::string& out, const std::string& s, bool escapeSlashes)
{
    static const char* hex = "0123456789abcdef";
    out += '"';
    // Reading each byte as unsigned char keeps bytes above 0x7f from comparing as negative and
    // falling into the below-0x20 branch.
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/':
            if (escapeSlashes)
                out += "\\/";
            else
                out += '/';
            break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

void writeNumber(std::string& out, double d)
{
    if (!std::isfinite(d)) {
        // JSON has no form for these; the platform encoder refuses them, we write null.
        out += "null";
        return;
    }
    // Whole values below 1e15 in magnitude print as integers, so 3.0 writes 3 and -0.0 writes 0.
    // 1e15 itself goes to shortestDouble and writes 1e+15, and 1e20 writes 1e+20.
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        out += fmt::format("{}", (long long)d);
        return;
    }
    out += shortestDouble(d);
}

// depth is the nesting level and only drives pretty indentation, at two spaces per level. Objects
// and arrays recurse with depth + 1.
template <class J> void writeValue(std::string& out, const J& v, const WriteOptions& o, int depth)
{
    auto newline = [&](int level) {
        out += '\n';
        out.append(size_t(level) * 2, ' ');
    };
    switch (v.type()) {
    case nlohmann::json::value_t::null: out += "null"; break;
    case nlohmann::json::value_t::boolean: out += v.template get<bool>() ? "true" : "false"; break;
    case nlohmann::json::value_t::number_integer: out += fmt::format("{}", v.template get<int64_t>()); break;
    case nlohmann::json::value_t::number_unsigned: out += fmt::format("{}", v.template get<uint64_t>()); break;
    case nlohmann::json::value_t::number_float: writeNumber(out, v.template get<double>()); break;
    case nlohmann::json::value_t::string: writeString(out, v.template get_ref<const std::string&>(), o.escapeSlashes); break;
    case nlohmann::json::value_t::array: {
        if (v.empty()) {
            out += "[]";
            break;
        }
        out += '[';
        bool first = true;
        for (const auto& e : v) {
            if (!first)
                out += ',';
            first = false;
            if (o.pretty)
                newline(depth + 1);
            writeValue(out, e, o, depth + 1);
        }
        if (o.pretty)
            newline(depth);
        out += ']';
        break;
    }
    case nlohmann::json::value_t::object: {
        if (v.empty()) {
            out += "{}";
            break;
        }
        // Iterators are collected so the keys can be reordered without copying the values.
        // Comparing std::string keys gives byte order; without sortedKeys the value's own
        // iteration order is kept.
        std::vector<typename J::const_iterator> items;
        for (auto it = v.begin(); it != v.end(); ++it)
            items.push_back(it);
        if (o.sortedKeys)
            std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.key() < b.key(); });
        out += '{';
        bool first = true;
        for (const auto& it : items) {
            if (!first)
                out += ',';
            first = false;
            if (o.pretty)
                newline(depth + 1);
            writeString(out, it.key(), o.escapeSlashes);
            out += o.pretty ? " : " : ":";
            writeValue(out, it.value(), o, depth + 1);
        }
        if (o.pretty)
            newline(depth);
        out += '}';
        break;
    }
    // Binary and discarded values have no JSON text, so they are written as null.
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded: out += "null"; break;
    }
}

} // namespace

std::string write(const Value& value, const WriteOptions& options)
{
    std::string out;
    writeValue(out, value, options, 0);
    return out;
}

std::string write(const nlohmann::json& value, const WriteOptions& options)
{
    std::string out;
    writeValue(out, value, options, 0);
    return out;
}

std::optional<Value> parse(std::string_view text)
{
    // With exceptions turned off, any syntax error, trailing content included, produces a
    // discarded value instead of a throw.
    Value v = Value::parse(text.begin(), text.end(), nullptr, false);
    if (v.is_discarded())
        return std::nullopt;
    return v;
}

std::optional<std::string> string(const Value& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

std::optional<double> number(const Value& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

// Unlike the other member readers, this one hands any present member to integer(value), so a real
// such as 3.0 is accepted as 3.
std::optional<int64_t> integer(const Value& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    return integer(*it);
}

std::optional<int64_t> integer(const Value& value)
{
    // Unsigned first: is_number_integer() holds for it too, and reading a value
    // past INT64_MAX as signed would wrap it negative.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return int64_t(u);
    }
    if (value.is_number_integer())
        return value.get<int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // 2^63 is the first double past the range; everything below it converts exactly.
        if (!std::isfinite(d) || d != std::floor(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return std::nullopt;
        // -2^63 passes the range test and converts exactly to the smallest int64. 3.0 becomes 3
        // here, while 3.5, 1e19 and NaN were rejected above.
        return int64_t(d);
    }
    return std::nullopt;
}

std::optional<bool> boolean(const Value& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}

bool optionalText(const Value& object, const char* key, std::optional<QString>& out)
{
    // A member that exists but is not a string, such as a number, makes the whole result false and
    // leaves out reset.
    return optionalMember(object, key, out, [](const Value& v) -> std::optional<QString> {
        if (!v.is_string())
            return std::nullopt;
        return QString::fromStdString(v.get<std::string>());
    });
}

} // namespace kivo::Json
