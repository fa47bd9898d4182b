#pragma once
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kivo::Json {

using Value = nlohmann::ordered_json; // keeps the order keys were added in

struct WriteOptions {
    bool pretty = false;        // two-space indent, "key" : value
    bool sortedKeys = false;    // keys in byte order, at every level
    bool escapeSlashes = true;  // "/" written as "\/", as the platform encoder does
};

// One writer for the byte-exact forms stored in files and settings: the key
// order of the value (or sorted), "\/" escapes, integers without a fraction,
// reals in their shortest form that reads back exactly ("0.1", "1", "1e+20").
std::string write(const Value& value, const WriteOptions& options = {});
std::string write(const nlohmann::json& value, const WriteOptions& options = {});

// Parses a whole document; nothing on any error.
std::optional<Value> parse(std::string_view text);

// Reads a member of an object when it has the given kind; nothing otherwise.
std::optional<std::string> string(const Value& object, const char* key);
std::optional<double> number(const Value& object, const char* key);
std::optional<int64_t> integer(const Value& object, const char* key);
// A whole number that fits 64 signed bits; an exact real (3.0) counts, 3.5 or 2^63 do not.
std::optional<int64_t> integer(const Value& value);
std::optional<bool> boolean(const Value& object, const char* key);

// Reads an optional member through a decoder that returns an optional: true
// when the member is missing, null or decodes; false when it is there but
// does not decode.
template <class T, class Decode>
bool optionalMember(const Value& object, const char* key, std::optional<T>& out, Decode decode)
{
    out.reset();
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    auto value = decode(*it);
    if (!value)
        return false;
    out = std::move(*value);
    return true;
}

// An optional text member: true when missing, null or a string; false when
// it holds another kind.
bool optionalText(const Value& object, const char* key, std::optional<QString>& out);

} // namespace kivo::Json
